#pragma once

#include <string_view>

namespace zel::os {

// Shows a text to the user: in a modal box on Windows, on the standard error stream elsewhere.
void ShowMessageBox(std::string_view caption, std::string_view text);

}  // namespace zel::os
