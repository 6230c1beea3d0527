/*
 * Supplies the DLL's COM entry points, all driven by the record that ThisServer() returns.
 * DllGetClassObject hands out one static factory, whose CreateInstance forwards to the record's
 * create function. Factory references and LockServer calls count in the same module lock as living
 * com::Instance objects, and DllCanUnloadNow agrees to unloading only when none is left.
 */
#include "Server.h"

#include "File.h"
#include "Guid.h"
#include "Object.h"
#include "Registrar.h"

namespace zel::com {
namespace {

// Lives as long as the module; the references of its clients are module locks.
class ClassFactory final : public IClassFactory {
public:
    STDMETHODIMP QueryInterface(REFIID iid, void** object) override {
        if (!object) return E_POINTER;
        *object = nullptr;
        if (iid != IidOf<IUnknown>() && iid != IidOf<IClassFactory>()) return E_NOINTERFACE;
        *object = this;
        AddRef();
        return S_OK;
    }
    STDMETHODIMP_(ULONG) AddRef() override {
        LockModule();
        // A fixed value, not a count, like the 1 from Release; the real count is the module
        // lock's.
        return 2;
    }
    STDMETHODIMP_(ULONG) Release() override {
        UnlockModule();
        return 1;
    }

    STDMETHODIMP CreateInstance(IUnknown* outer, REFIID iid, void** object) override {
        // creatable needs no check here, because DllGetClassObject gives out the factory only
        // after finding it set.
        return ThisServer().creatable->create(outer, iid, object);
    }
    STDMETHODIMP LockServer(BOOL lock) override {
        lock ? LockModule() : UnlockModule();
        return S_OK;
    }
};

// Initialized at compile time, so it is ready before any dynamic initializer runs.
constinit ClassFactory classFactory;

Replacements ReplacementsOf(const Server& server) {
    // Callers must have checked creatable. A progId of A.B gives VIPROGID A.B and PROGID A.B.1.
    const std::string progId(server.creatable->progId);
    return {{"CLASSID", FormatGuid(server.creatable->id)},
            {"VIPROGID", progId},
            {"PROGID", progId + ".1"},
            {"TLBID", server.library ? FormatGuid(server.library->id) : ""},
            {"THREADINGMODEL", "Apartment"},
            {"MODULE", os::ModulePath()}};
}

}  // namespace
}  // namespace zel::com

using namespace zel::com;

STDAPI DllCanUnloadNow() {
    return IsModuleLocked() ? S_FALSE : S_OK;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** object) {
    if (!object) return E_POINTER;
    *object = nullptr;
    const auto& creatable = ThisServer().creatable;
    if (!creatable || clsid != creatable->id) return CLASS_E_CLASSNOTAVAILABLE;
    return classFactory.QueryInterface(iid, object);
}

STDAPI DllRegisterServer() {
    return ResultOf([&server = ThisServer()] {
        // Either half of the record may be absent and is then skipped; with neither, the result is
        // still S_OK.
        if (server.creatable) {
            RegisterScript(server.creatable->registryScript, ReplacementsOf(server));
        }
        if (server.library) RegisterTypeLibrary(*server.library);
        return S_OK;
    });
}

STDAPI DllUnregisterServer() {
    return ResultOf([&server = ThisServer()] {
        if (server.creatable) {
            UnregisterScript(server.creatable->registryScript, ReplacementsOf(server));
        }
        if (server.library) UnregisterTypeLibrary(*server.library);
        return S_OK;
    });
}
