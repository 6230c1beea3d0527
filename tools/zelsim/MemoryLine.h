#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "Device.h"
#include "SerialLine.h"

namespace zel::sim {

// A serial line with a device on it, and a clock, that exist in memory only: a wait takes no time,
// but the clock counts it. The device answers each frame in its own time, so a reply that comes
// late is on the line while later frames are written, until it is read or purged.
class MemoryLine : public os::SerialLine, public os::Clock {
public:
    bool Open(const std::string& name, os::Milliseconds timeout) override;
    void Close() override;
    bool Configure(const os::LineSettings& settings) override;
    void SetSignal(os::Signal signal, bool high) override;
    void Purge() override;
    bool Write(ByteView bytes, const std::stop_token& stop) override;
    std::optional<std::size_t> Unsent() override;
    std::size_t Read(std::span<std::uint8_t> buffer, const std::stop_token& stop) override;
    void Sleep(os::Milliseconds duration, const std::stop_token& stop) override;

    // What has happened since the last call, such as "open COM1", "4800 DTR", "RTS high",
    // "> ff2b0995", "timeout 5000", "sleep 10" and "close". Empty unless `recording` is set.
    std::vector<std::string> TakeLog();

    // Reads really wait, until Resume or a stop. This keeps an exchange in flight.
    void Hold();
    void AwaitHeldRead();
    // Sleeps of this length or longer really wait, until Resume or a stop. One that a stop ends
    // is logged as "woken".
    void HoldSleeps(os::Milliseconds from);
    void AwaitHeldSleep();
    // Lets time pass while a sleep is held. A stop then ends the sleep at this time.
    void Advance(os::Milliseconds time);
    void Resume();

    // The time on the clock, which starts at 0.
    os::Milliseconds Now() override;

    // Set these only while no request is under way.
    Device device;
    // The device hears nothing at any other speed.
    int deviceBaudRate = 4800;
    bool opens = true;
    bool configures = true;
    // How long the bytes of a write stay in the output queue.
    os::Milliseconds drainTime{};
    // How long the device takes to answer a frame, from its write. Asked once for each reply, on
    // the thread that serves the line; none means at once.
    std::function<os::Milliseconds()> answerTime;
    bool recording = false;

private:
    struct Arrival {
        os::Milliseconds time;
        Bytes bytes;
    };

    void Log(std::string event);
    // Moves what has arrived by now into the input.
    void Deliver();

    std::mutex mutex_;
    std::condition_variable_any changed_;
    std::vector<std::string> log_;
    os::Milliseconds timeout_{};
    os::Milliseconds untilDrained_{};
    int baudRate_ = 0;
    os::Milliseconds now_{};
    // In the order of their times.
    std::deque<Arrival> arriving_;
    Bytes input_;
    bool unplugged_ = false;
    bool holding_ = false;
    bool readIsHeld_ = false;
    std::optional<os::Milliseconds> heldSleeps_;
    bool sleepIsHeld_ = false;
};

}  // namespace zel::sim
