#include "MessageBox.h"

#include <iostream>

namespace zel::os {

void ShowMessageBox(std::string_view caption, std::string_view text) {
    std::cerr << caption << ": " << text << '\n';
}

}  // namespace zel::os
