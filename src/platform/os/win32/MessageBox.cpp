#include "MessageBox.h"

#include <windows.h>

#include "Wide.h"

namespace zel::os {

void ShowMessageBox(std::string_view caption, std::string_view text) {
    MessageBoxW(GetActiveWindow(), ToWide(text).c_str(), ToWide(caption).c_str(),
                MB_OK | MB_ICONEXCLAMATION | MB_TASKMODAL);
}

}  // namespace zel::os
