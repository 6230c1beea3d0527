#include "MessageWindow.h"

#include <windows.h>

#include <mutex>

#include "ComError.h"

namespace zel::os {

struct MessageWindow::State {
    const char* windowClass;
    Handler handler;
    HWND window = nullptr;
};

namespace {

// Keeps a class from being unregistered between its registration and its next window.
std::mutex classMutex;

LRESULT CALLBACK WindowProcedure(HWND window, UINT id, WPARAM wParam, LPARAM lParam) {
    if (const LONG_PTR state = GetWindowLongPtrA(window, GWLP_USERDATA)) {
        const auto handler = reinterpret_cast<MessageWindow::State*>(state)->handler;
        if (const MessageResult result = handler({id, wParam, lParam})) return *result;
    }
    return DefWindowProcA(window, id, wParam, lParam);
}

HMODULE ThisModule() {
    HMODULE module = nullptr;
    GetModuleHandleExA(
        GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
        reinterpret_cast<const char*>(&classMutex), &module);
    return module;
}

}  // namespace

MessageWindow::MessageWindow(const char* windowClass, Handler handler)
    : state_(std::make_unique<State>(State{windowClass, std::move(handler)})) {
    WNDCLASSA description{};
    description.lpfnWndProc = WindowProcedure;
    description.hInstance = ThisModule();
    description.lpszClassName = windowClass;

    const std::lock_guard lock(classMutex);
    RegisterClassA(&description);  // Fails while the class has other windows.
    state_->window = CreateWindowExA(0, windowClass, "MyAtlWindow", WS_POPUP, 0, 0, 100, 100,
                                     nullptr, nullptr, description.hInstance, nullptr);
    if (!state_->window) {
        const DWORD error = GetLastError();
        throw com::Error(error ? HRESULT_FROM_WIN32(error) : E_FAIL);
    }
    SetWindowLongPtrA(state_->window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(state_.get()));
}

MessageWindow::~MessageWindow() {
    SetWindowLongPtrA(state_->window, GWLP_USERDATA, 0);
    DestroyWindow(state_->window);
    // A class would outlive its module. This too fails while the class has other windows.
    const std::lock_guard lock(classMutex);
    UnregisterClassA(state_->windowClass, ThisModule());
}

bool MessageWindow::Post(const Message& message) const {
    return PostMessageA(state_->window, message.id, message.wParam, message.lParam);
}

bool PumpMessage(Milliseconds timeout) {
    using Time = std::chrono::steady_clock;
    const auto deadline = Time::now() + timeout;
    MSG message;
    while (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        const auto left = std::chrono::ceil<Milliseconds>(deadline - Time::now());
        if (left.count() <= 0) return false;
        MsgWaitForMultipleObjects(0, nullptr, FALSE, static_cast<DWORD>(left.count()), QS_ALLINPUT);
    }
    DispatchMessageA(&message);
    return true;
}

}  // namespace zel::os
