/*
 * Checks the SM messages by sending and receiving: a Send writes a message, its text is delivered,
 * and the matching Recv takes it apart into the fixture's variables. Other tests start from a text
 * given to Receive, to show what a Recv makes of elements or values that are missing, malformed or
 * of another kind. The variables keep their values between calls, so a marker such as 9 is set
 * where it matters that a call left one alone. An Outcome pairs the result of a call with its
 * flag, and kUntouched there means that the flag was not written.
 */
#include "FFH1Test.h"

namespace zel {
namespace {

class Sm : public FFH1Test {
protected:
    // The three query calls share their first five out parameters; what one kind has beyond those
    // goes in `more`.
    template <class Method, class... More>
    Outcome RecvQuery(Method method, More... more) {
        // Set anew before each call, so that a 9 found afterwards means that this call wrote no
        // value there, and not that an earlier one did.
        link = node = selector = 9;
        return Do(method, reference.put(), &link, &node, &selector, tag.put(), more...);
    }

    // Takes whichever further string a message has: a device ID in some tests, a VFD tag in
    // others.
    Bstr text;
    // Differs from 70000 and -1, the two values expected of it, so a call that leaves it alone is
    // noticed.
    LONG elementId = 9;
};

TEST_F(Sm, EveryReasonAndServiceTravels) {
    FFReasonCode reason{};
    FFSmServiceID service{};
    const auto recv = [&] {
        return Do(&I::RecvSmStandardResponse, reference.put(), &reason, &service);
    };
    // Runs through the reason codes from 0 and needs them to have no gaps, since each value must
    // have a name to travel by. The service is taken modulo 7, so services 0 to 6 come round again
    // and again.
    for (int value = 0; value <= remoteErrorStartingSMOperational; ++value) {
        Send(SmStandardResponse, &I::SendSmStandardResponse, "r"_b, FFReasonCode(value),
             FFSmServiceID(value % 7));
        Deliver(MessageOf(document), SmStandardResponse);
        EXPECT_EQ(recv(), kSucceeded);
        EXPECT_EQ(std::tuple(int(reason), int(service)), std::tuple(value, value % 7));
    }
    // The loop compares numbers only; this shows the names that its last pass wrote.
    EXPECT_EQ(
        MessageOf(document),
        Element(
            "SmStandardResponse",
            R"(reasonCode="remoteErrorStartingSMOperational" fftypes:smServiceID="SmSetPDTag")"));
    // Names are matched in any case, but a name that the table lacks leaves its value and flags.
    Receive("<SmStandardResponse reasonCode='SUCCESS' fftypes:smServiceID='SMSIdentify'/>");
    // `service` still holds the SMSSetPDTag of the loop's last pass, because SMSIdentify is not in
    // the table. The reason is read all the same, so a flagged call may have filled some of its
    // values.
    EXPECT_EQ(recv(), kFlagged);
    EXPECT_EQ(std::tuple(reason, service), std::tuple(success, SMSSetPDTag));
}

TEST_F(Sm, TagAndAddressRequestsTravel) {
    VARIANT_BOOL clear = kUntouched;
    Send(SmSetPDTagRequest, &I::SendSmSetPDTagRequest, "r"_b, "T"_b, 20, "D"_b, VARIANT_TRUE);
    // VARIANT_TRUE is -1 as a number, but the text has the flag as "1", and the Recv turns it back
    // into VARIANT_TRUE.
    Deliver(Element("SmSetPDTagRequest",
                    R"(fdt:tag="T" fftypes:nodeId="20" fftypes:devID="D" clearPDTag="1")"),
            SmSetPDTagRequest);
    EXPECT_EQ(Do(&I::RecvSmSetPDTagRequest, reference.put(), tag.put(), &node, text.put(), &clear),
              kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), tag.text(), node, text.text(), clear),
              std::tuple("r", "T", 20, "D", VARIANT_TRUE));

    char interval = 0;
    char publisher = 0;
    Send(SmSetAddressRequest, &I::SendSmSetAddressRequest, "r"_b, "T"_b, -3, 255, 16);
    Deliver(Element("SmSetAddressRequest",
                    R"(fdt:tag="T" fftypes:nodeId="-3")"
                    R"( smAPClockSyncInterval="255" smPrimaryAPTimePublisher="16")"),
            SmSetAddressRequest);
    EXPECT_EQ(
        Do(&I::RecvSmSetAddressRequest, reference.put(), tag.put(), &node, &interval, &publisher),
        kSucceeded);
    // Where char is signed, 255 comes back as -1, and the cast to BYTE makes it 255 again. 16 fits
    // and needs no cast.
    EXPECT_EQ(std::tuple(node, BYTE(interval), publisher), std::tuple(-3, 255, 16));

