/*
 * Sends HART messages from one document, compares their XML and reads them back, then loads
 * irregular text to pin down how lenient reading is. Structures filled with marker values such as
 * 9 show which fields a call has assigned and where it stopped. Reading is the tolerant side, as
 * it accepts trailing characters and optional parts, while sending refuses values that a peer
 * could not read and leaves the document as it was.
 */
#include "MessageTest.h"

namespace zel {
namespace {

class Hart : public MessageTest<IXMLHartCommunication> {
protected:
    ComPtr<I> Make(CommunicationContent content) override {
        return New<I>(manager, &IXMLManager::newXMLHartCommunication, content);
    }

    // Fills status with markers before each read, so a 9 or an untouched flag afterwards means
    // that the field was not assigned. The other out parameters keep their earlier values.
    Outcome RecvResponse() {
        status = {9, 9, 9, kUntouched};
        return Do(&I::RecvDataExchangeResponse, reference.put(), &command, data.address(), &status);
    }
    auto Status() const {
        return std::tuple(status.devicestatus, status.commandresponse, status.communicationstatus,
                          status.iscommandresponse);
    }

    // The long address has a negative manufacturer and a last byte of 255, so that a lost sign or
    // a narrowed byte would show in the text.
    HartConnectInfo sent = {7, VARIANT_TRUE, VARIANT_TRUE, 15, {-2, 3, 4, 5, 255}, VARIANT_TRUE};
    HartConnectInfo received = {};
    HartDataExchangeInfo status = {};
    BYTE command = 0;
    SafeArray data = ArrayOf({9});
};

TEST_F(Hart, ConnectMessagesTravel) {
    Send(ConnectRequest, &I::SendConnectRequest, "T1"_b, &sent);
    // A true VARIANT_BOOL is written as its number, -1, not as a word.
    Deliver(R"(<ConnectRequest fdt:tag="T1" preambleCount="7" primaryMaster="-1">)"
            R"(<ShortAddress shortAddress="15"/><LongAddress manufacturerId="-2" deviceTypeId="3")"
            R"( address1="4" address2="5" address3="255"/></ConnectRequest>)",
            ConnectRequest);
    EXPECT_EQ(Do(&I::RecvConnectRequest, tag.put(), &received), kSucceeded);
    // The LongAddress in the message does not make longaddressvalid true when it is read.
    EXPECT_EQ(std::tuple(tag.text(), received.preamblecount, received.primarymaster,
                         received.shortaddress, received.longaddressvalid),
              std::tuple("T1", 7, VARIANT_TRUE, 15, VARIANT_FALSE));

    // Without a valid long address the element is still written, but with zeros in place of the
    // -2, 3, 4, 5 and 255 that the structure still holds.
    sent.longaddressvalid = sent.primarymaster = VARIANT_FALSE;
    Send(ConnectResponse, &I::SendConnectResponse, "T2"_b, "r"_b, &sent);
    Deliver(R"(<ConnectResponse communicationReference="r" fdt:tag="T2" preambleCount="7")"
            R"( primaryMaster="0"><ShortAddress shortAddress="15"/><LongAddress)"
            R"( manufacturerId="0" deviceTypeId="0" address1="0" address2="0" address3="0"/>)"
            R"(</ConnectResponse>)",
            ConnectResponse);
    EXPECT_EQ(Do(&I::RecvConnectResponse, tag.put(), reference.put(), &received), kSucceeded);
    EXPECT_EQ(std::tuple(tag.text(), reference.text(), received.primarymaster),
              std::tuple("T2", "r", VARIANT_FALSE));
}

TEST_F(Hart, CommandsTravel) {
    // Each byte becomes two lower-case hex digits, so 0x00, 0x1F, 0xAB gives "001fab". The
    // temporary array lives until the end of the statement, long enough for the call to use its
    // address.
    Send(DataExchangeRequest, &I::SendDataExchangeRequest, "r"_b, 48,
         ArrayOf({0x00, 0x1F, 0xAB}).address());
    Deliver(R"(<DataExchangeRequest communicationReference="r" commandNumber="48">)"
            R"(<fdt:CommunicationData byteArray="001fab"/></DataExchangeRequest>)",
            DataExchangeRequest);
    EXPECT_EQ(Do(&I::RecvDataExchangeRequest, reference.put(), &command, data.address()),
              kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), command, BytesOf(data)),
              std::tuple("r", 48, Bytes{0x00, 0x1F, 0xAB}));

    const std::string head =
        R"(<DataExchangeResponse communicationReference="r" commandNumber="3">)"
        R"(<fdt:CommunicationData byteArray="01"/><Status deviceStatus="64">)";
    const std::string tail = "</Status></DataExchangeResponse>";
    // Both kinds of status are filled, and the flag chooses: with true, the command response 5 is
    // written and the 32 is dropped.
    status = {64, 5, 32, VARIANT_TRUE};
    Send(DataExchangeResponse, &I::SendDataExchangeResponse, "r"_b, 3, ArrayOf({1}).address(),
         &status);
    Deliver(head + R"(<CommandResponse value="5"/>)" + tail, DataExchangeResponse);
    EXPECT_EQ(RecvResponse(), kSucceeded);
    EXPECT_EQ(std::tuple(command, BytesOf(data)), std::tuple(3, Bytes{1}));
    // The kind that the message does not carry is set to 0 and does not keep its marker 9.
    EXPECT_EQ(Status(), std::tuple(64, 5, 0, VARIANT_TRUE));

