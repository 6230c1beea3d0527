#include "Registry.h"

#include <array>
#include <memory>

#include "ComError.h"
#include "Text.h"
#include "Wide.h"

namespace zel::registry {
namespace {

using os::FromWide;
using os::ToWide;
using OpenKey = std::unique_ptr<std::remove_pointer_t<HKEY>, decltype(&RegCloseKey)>;

struct Path {
    HKEY root;
    std::wstring below;
};

Path PathOf(std::string_view key) {
    const std::string_view root = key.substr(0, key.find('\\'));
    const std::wstring below = ToWide(key.substr(std::min(root.size() + 1, key.size())));
    if (EqualsIgnoreCase(root, "HKCR")) return {HKEY_CLASSES_ROOT, below};
    if (EqualsIgnoreCase(root, "HKLM")) return {HKEY_LOCAL_MACHINE, below};
    throw com::Error(E_INVALIDARG, "unknown registry root " + std::string(root));
}

void Check(LSTATUS status, const std::string& key) {
    if (status != ERROR_SUCCESS)
        throw com::Error(HRESULT_FROM_WIN32(status), "cannot write " + key);
}

OpenKey Create(const std::string& key) {
    const Path path = PathOf(key);
    HKEY created = nullptr;
    Check(RegCreateKeyExW(path.root, path.below.c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                          KEY_SET_VALUE, nullptr, &created, nullptr),
          key);
    return {created, RegCloseKey};
}

}  // namespace

std::optional<std::string> GetValue(const std::string& key, const std::string& name) {
    // The system would take the name to end there, and find another value.
    if (name.find('\0') != std::string::npos) return std::nullopt;
    const Path path = PathOf(key);
    std::wstring value;
    DWORD size = sizeof(wchar_t);
    LSTATUS status = ERROR_MORE_DATA;
    while (status == ERROR_MORE_DATA) {
        value.resize((size + 1) / sizeof(wchar_t));
        status = RegGetValueW(path.root, path.below.c_str(), ToWide(name).c_str(), RRF_RT_REG_SZ,
                              nullptr, value.data(), &size);
    }
    if (status != ERROR_SUCCESS) return std::nullopt;
    return FromWide(value.c_str());
}

std::optional<std::vector<std::string>> SubKeys(const std::string& key) {
    const Path path = PathOf(key);
    HKEY opened = nullptr;
    if (RegOpenKeyExW(path.root, path.below.c_str(), 0, KEY_READ, &opened) != ERROR_SUCCESS) {
        return std::nullopt;
    }
    const OpenKey owner(opened, RegCloseKey);
    std::vector<std::string> names;
    std::array<wchar_t, 256> name{};  // No key has a longer one.
    while (RegEnumKeyW(opened, names.size(), name.data(), name.size()) == ERROR_SUCCESS) {
        names.push_back(FromWide(name.data()));
    }
    return names;
}

void CreateKey(const std::string& key) {
    if (!PathOf(key).below.empty()) Create(key);
}

void SetValue(const std::string& key, const std::string& name, const std::string& value) {
    const std::wstring text = ToWide(value);
    Check(RegSetValueExW(Create(key).get(), ToWide(name).c_str(), 0, REG_SZ,
                         reinterpret_cast<const BYTE*>(text.c_str()),
                         (text.size() + 1) * sizeof(wchar_t)),
          key);
}

void DeleteKey(const std::string& key) {
    const Path path = PathOf(key);
    if (path.below.empty()) throw com::Error(E_ACCESSDENIED, "cannot delete " + key);
    const LSTATUS status = RegDeleteTreeW(path.root, path.below.c_str());
    if (status != ERROR_FILE_NOT_FOUND) Check(status, key);
}

}  // namespace zel::registry
