#include "SerialPort.h"

#include <algorithm>

#include "Text.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using os::Signal;

constexpr os::Milliseconds kTimeout = 5000ms;
constexpr os::Milliseconds kDrainInterval = 10ms;
constexpr os::Milliseconds kSlowDrain = 400ms;
constexpr int kReads = 3;

// Makes the modem take its speed from the levels of DTR and RTS.
constexpr std::uint8_t kSpeedCommand[] = {0xFB, 0xFB, 0xFB, 0xFB, 0xE4};

}  // namespace

SerialPort::SerialPort(PortHardware hardware)
    : line_(std::move(hardware.line)), clock_(std::move(hardware.clock)) {}

SerialPort::~SerialPort() {
    Close();
}

bool SerialPort::Open(const std::string& name, SerialMode mode, std::string_view subdevice) {
    SetMode(mode, subdevice);
    return OpenPort(name, subdevice);
}

bool SerialPort::SetMode(SerialMode mode, std::string_view subdevice) {
    const std::lock_guard lock(portLock_);
    if (open_) return Configure(mode, subdevice);
    mode_ = mode;
    return true;
}

bool SerialPort::OpenPort(const std::string& name, std::string_view subdevice) {
    const std::lock_guard lock(portLock_);
    if (open_) return EqualsIgnoreCase(name, portName_);
    interruption_ = {};
    portName_ = name;
    open_ = line_->Open(name, kTimeout);
    if (open_ && Configure(mode_, subdevice)) {
        line_->Purge();
    } else {
        Close();
    }
    return open_;
}

void SerialPort::Close() {
    const std::lock_guard lock(portLock_);
    if (open_) line_->Close();
    open_ = false;
    portName_.clear();
}

bool SerialPort::Configure(SerialMode mode, std::string_view subdevice) {
    const bool wireless = subdevice == kWirelessModem;
    const int wiredSpeed = settings_.baudRate == 600 ? 600 : 4800;
    settings_ = {.baudRate = wireless ? 115200 : wiredSpeed};
    if (!line_->Configure(settings_)) return false;
    line_->SetSignal(Signal::Dtr, false);
    line_->SetSignal(Signal::Rts, false);
    if (wireless) {
        ResetWirelessModem();
    } else {
        SetBaudRate(settings_.baudRate);
    }
    mode_ = mode;
    return true;
}

void SerialPort::ResetWirelessModem() {
    line_->SetSignal(Signal::Dtr, true);
    line_->SetSignal(Signal::Rts, true);
    Sleep(1000ms);
    for (const Signal pulsed : {Signal::Dtr, Signal::Rts, Signal::Rts, Signal::Rts}) {
        line_->SetSignal(pulsed, false);
        line_->SetSignal(pulsed, true);
    }
}

bool SerialPort::SetBaudRate(int baudRate) {
    const std::lock_guard lock(portLock_);
    os::LineSettings changed = settings_;
    changed.baudRate = baudRate;
    if (open_) {
        if (baudRate == 600 || baudRate == 4800) {
            changed.dtr = baudRate == 4800;
            changed.rts = baudRate == 600;
        }
        if (interruption_.stop_requested() || !line_->Configure(changed)) return false;
        Transfer(kSpeedCommand, 0, 0, {});
    }
    settings_ = changed;
    return true;
}

int SerialPort::Transact(std::span<const std::uint8_t> request, std::span<std::uint8_t> reply,
                         int* replyLength, int delay, const std::stop_token& abortion) {
    const std::lock_guard lock(portLock_);
    if (!open_ || interruption_.stop_requested()) return kPortClosed;
    const std::size_t wanted = *replyLength;  // A negative length becomes a huge one.
    if (request.size() > kBufferSize || wanted > std::min(reply.size(), kBufferSize)) {
        return kPortBadBuffer;
    }
    line_->Purge();
    const int result = Transfer(request, wanted, delay, abortion);
    std::copy_n(readBuffer_.begin(), received_, reply.begin());
    *replyLength = received_;
    return result;
}

int SerialPort::Transfer(std::span<const std::uint8_t> request, std::size_t wanted, int delay,
                         const std::stop_token& abortion) {
    const std::stop_token stop = interruption_.get_token();
    received_ = 0;
    SkipLateReply(stop);
    if (!line_->Write(request, stop)) {
        line_->Purge();  // What is stuck must not reach the device later.
        return kPortWriteFailed;
    }
    const int pause = delay > 0 ? delay : writeDelay_.load();
    if (pause > 0) os::Sleep(*clock_, os::Milliseconds(pause), stop, abortion);
    // The reads wait that long at most, from the end of the pause or from when a stop cut it short.
    const os::Milliseconds answeredBy = clock_->Now() + kReads * kTimeout;
    const bool drained = Drain();
    // The device has the request and answers in its own time, also when an abortion cut the pause
    // short. Its reply is read all the same, or the next exchange would take it for its own.
    for (int reads = 0; drained && reads < kReads && received_ < wanted; ++reads) {
        received_ += line_->Read(std::span(readBuffer_).first(wanted).subspan(received_), stop);
    }
    if (stop.stop_requested() && received_ < wanted) {
        lateReply_ = LateReply{.bytes = wanted - received_, .until = answeredBy};
    }
    if (!drained) return kPortWriteFailed;
    if (abortion.stop_requested()) return kPortAborted;
    return received_ < wanted ? kPortShortReply : kPortOk;
}

// Reads and drops the rest of a cut exchange's reply, until it has come or its time is over.
void SerialPort::SkipLateReply(const std::stop_token& stop) {
    if (!lateReply_) return;
    while (lateReply_->bytes > 0 && clock_->Now() < lateReply_->until) {
        if (stop.stop_requested()) return;  // The next exchange goes on with it.
        lateReply_->bytes -= line_->Read(std::span(readBuffer_).first(lateReply_->bytes), stop);
    }
    lateReply_.reset();
    line_->Purge();
}

// Waits for the output queue to empty. False if that takes too long.
bool SerialPort::Drain() {
    os::Milliseconds waited{};
    while (line_->Unsent() > 0U) {
        if (waited >= kTimeout || interruption_.stop_requested()) {
            line_->Purge();
            return false;
        }
        Sleep(kDrainInterval);
        waited += kDrainInterval;
    }
    return waited < kSlowDrain;
}

}  // namespace zel
