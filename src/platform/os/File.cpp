#include "File.h"

#include <fstream>
#include <iterator>

#include "Text.h"

namespace zel::os {
namespace {

std::string Decode(std::string_view bytes) {
    if (bytes.starts_with("\xFF\xFE")) {
        std::u16string units;
        for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
            units += static_cast<char16_t>((bytes[i] & 0xFF) | (bytes[i + 1] & 0xFF) << 8);
        }
        return ToUtf8(units);
    }
    if (bytes.starts_with("\xEF\xBB\xBF")) bytes.remove_prefix(3);
    return IsUtf8(bytes) ? std::string(bytes) : FromAnsi(bytes);
}

}  // namespace

std::optional<std::string> ReadTextFile(std::string_view path) {
    if (!IsUtf8(path) || path.find('\0') != std::string_view::npos) return std::nullopt;
    const std::filesystem::path native = NativePath(path);
    std::error_code ignored;
    if (!is_regular_file(native, ignored)) return std::nullopt;
    std::ifstream file(native, std::ios::binary);
    if (!file) return std::nullopt;
    return Decode(std::string(std::istreambuf_iterator<char>(file), {}));
}

std::string DirectoryOf(std::string_view path) {
    const std::size_t separator = path.find_last_of("/\\");
    return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

}  // namespace zel::os
