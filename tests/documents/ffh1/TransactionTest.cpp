/*
 * Hands messages from document to document as DOM nodes: a RecvTransaction call gives out the node
 * with its content and reference, and a SendTransaction call puts it into another document in
 * place of the message there. The fixture keeps the node and its content between the two calls, so
 * a test can take from one document, set `document` to the next and put the node there. Nodes come
 * from the documents' own trees or as a ForeignNode, which offers only its text. Where a put must
 * not succeed, the tests compare the target's text before and after.
 */
#include "DomInterfaces.h"
#include "FFH1Test.h"
#include "ForeignNode.h"

namespace zel {
namespace {

using Block = IXMLBTMCommunication;

class Transaction : public FFH1Test {
protected:
    ComPtr<Block> MakeBlock(CommunicationContent kind) {
        return New<Block>(manager, &IXMLManager::newXMLBTMCommunication, VARIANT_TRUE, kind);
    }
    // Leaves its results in `fms`, `content` and `reference`. PutNode uses the first two; the
    // reference to write is given to it anew.
    Outcome TakeNode() {
        return Do(&I::RecvTransactionResponse, fms.put(), &content, reference.put());
    }
    // Passes `fms` as it stands, even when it is null, which the test of a null node relies on.
    Outcome PutNode(const Bstr& text = "r"_b) {
        return Do(&I::SendTransactionRequest, fms.get(), content, text);
    }

