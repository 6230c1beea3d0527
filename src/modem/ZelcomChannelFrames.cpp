// The bytes on the line.
#include <algorithm>

#include "ZelcomChannel.h"

namespace zel {
namespace {

constexpr std::uint8_t kRefused = 0x00;
constexpr std::uint8_t kUnchanged = 0xFF;

// What is sent for a command in a request that is not secure.
constexpr auto ZelcomCommandTable = [] {
    struct Run {
        std::uint8_t first;
        std::uint8_t last;
        std::uint8_t firstSent = kUnchanged;
    };
    constexpr Run kAllowed[] = {{0x01, 0x17},       {0x1F, 0x20},       {0x21, 0x28, 0x01},
                                {0x29, 0x2E},       {0x2F, 0x2F, 0x0F}, {0x30, 0x30},
                                {0x34, 0x38},       {0x41, 0x46, 0x11}, {0x4F, 0x4F, 0x1F},
                                {0x51, 0x52},       {0x54, 0x54},       {0x5F, 0x5F, 0x6F},
                                {0x60, 0x61, 0x30}, {0x64, 0x67, 0x34}, {0x6F, 0x6F},
                                {0x71, 0x72, 0x51}, {0x74, 0x74, 0x54}};
    std::array<std::uint8_t, 128> table{};
    table.fill(kRefused);
    for (const auto& [first, last, firstSent] : kAllowed) {
        for (int command = first; command <= last; ++command) {
            table[command] = firstSent == kUnchanged ? kUnchanged : firstSent + (command - first);
        }
    }
    return table;
}();

}  // namespace

// Polynomial 0x1021, high bit first, a byte at a time.
void ZelcomChannel::Crc16Step(std::uint8_t value, std::uint16_t& state) {
    unsigned x = (state >> 8) ^ value;
    x ^= x >> 4;
    state = (state << 8) ^ (x << 12) ^ (x << 5) ^ x;
}

void ZelcomChannel::CalcCrc16(ByteBuffer buffer, std::uint16_t seed, std::uint16_t& state) {
    const std::size_t covered = buffer.size() - 2;
    state = seed;
    for (const std::uint8_t value : buffer.first(covered)) Crc16Step(value, state);
    buffer[covered] = state & 0xFF;
    buffer[covered + 1] = state >> 8;
}

int ZelcomChannel::TranslateCommand(std::uint8_t& command) {
    if (command >= ZelcomCommandTable.size() || ZelcomCommandTable[command] == kRefused) return -1;
    if (ZelcomCommandTable[command] != kUnchanged) command = ZelcomCommandTable[command];
    return 0;
}

int ZelcomChannel::BuildFrame(ZelcomDeviceId& device, bool secure, ByteView request) {
    const ByteBuffer frame = ByteBuffer(frameBuffer_).first(request.size() + 2);
    std::ranges::copy(request, frame.begin());
    CalcCrc16(frame.subspan(1), secure ? device.secureSeed : device.normalSeed, device.lastCrc);
    return frame.size();
}

// Replies pass as they are: devices rely on no CRC being checked.
int ZelcomChannel::DecodeReply(ByteBuffer reply, int length) const {
    std::copy_n(rawReply_.begin(), length, reply.begin());
    return kPortOk;
}

}  // namespace zel
