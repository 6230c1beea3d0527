#include "SerialLine.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <termios.h>

#include <cerrno>
#include <cstring>

#include "Descriptor.h"
#include "Text.h"

namespace zel::os {
namespace {

using Time = std::chrono::steady_clock;

// About one character at 4800 baud.
constexpr Milliseconds kDrainInterval(2);

std::string DevicePath(const std::string& name) {
    if (!ToLower(name).starts_with("com")) return name;
    const auto number = ParseInteger<unsigned>(name.substr(3));
    return number > 0U ? "/dev/ttyS" + std::to_string(*number - 1) : name;
}

std::optional<speed_t> SpeedOf(int baudRate) {
    switch (baudRate) {
        case 600: return B600;
        case 4800: return B4800;
        case 115200: return B115200;
        default: return std::nullopt;
    }
}

// Whether a read or write that gave this count may simply be tried again.
bool IsTransient(ssize_t count) {
    return count < 0 && (errno == EINTR || errno == EAGAIN);
}

class TerminalLine final : public SerialLine {
public:
    ~TerminalLine() override {
        if (device_) Close();
    }

    bool Open(const std::string& name, Milliseconds timeout) override {
        Descriptor device(
            open(DevicePath(name).c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
        Descriptor wakeUp(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC));
        if (!device || !wakeUp) return Refuse(errno);
        // TIOCEXCL keeps out everyone but root, and the lock keeps out root's copies of this code.
        if (flock(device.get(), LOCK_EX | LOCK_NB) != 0) {
            return Refuse(errno == EWOULDBLOCK ? EBUSY : errno);
        }
        if (ioctl(device.get(), TIOCEXCL) != 0) return Refuse(errno);
        device_ = std::move(device);
        wakeUp_ = std::move(wakeUp);
        timeout_ = timeout;
        return true;
    }

    void Close() override {
        Purge();  // Closing would wait for unsent bytes.
        ioctl(device_.get(), TIOCNXCL);
        device_ = {};
        wakeUp_ = {};
    }

    bool Configure(const LineSettings& settings) override {
        const auto speed = SpeedOf(settings.baudRate);
        termios mode{};
        if (!speed || tcgetattr(device_.get(), &mode) != 0) return false;
        mode.c_iflag = 0;
        mode.c_oflag = 0;
        mode.c_lflag = 0;
        mode.c_cflag = CS8 | CREAD | CLOCAL | HUPCL;
        mode.c_cc[VMIN] = 1;
        mode.c_cc[VTIME] = 0;
        cfsetspeed(&mode, *speed);
        if (tcsetattr(device_.get(), TCSANOW, &mode) != 0) return false;
        SetSignal(Signal::Dtr, settings.dtr);
        SetSignal(Signal::Rts, settings.rts);
        return true;
    }

    // A pseudo-terminal has no signals and refuses this, which is no fault.
    void SetSignal(Signal signal, bool high) override {
        const int bit = signal == Signal::Dtr ? TIOCM_DTR : TIOCM_RTS;
        ioctl(device_.get(), high ? TIOCMBIS : TIOCMBIC, &bit);
    }

    // Flushing a pseudo-terminal's output would take back bytes that count as sent.
    void Purge() override { tcflush(device_.get(), Unsent() == 0U ? TCIFLUSH : TCIOFLUSH); }

    bool Write(std::span<const std::uint8_t> bytes, const std::stop_token& stop) override {
        const auto deadline = Time::now() + timeout_;
        while (!bytes.empty()) {
            if (!Wait(POLLOUT, deadline, stop)) return false;
            const ssize_t count = write(device_.get(), bytes.data(), bytes.size());
            if (IsTransient(count)) continue;
            if (count <= 0) return false;
            bytes = bytes.subspan(count);
        }
        // tcdrain has no time-out.
        for (auto unsent = Unsent(); unsent != 0U; unsent = Unsent()) {
            if (!unsent || stop.stop_requested() || Time::now() >= deadline) return false;
            poll(nullptr, 0, kDrainInterval.count());
        }
        return true;
    }

    std::optional<std::size_t> Unsent() override {
        int queued = 0;
        if (ioctl(device_.get(), TIOCOUTQ, &queued) != 0) return std::nullopt;
        // Not every driver tells whether its transmitter still holds bytes.
        unsigned status = TIOCSER_TEMT;
        ioctl(device_.get(), TIOCSERGETLSR, &status);
        return queued + (status & TIOCSER_TEMT ? 0 : 1);
    }

    std::size_t Read(std::span<std::uint8_t> buffer, const std::stop_token& stop) override {
        const auto deadline = Time::now() + timeout_;
        std::size_t received = 0;
        while (received < buffer.size() && Wait(POLLIN, deadline, stop)) {
            const ssize_t count = read(device_.get(), &buffer[received], buffer.size() - received);
            if (IsTransient(count)) continue;
            // An unplugged adapter stays readable for ever, with nothing to read.
            if (count <= 0) break;
            received += count;
        }
        return received;
    }

    // The system's error number of the last Open that failed.
    int fault() const { return fault_; }

private:
    bool Refuse(int fault) {
        fault_ = fault;
        return false;
    }

    // Whether the device became ready in time.
    bool Wait(short event, Time::time_point deadline, const std::stop_token& stop) {
        const std::stop_callback wake(stop, [this] { eventfd_write(wakeUp_.get(), 1); });
        while (!stop.stop_requested()) {
            const auto left = std::chrono::ceil<Milliseconds>(deadline - Time::now());
            if (left.count() <= 0) break;
            pollfd watched[] = {{device_.get(), event, 0}, {wakeUp_.get(), POLLIN, 0}};
            if (poll(watched, std::size(watched), left.count()) < 0 && errno != EINTR) break;
            if (watched[0].revents) return watched[0].revents & event;
            eventfd_t wakeUps = 0;
            eventfd_read(wakeUp_.get(), &wakeUps);
        }
        return false;
    }

    Descriptor device_;
    Descriptor wakeUp_;
    Milliseconds timeout_{};
    int fault_ = 0;
};

}  // namespace

std::unique_ptr<SerialLine> NewSerialLine() {
    return std::make_unique<TerminalLine>();
}

std::optional<std::string> WhyNotOpen(const std::string& name) {
    TerminalLine line;
    if (line.Open(name, Milliseconds(0))) return std::nullopt;
    return std::strerror(line.fault());
}

}  // namespace zel::os
