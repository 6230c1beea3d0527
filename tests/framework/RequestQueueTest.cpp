// Connections and requests: their order, refusals, sequences, aborts and the DTM's release.
#include <thread>

#include "DocumentCalls.h"
#include "Rig.h"

namespace zel {
namespace {

using namespace std::chrono_literals;

// Every test starts with one open connection, and many open a second one to see what an abort or a
// sequence leaves untouched. The frame collects responses, errors and notices; the simulated line
// logs what is written and can hold a read or a pause, which fixes the moment at which a test
// steps in.
class Requests : public testing::Test, protected Rig {
protected:
    // The device echoes the number.
    Frame::Ticket Send(const std::string& connection, BYTE number) {
        // Two bytes go out and two are expected back, so the number returns as the second byte.
        // That is why the tests read data.at(1).
        return frame.Exchange(connection, {{0x01, number}, 2});
    }
    // The numbers of the next responses; -1 for any other message.
    std::vector<int> Answers(int count) {
        std::vector<int> numbers;
        while (count-- > 0) {
            const Frame::Reply reply = frame.Read(frame.Await());
            numbers.push_back(reply.content == DataExchangeResponse ? reply.data.at(1) : -1);
        }
        return numbers;
    }
    void PutInFlight(const std::string& connection, BYTE number) {
        // The hold has to be set before the request is sent, or the read could finish first. Once
        // AwaitHeldRead returns, the request has been written and waits for its reply until the
        // test calls Resume.
        line->Hold();
        ASSERT_TRUE(Send(connection, number));
        line->AwaitHeldRead();
    }
    template <class Method>
    bool Sequence(Method method, const std::string& element, LONG delay = 25) {
        // All three sequence calls share this text, so End and Start carry a delayTime too. The
        // text is built unchecked, which lets tests pass values that a call has to refuse.
        return Succeeds(frame.channel, method,
                        Bstr(Unchecked('<' + element + R"( delayTime=")" + std::to_string(delay) +
                                       R"(" communicationReference=")" + reference + R"("/>)")));
    }
    bool Begin(LONG delay = 25) {
        return Sequence(&IFdtCommunication::SequenceBegin, "SequenceBegin", delay);
    }
    // The response to a request that must not wait for a pause.
    Frame::Reply Soon(const Frame::Ticket& ticket) {
        EXPECT_TRUE(ticket);
        // The limit of ten seconds is shorter than the long pauses used below, such as 30 and 60
        // seconds. A request that had to sit through one of them would not be answered in time.
        const Frame::Response response = frame.Await(10s);
        EXPECT_EQ(response.invokeId, ticket);
        return frame.Read(response);
    }
    bool End() { return Sequence(&IFdtCommunication::SequenceEnd, "SequenceEnd"); }
    bool Start() { return Sequence(&IFdtCommunication::SequenceStart, "SequenceStart"); }
    VARIANT_BOOL Online() {
        return Call(frame.dtm.As<IDtmZelBO>(), &IDtmZelBO::isonline, 0).result;
    }

    const std::string reference = Connect();
};

TEST_F(Requests, AreAnsweredInOrderOnTheCallersThreadUpToTheLimit) {
    // The thread's id is captured here, when the handler is made, and compared at each event. A
    // callback that came from a worker thread would fail.
    frame.onEvent = [caller = std::this_thread::get_id()] {
        EXPECT_EQ(std::this_thread::get_id(), caller);
    };
    const std::string other = Connect();
    std::vector<int> numbers;
    for (BYTE number = 0; number < 251; ++number) {
        // Numbers 0, 3, 6 and so on use the second connection, the others the first. The answers
        // have to come in the order of sending across both, not per connection.
        ASSERT_TRUE(Send(number % 3 ? reference : other, number));
        numbers.push_back(number);
    }
    // With 251 requests waiting, the next one is refused, and the message gives the number of
    // those that wait.
    EXPECT_FALSE(Send(reference, 251));
    EXPECT_THAT(frame.errors,
                ElementsAre("ZelcomChannel::OnCommPreXferRequest: too many requests=251"));
    EXPECT_THAT(frame.responses, IsEmpty());
    EXPECT_EQ(Answers(251), numbers);
    // The limit applies to waiting requests, not to the total: after the answers there is room
    // again.
    EXPECT_EQ(ReplyTo(Send(reference, 1)).content, DataExchangeResponse);
}

TEST_F(Requests, ThatAreMalformedOrMisdirectedReachNothing) {
    const auto exchange = [](const std::string& connection, const char* attribute,
                             const char* data) {
        return Unchecked(R"(<DataExchangeRequest communicationReference=")" + connection + "\" " +
                         attribute + R"(><fdt:CommunicationData byteArray=")" + data +
                         R"("/></DataExchangeRequest>)");
    };
    const std::pair<CommunicationContent, std::string> cases[] = {
        {DataExchangeRequest, ""},
        {DataExchangeRequest, "<FDT"},
        {DataExchangeRequest, "<FDT/>"},
        {DataExchangeRequest, exchange("", "", "01")},
        {DataExchangeRequest, exchange("unknown", "", "01")},
        {DataExchangeRequest, exchange(reference, "", "01zz")},
        {DataExchangeRequest, exchange(reference, R"(isSecure="perhaps")", "01")},
        {DataExchangeRequest, exchange(reference, R"(replyLength="many")", "01")},
        // The documents would read these cut to fit, or rounded.
        {DataExchangeRequest, exchange(reference, R"(commandNumber="300")", "01")},
        {DataExchangeRequest, exchange(reference, R"(commandNumber="-1")", "01")},
        {DataExchangeRequest, exchange(reference, R"(isSecure="2")", "01")},
        {DataExchangeRequest, exchange(reference, R"(replyLength="1.5")", "01")},
        {DataExchangeRequest, exchange(reference, R"(delayTime="&amp;H10")", "01")},
        {DataExchangeRequest, exchange(reference, "", "01f")},
        {DataExchangeRequest,
         R"(<FDT xmlns="x-schema:Typo.xml" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
         R"(<DataExchangeRequest commandNumber="999" communicationReference=")" +
             reference +
             R"("><fdt:CommunicationData byteArray="01"/></DataExchangeRequest></FDT>)"},
        {DisconnectRequest, exchange(reference, "", "01")},
        {ConnectRequest, exchange(reference, "", "01")}};
    // The last two cases pass a well-formed exchange to the wrong method, so the message's element
    // has to be checked against the method as well.
    for (const auto& [method, text] : cases) {
        EXPECT_FALSE(frame.Request(method, text)) << text;
        // Taking the errors out in each round makes every case report its own. Otherwise one early
        // error would satisfy all the later checks.
        EXPECT_THAT(std::exchange(frame.errors, {}), Not(IsEmpty())) << text;
    }
    EXPECT_FALSE(frame.Abort("unknown"));
    frame.errors.clear();
    for (const std::string& text :
         {exchange(reference, "", "01"),
          Unchecked(R"(<DisconnectRequest communicationReference=")" + reference + R"("/>)"),
          Unchecked(R"(<Other communicationReference=")" + reference + R"("/>)")}) {
        // The reference is valid in all three texts. The abort must fail because of the element's
        // name, and the connection has to stay usable for the exchange below.
        EXPECT_EQ(frame.channel->Abort(Bstr(text)), E_FAIL) << text;
        EXPECT_THAT(std::exchange(frame.errors, {}),
                    ElementsAre("the request holds another message than the method takes"));
    }
    // These values lie at the edge of what is accepted: 255 goes through where 300 was refused
    // above.
    const char* const edges = R"(commandNumber="255" isSecure="1" replyLength="1" delayTime="0")";
    EXPECT_EQ(ReplyTo(frame.Request(DataExchangeRequest, exchange(reference, edges, "0A"))).data,
              Bytes{0x0A});
    // This single write is all the log holds, so none of the refused requests reached the line.
    EXPECT_THAT(line->TakeLog(), ElementsAre("> ff0ad8ae"));
}

