/*
 * Converts GUIDs to and from braced text; parsing gathers the digits loosely and leaves the check
 * of the layout to FormatGuid.
 */
#include "Guid.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "Text.h"

namespace zel::com {

std::string FormatGuid(const GUID& guid) {
    // 38 characters and the terminating null.
    std::array<char, 39> text{};
    const auto* tail = guid.Data4;
    std::snprintf(text.data(), text.size(), "{%08X-%04X-%04X-%02X%02X-%02X%02X%02X%02X%02X%02X}",
                  static_cast<unsigned>(guid.Data1), guid.Data2, guid.Data3, tail[0], tail[1],
                  tail[2], tail[3], tail[4], tail[5], tail[6], tail[7]);
    return text.data();
}

std::optional<GUID> ParseGuid(std::string_view text) {
    std::string digits;
    for (const std::string_view group : Split(text, "{-}")) digits += group;
    const auto bytes = FromHex(digits);
    if (!bytes || bytes->size() != sizeof(GUID)) return std::nullopt;

    const Bytes& b = *bytes;
    GUID guid{};
    guid.Data1 = static_cast<std::uint32_t>(b[0]) << 24 | b[1] << 16 | b[2] << 8 | b[3];
    guid.Data2 = static_cast<std::uint16_t>(b[4] << 8 | b[5]);
    guid.Data3 = static_cast<std::uint16_t>(b[6] << 8 | b[7]);
    std::copy(b.begin() + 8, b.end(), guid.Data4);
    // The digits alone say nothing about braces and hyphens, so the text must equal its own
    // reformatting but for case. For example, 32 bare hex digits yield 16 bytes but are turned
    // down here.
    if (!EqualsIgnoreCase(FormatGuid(guid), text)) return std::nullopt;
    return guid;
}

}  // namespace zel::com
