// A stand-in for the registry manager. Its settings are the values XMLDirectory and
// SchemaDirectory of HKLM\Software\ZelFDT212, and the values of the key Values below that.
#include "RegistryManager.h"

#include "Bstr.h"
#include "Dual.h"
#include "File.h"
#include "Object.h"
#include "Registry.h"
#include "RegistryScript.h"
#include "Server.h"

namespace zel {
namespace {

constexpr CLSID CLSID_RegistryManager = {
    0x5D0C7A41, 0x2F6E, 0x4B83, {0x9C, 0x15, 0x7E, 0x4A, 0xD2, 0x60, 0x38, 0xBF}};
constexpr const char* kSettings = "HKLM\\Software\\ZelFDT212";

// The shipped files lie in the same place in the build tree and in an installation.
std::string ShippedData() {
    return os::DirectoryOf(os::DirectoryOf(os::ModulePath())) + "\\share\\zelfdt";
}

HRESULT GiveDirectory(const char* setting, BSTR* directory) {
    if (!directory) return E_POINTER;
    return com::ResultOf([&] {
        *directory = com::NewBstr(registry::GetValue(kSettings, setting).value_or(ShippedData()));
        return S_OK;
    });
}

class CRegistryManager : public com::Dual<IRegistryManager> {
public:
    using Interfaces = com::Answers<IRegistryManager, IDispatch>;

    STDMETHODIMP GetSchemaDirectory(BSTR* directory) override {
        return GiveDirectory("SchemaDirectory", directory);
    }
    STDMETHODIMP GetXMLDirectory(BSTR* directory) override {
        return GiveDirectory("XMLDirectory", directory);
    }
    STDMETHODIMP GetValue(BSTR key, BSTR* value) override {
        if (!value) return E_POINTER;
        return com::ResultOf([&] {
            const auto text =
                registry::GetValue(std::string(kSettings) + "\\Values", com::TextOf(key));
            if (text) *value = com::NewBstr(*text);
            return text ? S_OK : E_FAIL;
        });
    }

    STDMETHODIMP Reserved1() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved2() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved3() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved4() override { return E_NOTIMPL; }
    STDMETHODIMP Reserved5() override { return E_NOTIMPL; }
};

}  // namespace

const com::Server& com::ThisServer() {
    static const Server server = {
        std::nullopt, CreatableClass{CLSID_RegistryManager, "ZelFDTCOM212.RegistryManager",
                                     kRegistryScript, CreateForClient<CRegistryManager>}};
    return server;
}

}  // namespace zel