TEST_F(Requests, BeforeADisconnectAreAnsweredAndLaterOnesRefused) {
    ASSERT_TRUE(Send(reference, 1));
    ASSERT_TRUE(frame.Disconnect(reference));
    EXPECT_FALSE(Send(reference, 2));
    EXPECT_FALSE(frame.Disconnect(reference));
    // The disconnect waits its turn behind request 1. The DTM stays online until its response has
    // been delivered, although new requests are already refused. In the answers, -1 stands for the
    // disconnect's response.
    EXPECT_EQ(Online(), VARIANT_TRUE);
    EXPECT_THAT(Answers(2), ElementsAre(1, -1));
    EXPECT_EQ(Online(), VARIANT_FALSE);
    EXPECT_FALSE(Send(reference, 3));
}

TEST_F(Requests, OfASequenceWaitForItsStartAndRunTogether) {
    const std::string other = Connect();
    EXPECT_FALSE(End());
    ASSERT_TRUE(Begin());
    // Requests 1 and 3 are held back for the sequence. Request 2 belongs to the other connection,
    // so it goes out at once and is the one answer before the start.
    ASSERT_TRUE(Send(reference, 1) && Send(other, 2) && Send(reference, 3));
    // All three calls are made only if each one fails, since a success would end the evaluation
    // and fail the check.
    EXPECT_FALSE(Begin() || Start() || frame.Disconnect(reference));
    ASSERT_TRUE(End());
    EXPECT_FALSE(Send(reference, 4));
    EXPECT_THAT(Answers(1), ElementsAre(2));
    EXPECT_THAT(Written(), testing::SizeIs(1));

    ASSERT_TRUE(Start() && Send(other, 5) && Send(reference, 6));
    // 5 and 6 were sent after the start, and neither may slip in between 1 and 3.
    EXPECT_THAT(Answers(4), ElementsAre(1, 3, 5, 6));
    using testing::_;
    // The log reads: request 1, the pause of 25, request 3, then 5 and 6. The pause lies between
    // the transactions of the sequence, and none follows the last.
    EXPECT_THAT(line->TakeLog(), ElementsAre(_, "sleep 25", _, _, _));
}

