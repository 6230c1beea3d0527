// The dialogue with the device. All of this runs on the framework's worker thread.
#include <algorithm>

#include "ZelcomChannel.h"

namespace zel {
namespace {

constexpr int kAttempts = 3;
constexpr std::uint8_t kDeviceBusy = 0x04;

}  // namespace

int ZelcomChannel::TransactFrame(ZelcomDeviceId& device, bool secure, int delay, ByteView request,
                                 ByteBuffer reply, int* replyLength,
                                 const std::stop_token& abortion) {
    const ByteView frame = ByteView(frameBuffer_).first(BuildFrame(device, secure, request));
    lastResult_ = port_.Transact(frame, rawReply_, replyLength, delay, abortion);
    if (lastResult_ == kPortOk) return DecodeReply(reply, *replyLength);
    *replyLength = 0;
    return lastResult_;
}

bool ZelcomChannel::XferRequestInWorkerThread(ConnectedClient& client, XferRequest& request) {
    XferRequestBusInfoZelcom& info = BusInfoOf(request);
    const int wanted = kStatusBytes + std::exchange(info.replyLength, 0);

    const std::lock_guard lock(channelLock_);
    info.commandRefused = !info.secure && TranslateCommand(info.request[1]) != 0;
    if (info.commandRefused) return true;
    // The last attempt stands, even if the device was busy.
    for (int attempt = 0; attempt < kAttempts && !request.aborted(); ++attempt) {
        info.replyLength = wanted;
        info.status =
            TransactFrame(BusInfoOf(client).deviceId, info.secure, info.delay, info.request,
                          info.reply, &info.replyLength, request.abortion());
        if (info.status == kPortOk && (info.reply[1] & kDeviceBusy) == 0) break;
    }
    if (info.status != kPortOk) info.errorText = "command failed";
    return true;
}

bool ZelcomChannel::ScanRequestInWorkerThread(XferRequest& request) {
    const std::lock_guard lock(channelLock_);
    XferRequestBusInfoZelcom& info = BusInfoOf(request);
    info.found = QueryHWIdentifier(info.deviceId);
    info.status = lastResult_;
    return true;
}

bool ZelcomChannel::ConnectInWorkerThread(ConnectedClient& client, XferRequest& request) {
    BusInfoOf(request).identifyFailed = !QueryHWIdentifier(BusInfoOf(client).deviceId);
    return true;
}

// A device that answers only the probe counts as found, and leaves the record as it is.
bool ZelcomChannel::QueryHWIdentifier(ZelcomDeviceId& device) {
    if (GetBO()->subdevice() == kWirelessModem) return Identify(device);
    for (const int baudRate : {4800, 600}) {
        port_.SetBaudRate(baudRate);
        if (Identify(device) || Probe(device)) {
            deviceBaudRate_ = baudRate;
            return true;
        }
    }
    // The connections that are open go on at the speed of their device.
    if (deviceBaudRate_ == 4800) port_.SetBaudRate(4800);
    return false;
}

bool ZelcomChannel::Identify(ZelcomDeviceId& device) {
    constexpr std::uint8_t kRequest[] = {ZelcomFrameStart, 0x2B};
    std::array<std::uint8_t, 15> reply{};
    int length = reply.size();
    if (TransactFrame(device, false, 0, kRequest, reply, &length) != kPortOk) return false;

    const ByteView tag = ByteView(reply).subspan(2, 6);
    const ByteView id = ByteView(reply).subspan(8, ZelcomDeviceId::idLength);
    const auto printable = [](std::uint8_t value) { return value >= 0x20 && value <= 0x7E; };
    device.tag.assign(tag.begin(), std::ranges::find_if_not(tag, printable));
    std::ranges::copy(id, device.idBytes.begin());
    device.serialNumber = id[0] | id[1] << 8;
    device.deviceType = id[4];
    return true;
}

bool ZelcomChannel::Probe(ZelcomDeviceId& device) {
    constexpr std::uint8_t kRequest[] = {ZelcomFrameStart, 0x0F, 0x01, 0x07};
    std::array<std::uint8_t, 5> reply{};
    int length = reply.size();
    return TransactFrame(device, false, 0, kRequest, reply, &length) == kPortOk;
}

}  // namespace zel
