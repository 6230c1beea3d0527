// There is no type information on Linux; the registry only records which module stands for it.
#include "TypeLibrary.h"

#include <sstream>

#include "File.h"
#include "Guid.h"
#include "Registry.h"

namespace zel::com {
namespace {

std::string Hex(unsigned number) {
    std::ostringstream text;
    text.imbue(std::locale::classic());
    text << std::hex << number;
    return text.str();
}

std::string LibraryKey(const TypeLibrary& library) {
    return "HKCR\\TypeLib\\" + FormatGuid(library.id);
}

std::string VersionKey(const TypeLibrary& library) {
    return LibraryKey(library) + '\\' + Hex(library.major) + '.' + Hex(library.minor);
}

}  // namespace

void RegisterTypeLibrary(const TypeLibrary& library) {
    const std::string key = VersionKey(library);
    const std::string path = os::ModulePath();
    registry::SetValue(key, "", library.help);
    registry::SetValue(key + '\\' + Hex(library.locale) + "\\win32", "", path);
    registry::SetValue(key + "\\FLAGS", "", "0");
    registry::SetValue(key + "\\HELPDIR", "", os::DirectoryOf(path));
}

void UnregisterTypeLibrary(const TypeLibrary& library) {
    registry::DeleteKey(VersionKey(library));
    const auto otherVersions = registry::SubKeys(LibraryKey(library));
    if (otherVersions && otherVersions->empty()) registry::DeleteKey(LibraryKey(library));
}

}  // namespace zel::com
