/*
 * Checks what a document does when its own steps throw, when its DOM is edited from outside and
 * when an exception has to become a text. Faulty replaces the steps for rendering and reading
 * back, so a well-formed text is enough to reach the error paths. The tests on edited trees change
 * the DOM that the document hands out, ask for the text again, and expect the refusal to end once
 * the edit is undone. The last tests use Guarded and ThrowText directly, without any document.
 */
#include <thread>

#include "Document.h"
#include "ErrorMessages.h"
#include "Support.h"
#include "XMLObject.h"

namespace zel {
namespace {

// A document whose own steps throw what no handler knows.
class Faulty : public Document {
public:
    using Interfaces = com::Answers<IXMLInfo, IXMLInit>;

    explicit Faulty(const DocumentTraits& traits) : Document(traits) {}

private:
    // An int is neither a com::Error nor a std::exception, so handlers for those two do not catch
    // it.
    HRESULT Render(const xml::Document&, BSTR*) override { throw 1; }
    HRESULT ReadBack(const xml::Document&, VARIANT_BOOL*) override { throw 1; }
};

TEST(Document, WithoutADomEachKindFailsInItsOwnWay) {
    // The result is E_FAIL for each kind, and only the out parameter tells them apart: Fail leaves
    // the caller's pointer as it was, the other two replace it.
    for (const auto& [withoutDom, text] : {std::pair(WithoutDom::Fail, "mine"),
                                           {WithoutDom::GiveMinusOne, "-1"},
                                           {WithoutDom::GiveEmptyText, ""}}) {
        const DocumentTraits traits = {.className = "C", .getXMLWithoutDom = withoutDom};
        const auto document = com::Create<Faulty>(traits);
        document->Init(com::Create<CXMLObject>().get(), nullptr, nullptr);
        const Bstr mine("mine");
        BSTR out = mine;
        EXPECT_EQ(document->GetXML(&out), E_FAIL);
        EXPECT_EQ(com::TextOf(out), text);
        // With Fail, `out` is still the string that `mine` owns and frees, so freeing it here as
        // well would free it twice.
        if (out != mine) SysFreeString(out);
        EXPECT_EQ(Load(document, "<a/>"), kFailedUntouched);
    }
}

TEST(Document, AnUnknownExceptionInLoadIsReportedOrThrown) {
    const auto report = testing::AllOf(testing::StartsWith("TAG|C:LoadXML(Document failed"),
                                       testing::EndsWith("):"));
    // Report leaves a message and throws nothing, ReportAndThrow does both, and Throw lets out
    // only loadFaultText, without the description and without a message.
    for (const LoadFault fault : {LoadFault::Report, LoadFault::ReportAndThrow, LoadFault::Throw}) {
        const DocumentTraits traits = {
            .className = "C", .loadFault = fault, .loadFaultText = "C:LoadXML("};
        const auto events = com::Create<ErrorMessages>();
        const auto holder = com::Create<CXMLObject>();
        const auto document = com::Create<Faulty>(traits);
        ASSERT_EQ(Call(holder, &CXMLObject::Init, events.get(), "TAG"_b, nullptr), kSucceeded);
        document->Init(holder.get(), nullptr, nullptr);

        // A malformed text is an ordinary failure under each setting: the load returns, and
        // neither a message nor an exception comes of it.
        EXPECT_EQ(Load(document, "<not well-formed"), kFailedUntouched);
        EXPECT_THAT(events->messages, testing::IsEmpty());

        // When the load throws, the inner comparison is never reached; it counts only for Report,
        // where the call returns.
        const auto thrown = ThrownBy([&] { EXPECT_EQ(Load(document, "<a/>"), kFailedUntouched); });
        if (fault == LoadFault::Throw) {
            EXPECT_EQ(thrown, "C:LoadXML(");
            EXPECT_THAT(events->messages, testing::IsEmpty());
        } else {
            ASSERT_THAT(events->messages, testing::ElementsAre(report));
            // Nothing is thrown for Report, which leaves "TAG|" alone on both sides. For
            // ReportAndThrow the thrown text must be the message without its tag.
            EXPECT_EQ("TAG|" + thrown.value_or(""),
                      fault == LoadFault::Report ? "TAG|" : events->messages[0]);
        }
        // GetXML does not follow loadFault: the exception from Render becomes the same text, built
        // from the class name, in all three rounds.
        Bstr text;
        EXPECT_EQ(ThrownBy([&] { document->GetXML(text.put()); }),
                  "GENERIC EXCEPTION : C::GetXML... ");
    }
}

// What a caller changes through the DOM property is checked whole at the next GetXML, which hands
// out only a text that a fresh document of the kind loads. The edits themselves are allowed.
TEST(Document, ATextChangedFromOutsideGoesOutOnlyIfAFreshDocumentLoadsIt) {
    const auto manager = NewManager();
    const auto make = [&] {
        return New<IXMLDtmTopology>(manager, &IXMLManager::newXMLDtmTopology, bcHart);
    };
    const auto rootOf = [](const ComPtr<IXMLDtmTopology>& document) {
        ComPtr<IDispatch> dom;
        EXPECT_EQ(document->get_DOM(dom.put()), S_OK);
        ComPtr<IXMLDOMElement> root;
        EXPECT_EQ(dom.As<IXMLDOMDocument>()->get_documentElement(root.put()), S_OK);
        return root;
    };
    const auto document = make();
    const std::string text = XmlOf(document);
    // This pointer leads into the document's own tree, so an edit through it meets the next GetXML
    // without a load in between.
    const ComPtr<IXMLDOMElement> root = rootOf(document);

    ASSERT_EQ(root->setAttribute("bogus"_b, Variant("1")), S_OK);
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, std::nullopt));
    ASSERT_EQ(root->removeAttribute("bogus"_b), S_OK);
    // A refusal leaves no mark: once the attribute is gone, the text is the same as before the
    // edit.
    EXPECT_EQ(XmlOf(document), text);

