#include "Terminal.h"

#include <fcntl.h>
#include <poll.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <system_error>

namespace zel::sim {
namespace {

// A frame that does not go on for this long is over.
constexpr int kQuietMs = 50;
constexpr int kBitsPerByte = 10;

void Check(bool succeeded) {
    if (!succeeded) throw std::system_error(errno, std::system_category(), "pseudo-terminal");
}

}  // namespace

Terminal::Terminal(Device device, Options options)
    : device_(std::move(device)),
      options_(std::move(options)),
      master_(posix_openpt(O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC)) {
    std::array<char, 64> path{};
    Check(master_ && grantpt(master_.get()) == 0 && unlockpt(master_.get()) == 0 &&
          ptsname_r(master_.get(), path.data(), path.size()) == 0);
    path_ = path.data();
    slave_ = os::Descriptor(open(path.data(), O_RDWR | O_NOCTTY | O_CLOEXEC));
    Check(static_cast<bool>(slave_));
    server_ = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
}

void Terminal::Serve(const std::stop_token& stop) {
    Bytes input;
    while (!stop.stop_requested()) {
        const bool quiet = !Receive(input);
        while (input.size() >= kSpeedCommand.size() &&
               std::ranges::equal(kSpeedCommand, ByteView(input).first(kSpeedCommand.size()))) {
            if (options_.observer) options_.observer(kSpeedCommand, {});
            input.erase(input.begin(), input.begin() + kSpeedCommand.size());
        }
        if (input.empty() || !(quiet || device_.Accepts(input))) continue;
        if (!Answer(input)) break;
        input.clear();
    }
    master_ = {};
}

bool Terminal::Receive(Bytes& input) {
    pollfd watched = {master_.get(), POLLIN, 0};
    if (poll(&watched, 1, kQuietMs) <= 0) return false;
    std::array<std::uint8_t, 1024> buffer{};
    const ssize_t count = read(master_.get(), buffer.data(), buffer.size());
    if (count > 0) input.insert(input.end(), buffer.begin(), buffer.begin() + count);
    return count > 0;
}

bool Terminal::Answer(ByteView frame) {
    const auto reply = device_.Answer(frame);
    if (options_.observer) options_.observer(frame, reply.value_or(Bytes()));
    if (!reply) return false;
    if (options_.baudRate) {
        const double bits = kBitsPerByte * (frame.size() + reply->size());
        std::this_thread::sleep_for(std::chrono::duration<double>(bits / *options_.baudRate));
    }
    return write(master_.get(), reply->data(), reply->size()) == std::ssize(*reply);
}

}  // namespace zel::sim
