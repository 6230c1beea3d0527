#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "ComBase.h"

namespace zel::com {

// The registry's form: 38 characters, upper case, in braces.
std::string FormatGuid(const GUID& guid);
std::optional<GUID> ParseGuid(std::string_view text);

}  // namespace zel::com
