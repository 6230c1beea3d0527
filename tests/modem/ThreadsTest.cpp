// The DTM and its channel called from other threads than the DTM's, as a frame's worker threads may
// call them, while the DTM's own thread exchanges and pumps its messages.
#include <thread>

#include "Rig.h"

namespace zel {
namespace {

using namespace std::chrono_literals;

constexpr Outcome kWrongThread = {RPC_E_WRONG_THREAD, kUntouched};

// What one foreign thread tries. It asks for interfaces, which takes and drops references there.
void CallFromAnotherThread(const ComPtr<IDtm>& dtm, const ComPtr<IFdtCommunication>& channel,
                           const std::string& reference) {
    const Bstr exchange(Unchecked(R"(<DataExchangeRequest communicationReference=")" + reference +
                                  R"("><fdt:CommunicationData byteArray="0101"/>)"
                                  "</DataExchangeRequest>"));
    const Bstr abort(Unchecked(R"(<Abort communicationReference=")" + reference + R"("/>)"));
    for (int round = 0; round < 200; ++round) {
        EXPECT_EQ(Call(channel, &IFdtCommunication::TransactionRequest, Bstr("t"), exchange),
                  kWrongThread);
        EXPECT_EQ(channel->Abort(abort), RPC_E_WRONG_THREAD);
        EXPECT_EQ(Call(channel.As<IZelScan>(), &IZelScan::ZelScanRequest), kWrongThread);
        Bstr path;
        EXPECT_EQ(channel.As<IFdtChannel>()->GetChannelPath(path.put()), RPC_E_WRONG_THREAD);
        EXPECT_FALSE(path);

        EXPECT_EQ(Call(dtm, &IDtm::PrepareToReleaseCommunication), kWrongThread);
        EXPECT_EQ(Call(dtm, &IDtm::PrepareToRelease), kWrongThread);
        EXPECT_EQ(Call(dtm.As<IDtmZelBO>(), &IDtmZelBO::isonline, 0), kWrongThread);
        CLSID clsid{};
        EXPECT_EQ(dtm.As<IPersistStreamInit>()->GetClassID(&clsid), RPC_E_WRONG_THREAD);
        EXPECT_EQ(clsid, CLSID{});
        ComPtr<IFdtChannelCollection> channels;
        EXPECT_EQ(dtm.As<IDtmChannel>()->GetChannels(channels.put()), RPC_E_WRONG_THREAD);
        EXPECT_FALSE(channels);
    }
}

TEST(Threads, CallsFromOtherThreadsAreRefusedAndChangeNothing) {
    Rig rig;
    const std::string reference = rig.Connect();
    std::vector<std::jthread> threads;
    threads.reserve(4);
    for (int thread = 0; thread < 4; ++thread) {
        threads.emplace_back(CallFromAnotherThread, rig.frame.dtm, rig.frame.channel, reference);
    }
    for (BYTE number = 0; number < 100; ++number) {
        const Frame::Reply reply = rig.ReplyTo(rig.frame.Exchange(reference, {{0x01, number}, 2}));
        EXPECT_EQ(reply.data, (Bytes{0x01, number}));
    }
    threads.clear();

    EXPECT_THAT(rig.Written(), testing::SizeIs(100));
    EXPECT_THAT(rig.frame.errors, IsEmpty());
    EXPECT_THAT(rig.frame.notices, IsEmpty());
    EXPECT_EQ(Call(rig.frame.dtm.As<IDtmZelBO>(), &IDtmZelBO::isonline, 0).result, VARIANT_TRUE);
}

// The DTM's own thread takes the DTM down as it pumps its messages, and tells the frame there.
TEST(Threads, TheLastReferencesMayGoOnAnotherThread) {
    Rig rig;
    const std::string reference = rig.Connect();
    ASSERT_TRUE(rig.frame.Exchange(reference, {{0x01, 1}, 2}));
    rig.frame.onEvent = [owner = std::this_thread::get_id()] {
        EXPECT_EQ(std::this_thread::get_id(), owner);
    };
    std::jthread([dtm = std::exchange(rig.frame.dtm, nullptr),
                  channel = std::exchange(rig.frame.channel, nullptr)]() mutable {
        channel = nullptr;
        dtm = nullptr;
    }).join();
    while (rig.line.use_count() > 1) ASSERT_TRUE(os::PumpMessage(1min));
    EXPECT_THAT(rig.frame.notices, ElementsAre("OnAbort " + reference));
}

// Nothing runs in the DTM any more, so it goes at once.
TEST(Threads, TheLastReferencesMayGoAfterTheDtmsThreadHasEnded) {
    ComPtr<IDtm> dtm;
    ComPtr<IFdtCommunication> channel;
    std::shared_ptr<sim::MemoryLine> line;
    std::thread([&] {
        CoInitialize(nullptr);
        {
            Rig rig;
            rig.Connect();
            dtm = std::exchange(rig.frame.dtm, nullptr);
            channel = std::exchange(rig.frame.channel, nullptr);
            line = rig.line;
        }
        CoUninitialize();
    }).join();
    EXPECT_EQ(Call(dtm, &IDtm::PrepareToRelease), kWrongThread);
    dtm = nullptr;
    channel = nullptr;
    EXPECT_EQ(line.use_count(), 1);
}

}  // namespace
}  // namespace zel
