// Hidden windows, through which any thread hands work to the thread that made the window.
// On Linux each thread has a queue in the place of the system's, and the host has to pump it.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "Clock.h"
#include "ComBase.h"

namespace zel::os {

inline constexpr unsigned kTimerMessage = 0x113;  // WM_TIMER
inline constexpr unsigned kUserMessage = 0x400;   // WM_USER

struct Message {
    unsigned id = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
};

// Nothing for a message that was not handled.
using MessageResult = std::optional<std::intptr_t>;

class ZEL_RUNTIME_API MessageWindow {
public:
    // A handler may destroy its window, and must not throw.
    using Handler = std::function<MessageResult(const Message&)>;

    // Throws a com::Error if the system refuses.
    MessageWindow(const char* windowClass, Handler handler);
    // Messages that still wait are dropped.
    ~MessageWindow();

    // For any thread. False if the queue is full, or if the window's thread has ended.
    bool Post(const Message& message) const;

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Hands the calling thread's next message to its window. False if none came in time.
ZEL_RUNTIME_API bool PumpMessage(Milliseconds timeout);

}  // namespace zel::os
