/*
 * Checks that Zelcom communication messages keep their values from a Send call, through the XML
 * text, to the matching Recv call, and that faulty input is refused. A test sends a message, gives
 * Deliver the text it expects, and reads the values back into the fixture's members. Receive takes
 * a handwritten message instead, for states such as a missing attribute or a number that does not
 * convert. GoogleTest builds a new fixture for each test, but within one test the document and the
 * outputs carry over from step to step, so the order of the steps matters.
 */
#include "MessageTest.h"

namespace zel {
namespace {

class Zelcom : public MessageTest<IXMLZelcomCommunication> {
protected:
    ComPtr<I> Make(CommunicationContent content) override {
        return New<I>(manager, &IXMLManager::newXMLZelcomCommunication, content);
    }

    Outcome RecvRequest() {
        return Do(&I::RecvDataExchangeRequest, reference.put(), &command, &secure, &length, &delay,
                  data.address());
    }

    // The start values are markers: a test that still finds 9 or kUntouched after a call knows
    // that the call did not write that output.
    BYTE command = 9;
    VARIANT_BOOL secure = kUntouched;
    LONG length = 9;
    LONG delay = 9;
    SafeArray data = ArrayOf({9});
};

TEST_F(Zelcom, ConnectMessagesTravel) {
    Send(ConnectRequest, &I::SendConnectRequest, Bstr(kAwkward));
    Deliver(R"(<ConnectRequest fdt:tag=")" + std::string(kAwkwardInXml) + R"("/>)", ConnectRequest);
    EXPECT_EQ(Do(&I::RecvConnectRequest, tag.put()), kSucceeded);
    EXPECT_EQ(tag.text(), kAwkward);

    // The bytes become two lowercase hex digits each, so 0x00, 0xAB gives "00ab"; the zero byte in
    // front must not be dropped.
    Send(ConnectResponse, &I::SendConnectResponse, "T1"_b, ArrayOf({0x00, 0xAB}).address(), "r"_b);
    Deliver(R"(<ConnectResponse fdt:tag="T1" tranID="00ab" communicationReference="r"/>)",
            ConnectResponse);
    EXPECT_EQ(Do(&I::RecvConnectResponse, tag.put(), data.address(), reference.put()), kSucceeded);
    EXPECT_EQ(tag.text(), "T1");
    EXPECT_EQ(BytesOf(data), (Bytes{0x00, 0xAB}));
    EXPECT_EQ(reference.text(), "r");
}

TEST_F(Zelcom, MessagesWithOnlyAReferenceTravel) {
    ExpectReferenceTravels(DisconnectRequest, "DisconnectRequest", &I::SendDisconnectRequest,
                           &I::RecvDisconnectRequest);
    ExpectReferenceTravels(DisconnectResponse, "DisconnectResponse", &I::SendDisconnectResponse,
                           &I::RecvDisconnectResponse);
    ExpectReferenceTravels(SequenceStart, "SequenceStart", &I::SendSequenceStart,
                           &I::RecvSequenceStart);
    ExpectReferenceTravels(SequenceEnd, "SequenceEnd", &I::SendSequenceEnd, &I::RecvSequenceEnd);
    // The last message handled was a SequenceEnd, so the calls for a SequenceStart no longer fit
    // the document: both must fail, and the receiving one must leave the reference alone.
    EXPECT_EQ(Do(&I::SendSequenceStart, "r"_b), kFailedUntouched);
    EXPECT_EQ(Do(&I::RecvSequenceStart, reference.put()), kFailedUntouched);
}

TEST_F(Zelcom, ARequestTravels) {
    Send(DataExchangeRequest, &I::SendDataExchangeRequest, "r"_b, 200, VARIANT_TRUE, -1, 20,
         ArrayOf({0x0A, 0xFF}).address());
    Deliver(R"(<DataExchangeRequest communicationReference="r" commandNumber="200" isSecure="1")"
            R"( replyLength="-1" delayTime="20"><fdt:CommunicationData byteArray="0aff"/>)"
            R"(</DataExchangeRequest>)",
            DataExchangeRequest);
    EXPECT_EQ(RecvRequest(), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), command, secure, length, delay),
              std::tuple("r", 200, VARIANT_TRUE, -1, 20));
    EXPECT_EQ(BytesOf(data), (Bytes{0x0A, 0xFF}));