    status = {64, 5, 32, VARIANT_FALSE};
    // The current document was made with a CommandResponse, so a communication status has no
    // element to go to. The sender has to start from the DataExchangeResponseCommStat template, as
    // the next call does.
    EXPECT_EQ(Do(&I::SendDataExchangeResponse, "r"_b, 3, data.address(), &status), kFailed);
    Send(DataExchangeResponseCommStat, &I::SendDataExchangeResponse, "r"_b, 3, data.address(),
         &status);
    // Though sent from another template, the message is detected as a plain DataExchangeResponse.
    // The receiver learns the kind of status from iscommandresponse, not from the content.
    Deliver(head + R"(<CommunicationStatus value="32"/>)" + tail, DataExchangeResponse);
    EXPECT_EQ(RecvResponse(), kSucceeded);
    EXPECT_EQ(Status(), std::tuple(64, 0, 32, VARIANT_FALSE));
}

TEST_F(Hart, AResponseMayHaveBothKindsOfStatusOrNone) {
    // The data and the status stand beside the DataExchangeResponse here, not inside it, and are
    // found all the same.
    const auto receive = [&](const std::string& children) {
        Receive(
            "<DataExchangeResponse communicationReference='r' commandNumber='1'/>"
            "<fdt:CommunicationData byteArray=''/><Status deviceStatus='1'>" +
            children + "</Status>");
        return RecvResponse();
    };
    // With both kinds present, the communication status is reported and the command response 5
    // comes out as 0.
    EXPECT_EQ(receive("<CommunicationStatus value='32'/><CommandResponse value='5'/>"), kSucceeded);
    EXPECT_EQ(Status(), std::tuple(1, 0, 32, VARIANT_FALSE));
    // No status element is no failure: only the device status is assigned. A caller who must
    // notice this has to preset the fields, as RecvResponse does.
    EXPECT_EQ(receive(""), kSucceeded);
    EXPECT_EQ(Status(), std::tuple(1, 9, 9, kUntouched));
    // A CommandResponse without a value fails the call, even with a complete CommunicationStatus
    // beside it.
    EXPECT_EQ(receive("<CommandResponse/><CommunicationStatus value='32'/>"), kFailed);
    EXPECT_EQ(Status(), std::tuple(1, 9, 9, kUntouched));
}

TEST_F(Hart, SequenceAndDisconnectMessagesTravel) {
    LONG time = 0;
    LONG delay = 0;
    // Negative times are passed through as they are.
    Send(SequenceBegin, &I::SendSequenceBegin, "r"_b, -1, 20);
    Deliver(R"(<SequenceBegin communicationReference="r" sequenceTime="-1" delayTime="20"/>)",
            SequenceBegin);
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), &time, &delay), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), time, delay), std::tuple("r", -1, 20));

    ExpectReferenceTravels(DisconnectRequest, "DisconnectRequest", &I::SendDisconnectRequest,
                           &I::RecvDisconnectRequest);
    ExpectReferenceTravels(DisconnectResponse, "DisconnectResponse", &I::SendDisconnectResponse,
                           &I::RecvDisconnectResponse);
    ExpectReferenceTravels(SequenceStart, "SequenceStart", &I::SendSequenceStart,
                           &I::RecvSequenceStart);
    ExpectReferenceTravels(SequenceEnd, "SequenceEnd", &I::SendSequenceEnd, &I::RecvSequenceEnd);
    // A document made for another message has no SequenceStart element to fill.
    EXPECT_EQ(Do(&I::SendSequenceStart, "r"_b), kFailed);
}

TEST_F(Hart, ReadingTakesLeadingNumbersAndStopsAtAMissingAttribute) {
    Receive(
        "<ConnectResponse communicationReference='r' fdt:tag='T' preambleCount='300x'/>"
        "<ShortAddress shortAddress='1'/>");
    // The number before the x is 300, of which a byte keeps 300 - 256 = 44. The missing
    // primaryMaster then ends the read, so the short address in the text is not reached and stays
    // 0.
    EXPECT_EQ(Do(&I::RecvConnectResponse, tag.put(), reference.put(), &received), kFailed);
    EXPECT_EQ(
        std::tuple(reference.text(), tag.text(), received.preamblecount, received.shortaddress),
        std::tuple("r", "T", 44, 0));

    // A text without a number is none, not 0 or false.
    for (const std::string attributes :
         {"preambleCount='' primaryMaster='1'", "preambleCount='1' primaryMaster='true'"}) {
        // The marker 9 differs from the 2 in the text, so it shows that the read stopped before
        // the short address.
        received = {9, kUntouched, kUntouched, 9, {}, kUntouched};
        Receive("<ConnectRequest fdt:tag='T' " + attributes + "/><ShortAddress shortAddress='2'/>");
        EXPECT_EQ(Do(&I::RecvConnectRequest, tag.put(), &received), kFailed) << attributes;
        EXPECT_EQ(received.shortaddress, 9) << attributes;
    }
}

