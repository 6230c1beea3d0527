#include "File.h"

#include <windows.h>

#include <system_error>

#include "Wide.h"

namespace zel::os {

std::filesystem::path NativePath(std::string_view path) {
    return std::filesystem::path(ToWide(path)).make_preferred();
}

// No code page takes more units than bytes.
std::string FromAnsi(std::string_view text) {
    const int length = static_cast<int>(text.size());
    std::wstring units(text.size(), L'\0');
    units.resize(MultiByteToWideChar(CP_ACP, 0, text.data(), length, units.data(), length));
    return FromWide(units);
}

std::string ModulePath() {
    HMODULE module = nullptr;
    GetModuleHandleExW(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<LPCWSTR>(&ModulePath), &module);
    std::wstring path(UNICODE_STRING_MAX_CHARS + 1, L'\0');
    path.resize(GetModuleFileNameW(module, path.data(), path.size()));
    if (path.empty()) throw std::system_error(GetLastError(), std::system_category());
    return FromWide(path);
}

}  // namespace zel::os
