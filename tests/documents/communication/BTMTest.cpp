/*
 * Drives a BTM document in both directions: a method writes a message whose XML is compared with
 * literal text, and hand-written text is loaded and read back through out parameters. The fixture
 * keeps one document and the out parameters as members, so a value from one call is still there at
 * the next unless the test resets it. Many cases use this to show what a failed call has already
 * assigned. The transaction tests first read a node out of one message and then put it, or a child
 * of it, into another.
 */
#include "DomInterfaces.h"
#include "MessageTest.h"

namespace zel {
namespace {

class BTM : public MessageTest<IXMLBTMCommunication> {
protected:
    ComPtr<I> Make(CommunicationContent content) override {
        return New<I>(manager, &IXMLManager::newXMLBTMCommunication, VARIANT_TRUE, content);
    }

    // Reads into the members node, content and reference, which the tests check afterwards.
    // Nothing is reset here, so a call that assigns nothing leaves the previous values standing.
    Outcome RecvTransaction() {
        return Do(&I::RecvTransactionRequest, node.put(), &content, reference.put());
    }

    ComPtr<IXMLDOMNode> node;
    // Starts at a value that none of the texts below stands for, so that an unassigned content can
    // be told from a detected one.
    CommunicationContent content = Abort;
};

TEST_F(BTM, AnswersTravelButAreNotDetected) {
    Send(ConnectResponse, &I::SendConnectResponse, "AI1"_b, -1, "r"_b);
    Deliver(R"(<ConnectResponse fftypes:communicationReference="r">)"
            R"(<BlockAddress btm:blockTag="AI1" fdt:index="-1"/></ConnectResponse>)",
            kWithoutTemplate);
    EXPECT_EQ(CommunicationReference(), Reference(S_OK, "r"));
    Send(DisconnectResponse, &I::SendDisconnectResponse, "r"_b);
    Deliver(R"(<DisconnectResponse fftypes:communicationReference="r"/>)");
    // The error goes out as its number, 2 for fdtCEbusy, where the HART document writes the word
    // "busy". The method takes no descriptor, so that attribute stays empty.
    Send(CommError, &I::SendCommunicationError, fdtCEbusy, "T1"_b);
    Deliver(R"(<fdt:CommunicationError communicationError="2" tag="T1" descriptor=""/>)");
    // An error message has no communicationReference, so the getter fails and leaves the caller's
    // string as it was.
    EXPECT_EQ(CommunicationReference(), Reference(E_FAIL, "untouched"));

    const std::string before = XmlOf(document);
    for (const auto error : {0, 11, 99}) {
        EXPECT_EQ(Do(&I::SendCommunicationError, static_cast<FDTCommunicationError>(error), "T"_b),
                  kFailed)
            << error;
    }
    // The outcome alone would not reveal a tag written before the code was refused, so the whole
    // text is compared.
    EXPECT_EQ(XmlOf(document), before);
}

TEST_F(BTM, RequestsNeedEveryAttribute) {
    LONG index = 0;
    Receive("<ConnectRequest><BlockAddress btm:blockTag='AI1' fdt:index='17'/></ConnectRequest>");
    EXPECT_EQ(Do(&I::RecvConnectRequest, tag.put(), &index), kSucceeded);
    EXPECT_EQ(std::tuple(tag.text(), index), std::tuple("AI1", 17));
    // Attributes are assigned as they are read: the tag is already "AI2" when the missing index
    // makes the call fail. Out values after a failure may therefore be new.
    Receive("<ConnectRequest><BlockAddress btm:blockTag='AI2'/></ConnectRequest>");
    EXPECT_EQ(Do(&I::RecvConnectRequest, tag.put(), &index), kFailed);
    EXPECT_EQ(tag.text(), "AI2");

    Receive("<DisconnectRequest fftypes:communicationReference='r'/>");
    EXPECT_EQ(Do(&I::RecvDisconnectRequest, reference.put()), kSucceeded);
    EXPECT_EQ(reference.text(), "r");
}

// A number beyond 32 bits would address another block.
TEST_F(BTM, TheIndexOfARequestMustFit) {
    // Pairs each text with the index it gives, or with nullopt where reading must fail. A leading
    // space, a plus sign and zeros are accepted, and the limits are exactly those of a 32-bit
    // integer.
    for (const auto& [text, expected] : {std::pair("2147483647", std::optional<LONG>(INT32_MAX)),
                                         {" +002147483647", INT32_MAX},
                                         {"-2147483648", INT32_MIN},
                                         {"2147483648", std::nullopt},
                                         {"-2147483649", std::nullopt},
                                         {"99999999999999999999", std::nullopt}}) {
        // No text in the table gives 5, so a 5 after a failure proves that index was not assigned.
        LONG index = 5;
        Receive("<ConnectRequest><BlockAddress btm:blockTag='AI1' fdt:index='" + std::string(text) +
                "'/></ConnectRequest>");
        EXPECT_EQ(Do(&I::RecvConnectRequest, tag.put(), &index), expected ? kSucceeded : kFailed)
            << text;
        EXPECT_EQ(index, expected.value_or(5)) << text;
    }
}

TEST_F(BTM, AResponseWithoutABlockAddressThrows) {
    Receive("<ConnectResponse fftypes:communicationReference=''/>");
    EXPECT_THAT(ThrownBy([&] { Do(&I::SendConnectResponse, "AI1"_b, 1, "r"_b); }),
                testing::Optional(HasSubstr("COM ERROR: ZELFDTXML")));
    // The reference is still empty although "r" was passed, so the exception came before that
    // attribute was written.
    EXPECT_EQ(CommunicationReference(), Reference(S_OK, ""));
}

TEST_F(BTM, ATransactionIsTheFirstChildAfterCommentsAndInstructions) {
    const std::string write = "<fms:FmsWriteRequest fftypes:communicationReference='r'/>";
    // Three texts without a transaction: a first child outside the fms namespace, even with a
    // proper request behind it; a name that differs only in case; and no child at all.
    for (const std::string& other :
         {"<FmsWriteRequest/>" + write, std::string("<fms:fmsWriteRequest/>"), {}}) {
        Receive(other);
        EXPECT_EQ(RecvTransaction(), kFailed) << other;
        EXPECT_EQ(content, Abort);
    }
    Receive("<fms:FmsReadRequest/>");
    EXPECT_EQ(RecvTransaction(), kFailed);
    // The content is known as soon as the name is recognised, so it is assigned even though the
    // missing reference then fails the call and leaves node null.
    EXPECT_EQ(std::tuple(content, node.get()), std::tuple(FmsReadRequest, nullptr));
    Receive("<!--c--><?p x?>" + write);
    EXPECT_EQ(RecvTransaction(), kSucceeded);
    EXPECT_EQ(std::tuple(content, reference.text()), std::tuple(FmsWriteRequest, "r"));

    // The shipped schemas accept such a text too.
    document = Make(FmsReadResponse);
    std::string text = XmlOf(document);
    // Puts a comment and an instruction directly before the transaction in the template's text. If
    // the template had no fms element, find would give npos and insert would throw.
    text.insert(text.find("<fms:"), "<!--c--><?p x?>");
    EXPECT_TRUE(Loads(document, text));
    EXPECT_EQ(RecvTransaction(), kSucceeded);
    EXPECT_EQ(content, FmsReadResponse);
}

TEST_F(BTM, TheAnswerReplacesTheFirstChildAndNeedsAPlaceForAReference) {
    Receive(
        "<fms:FmsServiceError fftypes:communicationReference=''><fms:a/></fms:FmsServiceError>");
    // Has to stop the test on failure, since node is dereferenced below.
    ASSERT_EQ(RecvTransaction(), kSucceeded);
    ComPtr<IXMLDOMNode> bare;
    node->get_firstChild(bare.put());

    Receive("<!--c--><b/><c/>");
    EXPECT_EQ(Do(&I::SendTransactionResponse, nullptr, CommError, "r"_b),
              (Outcome{E_POINTER, VARIANT_FALSE}));
    // The node has no communicationReference attribute, so a reference that is not empty has
    // nowhere to go. The call fails before the old child is removed.
    EXPECT_EQ(Do(&I::SendTransactionResponse, bare.get(), CommError, "r"_b), kFailed);
    EXPECT_EQ(MessageOf(document), "<!--c--><b/><c/>");
    // A null reference needs no place. The first element, b, is taken out and the node is added at
    // the end, behind c, while the comment stays.
    EXPECT_EQ(Do(&I::SendTransactionResponse, bare.get(), CommError, nullptr), kSucceeded);
    EXPECT_EQ(MessageOf(document), "<!--c--><c/><fms:a/>");
    // An empty reference counts as none. The node is already in the message, so it is moved, not
    // copied: c goes as the first element and a single fms:a remains.
    EXPECT_EQ(Do(&I::SendTransactionResponse, bare.get(), CommError, ""_b), kSucceeded);
    EXPECT_EQ(MessageOf(document), "<!--c--><fms:a/>");

    // FDT itself cannot go into FDT.
    Receive("<b/>");
    ASSERT_EQ(Do(&I::SendTransactionResponse, bare.get(), CommError, ""_b), kSucceeded);
    ComPtr<IXMLDOMNode> fdt;
    // The parent of the inserted node is the FDT root itself, which the next call tries to insert
    // below itself.
    ASSERT_EQ(bare->get_parentNode(fdt.put()), S_OK);
    EXPECT_THAT(ThrownBy([&] { Do(&I::SendTransactionResponse, fdt.get(), CommError, ""_b); }),
                testing::Optional(HasSubstr("COM ERROR: ZELFDTXML")));
    // The refused insertion has not cost the message its former child.
    EXPECT_EQ(MessageOf(document), "<fms:a/>");
}

// The content asked for is remembered even without a template, but a send only fills in elements
// that exist, so here it fails.
TEST_F(BTM, WithoutItsTemplateADocumentIsEmpty) {
    document =
        New<I>(manager, &IXMLManager::newXMLBTMCommunication, VARIANT_FALSE, DisconnectResponse);
    EXPECT_EQ(Content(), DisconnectResponse);
    EXPECT_EQ(Do(&I::SendDisconnectResponse, "r"_b), kFailed);
}

TEST_F(BTM, TheSchemaRefusesFaultyMessages) {
    // Swaps one piece of the template's text for another and expects the load to fail with an
    // error that contains the last argument.
    EXPECT_TRUE(Refuses(ConnectRequest, R"(btm:blockTag="")", "", "'blockTag'"));
    EXPECT_TRUE(Refuses(ConnectRequest, R"(fdt:index="0")", R"(fdt:index="x")", "'fdt:index'"));
}

}  // namespace
}  // namespace zel
