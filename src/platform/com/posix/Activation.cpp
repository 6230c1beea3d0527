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

HRESULT CLSIDFromProgID(const OLECHAR* progId, CLSID* clsid) {
    if (!progId || !clsid) return E_INVALIDARG;
    return com::ResultOf([&] {
        const auto text = registry::GetValue("HKCR\\" + ToUtf8(progId) + "\\CLSID");
        const auto found = com::ParseGuid(text.value_or(""));
        if (!found) return CO_E_CLASSSTRING;
        *clsid = *found;
        return S_OK;
    });
}

HRESULT CoGetClassObject(REFCLSID clsid, DWORD /*context*/, void* /*server*/, REFIID iid,
                         void** object) {
    if (!object) return E_INVALIDARG;
    *object = nullptr;
    return com::ResultOf([&] {
        const auto path =
            registry::GetValue("HKCR\\CLSID\\" + com::FormatGuid(clsid) + "\\InprocServer32");
        if (!path) return REGDB_E_CLASSNOTREG;
        void* library = dlopen(path->c_str(), RTLD_NOW);
        if (!library) return CO_E_DLLNOTFOUND;
        auto* getClassObject = reinterpret_cast<HRESULT (*)(REFCLSID, REFIID, void**)>(
            dlsym(library, "DllGetClassObject"));
        return getClassObject ? getClassObject(clsid, iid, object) : CO_E_ERRORINDLL;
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
