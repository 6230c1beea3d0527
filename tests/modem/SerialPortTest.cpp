#include "Rig.h"

namespace zel {
namespace {

using namespace std::chrono_literals;

class Port : public testing::Test {
protected:
    Port() { line->recording = true; }

    void Open() {
        ASSERT_TRUE(port.Open("COM3", smZelcom, ""));
        line->TakeLog();
    }
    // The device's reply to this frame has five bytes.
    int Probe(int wanted, int delay = 0) {
        length = wanted;
        return port.Transact(*FromHex("ff0f0107e76f"), reply, &length, delay);
    }

    std::shared_ptr<sim::MemoryLine> line = std::make_shared<sim::MemoryLine>();
    SerialPort port{{line, line}};
    Bytes reply = Bytes(600, 0xEE);
    int length = 0;
};

TEST_F(Port, SelectsTheSpeedByLevelsAndACommand) {
    ASSERT_TRUE(port.Open("COM3", smZelcom, "kavir wireless modem v2, serial driver"));
    EXPECT_THAT(line->TakeLog(),
                ElementsAre("open COM3", "4800", "DTR low", "RTS low", "4800 DTR", kSpeed));
    EXPECT_TRUE(port.SetBaudRate(600));
    EXPECT_TRUE(port.SetBaudRate(9600));
    EXPECT_THAT(line->TakeLog(), ElementsAre("600 RTS", kSpeed, "9600 RTS", kSpeed));

    line->configures = false;
    EXPECT_FALSE(port.SetBaudRate(600));
    EXPECT_THAT(line->TakeLog(), IsEmpty());
    line->configures = true;

    for (const auto& [preset, applied] : {std::pair(600, "600 RTS"), {9600, "4800 DTR"}}) {
        port.Close();
        EXPECT_TRUE(port.SetBaudRate(preset));
        ASSERT_TRUE(port.Open("COM3", smZelcom, ""));
        EXPECT_THAT(line->TakeLog(), Contains(applied));
    }
}

TEST_F(Port, ResetsTheWirelessModem) {
    ASSERT_TRUE(port.Open("COM3", smZelcom, "Kavir Wireless Modem V2, Serial driver"));
    EXPECT_THAT(line->TakeLog(),
                ElementsAre("open COM3", "115200", "DTR low", "RTS low", "DTR high", "RTS high",
                            "sleep 1000", "DTR low", "DTR high", "RTS low", "RTS high", "RTS low",
                            "RTS high", "RTS low", "RTS high"));
}

TEST_F(Port, OpensOnePortAndClosesItWhenItCannotBeSetUp) {
    line->configures = false;
    EXPECT_FALSE(port.Open("COM3", smZelcom, ""));
    EXPECT_THAT(line->TakeLog(), ElementsAre("open COM3", "close"));
    EXPECT_EQ(Probe(5), -6);
    EXPECT_EQ(length, 5);

    line->configures = true;
    Open();
    EXPECT_TRUE(port.OpenPort("com3", ""));
    EXPECT_FALSE(port.OpenPort("COM4", ""));
    EXPECT_THAT(line->TakeLog(), IsEmpty());
    EXPECT_EQ(Probe(5), 0);
}

TEST_F(Port, HandsOutAShortReplyAfterThreeReads) {
    Open();
    EXPECT_EQ(Probe(7), -3);
    EXPECT_EQ(length, 5);
    EXPECT_EQ(ToHex(std::span(reply).first(6)), "00000f0107ee");
    EXPECT_THAT(line->TakeLog(),
                ElementsAre(kProbe, "timeout 5000", "timeout 5000", "timeout 5000"));
}

TEST_F(Port, RefusesWhatItsBuffersDoNotHold) {
    Open();
    for (const int wanted : {513, -1}) {
        EXPECT_EQ(Probe(wanted), -7);
        EXPECT_EQ(length, wanted);
    }
    length = 0;
    EXPECT_EQ(port.Transact(Bytes(513), reply, &length), -7);
    reply.resize(4);
    EXPECT_EQ(Probe(5), -7);
    EXPECT_THAT(line->TakeLog(), IsEmpty());
    length = 0;
    EXPECT_EQ(port.Transact(Bytes(512), reply, &length), 0);
}

TEST_F(Port, GivesUpOnASlowOrStuckOutputQueue) {
    Open();
    for (const auto& [drainTime, result, sleeps] :
         {std::tuple(390ms, 0, 39), {400ms, -5, 40}, {700ms, -5, 70}, {24h, -5, 500}}) {
        line->drainTime = drainTime;
        EXPECT_EQ(Probe(5), result);
        EXPECT_EQ(length, result == 0 ? 5 : 0);
        EXPECT_EQ(std::ranges::count(line->TakeLog(), "sleep 10"), sleeps);
        EXPECT_EQ(line->Unsent(), 0U);
    }
}

}  // namespace
}  // namespace zel