    // Only VARIANT_TRUE, which is -1, counts as secure. The 1 given here is written as
    // isSecure="0".
    EXPECT_EQ(Do(&I::SendDataExchangeRequest, "r"_b, 0, 1, 0, 0, data.address()), kSucceeded);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(isSecure="0")"));
}

TEST_F(Zelcom, AResponseTravels) {
    // The 7 is a communication status, for which the message has no place: the text below holds
    // only 0x40 as deviceStatus="64" and the 3 as the command response.
    ZelcomDataExchangeInfo info = {0x40, 3, 7, VARIANT_FALSE};
    Send(DataExchangeResponse, &I::SendDataExchangeResponse, "r"_b, 5, ArrayOf({}).address(),
         &info);
    Deliver(R"(<DataExchangeResponse communicationReference="r" commandNumber="5">)"
            R"(<fdt:CommunicationData byteArray=""/><Status deviceStatus="64">)"
            R"(<CommandResponse value="3"/></Status></DataExchangeResponse>)",
            DataExchangeResponse);
    // The status is set to 9 before reading because the call must keep it, while the other three
    // fields are overwritten: iscommandresponse turns to VARIANT_TRUE because the text has a
    // CommandResponse element.
    info = {0, 0, 9, VARIANT_FALSE};
    EXPECT_EQ(Do(&I::RecvDataExchangeResponse, reference.put(), &command, data.address(), &info),
              kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), command, BytesOf(data)), std::tuple("r", 5, Bytes()));
    EXPECT_EQ(std::tuple(info.devicestatus, info.commandresponse, info.communicationstatus,
                         info.iscommandresponse),
              std::tuple(0x40, 3, 9, VARIANT_TRUE));
}

TEST_F(Zelcom, ASequenceBeginTravels) {
    Send(SequenceBegin, &I::SendSequenceBegin, "r"_b, 1000, 20);
    Deliver(R"(<SequenceBegin communicationReference="r" sequenceTime="1000" delayTime="20"/>)",
            SequenceBegin);
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), &length, &delay), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), length, delay), std::tuple("r", 1000, 20));

    // The number must fill the whole attribute: "2500ms" fails rather than being read as 2500.
    Receive(R"(<SequenceBegin sequenceTime="2500ms"/>)");
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), &length, &delay), kFailedUntouched);
}

TEST_F(Zelcom, AnErrorTravelsEvenWithoutATag) {
    Bstr descriptor;
    FDTCommunicationError error{};
    const auto recv = [&] {
        return Do(&I::RecvCommunicationError, tag.put(), descriptor.put(), &error);
    };
    Send(CommError, &I::SendCommunicationError, "T1"_b, "no reply"_b, fdtCEtimeout);
    // Here the element has the fdt prefix and its attributes have none, the reverse of
    // ConnectRequest with its fdt:tag.
    Deliver(R"(<fdt:CommunicationError communicationError="timeout" tag="T1")"
            R"( descriptor="no reply"/>)",
            CommError);
    EXPECT_EQ(recv(), kSucceeded);
    // The descriptor does not come back as it was sent: the reader puts the error's name in
    // brackets and a semicolon before it.
    EXPECT_EQ(std::tuple(tag.text(), descriptor.text(), error),
              std::tuple("T1", "[timeout];no reply", fdtCEtimeout));

    Receive("<fdt:CommunicationError/>");
    EXPECT_EQ(recv(), kSucceeded);
    // A missing tag is read as an empty string, not as a null pointer. This differs from a
    // request, whose missing reference stays null.
    EXPECT_NE(tag.get(), nullptr);
    EXPECT_EQ(std::tuple(tag.text(), descriptor.text(), error),
              std::tuple("", "[];", fdtCEunknownError));

    // On a message of another kind both error calls answer kFlagged, where the calls for other
    // messages answer kFailedUntouched.
    Receive("<ConnectRequest/>");
    EXPECT_EQ(recv(), kFlagged);
    EXPECT_EQ(Do(&I::SendCommunicationError, "T1"_b, "d"_b, fdtCEbusy), kFlagged);
}

