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

void ExchangeOurs(benchmark::State& state) {
    const sim::Terminal terminal = PacedDevice();
    Frame frame;
    Expect(frame.SetParameter("port", terminal.path()) && frame.Connect("tag"));
    const std::string reference = frame.Read(frame.Await()).reference;
    while (state.KeepRunning()) {
        Expect(frame.Exchange(reference, kCommand).has_value());
        Expect(frame.Read(frame.Await()).content == DataExchangeResponse);
    }
}

void ExchangeBare(benchmark::State& state) {
    const sim::Terminal terminal = PacedDevice();
    const auto line = os::NewSerialLine();
    Expect(line->Open(terminal.path(), std::chrono::seconds(5)) && line->Configure({4800}));
    Bytes reply(2 + kCommand.replyLength);
    while (state.KeepRunning()) {
        Expect(line->Write(kFrame, {}) && line->Read(reply, {}) == reply.size());
    }
}

BENCHMARK(ExchangeOurs)->UseRealTime();
BENCHMARK(ExchangeBare)->UseRealTime();

}  // namespace
}  // namespace zel
