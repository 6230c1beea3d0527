/*
 * Sends, delivers and reads the FFH1 messages that deal with the connection, sequences and
 * communication errors, and checks how a document detects its content. Most tests fill a template
 * through a Send method, compare the delivered text, and read it back with the matching Recv
 * method. Others put hand-written messages in with Receive, to reach cases that no template has.
 * The fixture's document and out-values are shared by the steps of a test, so a later step may
 * depend on what an earlier one left.
 */
#include "FFH1Test.h"

namespace zel {
namespace {

using FFH1 = FFH1Test;

TEST_F(FFH1, MessagesWithOnlyAReferenceTravelAndFailEachInItsOwnWay) {
    // One message kind with its pair of methods. The last two members are the outcomes expected
    // when the element stands in the text but not as a child of FDT.
    struct Row {
        CommunicationContent content;
        const char* element;
        // The type is borrowed from SendAbort, so a method fits into the table only if it has the
        // same parameters.
        decltype(&I::SendAbort) send;
        decltype(&I::RecvAbort) recv;
        Outcome sendElsewhere;
        Outcome recvElsewhere;
    };
    const Row rows[] = {
        {ConnectResponse, "ConnectResponse", &I::SendConnectResponse, &I::RecvConnectResponse,
         kFailedTrue, kFailedTrue},
        {DisconnectRequest, "DisconnectRequest", &I::SendDisconnectRequest,
         &I::RecvDisconnectRequest, kFailedTrue, kFailedTrue},
        {DisconnectResponse, "DisconnectResponse", &I::SendDisconnectResponse,
         &I::RecvDisconnectResponse, kFailedTrue, kFailedTrue},
        {Abort, "Abort", &I::SendAbort, &I::RecvAbort, kFailedTrue, kFailedTrue},
        {SequenceStart, "SequenceStart", &I::SendSequenceStart, &I::RecvSequenceStart,
         kFailedUntouched, kFailed},
        {SequenceEnd, "SequenceEnd", &I::SendSequenceEnd, &I::RecvSequenceEnd, kFailedUntouched,
         kFailed},
        {FmsIdentifyRequest, "fms:FmsIdentifyRequest", &I::SendFmsIdentifyRequest,
         &I::RecvFmsIdentifyRequest, kFailedTrue, kFailed},
        {FmsStatusRequest, "fms:FmsStatusRequest", &I::SendFmsStatusRequest,
         &I::RecvFmsStatusRequest, kFailedTrue, kFailed},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.element);
        ExpectReferenceTravels(row.content, row.element, row.send, row.recv, "fftypes:");
        // The strict writers are recognised by their outcome in the table, which holds for
        // SequenceStart and SequenceEnd. The other rows are lenient.
        const bool strict = row.sendElsewhere == kFailedUntouched;
        // XML 1.0 has no way to hold the character U+0001, so this reference cannot be written.
        EXPECT_EQ(Do(row.send, "\x01"_b), strict ? kFailedUntouched : kFlagged);

        // The lenient writers make the reference that the text left out.
        Receive(std::string("<") + row.element + "/>");
        EXPECT_EQ(Do(row.send, "r"_b), strict ? kFailedUntouched : kSucceeded);
        EXPECT_EQ(Do(row.recv, reference.put()), kSucceeded);
        // A strict writer has left the element without a reference. Reading it still succeeds, but
        // hands out null instead of a string.
        EXPECT_EQ(reference.get() ? reference.text() : "none", strict ? "none" : "r");

        // Detection, and the strict writers, also find an element that is no child of FDT.
        Receive("<a>" + Element(row.element, "") + "</a>");
        EXPECT_EQ(Content(), row.content);
        // Here the roles turn round: the strict writers succeed, and the lenient ones fail because
        // they look only below FDT.
        EXPECT_EQ(Do(row.send, "r"_b), strict ? kSucceeded : row.sendElsewhere);
        EXPECT_EQ(Do(row.recv, reference.put()), row.recvElsewhere);
    }
}

TEST_F(FFH1, AConnectRequestOnlySetsTheContent) {
    Send(ConnectRequest, &I::SendConnectRequest);
    Deliver("<ConnectRequest/>", ConnectRequest);
    // On a document made for Abort the call changes the content to ConnectRequest but leaves the
    // Abort element in the text, so content and message differ afterwards.
    Send(Abort, &I::SendConnectRequest);
    EXPECT_EQ(Content(), ConnectRequest);
    EXPECT_THAT(MessageOf(document), HasSubstr("<Abort "));
    EXPECT_EQ(Do(&I::RecvConnectRequest), kSucceeded);

    // With no message at all the send fails and the content stays as it was, while the matching
    // Recv still succeeds.
    document = Make(kWithoutTemplate);
    EXPECT_EQ(Do(&I::SendConnectRequest), kFailedTrue);
    EXPECT_EQ(Content(), kWithoutTemplate);
    EXPECT_EQ(Do(&I::RecvConnectRequest), kSucceeded);
}

TEST_F(FFH1, TheTimesOfASequenceAreOptional) {
    Variant time;
    Variant delay;
    // The times may come as a number or as text. Both are written as plain digits and read back as
    // VT_I4.
    Send(SequenceBegin, &I::SendSequenceBegin, "r"_b, Variant(250), Variant("10"));
    Deliver(Element("SequenceBegin", R"(sequenceTime="250" delayTime="10")"), SequenceBegin);
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), time.put(), delay.put()), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), Show(time), Show(delay)),
              std::tuple("r", Long(250), Long(10)));

    // A time that has no text changes nothing; an empty one removes its attribute, and a later
    // call with a time writes it again.
    EXPECT_EQ(Do(&I::SendSequenceBegin, "r"_b, Variant(VT_NULL, 0), Variant()), kFlagged);
    // The empty delay of that call would have removed delayTime by itself. It is still there, so a
    // time that cannot be written stops the whole change.
    EXPECT_EQ(MessageOf(document),
              Element("SequenceBegin", R"(sequenceTime="250" delayTime="10")"));
    EXPECT_EQ(Do(&I::SendSequenceBegin, "r"_b, Variant(), Variant(20)), kSucceeded);
    EXPECT_EQ(MessageOf(document), Element("SequenceBegin", R"(delayTime="20")"));
    EXPECT_EQ(Do(&I::SendSequenceBegin, "r"_b, Variant(250), Variant()), kSucceeded);
    EXPECT_EQ(MessageOf(document), Element("SequenceBegin", R"(sequenceTime="250")"));
    EXPECT_EQ(Do(&I::SendSequenceBegin, "r"_b, Variant(), Variant()), kSucceeded);
    Deliver(Element("SequenceBegin", ""));
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), time.put(), delay.put()), kSucceeded);
    // Missing times have different defaults: -1 for the sequence time and 0 for the delay.
    EXPECT_EQ(std::tuple(Show(time), Show(delay)), std::tuple(Long(-1), Long(0)));

    Receive(Element("SequenceBegin", "sequenceTime='2500ms' delayTime='10'"));
    // The preset value shows that "2500ms" is not handed out in part. The delay after it is still
    // read, though the call is flagged.
    time = Stale();
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), &time, delay.put()), kFlagged);
    EXPECT_EQ(std::tuple(Show(time), Show(delay)), std::tuple(kStale, Long(10)));
}