// Where a leading number would be cut to a limit first, no value of the text's is left.
TEST_F(Hart, ANumberBeyondThirtyTwoBitsIsNotCutToFit) {
    LONG time = 9;
    LONG delay = 9;
    // 4294967296 is two to the power of 32 and would become 0 if only its low 32 bits were kept.
    // Both numbers stay 9, since the read ends at the first one it cannot take.
    Receive("<SequenceBegin communicationReference='r' sequenceTime='4294967296' delayTime='1'/>");
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), &time, &delay), kFailed);
    EXPECT_EQ(std::tuple(reference.text(), time, delay), std::tuple("r", 9, 9));
    // The lowest 32-bit value is still accepted, and the x behind it is ignored.
    Receive(
        "<SequenceBegin communicationReference='r' sequenceTime='-2147483648x' delayTime='0'/>");
    EXPECT_EQ(Do(&I::RecvSequenceBegin, reference.put(), &time, &delay), kSucceeded);
    EXPECT_EQ(time, INT32_MIN);

    Receive(
        "<DataExchangeRequest communicationReference='r' commandNumber='4294967296'/>"
        "<fdt:CommunicationData byteArray=''/>");
    EXPECT_EQ(Do(&I::RecvDataExchangeRequest, reference.put(), &command, data.address()), kFailed);
    EXPECT_EQ(command, 0);
}

TEST_F(Hart, AnErrorGivesNullForWhatItLacks) {
    Bstr descriptor;
    FDTCommunicationError error{};
    Send(CommError, &I::SendCommunicationError, ""_b, "d"_b, fdtCEbusy);
    Deliver(R"(<fdt:CommunicationError communicationError="busy" tag="" descriptor="d"/>)",
            CommError);
    EXPECT_EQ(Do(&I::RecvCommunicationError, tag.put(), descriptor.put(), &error), kSucceeded);
    // An empty tag gives an empty string that is not null, while the missing tag below gives null,
    // so a caller can tell the two apart.
    EXPECT_NE(tag.get(), nullptr);
    EXPECT_EQ(std::tuple(descriptor.text(), error), std::tuple("[busy];d", fdtCEbusy));

    Receive("<fdt:CommunicationError/>");
    // Even an error element without any attribute is read successfully.
    EXPECT_EQ(Do(&I::RecvCommunicationError, tag.put(), descriptor.put(), &error), kSucceeded);
    EXPECT_EQ(tag.get(), nullptr);

    Receive("<ConnectRequest/>");
    // Both entries are copies of a pointer that descriptor goes on owning. The call may therefore
    // only overwrite them with null, as freeing them would take the string from its owner.
    BSTR stale[] = {descriptor, descriptor};
    EXPECT_EQ(Do(&I::RecvCommunicationError, &stale[0], &stale[1], &error), kFlagged);
    EXPECT_THAT(stale, testing::Each(nullptr));
}

TEST_F(Hart, WhatThePeerCouldNotReadIsNotSent) {
    document = Make(ConnectRequest);
    const std::string request = XmlOf(document);
    // A VARIANT_BOOL is -1 or 0, so 5 is refused. The tag "T1" must not be written either, which
    // the comparison of the whole text shows.
    sent.primarymaster = 5;
    EXPECT_EQ(Do(&I::SendConnectRequest, "T1"_b, &sent), kFailed);
    EXPECT_EQ(XmlOf(document), request);

    document = Make(CommError);
    const std::string error = XmlOf(document);
    // Here the refusal shows only in the flag, whereas the connect request above fails outright.
    EXPECT_EQ(Do(&I::SendCommunicationError, "T1"_b, "d"_b, static_cast<FDTCommunicationError>(0)),
              kFlagged);
    EXPECT_EQ(XmlOf(document), error);
}

TEST_F(Hart, AnUnknownMessageLoadsAndKeepsTheContent) {
    // The content differs from what a reader would detect in a response, so finding it again shows
    // that the load did not replace it.
    document = Make(DataExchangeResponseCommStat);
    EXPECT_TRUE(Loads(document, "<FDT><!--c--></FDT>"));
    EXPECT_EQ(Content(), DataExchangeResponseCommStat);
    EXPECT_EQ(CommunicationReference(), Reference(E_FAIL, "untouched"));
}

TEST_F(Hart, TheSchemaRefusesFaultyMessages) {
    EXPECT_TRUE(Refuses(ConnectRequest, R"(<ShortAddress shortAddress="0"/>)", "", "ShortAddress"));
    // The attribute is an unsigned byte in the schema, so a negative number is refused at loading,
    // before any Recv method sees it.
    EXPECT_TRUE(Refuses(ConnectRequest, R"(shortAddress="0")", R"(shortAddress="-1")", "'ui1'"));
    EXPECT_TRUE(Refuses(SequenceBegin, R"(delayTime="0")", "", "'delayTime'"));
}

}  // namespace
}  // namespace zel
