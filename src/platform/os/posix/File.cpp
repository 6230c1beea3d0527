#include "File.h"

#include <dlfcn.h>
#include <link.h>

#include <algorithm>
#include <climits>

#include "Text.h"

namespace zel::os {
namespace {

namespace fs = std::filesystem;

fs::path FindIgnoringCase(const fs::path& directory, const fs::path& name) {
    std::error_code error;
    if (exists(directory / name, error)) return directory / name;
    for (const auto& entry : fs::directory_iterator(directory.empty() ? "." : directory, error)) {
        if (EqualsIgnoreCase(entry.path().filename().native(), name.native())) return entry.path();
    }
    return directory / name;
}

}  // namespace

fs::path NativePath(std::string_view path) {
    std::string slashed(path);
    std::ranges::replace(slashed, '\\', '/');
    if (slashed.size() >= PATH_MAX) return slashed;  // No such file opens; spare the search.
    fs::path found;
    for (const fs::path& step : fs::path(slashed)) found = FindIgnoringCase(found, step);
    return found;
}

// Windows-1252, which differs from Latin-1 in the bytes 0x80 to 0x9F.
std::string FromAnsi(std::string_view text) {
    constexpr std::u16string_view kFrom0x80 = u"€\x81‚ƒ„…†‡ˆ‰Š‹Œ\x8DŽ\x8F\x90‘’“”•–—˜™š›œ\x9DžŸ";
    static_assert(kFrom0x80.size() == 32);
    std::u16string units;
    for (const unsigned char byte : text) {
        units += byte >= 0x80 && byte < 0xA0 ? kFrom0x80[byte - 0x80] : char16_t{byte};
    }
    return ToUtf8(units);
}

std::string ModulePath() {
    Dl_info info{};
    link_map* module = nullptr;
    dladdr1(reinterpret_cast<void*>(&ModulePath), &info, reinterpret_cast<void**>(&module),
            RTLD_DL_LINKMAP);
    // The loader keeps no name for the program itself.
    return fs::weakly_canonical(*module->l_name ? module->l_name : "/proc/self/exe");
}

}  // namespace zel::os