    // An element that FDT does not take, and a second device list moved in from another document.
    ComPtr<IXMLDOMDocument> owner;
    ComPtr<IXMLDOMElement> stray;
    ASSERT_EQ(root->get_ownerDocument(owner.put()), S_OK);
    ASSERT_EQ(owner->createElement("Stray"_b, stray.put()), S_OK);
    ComPtr<IXMLDOMNode> appended;
    ASSERT_EQ(root->appendChild(stray.get(), appended.put()), S_OK);
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, std::nullopt));
    ASSERT_EQ(root->removeChild(appended.get(), nullptr), S_OK);
    EXPECT_EQ(XmlOf(document), text);

    const auto other = make();
    ComPtr<IXMLDOMNode> scan;
    ASSERT_EQ(rootOf(other)->get_firstChild(scan.put()), S_OK);
    // appendChild moves a node that already has a parent. One call therefore leaves two lists in
    // this document and none in the other.
    ASSERT_EQ(root->appendChild(scan.get(), nullptr), S_OK);
    EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, std::nullopt));
    // The document that lost its list is checked as well.
    EXPECT_EQ(RefusalOf(other), Refusal(E_FAIL, std::nullopt));
    // A load puts both right.
    EXPECT_TRUE(Loads(document, text));
    EXPECT_EQ(XmlOf(document), text);
}

// The same for a text that no schema validates: what a fresh document's reader refuses does not go
// out either.
TEST(Document, ATextThatNoSchemaValidatesIsCheckedByTheReaderOfItsKind) {
    const auto manager = NewManager();
    const auto topology = New<IXMLDtmTopology>(manager, &IXMLManager::newXMLDtmTopology, bcHart);
    const auto functions = New<IXMLDtmFunctions>(manager, &IXMLManager::newXMLDtmFunctions);
    ComPtr<IDispatch> topologyDom;
    ComPtr<IDispatch> functionsDom;
    // Both DOM objects are fetched before the texts are loaded. They stay valid, because a load
    // fills the same object; only the root element has to be asked for anew.
    ASSERT_EQ(topology->get_DOM(topologyDom.put()), S_OK);
    ASSERT_EQ(functions->DOM(functionsDom.put()), S_OK);
    // The first text has no namespace and the second puts its elements into urn:own. In both, the
    // first child of the root is the list whose absence the reader refuses.
    const std::tuple<AnyDocument, ComPtr<IDispatch>, std::string> cases[] = {
        {topology, topologyDom, "<FDT><TopologyScan/></FDT>"},
        {functions, functionsDom,
         R"(<FDT xmlns="urn:own" xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
         R"(<Functions label="" fdt:name="" help=""/></FDT>)"},
    };
    for (const auto& [document, dom, text] : cases) {
        ASSERT_TRUE(Loads(document, text));
        ComPtr<IXMLDOMElement> root;
        ComPtr<IXMLDOMNode> list;
        ASSERT_EQ(dom.As<IXMLDOMDocument>()->get_documentElement(root.put()), S_OK);
        ASSERT_EQ(root->get_firstChild(list.put()), S_OK);
        ASSERT_EQ(root->removeChild(list.get(), nullptr), S_OK);
        EXPECT_EQ(RefusalOf(document), Refusal(E_FAIL, std::nullopt)) << text;
        ASSERT_EQ(root->appendChild(list.get(), nullptr), S_OK);
        EXPECT_EQ(XmlOf(document), text);
    }
}

TEST(ErrorConvention, TheInnermostTextArrives) {
    // Two guards lie around the body, so each case shows which of them shapes the text: the inner
    // one translates the exception, and the outer one passes a finished text on.
    const auto guarded = [](auto body) {
        return ThrownBy([&] { Guarded("outer", [&] { Guarded("inner", body); }); });
    };
    EXPECT_EQ(guarded([] { throw std::out_of_range("x"); }), "inner");
    // A com::Error brings its own text in place of the guard's; here its description and source
    // are empty.
    EXPECT_EQ(guarded([] { throw com::Error(E_POINTER); }),
              "COM ERROR: ZELFDTXML, Description:  Source: ");
    EXPECT_EQ(guarded([] { throw std::bad_alloc(); }),
              "System memory is not sufficiant to create object using new operator");
    // A long text is cut, not refused: of 2000 characters 1023 arrive.
    EXPECT_EQ(guarded([] { ThrowText(std::string(2000, 'x')); }), std::string(1023, 'x'));
}

TEST(ErrorConvention, EachThreadHasItsOwnBuffer) {
    try {
        ThrowText("mine");
    } catch (const char* text) {
        // The other thread throws while this handler still holds its pointer, and join makes sure
        // that this has happened before the comparison. With a shared buffer, `text` would now
        // read "other".
        std::thread([] { EXPECT_EQ(ThrownBy([] { ThrowText("other"); }), "other"); }).join();
        EXPECT_STREQ(text, "mine");
    }
}

}  // namespace
}  // namespace zel
