// Text as the system's functions take and give it.
#pragma once

#include <string>
#include <string_view>

#include "Text.h"

namespace zel::os {

inline std::wstring ToWide(std::string_view text) {
    const std::u16string units = ToUtf16(text);
    return {units.begin(), units.end()};
}

inline std::string FromWide(std::wstring_view text) {
    return ToUtf8(std::u16string(text.begin(), text.end()));
}

}  // namespace zel::os