TEST_F(FFH1, DetectsByTheOrderOfItsTable) {
    // In each row the expected element stands last in the text, so a detection that took the first
    // element found would fail. CommError wins over FmsReadRequest, for example, although it comes
    // second.
    for (const auto& [message, expected] :
         {std::pair("<fms:FmsReadRequest/><fdt:CommunicationError/>", CommError),
          {"<SequenceEnd/><SequenceBegin/><SequenceStart/>", SequenceStart},
          {"<Abort/><fms:FmsInitiateResponse/>", FmsInitiateResponse},
          {"<fms:FmsInitiateError/><SmStandardResponse/>", SmStandardResponse}}) {
        Receive(message);
        EXPECT_EQ(Content(), expected) << message;
    }
    // The prefix f is bound to a foreign namespace, so the local name alone does not make a
    // message. The load fails and the content of the last good text remains.
    EXPECT_EQ(Load(document, "<FDT xmlns:f='c'><f:FmsReadRequest/></FDT>"), kFailedTrue);
    EXPECT_EQ(Content(), SmStandardResponse);

    CommunicationContent type{};
    // A document made for the VFD reply reports the PD reply, both through GetTransactionType and
    // as its content.
    document = Make(SmFindTagReplyVFD);
    EXPECT_EQ(Do(&I::GetTransactionType, &type), kSucceeded);
    EXPECT_EQ(std::tuple(type, Content()), std::tuple(SmFindTagReplyPD, SmFindTagReplyPD));
    // The content can also be set by number, and 99 comes back as it was given.
    EXPECT_EQ(document.As<IXMLFFH1CommInit>()->SetContent(CommunicationContent(99)), S_OK);
    EXPECT_EQ(Content(), 99);
}

