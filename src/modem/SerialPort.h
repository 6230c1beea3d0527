#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stop_token>
#include <string>
#include <string_view>

#include "Clock.h"
#include "SerialLine.h"

namespace zel {

enum SerialMode { smZelcom = 0 };

// The results of an exchange. Their numbers appear in error messages.
enum PortResult : int {
    kPortOk = 0,
    kPortShortReply = -3,
    kPortWriteFailed = -5,
    kPortClosed = -6,
    kPortBadBuffer = -7,
    // The exchange was aborted. What the device answered was read, and is to be dropped.
    kPortAborted = -8,
};

// The subdevice string of the modem that runs at a fixed speed.
inline constexpr std::string_view kWirelessModem = "Kavir Wireless Modem V2, Serial driver";

// What a port runs on. A simulation brings its own.
struct PortHardware {
    std::shared_ptr<os::SerialLine> line = os::NewSerialLine();
    std::shared_ptr<os::Clock> clock = os::NewSystemClock();
};

// The modem on a serial line: its set-up, its speed, and one exchange at a time, for any thread.
class SerialPort {
public:
    explicit SerialPort(PortHardware hardware);
    ~SerialPort();

    bool Open(const std::string& name, SerialMode mode, std::string_view subdevice);
    bool SetMode(SerialMode mode, std::string_view subdevice);
    // While the port is open, this only tells whether the name is its own.
    bool OpenPort(const std::string& name, std::string_view subdevice);
    void Close();

    // Ends the running exchange at once, and fails the later ones until the port is opened anew.
    // The reply that the device may still send to it is dropped by the next exchange, which waits
    // for it at most as long as the cut exchange would have. Not to be called while another thread
    // opens the port.
    void Interrupt() { interruption_.request_stop(); }

    // The pause after each write, in ms. Setting it does not wait for a running exchange.
    void SetWriteDelay(int delay) { writeDelay_ = delay; }
    // A closed port keeps the speed for its next opening.
    bool SetBaudRate(int baudRate);

    // Writes the request and reads `*replyLength` bytes, which becomes the number that arrived.
    // A delay above 0 takes the place of the write delay for this exchange. An abortion ends the
    // pause after the write, but the reply is still read within its time-outs.
    int Transact(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply,
                 int* replyLength, int delay = 0, const std::stop_token& abortion = {});

private:
    static constexpr std::size_t kBufferSize = 512;

    // What the device may still send for an exchange that an interruption cut short.
    struct LateReply {
        std::size_t bytes;
        // When the reads of that exchange would have ended at the latest, had nothing stopped them.
        os::Milliseconds until;
    };

    bool Configure(SerialMode mode, std::string_view subdevice);
    void ResetWirelessModem();
    int Transfer(std::span<const std::uint8_t> request, std::size_t wanted, int delay,
                 const std::stop_token& abortion);
    bool Drain();
    void SkipLateReply(const std::stop_token& stop);
    void Sleep(os::Milliseconds duration) { clock_->Sleep(duration, interruption_.get_token()); }

    std::shared_ptr<os::SerialLine> line_;
    std::shared_ptr<os::Clock> clock_;
    std::stop_source interruption_;
    std::atomic<int> writeDelay_ = 0;

    // Guards the line and everything below.
    std::recursive_mutex portLock_;
    bool open_ = false;
    std::string portName_;
    os::LineSettings settings_;
    SerialMode mode_ = smZelcom;
    std::array<std::uint8_t, kBufferSize> readBuffer_{};
    std::size_t received_ = 0;
    // Kept when the port closes: the line keeps what the device sends while the port is closed,
    // and hands it to the next opening.
    std::optional<LateReply> lateReply_;
};

}  // namespace zel
