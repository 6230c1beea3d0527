#include "Device.h"

#include <algorithm>

namespace zel::sim {
namespace {

constexpr std::uint8_t kStart = 0xFF;
constexpr std::uint8_t kBusy = 0x04;
constexpr std::size_t kTagLength = 6;

// Bit by bit, as in the textbook.
std::uint16_t Crc(ByteView bytes, std::uint16_t crc) {
    for (const std::uint8_t byte : bytes) {
        crc ^= byte << 8;
        for (int bit = 0; bit < 8; ++bit) crc = (crc << 1) ^ (crc & 0x8000 ? 0x1021 : 0);
    }
    return crc;
}

ByteView DataOf(ByteView frame) {
    return frame.subspan(1, frame.size() - 3);
}

// Nothing if the device does not know the command.
std::optional<Bytes> ReplyData(const Device& device, Bytes request) {
    if (request == Bytes{0x2B}) {
        if (!device.identifies) return std::nullopt;
        Bytes identity(kTagLength + device.id.size() + 2);
        std::ranges::copy(device.tag.substr(0, kTagLength), identity.begin());
        std::ranges::copy(device.id, identity.begin() + kTagLength);
        return identity;
    }
    const bool probe = request == Bytes{0x0F, 0x01, 0x07};
    if (!probe) request.resize(device.replyLength.value_or(request.size()));
    return request;
}

}  // namespace

std::function<Conduct()> Script(std::vector<Conduct> conducts) {
    return [conducts = std::move(conducts), next = std::size_t{0}]() mutable {
        return next < conducts.size() ? conducts[next++] : Conduct::Normal;
    };
}

bool Device::Accepts(ByteView frame) const {
    if (frame.size() < 4 || frame[0] != kStart) return false;
    const std::uint16_t sent = frame[frame.size() - 2] | frame.back() << 8;
    return sent == Crc(DataOf(frame), 0) || sent == Crc(DataOf(frame), Crc(id, 0));
}

std::optional<Bytes> Device::Answer(ByteView frame) const {
    if (!Accepts(frame)) return Bytes();
    const Conduct now = conduct();
    if (now == Conduct::Gone) return std::nullopt;
    const auto data = ReplyData(*this, Bytes(DataOf(frame).begin(), DataOf(frame).end()));
    if (!data || now == Conduct::Silent) return Bytes();

    Bytes reply(2 + data->size());
    reply[1] = now == Conduct::Busy ? kBusy : 0;
    std::ranges::copy(*data, reply.begin() + 2);
    if (now == Conduct::Short) reply.pop_back();
    if (now == Conduct::Noisy) reply.resize(reply.size() + 7, 0xA5);
    return reply;
}

}  // namespace zel::sim
