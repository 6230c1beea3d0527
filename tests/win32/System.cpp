#include "System.h"

#include <cstdio>
#include <fstream>

#include "File.h"
#include "Wide.h"

namespace zel {

Finished RunCommand(const std::string& commandLine) {
    FILE* pipe = _wpopen(os::ToWide(commandLine).c_str(), L"rt");
    if (!pipe) throw std::runtime_error("cannot run " + commandLine);
    std::string output;
    for (int c = 0; (c = std::fgetc(pipe)) != EOF;) output += static_cast<char>(c);
    return {_pclose(pipe), output};
}

int Regsvr32(const std::string& options, const std::string& dll) {
    return RunCommand("regsvr32 /s " + options + " \"" + dll + '"').status;
}

std::string BuiltDll(int bits, const std::string& server) {
    const std::string builds = os::DirectoryOf(os::DirectoryOf(os::DirectoryOf(os::ModulePath())));
    return builds + "\\win" + std::to_string(bits) + "\\bin\\" + server + ".dll";
}

std::string BytesOf(const std::string& path) {
    std::ifstream file(os::NativePath(path), std::ios::binary);
    if (!file) throw std::runtime_error("cannot read " + path);
    return {std::istreambuf_iterator<char>(file), {}};
}

Library MapDll(const std::string& path) {
    Library dll(LoadLibraryExW(os::ToWide(path).c_str(), nullptr, LOAD_LIBRARY_AS_DATAFILE),
                FreeLibrary);
    if (!dll) throw std::runtime_error("cannot read " + path);
    return dll;
}

std::string ResourceOf(const Library& dll, const wchar_t* type, int id) {
    const HRSRC found = FindResourceW(dll.get(), MAKEINTRESOURCEW(id), type);
    if (!found) return "";
    return {static_cast<const char*>(LockResource(LoadResource(dll.get(), found))),
            SizeofResource(dll.get(), found)};
}

}  // namespace zel
