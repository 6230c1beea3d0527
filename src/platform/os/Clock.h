#pragma once

#include <chrono>
#include <memory>
#include <stop_token>

namespace zel::os {

using Milliseconds = std::chrono::milliseconds;

// The passing of time, for code that has to wait.
class Clock {
public:
    virtual ~Clock() = default;

    // Ends early when a stop is requested.
    virtual void Sleep(Milliseconds duration, const std::stop_token& stop) = 0;
    // The time since a start of the clock's own, which never goes back.
    virtual Milliseconds Now() = 0;
};

std::unique_ptr<Clock> NewSystemClock();

// Sleeps until the time is up or either stop is requested.
void Sleep(Clock& clock, Milliseconds duration, const std::stop_token& first,
           const std::stop_token& second);

}  // namespace zel::os
