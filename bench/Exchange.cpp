// One data exchange with a simulated device at 4800 baud: through the whole DTM, and bare.
#include "Bench.h"
#include "Frame.h"
#include "SerialLine.h"
#include "Terminal.h"

namespace zel {
namespace {

// A short exchange, in which the DTM's own work weighs most: command 0x0F, and three bytes back.
const Bytes kFrame = {0xFF, 0x0F, 0x01, 0x07, 0xE7, 0x6F};
const Frame::Command kCommand = {.data = {0x0F, 0x01, 0x07}, .replyLength = 3};

sim::Terminal PacedDevice() {
    return sim::Terminal({}, {.baudRate = 4800, .observer = {}});
}

// A frame connected through the DTM to a device of its own.
class ThroughTheDtm {
public:
    ThroughTheDtm() {
        Expect(frame_.SetParameter("port", terminal_.path()) && frame_.Connect("tag"));
        reference_ = frame_.Read(frame_.Await()).reference;
    }

    void Exchange() {
        Expect(frame_.Exchange(reference_, kCommand).has_value());
        Expect(frame_.Read(frame_.Await()).content == DataExchangeResponse);
    }

private:
    const sim::Terminal terminal_ = PacedDevice();
    Frame frame_;
    std::string reference_;
};

// The same device on a line of its own.
class Bare {
public:
    Bare() {
        Expect(line_->Open(terminal_.path(), std::chrono::seconds(5)) && line_->Configure({4800}));
    }

    void Exchange() {
        Bytes reply(2 + kCommand.replyLength);
        Expect(line_->Write(kFrame, {}) && line_->Read(reply, {}) == reply.size());
    }

private:
    const sim::Terminal terminal_ = PacedDevice();
    const std::unique_ptr<os::SerialLine> line_ = os::NewSerialLine();
};

void ExchangeOurs(benchmark::State& state) {
    ThroughTheDtm dtm;
    while (state.KeepRunning()) dtm.Exchange();
}

void ExchangeBare(benchmark::State& state) {
    Bare bare;
    while (state.KeepRunning()) bare.Exchange();
}

BENCHMARK(ExchangeOurs)->UseRealTime();
BENCHMARK(ExchangeBare)->UseRealTime();

}  // namespace

double ExchangeRatio() {
    constexpr int kExchanges = 10;
    ThroughTheDtm dtm;
    Bare bare;
    return Paired(
        [&] {
            for (int i = 0; i < kExchanges; ++i) dtm.Exchange();
        },
        [&] {
            for (int i = 0; i < kExchanges; ++i) bare.Exchange();
        });
}

}  // namespace zel
