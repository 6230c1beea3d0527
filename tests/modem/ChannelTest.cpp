// The Zelcom side of the channel: bytes, attempts, identification and texts.
#include <filesystem>

#include "File.h"
#include "Rig.h"

namespace zel {
namespace {

using enum Conduct;

TEST(Channel, ConnectsExchangesAndDisconnects) {
    Rig rig;
    const Frame::Reply connection = rig.ReplyTo(rig.frame.Connect("tag"));
    EXPECT_EQ(connection.tag, "TT-101");
    EXPECT_EQ(ToHex(connection.data), "341256780c");
    EXPECT_THAT(rig.line->TakeLog(),
                ElementsAre("open COM1", "4800", "DTR low", "RTS low", "4800 DTR", kSpeed,
                            "4800 DTR", kSpeed, kIdentify));
    const std::string& reference = connection.reference;

    const Frame::Reply normal = rig.ReplyTo(rig.frame.Exchange(reference, {{0x21, 0x02}, 2}));
    EXPECT_EQ(normal.content, DataExchangeResponse);
    EXPECT_EQ(normal.reference, reference);
    EXPECT_EQ(normal.data, (Bytes{0x01, 0x02}));
    EXPECT_EQ(rig.ReplyTo(rig.frame.Exchange(reference, {{0x21, 0x02}, 0, true})).data, Bytes());
    // The CRC of the digits 1 to 9 is the catalogue's 0x31C3, here under a seed of 0.
    rig.line->device.id = {};
    const std::string zeroSeed = rig.ReplyTo(rig.frame.Connect("tag")).reference;
    rig.ReplyTo(rig.frame.Exchange(zeroSeed, {*FromHex("313233343536373839"), 0, true}));
    EXPECT_THAT(rig.Written(), ElementsAre("> ff01027313", "> ff21027a76", kSpeed, kIdentify,
                                           "> ff313233343536373839c331"));

    EXPECT_EQ(rig.ReplyTo(rig.frame.Disconnect(reference)).reference, reference);
    EXPECT_THAT(rig.line->TakeLog(), IsEmpty());
    EXPECT_EQ(rig.ReplyTo(rig.frame.Disconnect(zeroSeed)).content, DisconnectResponse);
    EXPECT_THAT(rig.line->TakeLog(), ElementsAre("close"));
    EXPECT_THAT(rig.frame.errors, IsEmpty());
}

TEST(Channel, TranslatesOrRefusesEveryCommandThatIsNotSecure) {
    const auto sent = Split(
        "-- 01 02 03 04 05 06 07 08 09 0a 0b 0c 0d 0e 0f "
        "10 11 12 13 14 15 16 17 -- -- -- -- -- -- -- 1f "
        "20 01 02 03 04 05 06 07 08 29 2a 2b 2c 2d 2e 0f "
        "30 -- -- -- 34 35 36 37 38 -- -- -- -- -- -- -- "
        "-- 11 12 13 14 15 16 -- -- -- -- -- -- -- -- 1f "
        "-- 51 52 -- 54 -- -- -- -- -- -- -- -- -- -- 6f "
        "30 31 -- -- 34 35 36 37 -- -- -- -- -- -- -- 6f "
        "-- 51 52 -- 54 -- -- -- -- -- -- -- -- -- -- -- ",
        " ");
    Rig rig;
    const std::string reference = rig.Connect();
    for (unsigned command = 0; command < 256; ++command) {
        SCOPED_TRACE(command);
        const Bytes data = {static_cast<BYTE>(command), 0x55};
        const Frame::Reply reply = rig.ReplyTo(rig.frame.Exchange(reference, {data, 1}));
        if (command < 128 && sent[command] != "--") {
            EXPECT_EQ(ToHex(reply.data), sent[command]);
        } else {
            EXPECT_EQ(reply.error, fdtCEnotSupportedFeature);
            EXPECT_THAT(rig.Written(), IsEmpty());
        }
        EXPECT_EQ(rig.ReplyTo(rig.frame.Exchange(reference, {data, 2, true})).data, data);
        rig.line->TakeLog();
    }
}

TEST(Channel, MakesThreeAttemptsWithTheSameFrame) {
    struct Case {
        std::vector<Conduct> conducts;
        std::size_t attempts;
        std::optional<int> deviceStatus;
        const char* portStatus = nullptr;
    };
    const Case cases[] = {{{Noisy}, 1, 0},
                          {{Short}, 2, 0},
                          {{Busy, Busy}, 3, 0},
                          {{Silent, Busy, Busy}, 3, 4},
                          {{Busy, Busy, Short}, 3, std::nullopt, "fffffffd"},
                          {{Silent, Silent, Silent}, 3, std::nullopt, "fffffffd"},
                          {{Gone}, 1, std::nullopt, "fffffffb"}};
    Rig rig;
    const std::string reference = rig.Connect();
    for (const Case& row : cases) {
        SCOPED_TRACE(&row - cases);
        rig.line->device.conduct = sim::Script(row.conducts);
        // Translated twice, this command would be refused.
        const Frame::Reply reply = rig.ReplyTo(rig.frame.Exchange(reference, {{0x61}, 1}));
        EXPECT_EQ(rig.Written(), Texts(row.attempts, "> ff317226"));
        if (row.deviceStatus) {
            EXPECT_EQ(reply.data, Bytes{0x31});
            EXPECT_EQ(reply.status.devicestatus, row.deviceStatus);
            EXPECT_EQ(reply.status.commandresponse, 0);
            EXPECT_THAT(rig.frame.errors, IsEmpty());
        } else {
            EXPECT_EQ(reply.tag + reply.descriptor, "tag[timeout];no reply");
            EXPECT_THAT(std::exchange(rig.frame.errors, {}),
                        ElementsAre("ZelcomChannel::OnCommPostXferRequest: cmd=0x61 status=0x" +
                                    std::string(row.portStatus) + " err='command failed'"));
        }
    }
}

TEST(Channel, TakesLengthsUpToItsBuffersAndNoOthers) {
    Rig rig;
    const std::string reference = rig.Connect();
    for (const Frame::Command& command :
         {Frame::Command{{}, 0}, {Bytes(309, 1), 0}, {{1}, 310}, {{1}, -1}}) {
        EXPECT_FALSE(rig.frame.Exchange(reference, command));
        EXPECT_THAT(std::exchange(rig.frame.errors, {}), ElementsAre(HasSubstr(" length=")));
    }
    rig.line->device.replyLength = 309;
    Bytes expected(308, 1);
    const Frame::Reply reply = rig.ReplyTo(rig.frame.Exchange(reference, {expected, 309}));
    expected.push_back(0);
    EXPECT_EQ(reply.data, expected);
    EXPECT_THAT(rig.Written(), ElementsAre(testing::SizeIs(2 + 2 * 311)));
}

TEST(Channel, PausesByTheRequestsDelayOrElseByTheParameter) {
    Rig rig;
    ASSERT_TRUE(rig.frame.SetParameter("pause", "30"));
    const std::string reference = rig.Connect();
    const auto pauseFor = [&](LONG delay) {
        rig.ReplyTo(rig.frame.Exchange(reference, {{1}, 1, false, delay}));
        return rig.line->TakeLog().back();
    };
    EXPECT_EQ(pauseFor(7), "sleep 7");
    EXPECT_EQ(pauseFor(60000), "sleep 60000");
    EXPECT_EQ(pauseFor(0), "sleep 30");
    ASSERT_TRUE(rig.frame.SetParameter("pause", "40"));
    rig.Connect();
    EXPECT_EQ(pauseFor(0), "sleep 40");

    // A pause holds the line for every connection, so its length has a limit.
    for (const LONG delay : {-1L, 60001L, 2147483647L}) {
        EXPECT_FALSE(rig.frame.Exchange(reference, {{1}, 1, false, delay}));
        EXPECT_THAT(std::exchange(rig.frame.errors, {}),
                    ElementsAre("ZelcomChannel::OnCommPreXferRequest: invalid delay time=" +
                                std::to_string(delay)));
    }
    EXPECT_THAT(rig.line->TakeLog(), IsEmpty());
}

TEST(Channel, IdentifiesAtBothSpeedsAndByTheProbe) {
    struct Case {
        int baudRate;
        bool identifies;
        Texts written;
        const char* device;
    };
    const char* const identified = R"(deviceTypeId="200" fdt:tag="AB" serialNumber="4660")";
    const char* const anonymous = R"(deviceTypeId="0" fdt:tag="" serialNumber="0")";
    const Case cases[] = {
        {4800, true, {kSpeed, kSpeed, kIdentify}, identified},
        {4800, false, {kSpeed, kSpeed, kIdentify, kProbe}, anonymous},
        {600, true, {kSpeed, kSpeed, kIdentify, kProbe, kSpeed, kIdentify}, identified},
        {600, false, {kSpeed, kSpeed, kIdentify, kProbe, kSpeed, kIdentify, kProbe}, anonymous},
        {0, true, {kSpeed, kSpeed, kIdentify, kProbe, kSpeed, kIdentify, kProbe}, nullptr}};
    for (const Case& row : cases) {
        SCOPED_TRACE(&row - cases);
        Rig rig;
        rig.line->deviceBaudRate = row.baudRate;
        rig.line->device = {.tag =
                                "AB\x01"
                                "CDE",
                            .id = {0x34, 0x12, 0, 0, 200},
                            .identifies = row.identifies,
                            .replyLength = {}};
        ASSERT_TRUE(rig.frame.Scan());
        const std::string topology = rig.frame.Await().xml;
        EXPECT_EQ(rig.Written(), row.written);
        EXPECT_THAT(topology, HasSubstr(row.device ? row.device : "<TopologyScan/>"));
        if (!row.device) continue;
        EXPECT_EQ(rig.ReplyTo(rig.frame.Exchange(rig.Connect(), {{1}, 1})).data, Bytes{1});
    }
}

TEST(Channel, AFailedIdentificationLeavesOtherConnectionsTheirSpeed) {
    Rig rig;
    const std::string reference = rig.Connect();
    rig.line->device.conduct = sim::Script({Silent, Silent});
    const Frame::Reply failed = rig.ReplyTo(rig.frame.Connect("second"));
    EXPECT_EQ(failed.tag + failed.descriptor, "second[noConnection];device not detected");
    EXPECT_THAT(rig.frame.errors,
                ElementsAre("zelcom connect tag=second: QueryHWIdentifier failed"));
    EXPECT_EQ(rig.ReplyTo(rig.frame.Exchange(reference, {{1}, 1})).data, Bytes{1});
}

TEST(Channel, AsksAWirelessModemOnceAndAtItsOwnSpeed) {
    Rig rig("Kavir Wireless Modem V2, Serial driver");
    EXPECT_EQ(rig.ReplyTo(rig.frame.Connect("tag")).error, fdtCEnoConnection);
    EXPECT_THAT(rig.Written(), ElementsAre(kIdentify));
    rig.line->deviceBaudRate = 115200;
    rig.Connect();
}

TEST(Channel, ReportsAPortThatDoesNotOpen) {
    Rig rig;
    rig.line->opens = false;
    ASSERT_TRUE(rig.frame.SetParameter("port", "COM12"));
    EXPECT_FALSE(rig.frame.Connect("tag"));
    ASSERT_TRUE(rig.frame.Scan());
    EXPECT_THAT(rig.frame.Await().xml, HasSubstr("<TopologyScan/>"));
    EXPECT_THAT(rig.frame.errors, ElementsAre("OnCommConnect: can't open COM interface",
                                              "OnCommPreScanRequest: can't open COM interface"));
    EXPECT_THAT(rig.line->TakeLog(), ElementsAre("open COM12", "open COM12"));
}

TEST(Channel, AScanTellsAnUnpluggedPortFromAnEmptyLine) {
    for (const Conduct conduct : {Silent, Gone}) {
        Rig rig;
        rig.line->device.conduct = [conduct] { return conduct; };
        ASSERT_TRUE(rig.frame.Scan());
        EXPECT_THAT(rig.frame.Await().xml, HasSubstr("<TopologyScan/>"));
        EXPECT_EQ(rig.frame.errors,
                  Texts(conduct == Gone, "OnCommPostScanRequest: can't write to COM interface"));
    }
}

TEST(Channel, TracesItsDocumentsOnlyWhenAsked) {
    Rig rig;
    const auto debug = rig.frame.dtm.As<IDtmZelDebug>();
    debug->put_logmask(~4);
    rig.Connect();
    EXPECT_THAT(rig.frame.traces, IsEmpty());

    debug->put_logmask(4);
    const std::string reference = rig.Connect();
    rig.ReplyTo(rig.frame.Exchange(reference, {{1}, 1}));
    rig.frame.Disconnect(reference);
    const std::string last = rig.frame.Await().xml;
    using testing::StartsWith;
    EXPECT_THAT(rig.frame.traces,
                ElementsAre(StartsWith("ZelcomChannel::OnCommConnect: reply='<"),
                            StartsWith("ZelcomChannel::OnCommPreXferRequest: request='<"),
                            StartsWith("ZelcomChannel::OnCommPostXferRequest: reply='<"),
                            "ZelcomChannel::OnCommDisconnect: reply='" + last + "'"));
}

TEST(Channel, AReplyThatCannotBeMadeOrFilledBecomesAnError) {
    const std::pair<const char*, std::string> cases[] = {
        {"ZelcomConnectResponseTemplate.xml", Unchecked("<ConnectResponse/>")},
        {"ZelcomDataExchangeResponseTemplate.xml", Unchecked("<DataExchangeResponse/>")},
        {"ZelcomDisconnectResponseTemplate.xml", "broken"},
        {"DtmTopologyZelcomTemplate.xml", "broken"}};
    for (std::size_t broken = 0; broken < std::size(cases); ++broken) {
        SCOPED_TRACE(broken);
        const TemporaryDirectory data;
        for (const char* folder : {"\\Templates", "\\Zelcommodem"}) {
            copy(os::NativePath(DataDirectory() + folder), os::NativePath(data.path() + folder));
        }
        data.Write(std::string("Templates\\") + cases[broken].first, cases[broken].second);
        Settings settings;
        settings.SetXMLDirectory(data.path());

        Rig rig;
        Frame::Reply reply = rig.ReplyTo(rig.frame.Connect("tag"));
        const std::string reference = reply.reference;
        if (broken >= 1) reply = rig.ReplyTo(rig.frame.Exchange(reference, {{1}, 1}));
        if (broken >= 2) reply = rig.ReplyTo(rig.frame.Disconnect(reference));
        if (broken >= 3) reply = rig.ReplyTo(rig.frame.Scan());
        EXPECT_EQ(reply.descriptor, "[unknownError];the reply could not be made");
        // A template that does not load is named first, by the DTM's manager.
        const std::string named =
            "can't load the template " + data.path() + "\\Templates\\" + cases[broken].first;
        EXPECT_THAT(rig.frame.errors, testing::SizeIs(broken >= 2 ? 2 : 1));
        EXPECT_EQ(rig.frame.errors.front().starts_with(named), broken >= 2);
        EXPECT_EQ(rig.line->TakeLog().back() == "close", broken != 1);
    }
}

}  // namespace
}  // namespace zel