TEST_F(Requests, OfAnAbortedConnectionAreNeitherSentNorRepeatedNorAnswered) {
    const std::string other = Connect();
    // The device answers the first request with busy, which would normally lead to a repetition.
    // The abort comes while that reply is still being held.
    line->device.conduct = sim::Script({Conduct::Busy});
    PutInFlight(reference, 1);
    ASSERT_TRUE(Send(reference, 2) && Send(other, 3) && Begin() && Send(reference, 4));
    ASSERT_TRUE(frame.Abort(reference));
    EXPECT_FALSE(Send(reference, 5));
    line->Resume();
    EXPECT_THAT(Answers(1), ElementsAre(3));
    // Request 1 appears once, so it was not repeated. 2 was waiting and 4 lay in the begun
    // sequence; neither was written.
    EXPECT_THAT(Written(), ElementsAre(HasSubstr("ff0101"), HasSubstr("ff0103")));

    // The port closes once the last exchange is off the line.
    PutInFlight(other, 6);
    ASSERT_TRUE(frame.Abort(other));
    // The read is still held, so the port has to stay open here. The close follows after Resume.
    EXPECT_THAT(line->TakeLog(), Not(Contains("close")));
    line->Resume();
    while (std::ranges::count(line->TakeLog(), "close") == 0) ASSERT_TRUE(os::PumpMessage(1min));
    EXPECT_THAT(frame.responses, IsEmpty());
}