// The schemas take a typed value with white space around it, and a reader takes the same value.
TEST_F(Zelcom, TypedValuesAreReadAsTheSchemaTakesThem) {
    // Tab and line feed are given as character references, since an XML parser turns the bare
    // characters in an attribute into blanks and the reader would never meet them.
    for (const std::string bytes : {" 0a1b ", "&#9;0a1b", "0a1b&#10;"}) {
        Send(DataExchangeRequest, &I::SendDataExchangeRequest, "r"_b, 200, VARIANT_TRUE, -1, 20,
             ArrayOf({0xFF}).address());
        DeliverAltered(R"(byteArray="ff")", R"(byteArray=")" + bytes + '"');
        EXPECT_EQ(RecvRequest(), kSucceeded) << bytes;
        EXPECT_EQ(BytesOf(data), (Bytes{0x0A, 0x1B})) << bytes;
    }

    Bstr descriptor;
    FDTCommunicationError error{};
    // Only the typed value is trimmed: " busy " is read as busy, while the descriptor is free text
    // and keeps the blanks of " d ".
    Send(CommError, &I::SendCommunicationError, "T1"_b, " d "_b, fdtCEtimeout);
    DeliverAltered(R"(communicationError="timeout")", R"(communicationError=" busy ")");
    EXPECT_EQ(Do(&I::RecvCommunicationError, tag.put(), descriptor.put(), &error), kSucceeded);
    EXPECT_EQ(std::tuple(tag.text(), descriptor.text(), error),
              std::tuple("T1", "[busy]; d ", fdtCEbusy));
}

TEST_F(Zelcom, ReadingPassesOverMissingAttributesButNotElements) {
    Receive(R"(<DataExchangeRequest commandNumber="300"/><fdt:CommunicationData/>)");
    EXPECT_EQ(RecvRequest(), kSucceeded);
    // The command number is narrowed to a BYTE, so 300 arrives as 300 - 256 = 44. The outputs
    // whose attributes are missing keep their start values.
    EXPECT_EQ(std::tuple(reference.get(), command, secure, length, delay, BytesOf(data)),
              std::tuple(nullptr, 44, kUntouched, 9, 9, Bytes{9}));

    // Without its CommunicationData element the request fails, yet the reference has already been
    // handed out by then. A caller must expect a string there even after a failure.
    Receive(R"(<DataExchangeRequest communicationReference="r"/>)");
    EXPECT_EQ(RecvRequest(), kFailedUntouched);
    EXPECT_EQ(reference.text(), "r");
}

TEST_F(Zelcom, NothingIsGuessedFromATextThatDoesNotConvert) {
    for (const std::string attribute : {"commandNumber", "isSecure", "replyLength", "delayTime"}) {
        // The last text is 2^32 + 1, which would become 1 if it were cut to 32 bits. The byte
        // array in the message is valid, so the attribute under test is the only cause of the
        // failure.
        for (const char* text : {"", "1x", "4294967297"}) {
            Receive("<DataExchangeRequest " + attribute + "='" + text +
                    "'/><fdt:CommunicationData byteArray='01'/>");
            EXPECT_EQ(RecvRequest(), kFailedUntouched) << attribute << '=' << text;
        }
    }
    Receive("<DataExchangeRequest/><fdt:CommunicationData byteArray='0g'/>");
    EXPECT_EQ(RecvRequest(), kFailedUntouched);
    // Even the data still holds its 9, although the messages in the loop had a readable byte array
    // "01": these outputs are written only once everything has been converted.
    EXPECT_EQ(std::tuple(command, secure, length, delay, BytesOf(data)),
              std::tuple(9, kUntouched, 9, 9, Bytes{9}));
}

TEST_F(Zelcom, AFailedWriteChangesNothing) {
    // The message has no sequenceTime for the value 1 to go into. The reference and the delay do
    // have their places, and must still not be written.
    Receive(R"(<SequenceBegin communicationReference="" delayTime="0"/>)");
    EXPECT_EQ(Do(&I::SendSequenceBegin, "r"_b, 1, 2), kFailedUntouched);
    EXPECT_EQ(MessageOf(document), R"(<SequenceBegin communicationReference="" delayTime="0"/>)");

    // This array is never created, which is an error. An array with no elements, as ArrayOf({})
    // makes it, is sent as an empty byteArray.
    SafeArray none;
    document = Make(ConnectResponse);
    // XML 1.0 has no way to write the character U+0001, not even as a character reference.
    EXPECT_EQ(Do(&I::SendConnectResponse, "\x01"_b, data.address(), "r"_b), kFailedUntouched);
    EXPECT_EQ(Do(&I::SendConnectResponse, "T1"_b, none.address(), "r"_b), kFailedUntouched);
    EXPECT_EQ(MessageOf(document),
              R"(<ConnectResponse fdt:tag="" tranID="" communicationReference=""/>)");

    document = Make(DataExchangeRequest);
    const std::string request = XmlOf(document);
    EXPECT_EQ(Do(&I::SendDataExchangeRequest, "r"_b, 1, 0, 0, 0, none.address()), kFailedUntouched);
    EXPECT_EQ(XmlOf(document), request);
}

