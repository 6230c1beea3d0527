// Paths are UTF-8 and may be written the Windows way everywhere: with backslashes, in any case.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace zel::os {

// The file's text as UTF-8, or nothing if it does not open. A file is taken to be UTF-8 if it is
// valid as such, UTF-16 if it says so, and in the ANSI code page otherwise. A read error throws.
std::optional<std::string> ReadTextFile(std::string_view path);

std::filesystem::path NativePath(std::string_view path);
std::string FromAnsi(std::string_view text);

// The full path of the library or program that this code is linked into.
std::string ModulePath();
// What stands before the last separator.
std::string DirectoryOf(std::string_view path);

}  // namespace zel::os
