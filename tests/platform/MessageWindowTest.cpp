/*
 * Posts three numbered messages from a second thread and checks that the window's own thread
 * handles them in order, up to the one whose handler destroys the window.
 */
#include <thread>

#include "MessageWindow.h"
#include "Support.h"

namespace zel {
namespace {

using namespace std::chrono_literals;

TEST(MessageWindow, DeliversInOrderOnItsOwnThreadUntilItIsDestroyed) {
    std::vector<std::uintptr_t> seen;
    std::optional<os::MessageWindow> window;
    const auto owner = std::this_thread::get_id();
    window.emplace("Test", [&](const os::Message& message) -> os::MessageResult {
        if (message.id != os::kUserMessage) return std::nullopt;
        EXPECT_EQ(std::this_thread::get_id(), owner);
        // Message 2 destroys the window from inside its own handler. It is still recorded below,
        // while message 3, already posted, is not delivered.
        if (message.wParam == 2) window.reset();
        seen.push_back(message.wParam);
        return 0;
    });
    std::jthread([&] {
        for (const std::uintptr_t n : {1, 2, 3}) EXPECT_TRUE(window->Post({os::kUserMessage, n}));
        // Pumping on the posting thread must deliver nothing, since a window's messages go to the
        // thread that made it.
        os::PumpMessage(0ms);
    }).join();
    EXPECT_THAT(seen, testing::IsEmpty());
    while (os::PumpMessage(0ms)) {
    }
    EXPECT_THAT(seen, testing::ElementsAre(1, 2));
}

}  // namespace
}  // namespace zel