    Receive(Element("SmClearAddressRequest", "fdt:tag='U' fftypes:nodeId='12x' fftypes:devID='E'"));
    // A number is read as far as its digits go: '12x' gives 12, and the call is not flagged for
    // the rest.
    EXPECT_EQ(Do(&I::RecvSmClearAddressRequest, reference.put(), tag.put(), &node, text.put()),
              kSucceeded);
    EXPECT_EQ(std::tuple(Content(), tag.text(), node, text.text()),
              std::tuple(SmClearAddressRequest, "U", 12, "E"));
}

TEST_F(Sm, AnIdentifyRequestTravelsAndIsFlaggedWithoutItsAddress) {
    const auto recv = [&] {
        return Do(&I::RecvSmIdentifyRequest, reference.put(), &link, &node, &selector);
    };
    Send(SmIdentifyRequest, &I::SendSmIdentifyRequest, "r"_b, -1, 2, 3);
    Deliver(Element("SmIdentifyRequest", "", kAddress), SmIdentifyRequest);
    EXPECT_EQ(recv(), kSucceeded);
    EXPECT_EQ(Address(), std::tuple(-1, 2, 3));

    Receive(Element("SmIdentifyRequest", ""));
    // Without an address element all three numbers become -1, so the 2 and 3 of the call before do
    // not linger. The reference is still read.
    EXPECT_EQ(recv(), kFlagged);
    EXPECT_EQ(Address(), std::tuple(-1, -1, -1));
    EXPECT_EQ(reference.text(), "r");
}

TEST_F(Sm, EachIdentifyResponseAddsAnEntryAndTheFirstIsRead) {
    Send(SmIdentifyResponse, &I::SendSmIdentifyResponse, "q"_b, "T1"_b, "D1"_b);
    // No new document is made here, so the second call adds its entry behind the first, while the
    // one reference goes from "q" to "r".
    EXPECT_EQ(Do(&I::SendSmIdentifyResponse, "r"_b, "T2"_b, "D2"_b), kSucceeded);
    Deliver(Element("SmIdentifyResponse", "",
                    R"(<SmIdentifyResponseEntry fdt:tag="T1" fftypes:devID="D1"/>)"
                    R"(<SmIdentifyResponseEntry fdt:tag="T2" fftypes:devID="D2"/>)"),
            SmIdentifyResponse);
    EXPECT_EQ(Do(&I::RecvSmIdentifyResponse, reference.put(), tag.put(), text.put()), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), tag.text(), text.text()), std::tuple("r", "T1", "D1"));
    // XML 1.0 cannot hold the character 0x01, so this entry cannot be written; the outcome is
    // kFailed and not kFlagged.
    EXPECT_EQ(Do(&I::SendSmIdentifyResponse, "r"_b, "T3"_b, "\x01"_b), kFailed);
}

TEST_F(Sm, TheKindOfAQueryIsFoundOrFlagged) {
    auto type = SmFindTagQueryType(9);
    document = Make(SmFindTagReplyPD);
    // A reply holds no query, so `type` keeps the 9 that it was given.
    EXPECT_EQ(Do(&I::GetSmFindTagQueryType, &type), kFlagged);
    EXPECT_EQ(type, 9);
    for (const auto& [content, kind] : {std::pair(SmFindTagQueryPD, smftqPhysicalDevice),
                                        {SmFindTagQueryVFD, smftqVFD},
                                        {SmFindTagQueryFB, smftqFB}}) {
        document = Make(content);
        // The three documents are made with different contents, but Deliver is given
        // SmFindTagQueryReq for each; the kind has to be asked for with GetSmFindTagQueryType.
        Deliver(MessageOf(document), SmFindTagQueryReq);
        EXPECT_EQ(Do(&I::GetSmFindTagQueryType, &type), kSucceeded);
        EXPECT_EQ(type, kind);
    }
}

TEST_F(Sm, QueriesAreRead) {
    // One message holds all three elements, in another order than that of the calls below. Each
    // Recv has to find its own by name, and P, V and F show which one it read.
    Receive(Element("SmFindTagQuery", "",
                    kAddress + "<SmQueryFB fdt:tag='F' elementID='70000'/><SmQueryPhysicalDevice"
                               " fdt:tag='P'/><SmQueryVFD fdt:tag='V' fftypes:vfdTag='W'/>"));
    EXPECT_EQ(RecvQuery(&I::RecvSmFindTagQueryPhysicalDevice), kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), Address(), tag.text()),
              std::tuple("r", std::tuple(-1, 2, 3), "P"));
    EXPECT_EQ(RecvQuery(&I::RecvSmFindTagQueryVFD, text.put()), kSucceeded);
    EXPECT_EQ(std::tuple(Address(), tag.text(), text.text()),
              std::tuple(std::tuple(-1, 2, 3), "V", "W"));
    // 70000 does not fit in 16 bits; an element ID comes back whole, unlike the numbers of an
    // address.
    EXPECT_EQ(RecvQuery(&I::RecvSmFindTagQueryFB, &elementId), kSucceeded);
    EXPECT_EQ(std::tuple(Address(), tag.text(), elementId),
              std::tuple(std::tuple(-1, 2, 3), "F", 70000));
}

