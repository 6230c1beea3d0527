#include "Clock.h"

#include <condition_variable>
#include <mutex>

namespace zel::os {
namespace {

class SystemClock final : public Clock {
public:
    void Sleep(Milliseconds duration, const std::stop_token& stop) override {
        std::mutex mutex;
        std::unique_lock lock(mutex);
        std::condition_variable_any().wait_for(lock, stop, duration, [] { return false; });
    }
};

}  // namespace

std::unique_ptr<Clock> NewSystemClock() {
    return std::make_unique<SystemClock>();
}

}  // namespace zel::os
