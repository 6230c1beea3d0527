#include "Apartment.h"

#include <utility>

namespace ZelFDT {
namespace {

// Apart from the messages that the windows' handlers take.
constexpr unsigned kTakeDown = os::kUserMessage + 0x100;

}  // namespace

bool Apartment::DeferRelease(const os::MessageWindow* window, std::function<void()> takeDown) {
    if (IsOwnThread() || !window) return false;
    takeDown_ = std::move(takeDown);
    if (window->Post({kTakeDown})) return true;
    takeDown_ = nullptr;
    return false;
}

bool Apartment::TakesDown(const os::Message& message) {
    if (message.id != kTakeDown || !takeDown_) return false;
    std::exchange(takeDown_, nullptr)();
    return true;
}

}  // namespace ZelFDT
