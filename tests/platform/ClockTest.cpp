#include <array>
#include <atomic>
#include <thread>
#include <vector>

#include "Clock.h"
#include "Support.h"

namespace zel {
namespace {

using namespace std::chrono_literals;

// A stop from another thread must end the sleep every time, however the two threads meet: the stop
// may come while the sleeper still holds its wake-up, or while it is already letting go of it.
TEST(Sleep, EndsWheneverEitherStopComesFromAnotherThread) {
    constexpr int kRounds = 2000;
    struct Rounds {
        std::vector<std::array<std::stop_source, 2>> stops{kRounds};
        std::atomic<int> sleeping = -1;
        std::atomic<int> woken = -1;
    };
    // A sleeper that never wakes must not outlive what it uses.
    const auto rounds = std::make_shared<Rounds>();
    std::thread sleeper([rounds, clock = std::shared_ptr(os::NewSystemClock())] {
        for (int round = 0; round < kRounds; ++round) {
            const auto& [first, second] = rounds->stops[round];
            rounds->sleeping = round;
            os::Sleep(*clock, 1min, first.get_token(), second.get_token());
            rounds->woken = round;
        }
    });
    for (int round = 0; round < kRounds; ++round) {
        while (rounds->sleeping < round) std::this_thread::yield();
        rounds->stops[round][round % 2].request_stop();
        const auto deadline = std::chrono::steady_clock::now() + 10s;
        while (rounds->woken < round) {
            if (std::chrono::steady_clock::now() > deadline) {
                sleeper.detach();
                FAIL() << "the sleep of round " << round << " did not end";
            }
            std::this_thread::yield();
        }
    }
    sleeper.join();
}

}  // namespace
}  // namespace zel