// An error without a name would reach the peer as an empty text, which its schema refuses.
TEST_F(Zelcom, AnErrorIsSentWholeOrNotAtAll) {
    document = Make(CommError);
    const std::string before = XmlOf(document);
    for (const auto error : {0, 11, 99, -1}) {
        EXPECT_EQ(Do(&I::SendCommunicationError, "T1"_b, "d"_b,
                     static_cast<FDTCommunicationError>(error)),
                  kFlagged)
            << error;
    }
    // The error has a name this time, but the descriptor cannot be written, so the valid tag and
    // error must stay out of the document too.
    EXPECT_EQ(Do(&I::SendCommunicationError, "T1"_b, "\x01"_b, fdtCEbusy), kFlagged);
    EXPECT_EQ(XmlOf(document), before);
    EXPECT_EQ(Do(&I::SendCommunicationError, "T1"_b, "d"_b, fdtCEnotSupportedFeature), kSucceeded);
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(communicationError="notSupportedFeature")"));
}

TEST_F(Zelcom, DetectsByTheOrderOfItsTableAtAnyDepth) {
    // The request comes first in the text and stands higher, yet the response is detected: the
    // order of the table decides, not the place in the document.
    Receive("<DisconnectRequest/><a><DisconnectResponse/></a>");
    EXPECT_EQ(Content(), DisconnectResponse);
    // A well-formed text with an unknown message and a text that is not well formed give different
    // outcomes, but neither replaces the content detected before.
    EXPECT_EQ(Load(document, "<FDT><Abort/></FDT>"), kFailedTrue);
    EXPECT_EQ(Load(document, "<FDT><ConnectRequest></FDT>"), kFailed);
    EXPECT_EQ(Content(), DisconnectResponse);
}

TEST_F(Zelcom, TheReferenceIsThatOfTheFirstChildAfterCommentsAndInstructions) {
    // The element's name plays no part, and a missing attribute is an empty reference, not an
    // error. With only a comment the call fails and gives "-1"; with only text it fails without
    // writing its output.
    for (const auto& [message, expected] :
         {std::pair("<!--c--><a communicationReference='r'/>", Reference(S_OK, "r")),
          {"<?p x?><!--c--><?q?><a communicationReference='r'/>", {S_OK, "r"}},
          {"<ConnectRequest/>", {S_OK, ""}},
          {"<!--c-->", {E_FAIL, "-1"}},
          {"text", {E_FAIL, "untouched"}}}) {
        Receive(message);
        EXPECT_EQ(CommunicationReference(), expected) << message;
    }
}

TEST_F(Zelcom, AContentWithoutATemplateStartsEmpty) {
    // The document knows its content from the factory call although it has no text, so Content
    // answers while GetXML and the reference fail.
    document = Make(DataExchangeResponseCommStat);
    EXPECT_EQ(Content(), DataExchangeResponseCommStat);
    Bstr text;
    EXPECT_EQ(document.As<IXMLInfo>()->GetXML(text.put()), E_FAIL);
    EXPECT_EQ(text.text(), "");
    EXPECT_EQ(CommunicationReference(), Reference(E_FAIL, "-1"));
    EXPECT_FALSE(document.As<IXMLZelComCommInit>());
}

TEST_F(Zelcom, TheSchemaRefusesFaultyMessages) {
    // The schema holds the command number to 255, whereas a message that comes in through Receive
    // may carry 300. The byte array "0af" is refused for its odd number of digits.
    EXPECT_TRUE(Refuses(DataExchangeRequest, R"(commandNumber="0")", R"(commandNumber="256")",
                        "'commandNumber'"));
    EXPECT_TRUE(Refuses(DataExchangeRequest, R"(commandNumber="0")", "", "'commandNumber'"));
    EXPECT_TRUE(
        Refuses(DataExchangeRequest, R"(byteArray="")", R"(byteArray="0af")", "'byteArray'"));
    EXPECT_TRUE(Refuses(SequenceEnd, "SequenceEnd", "Cancel", "'Cancel'"));
}

}  // namespace
}  // namespace zel
