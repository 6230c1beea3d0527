// Registers or unregisters a COM server on Linux, as regsvr32 does on Windows.
#include <dlfcn.h>

#include <filesystem>
#include <iostream>
#include <string_view>

#include "ComBase.h"
#include "Registry.h"

int main(int argc, char** argv) {
    const bool unregister = argc == 3 && std::string_view(argv[1]) == "-u";
    if (argc != (unregister ? 3 : 2) || argv[argc - 1][0] == '-') {
        std::cerr << "usage: zelregsvr [-u] LIBRARY\n";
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
                  << (result == E_ACCESSDENIED ? ": can't write " + zel::registry::Location() + '\n'
                                               : "\n");
        return 1;
    }
}
