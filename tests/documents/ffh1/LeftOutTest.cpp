// A peer's text may leave out what the schemas let it leave out. A Send then writes what it fills
// there, or fails and changes nothing: it never reports a value as sent that the text lacks.
#include <functional>

#include "FFH1Test.h"

namespace zel {
namespace {

// The start tag is left open, so that Peer can add the fftypes binding or leave it out before it
// writes the '>'.
constexpr std::string_view kRoot =
    R"(<FDT xmlns="x-schema:FdtFFH1CommunicationSchema.xml" xmlns:fms="x-schema:FdtFFFmsSchema.xml")"
    R"( xmlns:fdt="x-schema:FDTDataTypesSchema.xml")";
// Begins with a space so that it can follow kRoot directly.
constexpr std::string_view kFFTypes = R"( xmlns:fftypes="x-schema:FdtFFDataTypesSchema.xml")";
// The same declaration with the space moved from its front to its end, to stand first among the
// attributes of an element. The rows with `fftypes` false expect it there: the root does not bind
// the prefix, so the Send has to bind it on the message's own element.
const std::string kDeclared = std::string(kFFTypes.substr(1)) + ' ';
const std::string kData = R"(<fdt:CommunicationData byteArray="0aff"/>)";
// Uses the fftypes prefix without binding it, so it fits only in rows whose `fftypes` is true.
const std::string kVar = R"(<fms:AccessSpecificationVar><fftypes:Index fdt:index="4"/>)"
                         "</fms:AccessSpecificationVar>";
// The SmFindTagReply row that succeeds sends these same six numbers, 1 to 6, so this text stands
// both in its input and in its expected result.
const std::string kAddresses = R"(<fftypes:DataLinkAddress linkId="1" nodeId="2" selector="3"/>)"
                               R"(<fftypes:DataLinkAddress linkId="4" nodeId="5" selector="6"/>)";

class LeftOut : public FFH1Test {
protected:
    // Loads the message in a text that the shipped schemas validate; `fftypes` binds that prefix.
    void Peer(const std::string& message, bool fftypes = true) {
        // A new document for each message, so that nothing an earlier row wrote carries over.
        document = Make(kWithoutTemplate);
        const std::string text =
            std::string(kRoot) + (fftypes ? std::string(kFFTypes) : "") + '>' + message + "</FDT>";
        // ASSERT_TRUE leaves Peer alone and not the test that called it: after a text that does
        // not load, the caller goes on with its next line.
        ASSERT_TRUE(Loads(document, text)) << ErrorOf(document);
    }
};

// Each row gives a text, the call to make on it and what must come of it. An attribute that the
// text has keeps its place and gets the new value, while a missing one is expected behind those
// that are there: in the second row responseType stays first and the reference follows it.
TEST_F(LeftOut, ASendWritesWhatAPeersTextLeftOutOrFailsWithoutAChange) {
    // The last three numbers come out as linkId -1, nodeId 2 and selector 3 in the row that sends
    // this.
    FFH1FmsInitiateInfo info = {nullptr, nullptr, nullptr, -1, 2, 3};
    const Bstr bytes("0aff");
    // The write call wants the address of a BSTR, so `data` is a plain variable for it. `bytes`
    // has to live until the last row has run.
    BSTR data = bytes;
    struct Row {
        std::string message;
        bool fftypes;
        // Run in the loop below, on the document that Peer has loaded by then. Some of these
        // capture `info` and `data` by reference, so they must not outlive the test.
        std::function<Outcome(const ComPtr<I>&)> send;
        Outcome outcome;
        // Empty where the message must stay as it was.
        std::string written;
    };
    const Row rows[] = {
        {"<Abort/>", false, [](const ComPtr<I>& d) { return Call(d, &I::SendAbort, "r"_b); },
         kSucceeded, "<Abort " + kDeclared + R"(fftypes:communicationReference="r"/>)"},
        {R"(<fms:FmsStandardResponse responseType="FmsAbort"/>)", true,
         [](const ComPtr<I>& d) { return Call(d, &I::SendFmsStandardResponse, "r"_b, FmsWrite); },
         kSucceeded,
         R"(<fms:FmsStandardResponse responseType="FmsWrite" fftypes:communicationReference="r"/>)"},
        {"<fms:FmsReadResponse>" + kData + "</fms:FmsReadResponse>", false,
         [](const ComPtr<I>& d) { return Call(d, &I::SendFmsReadResponse, "r"_b, "01"_b); },
         kSucceeded,
         "<fms:FmsReadResponse " + kDeclared +
             R"(fftypes:communicationReference="r"><fdt:CommunicationData byteArray="01"/>)"
             "</fms:FmsReadResponse>"},
        {R"(<SequenceBegin fftypes:communicationReference="x"/>)", true,
         [](const ComPtr<I>& d) {
             // Both times are missing from the text, so 250 and 10 each add an attribute, while
             // the reference changes from "x" to "r".
             return Call(d, &I::SendSequenceBegin, "r"_b, Variant(250), Variant(10));
         },
         kSucceeded,
         R"(<SequenceBegin fftypes:communicationReference="r" sequenceTime="250")"
         R"( delayTime="10"/>)"},
        // The address goes before the tag that the text has.
        {R"(<fms:FmsInitiateRequest fftypes:communicationReference="x" connectOption="NMAAccess">)"
         R"(<fftypes:VfdTag vfdTag="x"/></fms:FmsInitiateRequest>)",
         true,
         [&](const ComPtr<I>& d) {
             // The reference, the connect option and the vfdTag replace values that the text has;
             // "T" adds fdt:tag and `info` adds a whole address element.
             return Call(d, &I::SendFmsInitiateRequest, "r"_b, "FBAPConnect"_b, "V"_b, "T"_b,
                         &info);
         },
         kSucceeded,
         R"(<fms:FmsInitiateRequest fftypes:communicationReference="r" connectOption="FBAPConnect")"
         R"( fdt:tag="T"><fftypes:DataLinkAddress nodeId="2" linkId="-1" selector="3"/>)"
         R"(<fftypes:VfdTag vfdTag="V"/></fms:FmsInitiateRequest>)"},
        // The sub-index goes between the access and the data.
        {R"(<fms:FmsWriteRequest fftypes:communicationReference="x">)" + kVar + kData +
             "</fms:FmsWriteRequest>",
         true,
         [&](const ComPtr<I>& d) { return Call(d, &I::SendFmsWriteRequest, "r"_b, 4, 7, &data); },
         kSucceeded,
         R"(<fms:FmsWriteRequest fftypes:communicationReference="r">)" + kVar +
             R"(<fftypes:SubIndex subIndex="7"/>)" + kData + "</fms:FmsWriteRequest>"},
        {R"(<fms:FmsServiceError><fms:CommonErrorType><fms:ErrorInfo errorClass="1")"
         R"( errorCode="1"/></fms:CommonErrorType></fms:FmsServiceError>)",
         true,
         [](const ComPtr<I>& d) {
             // Class 1 and code 1 become 3 and 4, while 5 and "d" add the two attributes that the
             // text lacks.
             return Call(d, &I::SendFmsServiceError, "r"_b, 3, 4, Variant(5), "d"_b);
         },
         kSucceeded,
         R"(<fms:FmsServiceError fftypes:communicationReference="r"><fms:CommonErrorType>)"
         R"(<fms:ErrorInfo errorClass="3" errorCode="4" additionalCode="5")"
         R"( additionalDescription="d"/></fms:CommonErrorType></fms:FmsServiceError>)"},
        {R"(<SmFindTagReply fftypes:communicationReference="x" fftypes:nodeId="1">)" + kAddresses +
             R"(<SmReplyVFD fftypes:vfdRef="1" moreVCRL="0" fftypes:versionOd="1">)"
             R"(<fftypes:IndexList listCount="0"/></SmReplyVFD></SmFindTagReply>)",
         true,
         [](const ComPtr<I>& d) {
             // After the addresses, 7 is the vfdRef, VARIANT_TRUE gives moreVCRL "1", 8 is the
             // versionOd, 1 the list count, 9 the index and 10 the nodeId. The text has an empty
             // list, so the Index element is added inside it as the count goes from 0 to 1.
             return Call(d, &I::SendSmFindTagReplyVFD, "r"_b, 1, 2, 3, 4, 5, 6, 7, VARIANT_TRUE, 8,
                         1, 9, 10);
         },
         kSucceeded,
         R"(<SmFindTagReply fftypes:communicationReference="r" fftypes:nodeId="10">)" + kAddresses +
             R"(<SmReplyVFD fftypes:vfdRef="7" moreVCRL="1" fftypes:versionOd="8">)"
             R"(<fftypes:IndexList listCount="1"><fftypes:Index fdt:index="9"/></fftypes:IndexList>)"
             "</SmReplyVFD></SmFindTagReply>"},
        // The schemas let a message hold one of these elements, and the text holds the other.
        {R"(<SmFindTagReply fftypes:communicationReference="x" fftypes:nodeId="1">)" + kAddresses +
             R"(<SmReplyVFD fftypes:vfdRef="1" moreVCRL="0" fftypes:versionOd="1">)"
             R"(<fftypes:IndexList listCount="0"/></SmReplyVFD></SmFindTagReply>)",
         true,
         [](const ComPtr<I>& d) {
             // The reference and the nodeId have a place in this text, but they must stay "x" and
             // "1" too: a Send that cannot write its whole message writes no part of it.
             return Call(d, &I::SendSmFindTagReplyPhysicalDevice, "r"_b, 1, 2, 3, 4, 5, 6, "D"_b,
                         10);
         },
         kFlagged, ""},
        {R"(<fms:FmsServiceError><fms:OdErrorType><fms:ErrorInfo errorClass="1" errorCode="1"/>)"
         R"(<fftypes:Index fdt:index="1"/></fms:OdErrorType></fms:FmsServiceError>)",
         true,
         [](const ComPtr<I>& d) {
             // The same call as in the row that succeeds. Only the text differs, with OdErrorType
             // where that one has CommonErrorType.
             return Call(d, &I::SendFmsServiceError, "r"_b, 3, 4, Variant(5), "d"_b);
         },
         kFlagged, ""},
    };
    for (const Row& row : rows) {
        // The two SmFindTagReply rows print the same text here; their outcomes tell them apart.
        SCOPED_TRACE(row.message);
        Peer(row.message, row.fftypes);
        // Taken after the load, since the flagged rows compare with the document's own rendering
        // and not with the string that was loaded.
        const std::string before = XmlOf(document);
        EXPECT_EQ(row.send(document), row.outcome);
        if (row.written.empty()) {
            EXPECT_EQ(XmlOf(document), before);
        } else {
            Deliver(row.written);
        }
    }
}

// Where no schema says what a prefix means, a Send cannot write under it.
TEST_F(LeftOut, AnAttributeUnderAPrefixThatMeansNothingIsNotWritten) {
    // The root names no namespace here, so nothing binds fftypes and the reference has no name to
    // be written under.
    document = Make(kWithoutTemplate);
    ASSERT_TRUE(Loads(document, "<FDT><Abort/></FDT>"));
    EXPECT_EQ(Do(&I::SendAbort, "r"_b), kFlagged);
    EXPECT_EQ(XmlOf(document), "<FDT><Abort/></FDT>");

    // The same message, now received where the prefix has a meaning: the same Send succeeds, and
    // the element needs no declaration of its own.
    Receive("<Abort/>");
    EXPECT_EQ(Do(&I::SendAbort, "r"_b), kSucceeded);
    EXPECT_EQ(MessageOf(document), R"(<Abort fftypes:communicationReference="r"/>)");
}

}  // namespace
}  // namespace zel
