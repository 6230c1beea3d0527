// Creation of objects by ProgID and class identifier. A server, once loaded, stays loaded.
#include <dlfcn.h>

#include "ComError.h"
#include "ComPtr.h"
#include "Guid.h"
#include "Registry.h"
#include "Text.h"

using namespace zel;

// There are no apartments to enter: an object is simply used on the thread that made it.
HRESULT CoInitialize(void* /*reserved*/) {
    return S_OK;
}

void CoUninitialize() {}

namespace {

// The registry file, and why it lacks what was looked for, if it shows.
std::string InFile() {
    const std::string fault = registry::Fault();
    return " in " + registry::Location() + (fault.empty() ? "" : ": " + fault);
}

// The reason of a failure goes to the thread's error info, which the calls below clear first.
HRESULT Explained(HRESULT failure, const std::string& reason) {
    com::SetErrorDescription(reason);
    return failure;
}

}  // namespace

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    com::SetErrorDescription({});
    return com::ResultOf([&] {
        const std::string name = ToUtf8(progId);
        const auto text = registry::GetValue("HKCR\\" + name + "\\CLSID");
        const auto found = com::ParseGuid(text.value_or(""));
        if (!found) return Explained(CO_E_CLASSSTRING, name + " is not registered" + InFile());
        *clsid = *found;
        return S_OK;
    });
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD /*context*/, void* /*server*/, REFIID iid,
                         void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    com::SetErrorDescription({});
    return com::ResultOf([&] {
        const std::string key = "HKCR\\CLSID\\" + com::FormatGuid(clsid);
        const auto path = registry::GetValue(key + "\\InprocServer32");
        if (!path) {
            return Explained(REGDB_E_CLASSNOTREG, "the class " + com::FormatGuid(clsid) +
                                                      " is not registered" + InFile());
        }
        void* library = dlopen(path->c_str(), RTLD_NOW);
        if (!library) {
            return Explained(CO_E_DLLNOTFOUND,
                             registry::Location() + " names " + *path + " for the class " +
                                 com::FormatGuid(clsid) + ", which does not load (" + dlerror() +
                                 "); after moving an installation, register its servers again");
        }
        auto* getClassObject = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(
            dlsym(library, "DllGetClassObject"));
        if (!getClassObject) {
            return Explained(CO_E_ERRORINDLL, *path + " has no DllGetClassObject");
        }
        return getClassObject(clsid, iid, object);
    });
}

HRESULT CoCreateInstance(REFCLSID clsid, IUnknown* outer, DWORD context, REFIID iid,
                         void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    com::ComPtr<IClassFactory> factory;
    const HRESULT result =
        CoGetClassObject(clsid, context, nullptr, com::IidOf<IClassFactory>(), factory.put_void());
    return FAILED(result) ? result : factory->CreateInstance(outer, iid, object);
}
