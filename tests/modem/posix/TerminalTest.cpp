// The real serial line, and the registered DTM on it.
#include <fcntl.h>
#include <termios.h>

#include <csignal>
#include <semaphore>

#include "Frame.h"
#include "SerialLine.h"
#include "Support.h"
#include "Terminal.h"

namespace zel {
namespace {

using namespace std::chrono_literals;
using enum sim::Conduct;

// Were a time-out of this length ever waited for, the test would be killed.
constexpr os::Milliseconds kForEver = 24h;
// The longest that a request may ask for, a minute.
constexpr LONG kLongestPause = 60000;
const Bytes kProbe = *FromHex("ff0f0107e76f");

sim::Device DeviceThatIs(std::vector<sim::Conduct> conducts) {
    sim::Device device;
    device.conduct = sim::Script(std::move(conducts));
    return device;
}

std::unique_ptr<os::SerialLine> OpenLine(const std::string& path, os::Milliseconds timeout) {
    auto line = os::NewSerialLine();
    return line->Open(path, timeout) && line->Configure({4800}) ? std::move(line) : nullptr;
}

TEST(TerminalLine, OpensOnlyTerminalsAndOnlyOnce) {
    const TemporaryDirectory directory;
    EXPECT_FALSE(OpenLine(directory.Write("file", ""), kForEver));
    EXPECT_FALSE(OpenLine("COM4000", kForEver));
    const sim::Terminal terminal;
    auto first = OpenLine(terminal.path(), kForEver);
    EXPECT_TRUE(first);
    EXPECT_FALSE(OpenLine(terminal.path(), kForEver));
    first = nullptr;
    EXPECT_TRUE(OpenLine(terminal.path(), kForEver));
}

TEST(TerminalLine, AReadEndsWithItsTimeOutAStopOrTheLine) {
    std::array<BYTE, 5> reply{};
    const sim::Terminal terminal;
    auto line = OpenLine(terminal.path(), 20ms);
    EXPECT_EQ(line->Read(reply, {}), 0U);
    line = nullptr;

    line = OpenLine(terminal.path(), kForEver);
    std::jthread reader(
        [&](const std::stop_token& stop) { EXPECT_EQ(line->Read(reply, stop), 0U); });
    std::this_thread::sleep_for(10ms);
    reader = {};

    const sim::Terminal unplugged(DeviceThatIs({Gone}));
    line = OpenLine(unplugged.path(), kForEver);
    EXPECT_TRUE(line->Write(kProbe, {}) || !line->Unsent());
    EXPECT_EQ(line->Read(reply, {}), 0U);
    EXPECT_FALSE(line->Write(kProbe, {}));
}

TEST(TerminalLine, AWriteToAStuckLineEndsWithItsTimeOut) {
    const sim::Terminal terminal;
    const os::Descriptor control(open(terminal.path().c_str(), O_RDWR | O_NOCTTY));
    const auto line = OpenLine(terminal.path(), 20ms);
    ASSERT_EQ(tcflow(control.get(), TCOOFF), 0);
    EXPECT_FALSE(line->Write(kProbe, {}));
}

TEST(TerminalLine, SignalsToTheHostFailNoWrite) {
    const sim::Terminal terminal;
    const auto line = OpenLine(terminal.path(), kForEver);
    struct sigaction withoutRestart = {};
    withoutRestart.sa_handler = [](int) {};
    ASSERT_EQ(sigaction(SIGUSR1, &withoutRestart, nullptr), 0);
    const std::jthread signaller([writer = pthread_self()](const std::stop_token& stop) {
        while (!stop.stop_requested()) {
            pthread_kill(writer, SIGUSR1);
            std::this_thread::sleep_for(20us);
        }
    });
    for (int i = 0; i < 5000; ++i) ASSERT_TRUE(line->Write(sim::kSpeedCommand, {})) << i;
}

TEST(TerminalDtm, PassesEveryByteValueThroughNoiseAndABusyDevice) {
    const sim::Terminal terminal(DeviceThatIs({Noisy, Busy, Noisy}),
                                 {.baudRate = 115200, .observer = {}});
    Frame frame;
    frame.SetParameter("port", terminal.path());
    ASSERT_TRUE(frame.Connect("tag"));
    const std::string reference = frame.Read(frame.Await()).reference;
    Bytes data(308);
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = i + 1;
    for (const bool secure : {false, true}) {
        ASSERT_TRUE(frame.Exchange(reference, {data, 308, secure}));
        EXPECT_EQ(frame.Read(frame.Await()).data, data);
    }

    Frame rival;
    rival.SetParameter("port", terminal.path());
    EXPECT_FALSE(rival.Connect("tag"));
    ASSERT_TRUE(frame.Abort(reference));
    ASSERT_TRUE(rival.Connect("tag"));
    EXPECT_EQ(rival.Read(rival.Await()).content, ConnectResponse);
}

TEST(TerminalDtm, ItsReleaseCutsAPauseShort) {
    std::counting_semaphore<> frames(0);
    const auto count = [&](sim::ByteView received, sim::ByteView) {
        frames.release(received[0] == 0xFF);
    };
    const sim::Terminal terminal(DeviceThatIs({Normal, Silent}),
                                 {.baudRate = {}, .observer = count});
    {
        Frame frame;
        frame.SetParameter("port", terminal.path());
        ASSERT_TRUE(frame.Connect("tag"));
        const std::string reference = frame.Read(frame.Await()).reference;
        for (int i = 0; i < 3; ++i)
            ASSERT_TRUE(frame.Exchange(reference, {{1}, 1, false, kLongestPause}));
        frames.acquire();
        frames.acquire();
    }
    EXPECT_FALSE(frames.try_acquire());
    EXPECT_TRUE(OpenLine(terminal.path(), kForEver));
}

}  // namespace
}  // namespace zel
