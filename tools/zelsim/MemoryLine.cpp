#include "MemoryLine.h"

#include <algorithm>
#include <utility>

namespace zel::sim {

void MemoryLine::Log(std::string event) {
    if (recording) log_.push_back(std::move(event));
}

std::vector<std::string> MemoryLine::TakeLog() {
    const std::lock_guard lock(mutex_);
    return std::exchange(log_, {});
}

bool MemoryLine::Open(const std::string& name, os::Milliseconds timeout) {
    const std::lock_guard lock(mutex_);
    Log("open " + name);
    timeout_ = timeout;
    unplugged_ = false;
    return opens;
}

// What the device sends stays on the line, to be read after the next opening, as a pseudo-terminal
// or a USB adapter keeps it.
void MemoryLine::Close() {
    const std::lock_guard lock(mutex_);
    Log("close");
}

bool MemoryLine::Configure(const os::LineSettings& settings) {
    const std::lock_guard lock(mutex_);
    if (!configures || unplugged_) return false;
    baudRate_ = settings.baudRate;
    Log(std::to_string(baudRate_) + (settings.dtr ? " DTR" : "") + (settings.rts ? " RTS" : ""));
    return true;
}

void MemoryLine::SetSignal(os::Signal signal, bool high) {
    const std::lock_guard lock(mutex_);
    Log(std::string(signal == os::Signal::Dtr ? "DTR" : "RTS") + (high ? " high" : " low"));
}

// What the device has yet to send is not purged: it is still on its way.
void MemoryLine::Purge() {
    const std::lock_guard lock(mutex_);
    Deliver();
    input_.clear();
    untilDrained_ = {};
}

bool MemoryLine::Write(ByteView bytes, const std::stop_token& stop) {
    const std::lock_guard lock(mutex_);
    if (unplugged_ || stop.stop_requested()) return false;
    Log("> " + ToHex(bytes));
    untilDrained_ = drainTime;
    const auto reply = baudRate_ == deviceBaudRate ? device.Answer(bytes) : Bytes();
    unplugged_ = !reply;
    if (reply && !reply->empty()) {
        const os::Milliseconds time = now_ + (answerTime ? answerTime() : os::Milliseconds());
        arriving_.insert(std::ranges::upper_bound(arriving_, time, {}, &Arrival::time),
                         {time, *reply});
    }
    return true;
}

void MemoryLine::Deliver() {
    for (; !arriving_.empty() && arriving_.front().time <= now_; arriving_.pop_front()) {
        const Bytes& bytes = arriving_.front().bytes;
        input_.insert(input_.end(), bytes.begin(), bytes.end());
    }
}

std::optional<std::size_t> MemoryLine::Unsent() {
    const std::lock_guard lock(mutex_);
    if (unplugged_) return std::nullopt;
    return untilDrained_.count() > 0 ? 1 : 0;
}

std::size_t MemoryLine::Read(std::span<std::uint8_t> buffer, const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    if (holding_) {
        readIsHeld_ = true;
        changed_.notify_all();
        changed_.wait(lock, stop, [&] { return !holding_; });
        readIsHeld_ = false;
    }
    if (unplugged_ || stop.stop_requested()) return 0;
    // A read waits for the bytes that arrive before its time-out.
    const os::Milliseconds deadline = now_ + timeout_;
    Deliver();
    while (input_.size() < buffer.size() && !arriving_.empty() &&
           arriving_.front().time <= deadline) {
        now_ = arriving_.front().time;
        Deliver();
    }
    const std::size_t count = std::min(buffer.size(), input_.size());
    std::copy_n(input_.begin(), count, buffer.begin());
    input_.erase(input_.begin(), input_.begin() + count);
    if (count < buffer.size()) {
        now_ = deadline;
        Log("timeout " + std::to_string(timeout_.count()));
    }
    return count;
}

void MemoryLine::Sleep(os::Milliseconds duration, const std::stop_token& stop) {
    // The callback takes the lock, so it is made before the lock and goes after it.
    const std::stop_callback wake(stop, [this] {
        const std::lock_guard lock(mutex_);
        changed_.notify_all();
    });
    std::unique_lock lock(mutex_);
    Log("sleep " + std::to_string(duration.count()));
    const os::Milliseconds start = now_;
    if (heldSleeps_ && duration >= *heldSleeps_) {
        sleepIsHeld_ = true;
        changed_.notify_all();
        changed_.wait(lock, [&] { return !heldSleeps_ || stop.stop_requested(); });
        sleepIsHeld_ = false;
        if (stop.stop_requested()) Log("woken");
    }
    // A sleep that a stop ends lasts until then.
    if (!stop.stop_requested()) now_ = std::max(now_, start + duration);
    untilDrained_ -= std::min(now_ - start, untilDrained_);
}

void MemoryLine::Hold() {
    const std::lock_guard lock(mutex_);
    holding_ = true;
}

void MemoryLine::AwaitHeldRead() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return readIsHeld_; });
}

void MemoryLine::HoldSleeps(os::Milliseconds from) {
    const std::lock_guard lock(mutex_);
    heldSleeps_ = from;
}

void MemoryLine::AwaitHeldSleep() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [&] { return sleepIsHeld_; });
}

void MemoryLine::Advance(os::Milliseconds time) {
    const std::lock_guard lock(mutex_);
    now_ += time;
}

os::Milliseconds MemoryLine::Now() {
    const std::lock_guard lock(mutex_);
    return now_;
}

void MemoryLine::Resume() {
    const std::lock_guard lock(mutex_);
    holding_ = false;
    heldSleeps_.reset();
    changed_.notify_all();
}

}  // namespace zel::sim
