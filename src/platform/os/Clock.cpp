#include "Clock.h"

#include <condition_variable>
#include <mutex>

namespace zel::os {
namespace {

class SystemClock final : public Clock {
public:
    void Sleep(Milliseconds duration, const std::stop_token& stop) override {
        std::mutex mutex;
        std::condition_variable woken;
        // The callback takes the lock, so it is made before the lock and goes after it.
        const std::stop_callback wake(stop, [&] {
            const std::lock_guard lock(mutex);
            woken.notify_all();
        });
        std::unique_lock lock(mutex);
        woken.wait_for(lock, duration, [&] { return stop.stop_requested(); });
    }

    Milliseconds Now() override {
        return std::chrono::duration_cast<Milliseconds>(
            std::chrono::steady_clock::now().time_since_epoch());
    }
};

}  // namespace

std::unique_ptr<Clock> NewSystemClock() {
    return std::make_unique<SystemClock>();
}

void Sleep(Clock& clock, Milliseconds duration, const std::stop_token& first,
           const std::stop_token& second) {
    std::stop_source either;
    const auto forward = [&either] { either.request_stop(); };
    const std::stop_callback onFirst(first, forward);
    const std::stop_callback onSecond(second, forward);
    clock.Sleep(duration, either.get_token());
}

}  // namespace zel::os
