// What the channel knows about a device, a connection and a request.
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "Text.h"
#include "XferRequest.h"

namespace zel {

// A request is this byte, the data (the first is the command), and the data's CRC, low byte first.
inline constexpr std::uint8_t ZelcomFrameStart = 0xFF;
inline constexpr int kMaxRequestData = 308;
inline constexpr int kMaxFrame = 1 + kMaxRequestData + 2;

// A reply is the command response, the device status, and the data.
inline constexpr int kStatusBytes = 2;
inline constexpr int kMaxReplyData = 309;
inline constexpr int kMaxReply = kStatusBytes + kMaxReplyData;

// The longest pause, in ms, that a request or a sequence may ask for: that of the parameter
// "pause".
inline constexpr int kMaxDelay = 60000;

struct ZelcomDeviceId {
    static constexpr int idLength = 5;

    std::string tag;
    // The identifier, and its CRC once the secure seed is computed.
    std::array<std::uint8_t, idLength + 2> idBytes{};
    std::uint16_t serialNumber = 0;
    std::uint8_t deviceType = 0;
    std::uint16_t normalSeed = 0;
    // The CRC of the identifier, so that only this device accepts a secure frame.
    std::uint16_t secureSeed = 0;
    std::uint16_t lastCrc = 0;
};

struct ConnectedClientBusInfoZelcom : ZelFDT::ConnectedClientBusInfo {
    ZelcomDeviceId deviceId;
    // The tag of the connect request, not the device's.
    std::string tag;
};

struct XferRequestBusInfoZelcom : ZelFDT::XferRequestBusInfo {
    // Data exchange. The command number serves only the reply and the error message.
    std::uint8_t command = 0;
    bool secure = false;
    // The start byte and the data.
    Bytes request;
    std::array<std::uint8_t, kMaxReply> reply{};
    // First the data bytes wanted, then all bytes received; 0 after a failure.
    int replyLength = 0;
    // The PortResult of the last attempt, or of a scan's last frame.
    int status = 0;
    std::string errorText;
    int delay = 0;
    bool commandRefused = false;

    // Connect
    bool identifyFailed = false;

    // Scan
    bool found = false;
    ZelcomDeviceId deviceId;
};

inline ConnectedClientBusInfoZelcom& BusInfoOf(const ZelFDT::ConnectedClient& client) {
    return static_cast<ConnectedClientBusInfoZelcom&>(client.businfo());
}

inline XferRequestBusInfoZelcom& BusInfoOf(const ZelFDT::XferRequest& request) {
    return static_cast<XferRequestBusInfoZelcom&>(request.businfo());
}

}  // namespace zel
