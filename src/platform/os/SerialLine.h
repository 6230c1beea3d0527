#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <stop_token>
#include <string>

#include "Clock.h"

namespace zel::os {

enum class Signal { Dtr, Rts };

// The format is always 8 data bits, no parity, one stop bit, and no flow control.
struct LineSettings {
    int baudRate = 0;
    bool dtr = false;
    bool rts = false;
};

// A serial interface of the computer, used by one thread at a time. All but Open need it open.
class SerialLine {
public:
    virtual ~SerialLine() = default;

    // Opens the line for this object alone. The time-out bounds each Write and each Read.
    // On Linux the name is a device path, or COM1 for /dev/ttyS0 and so on.
    virtual bool Open(const std::string& name, Milliseconds timeout) = 0;
    virtual void Close() = 0;

    virtual bool Configure(const LineSettings& settings) = 0;
    virtual void SetSignal(Signal signal, bool high) = 0;
    // Discards what waits to be sent or to be read.
    virtual void Purge() = 0;

    // Returns when the bytes have left. False after a fault, the time-out or a stop.
    virtual bool Write(std::span<const std::uint8_t> bytes, const std::stop_token& stop) = 0;
    // The number of bytes that wait to be sent; nothing after a fault.
    virtual std::optional<std::size_t> Unsent() = 0;
    // The number of bytes read. It falls short only after a fault, the time-out or a stop.
    virtual std::size_t Read(std::span<std::uint8_t> buffer, const std::stop_token& stop) = 0;
};

std::unique_ptr<SerialLine> NewSerialLine();
// Why the named line does not open now, in the system's words; nothing if it opens. It does not
// stay open.
std::optional<std::string> WhyNotOpen(const std::string& name);

}  // namespace zel::os