TEST_F(Requests, OfAnAbortedConnectionEndTheirOwnPauseAtOnce) {
    const std::string other = Connect();
    line->HoldSleeps(30000ms);
    ASSERT_TRUE(frame.Exchange(reference, {{0x01, 1}, 2, false, 30000}));
    line->AwaitHeldSleep();
    ASSERT_TRUE(frame.Abort(reference));
    EXPECT_EQ(Soon(Send(other, 2)).data.at(1), 2);
    // "woken" marks a pause that was ended early. The next request follows it directly on the
    // line.
    EXPECT_THAT(line->TakeLog(),
                ElementsAre(HasSubstr("ff0101"), "sleep 30000", "woken", HasSubstr("ff0102")));
    EXPECT_THAT(frame.responses, IsEmpty());
}

// The device has the request, and answers after the pause that the abort cut short.
TEST_F(Requests, OfAnAbortedConnectionHaveTheirLateReplyReadAndDropped) {
    const std::string other = Connect();
    // The request asks for a pause of 2000 ms and is aborted 500 ms into it. The reply is then
    // still to come, after 1000 ms in the first use and 1500 ms in the second.
    const auto abortInPause = [&](const std::string& connection, os::Milliseconds answerTime) {
        line->answerTime = [answerTime] { return answerTime; };
        line->HoldSleeps(2000ms);
        ASSERT_TRUE(frame.Exchange(connection, {{0x01, 0xAB}, 2, false, 2000}));
        line->AwaitHeldSleep();
        line->Advance(500ms);
        ASSERT_TRUE(frame.Abort(connection));
    };

    abortInPause(reference, 1500ms);
    const Frame::Reply next = Soon(frame.Connect("next"));
    EXPECT_EQ(next.tag, "TT-101");
    // The reply to the aborted request carries 0xAB. Had it been left on the line, the new
    // connection would have read it as its identification.
    EXPECT_EQ(ToHex(next.data), "341256780c");
    // The identification was written when the dropped reply had come, 1.5 s after the request.
    EXPECT_EQ(line->Now(), 3000ms);
    // The log is emptied so that the check at the end sees the writes of the second half alone.
    line->TakeLog();

    abortInPause(other, 2000ms);
    for (BYTE number = 1; number <= 3; ++number) {
        EXPECT_EQ(Soon(Send(next.reference, number)).data.at(1), number);
    }
    // The late reply comes 2000 ms after its request, at 5000 ms. Three exchanges of 2000 ms each
    // follow, which makes 11000 ms.
    EXPECT_EQ(line->Now(), 3000ms + 2000ms + 3 * 2000ms);
    EXPECT_THAT(Written(), ElementsAre(HasSubstr("ff01ab"), HasSubstr("ff0101"),
                                       HasSubstr("ff0102"), HasSubstr("ff0103")));
    EXPECT_THAT(frame.responses, IsEmpty());
}

// The device has the request, and answers when the port may be open again for the next one.
TEST_F(Requests, OfAReleasedCommunicationHaveTheirLateReplyDropped) {
    using Release = HRESULT (STDMETHODCALLTYPE IDtm::*)(VARIANT_BOOL*);
    // Each round ends with a new connection, which the next round uses, since the release ends the
    // earlier one.
    std::string connection = reference;
    for (const Release release :
         {Release(&IDtm::ReleaseCommunication), Release(&IDtm::PrepareToReleaseCommunication)}) {
        line->answerTime = [] { return 1500ms; };
        line->HoldSleeps(2000ms);
        ASSERT_TRUE(frame.Exchange(connection, {{0x01, 0xAB}, 2, false, 2000}));
        line->AwaitHeldSleep();
        // The release falls 500 ms into the pause, 1000 ms before the reply is due.
        line->Advance(500ms);
        const os::Milliseconds released = line->Now();
        ASSERT_TRUE(Succeeds(frame.dtm, release));
        while (Online() != VARIANT_FALSE) ASSERT_TRUE(os::PumpMessage(1min));
        // The hold is lifted only after the DTM has gone offline, so going offline cannot have
        // depended on it.
        line->Resume();
        // The release did not wait for the device.
        EXPECT_EQ(line->Now(), released);
        EXPECT_THAT(line->TakeLog(), Contains("close"));

        const Frame::Reply next = Soon(frame.Connect("next"));
        EXPECT_EQ(next.content, ConnectResponse);
        EXPECT_EQ(next.tag, "TT-101");
        EXPECT_EQ(ToHex(next.data), "341256780c");
        // A normal exchange shows that the late 0xAB was not taken for this answer either.
        EXPECT_EQ(Soon(Send(next.reference, 7)).data.at(1), 7);
        EXPECT_THAT(frame.responses, IsEmpty());
        frame.notices.clear();
        connection = next.reference;
    }

    // A device that does not answer holds up the next exchange for no longer than the reads of the
    // request would have waited, from the release.
    line->device.conduct = sim::Script({Conduct::Silent});
    line->HoldSleeps(2000ms);
    ASSERT_TRUE(frame.Exchange(connection, {{0x01, 0xAB}, 2, false, 2000}));
    line->AwaitHeldSleep();
    ASSERT_TRUE(Succeeds(frame.dtm, &IDtm::ReleaseCommunication));
    line->Resume();
    const os::Milliseconds released = line->Now();
    EXPECT_EQ(Soon(frame.Connect("next")).tag, "TT-101");
    // The reads of the silent request account for 15000 ms. The identification then takes the 1500
    // ms of the answer time left from the loop, so the total is 16500 ms after the release.
    EXPECT_EQ(line->Now(), released + 3 * 5000ms + 1500ms);
}

