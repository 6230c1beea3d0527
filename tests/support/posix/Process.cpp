#include "Process.h"

#include <dlfcn.h>
#include <malloc.h>

#include <cstdlib>
#include <filesystem>

#include "File.h"

namespace zel {
namespace {

std::string LibraryDirectory() {
    return os::DirectoryOf(os::DirectoryOf(os::ModulePath())) + "/lib";
}

}  // namespace

void UsePrivateRegistry(const std::string& scratchDirectory) {
    const std::string copy = scratchDirectory + "/registry.txt";
    std::filesystem::copy_file(LibraryDirectory() + "/registry.txt", copy);
    setenv("ZELFDT_REGISTRY", copy.c_str(), 1);
}

void* FindExport(const std::string& server, const char* name) {
    void* library = dlopen(ServerPath(server).c_str(), RTLD_NOW);
    return library ? dlsym(library, name) : nullptr;
}

std::string ServerPath(const std::string& server) {
    return LibraryDirectory() + "/lib" + server + ".so";
}

std::size_t HeapInUse() {
    const auto heap = mallinfo2();
    return heap.uordblks + heap.hblkhd;
}

}  // namespace zel