    ComPtr<IXMLDOMNode> fms;
    // Abort serves as a marker: after a TakeNode that fails to tell the kind, it has to be there
    // still.
    CommunicationContent content = Abort;
};

TEST_F(Transaction, ANodePassesFromABlockToTheFieldbusAndBack) {
    Send(FmsReadRequest, &I::SendFmsReadRequest, "block"_b, 400, 7);
    std::string request = XmlOf(document);
    const std::string schema = "FdtFFH1CommunicationSchema";
    // A block loads the same message under another root schema, so swapping this one name makes a
    // block's text of a fieldbus text. find gives the first place where the name stands.
    request.replace(request.find(schema), schema.size(), "BtmFFCommunicationSchema");

    auto block = MakeBlock(kWithoutTemplate);
    ASSERT_TRUE(Loads(block, request));
    ASSERT_EQ(Call(block, &Block::RecvTransactionRequest, fms.put(), &content, reference.put()),
              kSucceeded);
    // Drops the test's hold on the block while `fms` still points to a node from it; the node has
    // to stay usable.
    block = nullptr;

    // This template declares none of the node's prefixes.
    document = Make(ConnectRequest);
    // The reference given here replaces the "block" that the node came with, as the read below
    // shows.
    EXPECT_EQ(PutNode("bus"_b), kSucceeded);
    EXPECT_EQ(Content(), FmsReadRequest);
    // The node's prefix has to be declared in the text it went to, or that text could not be
    // loaded again.
    EXPECT_THAT(XmlOf(document), HasSubstr(R"(xmlns:fms="x-schema:FdtFFFmsSchema.xml")"));
    Deliver(MessageOf(document), FmsReadRequest);
    Variant index, subIndex, read, write;
    EXPECT_EQ(Do(&I::RecvFmsReadRequest, reference.put(), &subIndex, &read, &write, &index),
              kSucceeded);
    EXPECT_EQ(std::tuple(reference.text(), Show(index), Show(subIndex)),
              std::tuple("bus", Long(400), Long(7)));

    Send(FmsReadResponse, &I::SendFmsReadResponse, "bus"_b, "0aff"_b);
    ASSERT_EQ(TakeNode(), kSucceeded);
    EXPECT_EQ(std::tuple(content, reference.text()), std::tuple(FmsReadResponse, "bus"));
    // As with the block above, the node has to be usable after the test lets go of the document
    // that it came from.
    document = nullptr;

    block = MakeBlock(FmsReadResponse);
    // `content` is the FmsReadResponse that TakeNode found. The "r" takes the place of "bus".
    EXPECT_EQ(Call(block, &Block::SendTransactionResponse, fms.get(), content, "r"_b), kSucceeded);
    EXPECT_EQ(MessageOf(block),
              Element("fms:FmsReadResponse", "", R"(<fdt:CommunicationData byteArray="0aff"/>)"));
    EXPECT_TRUE(Loads(block, XmlOf(block)));
}

TEST_F(Transaction, ABlockMayAnswerWithoutAReference) {
    for (const auto kind : {FmsReadResponse, FmsStandardResponse, FmsServiceError}) {
        SCOPED_TRACE(kind);
        document = Make(kind);
        ASSERT_EQ(TakeNode(), kSucceeded);
        // The attribute is removed from the node while it is still in its document, so the block
        // below is given a node with no reference at all.
        fms.As<IXMLDOMElement>()->removeAttribute("fftypes:communicationReference"_b);
        const auto block = MakeBlock(kind);
        // A null reference is allowed here for all three kinds. The block's text then has to load
        // in a fieldbus document and give a null reference, not an empty one.
        EXPECT_EQ(Call(block, &Block::SendTransactionResponse, fms.get(), kind, nullptr),
                  kSucceeded);

        document = Make(kWithoutTemplate);
        ASSERT_TRUE(Loads(document, XmlOf(block)));
        EXPECT_EQ(TakeNode(), kSucceeded);
        EXPECT_EQ(std::tuple(content, reference.get()), std::tuple(kind, nullptr));
    }
}

TEST_F(Transaction, ANodeOfAnotherDomIsTakenInThroughItsText) {
    const std::string namespaces = R"(xmlns:fms="x-schema:FdtFFFmsSchema.xml")"
                                   R"( xmlns:fftypes="x-schema:FdtFFDataTypesSchema.xml")";
    document = Make(ConnectRequest);
    fms = com::Create<ForeignNode>(Element("fms:FmsStatusRequest", "")).get();
    // The element's text binds neither fms nor fftypes, so it cannot be parsed by itself. That
    // comes as an exception and not as an outcome, and the ConnectRequest stays.
    EXPECT_THAT(ThrownBy([&] { PutNode(); }),
                testing::Optional(testing::AllOf(HasSubstr("COM ERROR"), HasSubstr("prefix"))));
    EXPECT_EQ(MessageOf(document), "<ConnectRequest/>");

    // With both prefixes bound on the element its text can be parsed alone, and the declarations
    // stay on it in the result.
    fms = com::Create<ForeignNode>(Element("fms:FmsStatusRequest", namespaces)).get();
    EXPECT_EQ(PutNode("bus"_b), kSucceeded);
    Deliver(R"(<fms:FmsStatusRequest fftypes:communicationReference="bus" )" + namespaces + "/>",
            FmsStatusRequest);
}

// No document of either kind would load a text that writes their namespaces with other prefixes.
TEST_F(Transaction, ANodeThatWritesOurNamespacesWithOtherPrefixesIsRefused) {
    const std::string own = R"(xmlns:fms="x-schema:FdtFFFmsSchema.xml")";
    const std::string types = R"(xmlns:fftypes="x-schema:FdtFFDataTypesSchema.xml")";
    // The first node changes the prefix of the element and the second that of an attribute. The
    // empty string selects `made`, which is built below.
    const std::string nodes[] = {
        R"(<f:FmsStandardResponse xmlns:f="x-schema:FdtFFFmsSchema.xml" )" + types +
            R"( fftypes:communicationReference="" responseType="FmsWrite"/>)",
        "<fms:FmsStandardResponse " + own +
            R"( xmlns:t="x-schema:FdtFFDataTypesSchema.xml" t:communicationReference=""/>)",
        "",
    };
    // A node made in a tree of ours is moved rather than read through its text.
    Send(FmsStandardResponse, &I::SendFmsStandardResponse, "r"_b, FmsWrite);
    ASSERT_EQ(TakeNode(), kSucceeded);
    ComPtr<IXMLDOMDocument> tree;
    // createNode is called on the tree that `fms` belongs to, which makes `made` a node of that
    // same tree, though one without a parent.
    ASSERT_EQ(fms->get_ownerDocument(tree.put()), S_OK);
    ComPtr<IXMLDOMNode> made;
    // The namespace is given along with the name, so f means the fms schema without any xmlns
    // attribute being set.
    ASSERT_EQ(tree->createNode(Variant(LONG{NODE_ELEMENT}), "f:FmsStandardResponse"_b,
                               "x-schema:FdtFFFmsSchema.xml"_b, made.put()),
              S_OK);
    ASSERT_EQ(made.As<IXMLDOMElement>()->setAttribute("responseType"_b, Variant("FmsWrite")), S_OK);

    for (const std::string& node : nodes) {
        SCOPED_TRACE(node);
        const auto block = MakeBlock(FmsStandardResponse);
        const std::string answer = XmlOf(block);
        fms = node.empty() ? made : ComPtr<IXMLDOMNode>(com::Create<ForeignNode>(node).get());
        // The two kinds of document refuse in different ways: a block fails, while the fieldbus
        // document below is flagged. Neither changes its text.
        EXPECT_EQ(Call(block, &Block::SendTransactionResponse, fms.get(), content, ""_b), kFailed);
        EXPECT_EQ(XmlOf(block), answer);

        document = Make(FmsReadRequest);
        const std::string request = XmlOf(document);
        EXPECT_EQ(PutNode(""_b), kFlagged);
        EXPECT_EQ(std::tuple(XmlOf(document), Content()), std::tuple(request, FmsReadRequest));
    }
}

// The document that a node was taken from no longer holds its message, and no document of its kind
// would load what is left: its GetXML fails until it loads a text again. The one that the node went
// to hands out a text that loads.
TEST_F(Transaction, ANodeMovedIntoAnotherDocumentLeavesATextThatDoesNotGoOut) {
    // Takes AnyDocument so that it serves both fieldbus and block documents.
    const auto rendersNothing = [](const AnyDocument& from) {
        Bstr text;
        EXPECT_EQ(from.info->GetXML(text.put()), E_FAIL);
        EXPECT_EQ(text.get(), nullptr);
    };

    Send(FmsReadResponse, &I::SendFmsReadResponse, "bus"_b, "0aff"_b);
    ASSERT_EQ(TakeNode(), kSucceeded);
    // A second reference keeps the source alive once `document` is replaced, so that its text can
    // still be asked for after the node has left.
    const ComPtr<I> from = document;
    document = Make(FmsReadRequest);
    EXPECT_EQ(PutNode("r"_b), kSucceeded);
    rendersNothing(from);
    const std::string sent = MessageOf(document);
    EXPECT_EQ(sent,
              Element("fms:FmsReadResponse", "", R"(<fdt:CommunicationData byteArray="0aff"/>)"));
    Deliver(sent, FmsReadResponse);
    // Loading a text into the emptied source makes it render again.
    EXPECT_TRUE(Loads(from, XmlOf(document)));
    EXPECT_EQ(MessageOf(from), sent);

    // A block's request, taken and answered in a block document of its own.
    auto block = MakeBlock(kWithoutTemplate);
    std::string request = XmlOf(Make(FmsReadRequest));
    request = Replaced(request, "FdtFFH1CommunicationSchema", "BtmFFCommunicationSchema");
    ASSERT_TRUE(Loads(block, request));
    ASSERT_EQ(Call(block, &Block::RecvTransactionRequest, fms.put(), &content, reference.put()),
              kSucceeded);
    const auto answer = MakeBlock(FmsReadResponse);
    // `content` is what was taken, FmsReadRequest, so the request itself goes into the answer in
    // place of the message made there. What matters is that the node leaves `block`.
    EXPECT_EQ(Call(answer, &Block::SendTransactionResponse, fms.get(), content, "r"_b), kSucceeded);
    rendersNothing(block);
    EXPECT_TRUE(Loads(MakeBlock(kWithoutTemplate), XmlOf(answer)));

    // The same for a message that a caller takes out of a text that no schema validates.
    document = Make(ConnectRequest);
    // Here fms is bound to a namespace of no schema, yet the node can be taken by its name.
    const std::string bare = R"(<FDT xmlns:fms="urn:x"><fms:FmsReadResponse/></FDT>)";
    ASSERT_TRUE(Loads(document, bare));
    ASSERT_EQ(TakeNode(), kSucceeded);
    ComPtr<IXMLDOMNode> fdt;
    ASSERT_EQ(fms->get_parentNode(fdt.put()), S_OK);
    // No Send takes part in this removal: plain DOM calls on the node's parent empty the document,
    // and GetXML has to notice that as well.
    ASSERT_EQ(fdt->removeChild(fms.get(), nullptr), S_OK);
    rendersNothing(document);
    // Putting the node back is enough to make the text whole again, with no new load.
    ASSERT_EQ(fdt->appendChild(fms.get(), nullptr), S_OK);
    EXPECT_EQ(XmlOf(document), bare);
}

// A node that the receiving document refuses goes back where it was, and both texts stay.
TEST_F(Transaction, ANodeThatIsRefusedStaysInItsDocument) {
    Send(FmsReadResponse, &I::SendFmsReadResponse, "bus"_b, "0aff"_b);
    const std::string before = XmlOf(document);
    ASSERT_EQ(TakeNode(), kSucceeded);
    const ComPtr<I> from = document;
    document = Make(FmsReadRequest);
    const std::string request = XmlOf(document);
    // The refusal is due to the reference, which XML cannot hold. With the reference "r" the same
    // kind of node is accepted in the test before this one.
    EXPECT_EQ(PutNode("\x01"_b), kFlagged);
    EXPECT_EQ(XmlOf(document), request);
    EXPECT_EQ(XmlOf(from), before);
}

TEST_F(Transaction, ANodeOfAnUnknownKindFailsButIsHandedOut) {
    document = Make(FmsGetOdResponse);
    // The node is handed out although the call fails, so a caller cannot take a filled `fms` as a
    // sign of success.
    EXPECT_EQ(TakeNode(), kFailed);
    EXPECT_TRUE(fms);
    EXPECT_EQ(content, Abort);

    // The first element after the comment is the message; the ConnectRequest behind it is not
    // looked at. It has no reference, which gives null.
    Receive("<!--c--><fms:FmsServiceError/><ConnectRequest/>");
    EXPECT_EQ(TakeNode(), kSucceeded);
    EXPECT_EQ(std::tuple(content, Content(), reference.get()),
              std::tuple(FmsServiceError, FmsServiceError, nullptr));
}

TEST_F(Transaction, TheNodeReplacesTheMessageAndCommentsStay) {
    Receive("<!--c-->" + Element("fms:FmsReadResponse", ""));
    ASSERT_EQ(TakeNode(), kSucceeded);
    Receive("<!--c--><Abort/>");
    EXPECT_EQ(PutNode(), kSucceeded);
    // Both texts had a comment and one is left: the target's stays, and the source's does not come
    // along with the node.
    EXPECT_EQ(MessageOf(document), "<!--c-->" + Element("fms:FmsReadResponse", ""));
}

TEST_F(Transaction, ANodeOrAReferenceThatDoesNotFitChangesNothing) {
    const std::string namespaces = R"(xmlns:fms="x-schema:FdtFFFmsSchema.xml")"
                                   R"( xmlns:fftypes="x-schema:FdtFFDataTypesSchema.xml")";
    // Gives the outcome of putting `node` into a new FmsReadRequest document. If the call throws,
    // `outcome` is never set, and the pair of E_UNEXPECTED and kUntouched reports that instead.
    const auto unchanged = [&](const std::string& node, const Bstr& reference) {
        document = Make(FmsReadRequest);
        const std::string before = XmlOf(document);
        fms = com::Create<ForeignNode>(node).get();
        std::optional<Outcome> outcome;
        const auto thrown = ThrownBy([&] { outcome = PutNode(reference); });
        EXPECT_EQ(std::tuple(XmlOf(document), Content()), std::tuple(before, FmsReadRequest));
        return thrown ? Outcome{E_UNEXPECTED, kUntouched} : outcome.value();
    };
    // A character that XML cannot hold, an attribute that the schema does not know, no place
    // for the reference.
    const std::string request = Element("fms:FmsStatusRequest", namespaces);
    EXPECT_EQ(unchanged(request, "\x01"_b), kFlagged);
    EXPECT_EQ(unchanged(Element("fms:FmsStatusRequest", namespaces + " bad='1'"), "r"_b), kFlagged);
    // This element has no communicationReference attribute, and a put then throws where the two
    // before it are flagged.
    EXPECT_EQ(unchanged("<fms:FmsStatusRequest " + namespaces + "/>", "r"_b),
              (Outcome{E_UNEXPECTED, kUntouched}));
}

TEST_F(Transaction, ANullNodeIsRefusedAndChangesNothing) {
    document = Make(FmsReadRequest);
    const std::string before = XmlOf(document);
    // No TakeNode came before, so `fms` is null as the fixture made it. The flag is written here,
    // as VARIANT_FALSE.
    EXPECT_EQ(PutNode(), (Outcome{E_POINTER, VARIANT_FALSE}));
    EXPECT_EQ(std::tuple(XmlOf(document), Content()), std::tuple(before, FmsReadRequest));
}

TEST_F(Transaction, WithoutFdtBothFailAndWithoutAMessageOrAReferenceTheyThrow) {
    const auto comError = testing::Optional(HasSubstr("COM ERROR: ZELFDTXML"));
    // The message has no reference attribute. It can be taken like that, but to put it throws.
    Receive("<fms:FmsReadResponse/>");
    ASSERT_EQ(TakeNode(), kSucceeded);
    EXPECT_THAT(ThrownBy([&] { PutNode(); }), comError);
    // Now the document holds a comment and no message. The same node is put again, and the throw
    // leaves the comment alone.
    Receive("<!--c-->");
    EXPECT_THAT(ThrownBy([&] { PutNode(); }), comError);
    EXPECT_EQ(MessageOf(document), "<!--c-->");

    // Nothing has been loaded here, so there is no FDT element, and both calls report failure
    // where the cases around them throw.
    document = Make(kWithoutTemplate);
    EXPECT_EQ(PutNode(), kFailed);
    EXPECT_EQ(TakeNode(), kFailed);
    // With an FDT element that holds no message, TakeNode throws as well.
    Receive("<!--c-->");
    EXPECT_THAT(ThrownBy([&] { TakeNode(); }), comError);
}

TEST_F(Transaction, CommentsAndInstructionsBeforeTheMessageArePassedOverAndKept) {
    Send(FmsReadRequest, &I::SendFmsReadRequest, "r"_b, 400, 7);
    std::string text = XmlOf(document);
    const std::string before = "<!--c--><?p q?>";
    // The search for '>' starts at "<FDT", so the end of anything in front of that tag is not
    // mistaken for the tag's own. One further is the place right behind the start tag, before the
    // message.
    text.insert(text.find('>', text.find("<FDT")) + 1, before);
    document = Make(kWithoutTemplate);
    ASSERT_TRUE(Loads(document, text));
    EXPECT_EQ(XmlOf(document), text);
    EXPECT_EQ(std::tuple(Content(), CommunicationReference()),
              std::tuple(FmsReadRequest, Reference(S_OK, "r")));
    ASSERT_EQ(TakeNode(), kSucceeded);
    EXPECT_EQ(std::tuple(content, reference.text()), std::tuple(FmsReadRequest, "r"));

    Send(FmsReadResponse, &I::SendFmsReadResponse, "r"_b, "0aff"_b);
    ASSERT_EQ(TakeNode(), kSucceeded);
    document = Make(kWithoutTemplate);
    ASSERT_TRUE(Loads(document, text));
    // The target is loaded from the text with the comment and the instruction, which have to stay
    // in front while the response replaces the request.
    EXPECT_EQ(PutNode("bus"_b), kSucceeded);
    EXPECT_THAT(MessageOf(document), testing::StartsWith(before + "<fms:FmsReadResponse "));
    EXPECT_EQ(CommunicationReference(), Reference(S_OK, "bus"));
}

}  // namespace
}  // namespace zel