TEST_F(FFH1, WithoutAMessageElementTheReferenceIsMinusOne) {
    // The comment is passed over and Abort is found. An element without a reference gives an empty
    // one with S_OK, whereas no element at all gives "-1" with E_FAIL.
    Receive("<!--c--><Abort/>");
    EXPECT_EQ(CommunicationReference(), Reference(S_OK, ""));
    for (const char* message : {"", "text"}) {
        Receive(message);
        EXPECT_EQ(CommunicationReference(), Reference(E_FAIL, "-1"));
    }
}

TEST_F(FFH1, AnErrorTravelsEvenWithoutATag) {
    Bstr descriptor;
    FDTCommunicationError error{};
    Send(CommError, &I::SendCommunicationError, "T1"_b, fdtCEtimeout, "7"_b, "d"_b);
    Deliver(R"(<fdt:CommunicationError communicationError="timeout" tag="T1" errorCode="7")"
            R"( descriptor="d"/>)",
            CommError);
    EXPECT_EQ(Do(&I::RecvCommunicationError, tag.put(), descriptor.put(), &error), kSucceeded);
    // The descriptor is put together on reading: the name of the error in brackets, a semicolon,
    // then the text sent, so "d" becomes "[timeout];d".
    EXPECT_EQ(std::tuple(tag.text(), descriptor.text(), error),
              std::tuple("T1", "[timeout];d", fdtCEtimeout));
    // Null has two meanings here: a null tag is written as an empty attribute, but a null error
    // code leaves its attribute out.
    Send(CommError, &I::SendCommunicationError, nullptr, fdtCEbusy, nullptr, ""_b);
    Deliver(R"(<fdt:CommunicationError communicationError="busy" tag="" descriptor=""/>)");

    Receive("<fdt:CommunicationError communicationError='busy'/>");
    EXPECT_EQ(Do(&I::RecvCommunicationError, tag.put(), descriptor.put(), &error), kSucceeded);
    // A missing tag is read as an allocated empty string and not as null, which text() alone might
    // not tell apart.
    EXPECT_NE(tag.get(), nullptr);
    EXPECT_EQ(std::tuple(tag.text(), descriptor.text(), error),
              std::tuple("", "[busy];", fdtCEbusy));
}

TEST_F(FFH1, TheSchemasRefuseFaultyMessages) {
    EXPECT_TRUE(Refuses(FmsReadRequest, R"(fftypes:communicationReference="")", "",
                        "'communicationReference'"));
    EXPECT_TRUE(Refuses(FmsReadRequest, R"(subIndex="0")", R"(subIndex="-1")", "'subIndex'"));
    EXPECT_TRUE(Refuses(FmsWriteRequest, R"(<fdt:CommunicationData byteArray=""/>)", "",
                        "CommunicationData"));
    // The schema compares names by exact case, so a capital letter is enough for a refusal.
    EXPECT_TRUE(Refuses(FmsStatusResponse, "operational", "Operational", "'physicalStatus'"));
    EXPECT_TRUE(Refuses(SmFindTagQueryPD, "SmQueryPhysicalDevice", "SmReplyVFD", "'SmReplyVFD'"));
}

}  // namespace
}  // namespace zel