TEST_F(Sm, AQueryOfAnotherKindIsFlaggedAndGivesMinusOne) {
    Receive(
        Element("SmFindTagQuery", "", "<fftypes:DataLinkAddress linkId='12abc' nodeId='65538'/>"));
    // '12abc' gives 12, 65538 is 65536 + 2 and gives 2, and the missing selector leaves its 9.
    // With no SmQueryPhysicalDevice the tag becomes the text "-1".
    EXPECT_EQ(RecvQuery(&I::RecvSmFindTagQueryPhysicalDevice), kFlagged);
    EXPECT_EQ(std::tuple(Address(), tag.text()), std::tuple(std::tuple(12, 2, 9), "-1"));
    // This call is stricter about the same text: '12abc' leaves the link at 9, where the call for
    // a physical device took 12.
    EXPECT_EQ(RecvQuery(&I::RecvSmFindTagQueryVFD, text.put()), kFlagged);
    EXPECT_EQ(std::tuple(Address(), tag.text(), text.text()),
              std::tuple(std::tuple(9, 2, 9), "-1", "-1"));
    // The element ID is a number and becomes -1 itself, while the tag becomes the text "-1".
    EXPECT_EQ(RecvQuery(&I::RecvSmFindTagQueryFB, &elementId), kFlagged);
    EXPECT_EQ(std::tuple(tag.text(), elementId), std::tuple("-1", -1));
}

// An address keeps the low 16 bits of the number that its text begins with, but of none beyond
// 32 bits.
TEST_F(Sm, AnAddressBeyondThirtyTwoBitsIsNotCutToFit) {
    Receive(Element("SmFindTagQuery", "",
                    "<fftypes:DataLinkAddress linkId='4294967296' nodeId='65538' selector='3'/>"
                    "<SmQueryPhysicalDevice fdt:tag='P'/>"));
    // 4294967296 is 2 to the power of 32, whose low 16 bits are 0. The link keeps its 9 instead of
    // becoming 0, and the call is flagged although the other values are read.
    EXPECT_EQ(RecvQuery(&I::RecvSmFindTagQueryPhysicalDevice), kFlagged);
    EXPECT_EQ(std::tuple(Address(), tag.text()), std::tuple(std::tuple(9, 2, 3), "P"));
}

TEST_F(Sm, RepliesTravelExceptThatForAFunctionBlock) {
    const auto reply = [](const std::string& kind) {
        return Element(
            "SmFindTagReply", R"(fftypes:nodeId="200")",
            kAddress + R"(<fftypes:DataLinkAddress linkId="4" nodeId="5" selector="6"/>)" + kind);
    };
    Send(SmFindTagReplyPD, &I::SendSmFindTagReplyPhysicalDevice, "r"_b, -1, 2, 3, 4, 5, 6, "D"_b,
         200);
    Deliver(reply(R"(<SmReplyPhysicalDevice fftypes:devID="D"/>)"), SmFindTagReplyPD);
    // The list count is written as given, 3, though the call carries a single index, 10.
    Send(SmFindTagReplyVFD, &I::SendSmFindTagReplyVFD, "r"_b, -1, 2, 3, 4, 5, 6, 7, VARIANT_TRUE, 8,
         3, 10, 200);
    Deliver(reply(R"(<SmReplyVFD fftypes:vfdRef="7" moreVCRL="1" fftypes:versionOd="8">)"
                  R"(<fftypes:IndexList listCount="3"><fftypes:Index fdt:index="10"/>)"
                  R"(</fftypes:IndexList></SmReplyVFD>)"),
            SmFindTagReplyPD);

    // The flag stays kUntouched: this call returns E_NOTIMPL without writing it.
    document = Make(SmFindTagReplyFB);
    EXPECT_EQ(Do(&I::SendSmFindTagReplyFB, "r"_b, 1, 2, 3, 4, 5, 6, 7, 0, 8, 0, 0, 9, 1, "9"_b),
              (Outcome{E_NOTIMPL, kUntouched}));
}

}  // namespace
}  // namespace zel
