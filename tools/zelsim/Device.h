#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "Text.h"

namespace zel::sim {

using ByteView = std::span<const std::uint8_t>;

// For the modem, not for the device behind it.
inline constexpr std::array<std::uint8_t, 5> kSpeedCommand = {0xFB, 0xFB, 0xFB, 0xFB, 0xE4};

enum class Conduct {
    Normal,
    Busy,    // The status says so.
    Silent,  // No reply.
    Short,   // The reply lacks its last byte.
    Noisy,   // Other bytes follow the reply.
    Gone,    // The line is unplugged.
};

// Gives these conducts in turn, and Normal from then on.
std::function<Conduct()> Script(std::vector<Conduct> conducts);

// A simulated Zelcom device. It shares no code with the DTM, so that each checks the other.
// It answers the identify and probe commands, and echoes the data of any other frame.
struct Device {
    // Whether this is a whole frame with the CRC of a normal or of a secure request.
    bool Accepts(ByteView frame) const;
    // Empty for a frame that it does not accept; nothing if the line is unplugged.
    std::optional<Bytes> Answer(ByteView frame) const;

    std::string tag = "TT-101";
    // The serial number comes first, low byte first, and the device type last.
    std::array<std::uint8_t, 5> id = {0x34, 0x12, 0x56, 0x78, 0x0C};
    // Some devices answer only the probe.
    bool identifies = true;
    // Cuts the echo to this length, or fills it up with zeros.
    std::optional<std::size_t> replyLength;
    // Asked once for each accepted frame, on the thread that serves the line.
    std::function<Conduct()> conduct = Script({});
};

}  // namespace zel::sim
