// Registers or unregisters a COM server on Linux, as regsvr32 does on Windows.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string_view>

#include "ComBase.h"
#include "Registry.h"

namespace {

constexpr std::string_view kUsage =
    R"(usage: zelregsvr [-u] LIBRARY

Registers the COM server LIBRARY in the registry file: the one that ZELFDT_REGISTRY names, or
registry.txt beside the runtime library. With -u, removes its registration instead.
)";

// What the registry file's folder or the file itself says of a failure.
std::string Why(HRESULT result) {
    const std::string path = zel::registry::Location();
    if (result == STG_E_PATHNOTFOUND) {
        return ": the folder " + std::filesystem::absolute(path).parent_path().string() + " of " +
               path + " does not exist";
    }
    if (result != E_ACCESSDENIED) return {};
    const std::string fault = zel::registry::Fault();
    return ": can't write " + path + (fault.empty() ? "" : ": " + fault);
}

}  // namespace

int main(int argc, char** argv) {
    const bool unregister = argc == 3 && std::string_view(argv[1]) == "-u";
    if (argc != (unregister ? 3 : 2) || argv[argc - 1][0] == '-') {
        std::cerr << kUsage;
        return 2;
    }
    const char* entryName = unregister ? "DllUnregisterServer" : "DllRegisterServer";
    void* library = dlopen(std::filesystem::absolute(argv[argc - 1]).c_str(), RTLD_NOW);
    auto* entry = reinterpret_cast<HRESULT (*)()>(library ? dlsym(library, entryName) : nullptr);
    if (!entry) {
        std::cerr << "zelregsvr: " << dlerror() << '\n';
        return 1;
    }
    if (const HRESULT result = entry(); FAILED(result)) {
        std::cerr << "zelregsvr: " << entryName << " failed with 0x" << std::hex << result
                  << Why(result) << '\n';
        return 1;
    }
}