TEST_F(Requests, OfAnAbortedSequenceEndTheirPauseAtOnce) {
    const std::string other = Connect();
    // 60001 is just beyond the longest delay. The sequence below begins with 60000, which is
    // accepted.
    EXPECT_FALSE(Begin(60001) || Begin(-1));
    EXPECT_THAT(frame.errors,
                ElementsAre("ZelcomChannel::OnCommSequenceBegin: invalid delay time=60001",
                            "ZelcomChannel::OnCommSequenceBegin: invalid delay time=-1"));
    ASSERT_TRUE(Begin(60000) && Send(reference, 1) && Send(reference, 2) && End());
    // The pause follows the first transaction as soon as the sequence runs, so the hold has to be
    // in place before the start.
    line->HoldSleeps(60000ms);
    ASSERT_TRUE(Start());
    line->AwaitHeldSleep();
    // The answer to 1 arrives while the pause is held, so answers are not kept back until the
    // sequence has ended. Request 2 is dropped by the abort and does not appear in the log.
    EXPECT_THAT(Answers(1), ElementsAre(1));
    ASSERT_TRUE(frame.Abort(reference));
    EXPECT_EQ(Soon(Send(other, 3)).data.at(1), 3);
    EXPECT_THAT(line->TakeLog(),
                ElementsAre(HasSubstr("ff0101"), "sleep 60000", "woken", HasSubstr("ff0103")));
}

