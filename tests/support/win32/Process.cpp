#include "Process.h"

#include <malloc.h>
#include <windows.h>

#include <array>
#include <cstdlib>
#include <iostream>

#include "File.h"
#include "Wide.h"

namespace zel {
namespace {

std::string TextOf(HWND window) {
    std::array<wchar_t, 1024> text{};
    GetWindowTextW(window, text.data(), text.size());
    return os::FromWide(text.data());
}

// Nobody is there to close a message box. It goes to the standard error stream, as on Linux.
LRESULT CALLBACK CloseMessageBox(int code, WPARAM sender, LPARAM details) {
    constexpr int kTextControl = 0xFFFF;
    const auto* handled = reinterpret_cast<const CWPRETSTRUCT*>(details);
    if (code == HC_ACTION && handled->message == WM_INITDIALOG) {
        const HWND box = handled->hwnd;
        std::cerr << TextOf(box) << ": " << TextOf(GetDlgItem(box, kTextControl)) << '\n';
        EndDialog(box, IDOK);
    }
    return CallNextHookEx(nullptr, code, sender, details);
}

const HHOOK kHook =
    SetWindowsHookExW(WH_CALLWNDPROCRET, CloseMessageBox, nullptr, GetCurrentThreadId());

}  // namespace

// A process cannot have a registry of its own. The programs take turns in one that is thrown away.
void UsePrivateRegistry(const std::string& /*scratchDirectory*/) {
    if (std::getenv("ZELFDT_THROWAWAY_REGISTRY")) return;
    std::cerr << "These tests change the registry. Run them through ctest.\n";
    std::exit(EXIT_FAILURE);
}

void* FindExport(const std::string& server, const char* name) {
    const HMODULE library = LoadLibraryW(os::ToWide(ServerPath(server)).c_str());
    return library ? reinterpret_cast<void*>(GetProcAddress(library, name)) : nullptr;
}

std::string ServerPath(const std::string& server) {
    return os::DirectoryOf(os::ModulePath()) + '\\' + server + ".dll";
}

std::size_t HeapInUse() {
    std::size_t used = 0;
    _HEAPINFO entry = {};
    while (_heapwalk(&entry) == _HEAPOK) {
        if (entry._useflag == _USEDENTRY) used += entry._size;
    }
    return used;
}

}  // namespace zel
