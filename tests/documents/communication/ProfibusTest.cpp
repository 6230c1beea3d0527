/*
 * Checks the Profibus DPV1 document, where requests are mainly compared as sent XML and responses
 * are mainly loaded from hand-written text and read. The out parameters are fixture members that
 * begin as 9, so a 9 left over marks a value that was not assigned. Failures come in several
 * forms, with the flag untouched, false or true, and the tests fix which method uses which. Arrays
 * have to exist before a read, since the methods fill the array they are given.
 */
#include "MessageTest.h"

namespace zel {
namespace {

using Basic = IXMLPBDPV1Communication;

class Profibus : public MessageTest<IXMLPBDPV1Communication2> {
protected:
    // The factory returns the basic interface, so the document is asked for the extended one that
    // the rest of the fixture uses.
    ComPtr<I> Make(CommunicationContent content) override {
        return New<Basic>(manager, &IXMLManager::newXMLPBDPV1Communication, content).As<I>();
    }

    auto Response() const {
        return std::tuple(first, second, reference.text(), BytesOf(errorCode));
    }

    BYTE first = 9;
    BYTE second = 9;
    SafeArray errorCode = ArrayOf({9});
    SafeArray data = ArrayOf({9});
};

TEST_F(Profibus, RequestsTravel) {
    Send(ConnectRequest, &I::SendConnectRequest, 12, 126);
    Deliver(R"(<ConnectRequest api="12" busAddress="126"/>)", ConnectRequest);
    Send(DisconnectRequest, &I::SendDisconnectRequest, 12, 126, "r"_b);
    Deliver(R"(<DisconnectRequest api="12" busAddress="126" communicationReference="r"/>)",
            DisconnectRequest);
    Send(ReadRequest, &I::SendReadRequest, 3, 47, "r"_b);
    Deliver(R"(<ReadRequest slot="3" index="47" communicationReference="r"/>)", ReadRequest);
    Send(WriteRequest, &I::SendWriteRequest, 3, 255, "r"_b, ArrayOf({1, 0xAB, 0xFF}).address());
    Deliver(R"(<WriteRequest slot="3" index="255" communicationReference="r">)"
            R"(<fdt:CommunicationData byteArray="01abff"/></WriteRequest>)",
            WriteRequest);
    EXPECT_EQ(CommunicationReference(), Reference(S_OK, "r"));
    Send(SequenceBegin, &I::SendSequenceBegin, "r"_b);
    Deliver(R"(<SequenceBegin communicationReference="r"/>)", SequenceBegin);
    Send(SequenceStart, &I::SendSequenceStart, "r"_b);
    Deliver(R"(<SequenceStart communicationReference="r"/>)", SequenceStart);
    // The document now holds a SequenceStart, so there is no ReadRequest to fill, and the call
    // fails without setting its flag.
    EXPECT_EQ(Do(&I::SendReadRequest, 3, 47, "r"_b), kFailedUntouched);
}

TEST_F(Profibus, ResponsesAreRead) {
    // The three methods share one signature and order of results. The 511x of the second text
    // gives the same 255 as the others, because the number before the x is cut to its low byte:
    // 511 - 256 = 255.
    for (const auto& [message, recv] :
         {std::pair("ConnectResponse api='255' busAddress='3'", &I::RecvConnectResponse),
          {"DisconnectResponse api='511x' busAddress='3'", &I::RecvDisconnectResponse},
          {"WriteResponse slot='255' index='3'", &I::RecvWriteResponse}}) {
        first = second = 9;
        // An empty array is enough, as the read gives it the two bytes of c201. SafeArray() below
        // has no array to fill and makes the same read fail.
        errorCode = ArrayOf({});
        Receive(std::string("<") + message + " communicationReference='r' errorCode='c201'/>");
        EXPECT_EQ(Do(recv, &first, &second, reference.put(), errorCode.address()), kSucceeded);
        EXPECT_EQ(Response(), std::tuple(255, 3, "r", Bytes{0xC2, 0x01})) << message;
        EXPECT_EQ(Do(recv, &first, &second, reference.put(), SafeArray().address()),
                  kFailedUntouched);
    }
    Receive("<SequenceEnd communicationReference='s'/>");
    EXPECT_EQ(Do(&I::RecvSequenceEnd, reference.put()), kSucceeded);
    EXPECT_EQ(reference.text(), "s");
}

TEST_F(Profibus, AReadResponseNeedsItsDataButNoAttribute) {
    const auto recv = [&] {
        return Do(&I::RecvReadResponse, &first, &second, reference.put(), errorCode.address(),
                  data.address());
    };
    Receive("<ReadResponse index='200'><fdt:CommunicationData byteArray='0A0b'/></ReadResponse>");
    EXPECT_EQ(recv(), kSucceeded);
    // The attributes that are missing leave slot at 9 and the error code at its old byte, while
    // the reference is empty.
    EXPECT_EQ(Response(), std::tuple(9, 200, "", Bytes{9}));
    EXPECT_EQ(BytesOf(data), (Bytes{0x0A, 0x0B}));

    // Without CommunicationData the call fails, but only after the attributes were assigned. The
    // index is not in this text, so 200 is left from the read before, and the odd last digit of
    // c20 is dropped, which gives the single byte C2.
    Receive("<ReadResponse slot='12' communicationReference='r' errorCode='c20'/>");
    EXPECT_EQ(recv(), kFailedUntouched);
    EXPECT_EQ(Response(), std::tuple(12, 200, "r", Bytes{0xC2}));
}

// A byte keeps the low bits of the number that the text begins with, but of none beyond 32 bits.
// Nor is a text without a number read as 0.
TEST_F(Profibus, ANumberBeyondThirtyTwoBitsIsNotCutToFit) {
    // 300 keeps its low byte, 300 - 256 = 44. The low byte of -2147483648 is 0, while 4294967296
    // is refused although its low byte would be 0 too.
    for (const auto& [slot, expected] : {std::pair("300", std::optional<BYTE>(44)),
                                         {"-2147483648", 0},
                                         {"4294967296", std::nullopt},
                                         {"-2147483649", std::nullopt},
                                         {"", std::nullopt},
                                         {"x3", std::nullopt}}) {
        first = 9;
        Receive(std::string("<WriteResponse slot='") + slot + "' index='3'/>");
        EXPECT_EQ(Do(&I::RecvWriteResponse, &first, &second, reference.put(), errorCode.address()),
                  expected ? kSucceeded : kFailedUntouched)
            << slot;
        EXPECT_EQ(first, expected.value_or(9)) << slot;
    }
}

TEST_F(Profibus, TheReferenceWritersFailWithTrueAndWriteAMissingAttribute) {
    // All three elements are present at once, so each method has to pick its own and leave the
    // others alone.
    const std::string messages = "<ConnectResponse/><DisconnectResponse/><Abort/>";
    for (const auto& [content, send, element] :
         {std::tuple(ConnectResponse, &I::SendConnectResponse, "ConnectResponse"),
          {DisconnectResponse, &I::SendDisconnectResponse, "DisconnectResponse"},
          {Abort, &I::SendAbort, "Abort"}}) {
        Send(content, send, "r"_b);
        // The refused character must not disturb the "r" written just before, which is what the
        // delivered message is then checked for.
        EXPECT_EQ(Do(send, "\x01"_b), kFlagged);
        Deliver(MessageOf(document), content);
        EXPECT_EQ(CommunicationReference(), Reference(S_OK, "r"));

        Receive(messages);
        EXPECT_EQ(Do(send, "r"_b), kSucceeded);
        // The expected text is the old one with the attribute added to the one element that the
        // method is for.
        std::string written = messages;
        const std::string empty = std::string("<") + element + "/>";
        written.replace(written.find(empty), empty.size(),
                        std::string("<") + element + R"( communicationReference="r"/>)");
        EXPECT_EQ(MessageOf(document), written);
        // One level deeper the elements are not found, as only direct children of the root count.
        // The flag is true despite the failure.
        Receive("<a>" + messages + "</a>");
        EXPECT_EQ(Do(send, "r"_b), kFailedTrue);
    }
}

// Without a reference, an abort is its template, so a document without a text has none to send.
TEST_F(Profibus, AnAbortNeedsAText) {
    document = Make(Abort);
    // The overload without a reference is named through the basic interface; the one used above
    // takes a reference.
    EXPECT_EQ(Do(&Basic::SendAbort), kSucceeded);
    EXPECT_THAT(MessageOf(document), HasSubstr("<Abort"));
    // No Profibus template exists for this content, so the document is empty.
    document = Make(DataExchangeRequest);
    EXPECT_EQ(Do(&Basic::SendAbort), kFailedTrue);
}

TEST_F(Profibus, TheTransactionTypeIsDetectedAnew) {
    CommunicationContent type = FmsAbrt;
    Receive("<Unknown/>");
    EXPECT_EQ(Do(&I::GetTransactionType, &type), kFlagged);
    EXPECT_EQ(type, FmsAbrt);
    // With two messages present the result is SequenceStart although SequenceBegin comes first, so
    // the order in the text does not decide.
    Receive("<SequenceBegin/><SequenceStart/>");
    EXPECT_EQ(Do(&I::GetTransactionType, &type), kSucceeded);
    EXPECT_EQ(type, SequenceStart);
}

TEST_F(Profibus, AnErrorWithoutATagIsRead) {
    Bstr descriptor;
    FDTCommunicationError error{};
    Receive("<fdt:CommunicationError communicationError='busy' descriptor='d'/>");
    EXPECT_EQ(Do(&I::RecvCommunicationError, tag.put(), descriptor.put(), &error), kSucceeded);
    // Unlike the HART document, which gives null for a missing tag, this one gives an empty
    // string.
    EXPECT_NE(tag.get(), nullptr);
    EXPECT_EQ(std::tuple(tag.text(), descriptor.text(), error),
              std::tuple("", "[busy];d", fdtCEbusy));
}

TEST_F(Profibus, TheSchemaRefusesFaultyMessages) {
    // The schema holds slot to a byte, so 256 fails at loading, while the Recv methods would keep
    // the low bits of such a number.
    EXPECT_TRUE(Refuses(ReadRequest, R"(slot="0")", R"(slot="256")", "'slot'"));
    EXPECT_TRUE(Refuses(ReadResponse, R"(errorCode="")", R"(errorCode="zz")", "'errorCode'"));
    EXPECT_TRUE(Refuses(ConnectRequest, R"(busAddress="0")", "", "'busAddress'"));
}

}  // namespace
}  // namespace zel