// The documents read such a time cut or rounded to fit, which would space the transactions by a
// guess.
TEST_F(Requests, OfASequenceAreNotHeldByATimeThatDoesNotFitItsType) {
    const auto begin = [&](const std::string& attributes) {
        return Succeeds(frame.channel, &IFdtCommunication::SequenceBegin,
                        Bstr(Unchecked("<SequenceBegin " + attributes +
                                       R"( communicationReference=")" + reference + R"("/>)")));
    };
    const auto exchange = [&](const std::string& delay) {
        return frame.Request(
            DataExchangeRequest,
            Unchecked(R"(<DataExchangeRequest delayTime=")" + delay +
                      R"(" communicationReference=")" + reference +
                      R"("><fdt:CommunicationData byteArray="0101"/></DataExchangeRequest>)"));
    };
    for (const std::string value : {"1e3", "5.9"}) {
        EXPECT_FALSE(begin(R"(delayTime=")" + value + '"'));
        EXPECT_FALSE(exchange(value));
        // One error comes from each call, in the order of the calls, and quotes the value as it
        // was written in the text.
        EXPECT_THAT(std::exchange(frame.errors, {}),
                    ElementsAre("ZelcomChannel::OnCommSequenceBegin: invalid delayTime=" + value,
                                "ZelcomChannel::OnCommPreXferRequest: invalid delayTime=" + value));
    }
    // The delay is valid here, so the refusal rests on the sequenceTime alone.
    EXPECT_FALSE(begin(R"(delayTime="25" sequenceTime="1e3")"));
    EXPECT_THAT(frame.errors,
                ElementsAre("ZelcomChannel::OnCommSequenceBegin: invalid sequenceTime=1e3"));
    EXPECT_THAT(line->TakeLog(), IsEmpty());

    // No sequence has begun, so a transaction goes out at once.
    EXPECT_EQ(ReplyTo(Send(reference, 1)).data.at(1), 1);
    ASSERT_TRUE(begin(R"(delayTime="25" sequenceTime="1000")"));
    EXPECT_TRUE(Send(reference, 2) && End() && Start());
    EXPECT_THAT(Answers(1), ElementsAre(2));
}

TEST_F(Requests, KeepTheirOrderWhenAnErrorMessagePumpsMessages) {
    // Three silent attempts use up request 1, so it ends in an error. The script is then at its
    // end, and request 2 is answered.
    line->device.conduct = sim::Script(std::vector(3, Conduct::Silent));
    frame.onEvent = [&] {
        // The handler removes itself first, because the message it pumps may raise another event.
        // Without that it would call itself again.
        frame.onEvent = nullptr;
        EXPECT_TRUE(os::PumpMessage(1min));
    };
    ASSERT_TRUE(Send(reference, 1) && Send(reference, 2));
    // The response to 2 may be ready while the error message of 1 is still open. The failure of 1,
    // shown as -1, has to be delivered first all the same.
    EXPECT_THAT(Answers(2), ElementsAre(-1, 2));
}

TEST_F(Requests, MayBeMadeAndAwaitedInsideAResponse) {
    std::vector<int> inside;
    frame.onEvent = [&] {
        frame.onEvent = nullptr;
        Send(reference, 3);
        // The handler runs inside the first response and waits for all three, including the one
        // that is being delivered. Requests 2 and 3 therefore have to be handled while the outer
        // call has not returned.
        inside = Answers(3);
    };
    ASSERT_TRUE(Send(reference, 1) && Send(reference, 2));
    while (inside.empty()) ASSERT_TRUE(os::PumpMessage(1min));
    EXPECT_THAT(inside, ElementsAre(1, 2, 3));
}

// In the tests of the release, the read that is in flight would never end by itself.

TEST_F(Requests, EndWithTheCommunicationWhichCanStartAgain) {
    PutInFlight(reference, 1);
    const Frame::Ticket scan = frame.Scan();
    const Frame::Ticket connect = frame.Connect("late");
    ASSERT_TRUE(Send(reference, 2));
    ASSERT_TRUE(Succeeds(frame.dtm, &IDtm::PrepareToReleaseCommunication));
    // The scan and the connect each get an abort as their response. Requests 1 and 2 belong to an
    // open connection and end with its OnAbort notice instead.
    EXPECT_EQ(ReplyTo(scan).error, fdtCEabort);
    EXPECT_EQ(ReplyTo(connect).error, fdtCEabort);
    EXPECT_THAT(frame.notices,
                ElementsAre("OnAbort " + reference, "OnPreparedToReleaseCommunication"));
    // One write and the close: nothing that was waiting went out, and the port was closed although
    // the read was still held.
    EXPECT_THAT(line->TakeLog(), ElementsAre(HasSubstr("ff0101"), "close"));

    line->Resume();
    // The old reference stays invalid after the restart. A new connection is needed, and the next
    // line opens one.
    EXPECT_FALSE(Send(reference, 3));
    EXPECT_EQ(ReplyTo(Send(Connect(), 4)).data.at(1), 4);
}

TEST_F(Requests, AreRefusedFromThePreparationForReleaseOn) {
    PutInFlight(reference, 1);
    // Deletion is refused while the DTM is still in use. The same call succeeds at the end, once
    // OnPreparedToRelease has been reported.
    EXPECT_FALSE(Succeeds(frame.dtm, &IDtm::PrepareToDelete));
    ASSERT_TRUE(Succeeds(frame.dtm, &IDtm::PrepareToRelease));
    EXPECT_FALSE(Send(reference, 2) || frame.Scan() || frame.Connect("late"));
    while (frame.notices.size() < 2) ASSERT_TRUE(os::PumpMessage(1min));
    EXPECT_THAT(frame.notices, ElementsAre("OnAbort " + reference, "OnPreparedToRelease"));
    EXPECT_TRUE(Succeeds(frame.dtm, &IDtm::PrepareToDelete));
}

TEST_F(Requests, DoNotHoldUpAnUnpreparedRelease) {
    PutInFlight(reference, 1);
    ASSERT_TRUE(Send(reference, 2) && Begin() && Send(reference, 3));
    // The frame lets go of the DTM without any preparation. No message is pumped before the checks
    // below, so the notice and the close have to happen within this statement.
    frame.dtm = nullptr;
    EXPECT_THAT(frame.notices, ElementsAre("OnAbort " + reference));
    EXPECT_THAT(line->TakeLog(), ElementsAre(HasSubstr("ff0101"), "close"));

    // This runs until no message is left, so that a response posted late would show up in the next
    // check.
    while (os::PumpMessage(0ms)) {
    }
    EXPECT_THAT(frame.responses, IsEmpty());
    // The channel is still referenced after the DTM has gone, and its calls have to fail with an
    // error instead of reaching for the DTM.
    EXPECT_EQ(Call(frame.channel.As<IZelScan>(), &IZelScan::ZelScanRequest),
              (Outcome{E_UNEXPECTED, VARIANT_FALSE}));
    frame.channel = nullptr;
    // The test holds the last reference to the line, so no worker or port object is left that
    // still uses it.
    EXPECT_EQ(line.use_count(), 1);
}

TEST(Release, MayHappenInsideTheFramesOwnCall) {
    for (const bool callsTheDtm : {true, false}) {
        Rig rig;
        const std::string reference = rig.Connect();
        // The handler drops both references while a call on one of these objects is still running.
        // The objects have to last until that call returns.
        rig.frame.onEvent = [&] {
            rig.frame.dtm = nullptr;
            rig.frame.channel = nullptr;
        };
        if (callsTheDtm) {
            EXPECT_TRUE(Succeeds(rig.frame.dtm, &IDtm::ReleaseCommunication));
        } else {
            // The unknown reference causes an error message, and the handler runs inside it. The
            // OnAbort notice checked below then comes from the release, not from the disconnect.
            EXPECT_FALSE(rig.frame.Disconnect("unknown"));
        }
        EXPECT_THAT(rig.frame.notices, ElementsAre("OnAbort " + reference));
        EXPECT_EQ(rig.line.use_count(), 1);
    }
}

TEST(Release, MayHappenInsideAnErrorMessageOrAResponse) {
    // With 3 the first request fails after three silent attempts, and the handler runs in the
    // error message. With 0 the device answers, and it runs in the response.
    for (const int silent : {3, 0}) {
        Rig rig;
        const std::string reference = rig.Connect();
        rig.line->device.conduct = sim::Script(std::vector(silent, Conduct::Silent));
        rig.frame.onEvent = [&] {
            rig.frame.dtm = nullptr;
            rig.frame.channel = nullptr;
        };
        const Frame::Ticket first = rig.frame.Exchange(reference, {{1}, 1});
        // A second request is waiting when the release happens. It has to be dropped without
        // keeping the line in use.
        ASSERT_TRUE(rig.frame.Exchange(reference, {{2}, 1}));
        rig.ReplyTo(first);
        EXPECT_THAT(rig.frame.notices, ElementsAre("OnAbort " + reference));
        EXPECT_EQ(rig.line.use_count(), 1);
    }
}

}  // namespace
}  // namespace zel
