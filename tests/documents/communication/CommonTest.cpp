// What holds for the documents of all five protocols.
#include <stdexcept>
#include <type_traits>

#include "Dual.h"
#include "MessageTest.h"
#include "Object.h"

namespace zel {
namespace {

using M = IXMLManager;

// A holder without a DOM, which throws when it is asked for one, if told to.
class BrokenHolder : public com::Dual<IXMLObject> {
public:
    using Interfaces = com::Answers<IXMLObject>;
    explicit BrokenHolder(bool throws) : throws_(throws) {}

    STDMETHODIMP Init(IDtmEvents*, BSTR, IXMLDOMSchemaCollection*, VARIANT_BOOL*) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP Error(BSTR) override { return S_OK; }
    // Offers two ways to fail: an exception, or S_OK with a null document. The second catches
    // callers that check only the HRESULT before they use the pointer.
    STDMETHODIMP get_DOM(IXMLDOMDocument** dom) override {
        if (throws_) throw std::runtime_error("broken");
        *dom = nullptr;
        return S_OK;
    }

private:
    bool throws_;
};

// Holds one document of each protocol, all made by the same manager, so that a rule can be checked
// across them or their differences set side by side.
class Communication : public testing::Test {
protected:
    // Replaces all five documents, so lists taken from All before this call still refer to the old
    // ones. Only the BTM factory has an extra argument, which asks for the template.
    void MakeAll(CommunicationContent content) {
        zelcom = New<IXMLZelcomCommunication>(manager, &M::newXMLZelcomCommunication, content);
        hart = New<IXMLHartCommunication>(manager, &M::newXMLHartCommunication, content);
        profibus = New<IXMLPBDPV1Communication>(manager, &M::newXMLPBDPV1Communication, content);
        btm = New<IXMLBTMCommunication>(manager, &M::newXMLBTMCommunication, VARIANT_TRUE, content);
        ffh1 = New<IXMLFFH1Communication>(manager, &M::newXMLFFH1Communication, content);
    }
    // Wraps the documents in a common type for loops. The counts in
    // EveryTemplateLoadsAndHoldsAKnownMessage depend on this order.
    std::vector<AnyDocument> All() const { return {zelcom, hart, profibus, btm, ffh1}; }

    // Makes intact documents first and then initialises each again with a BrokenHolder, so that
    // every later access to the DOM fails in the chosen way.
    void BreakAll(bool throws) {
        MakeAll(ConnectResponse);
        for (const AnyDocument& document : All()) {
            document.info.As<IXMLInit>()->Init(com::Create<BrokenHolder>(throws).get(), {}, {});
        }
    }

    ComPtr<M> manager = NewManager();
    ComPtr<IXMLZelcomCommunication> zelcom;
    ComPtr<IXMLHartCommunication> hart;
    ComPtr<IXMLPBDPV1Communication> profibus;
    ComPtr<IXMLBTMCommunication> btm;
    ComPtr<IXMLFFH1Communication> ffh1;
    Bstr text;
    // Starts with a value that is neither true nor false, to show whether a method has set its
    // flag at all.
    VARIANT_BOOL result = kUntouched;
};

// A factory fails unless its template is there and valid.
TEST_F(Communication, EveryTemplateLoadsAndHoldsAKnownMessage) {
    std::vector<int> templates(5);
    // Runs from one below zero to one past WriteResponse, so values that stand for no message pass
    // through the factories too. They must give a document without text, not a failure.
    for (int content = -1; content <= WriteResponse + 1; ++content) {
        SCOPED_TRACE(content);
        MakeAll(static_cast<CommunicationContent>(content));
        auto count = templates.begin();
        for (const AnyDocument& document : All()) {
            // GetXML gives S_OK only if the document has a text, which is how a content with a
            // template is told from one without.
            const bool filled = document.info->GetXML(text.put()) == S_OK;
            EXPECT_TRUE(!filled || Loads(document, text.text()));
            *count++ += filled ? 1 : 0;
        }
    }
    // The number of templates for each protocol in the order of All: zelcom 10, hart 11, profibus
    // 13, btm 7 and ffh1 40. Adding or removing a template changes a number here.
    EXPECT_THAT(templates, testing::ElementsAre(10, 11, 13, 7, 40));
}

TEST_F(Communication, AMalformedTextFailsAndSaysWhy) {
    MakeAll(ConnectResponse);
    for (const AnyDocument& document : All()) {
        // The end tag of ConnectRequest is missing, so the parser itself refuses the text. The
        // flag is false here, whereas a well-formed text with an unknown message fails with true.
        EXPECT_EQ(Load(document, "<FDT><ConnectRequest></FDT>"), kFailed);
        EXPECT_THAT(ErrorOf(document), HasSubstr("ConnectRequest"));
    }
}

// A communication error as a peer may write it, in the namespaces of the protocol's schema.
std::string PeerError(const std::string& protocolSchema, const std::string& attributes) {
    // The default namespace is the protocol's schema and fdt is bound to the common data types, so
    // the error element belongs to the common schema whatever the protocol. The attributes are
    // inserted as they stand and must bring their own quotes.
    return R"(<FDT xmlns="x-schema:)" + protocolSchema +
           R"(" xmlns:fdt="x-schema:FDTDataTypesSchema.xml"><fdt:CommunicationError )" +
           attributes + "/></FDT>";
}

// Drops the tag and the descriptor for tests that look only at the code. It fits any interface
// whose RecvCommunicationError has these three out parameters.
template <class I>
Outcome RecvError(const ComPtr<I>& document, FDTCommunicationError& error) {
    Bstr tag, descriptor;
    return Call(document, &I::RecvCommunicationError, tag.put(), descriptor.put(), &error);
}

// The error of a block type manager comes as its number, which the schema takes as well.
TEST_F(Communication, AnErrorIsReadByItsNameOrItsNumber) {
    MakeAll(CommError);
    // Generic because each document has its own interface type. A failed ASSERT leaves only this
    // lambda, so the remaining protocols are still checked.
    const auto check = [&](const auto& document, const std::string& schema) {
        for (int number = fdtCEabort; number <= fdtCEnotSupportedFeature; ++number) {
            SCOPED_TRACE(schema + ' ' + std::to_string(number));
            ASSERT_TRUE(Loads(document, PeerError(schema, "communicationError='" +
                                                              std::to_string(number) + "'")));
            FDTCommunicationError error{};
            EXPECT_EQ(RecvError(document, error), kSucceeded);
            // The number in the text is the value of the enumerator, with no mapping in between.
            EXPECT_EQ(error, number);
        }
        // The numbers 0 and 11 do not fail the call but come out as fdtCEunknownError, so success
        // does not mean that the text named a particular error.
        for (const auto& [text, meant] :
             {std::pair("timeout", fdtCEtimeout), std::pair("0", fdtCEunknownError),
              std::pair("11", fdtCEunknownError)}) {
            SCOPED_TRACE(schema + ' ' + text);
            ASSERT_TRUE(Loads(document, Unchecked("<fdt:CommunicationError communicationError='" +
                                                  std::string(text) + "'/>")));
            FDTCommunicationError error{};
            EXPECT_EQ(RecvError(document, error), kSucceeded);
            EXPECT_EQ(error, meant);
        }
    };
    // The BTM document is not among these, as it is the sending side of the exchange below.
    check(zelcom, "FDTZelcomCommunicationSchema.xml");
    check(hart, "FDTHARTCommunicationSchema.xml");
    check(profibus, "FDTProfibusDPV1CommunicationSchema.xml");
    check(ffh1, "FdtFFH1CommunicationSchema.xml");

    // What a block type manager sends reads as the same error.
    EXPECT_EQ(Call(btm, &IXMLBTMCommunication::SendCommunicationError, fdtCEtimeout, "T"_b),
              kSucceeded);
    // Ties the two halves together: the BTM document writes 8 for a timeout, and the same 8 is
    // then given to a zelcom document, which must read a timeout.
    EXPECT_THAT(XmlOf(btm), HasSubstr(R"(communicationError="8")"));
    ASSERT_TRUE(Loads(zelcom, PeerError("FDTZelcomCommunicationSchema.xml",
                                        R"(communicationError="8" tag="T")")));
    FDTCommunicationError error{};
    EXPECT_EQ(RecvError(zelcom, error), kSucceeded);
    EXPECT_EQ(error, fdtCEtimeout);
}

// A peer's error may leave out what the schema does not require: a Send writes it all the same,
// or tells in its flag that it wrote nothing.
TEST_F(Communication, AnErrorIsSentWholeIntoAPeersTextThatLeftPartsOut) {
    MakeAll(CommError);
    // Takes the factory as well, because a second document of the same type is made to read the
    // result.
    const auto check = [&](auto document, auto factory, const std::string& schema) {
        using I = std::remove_pointer_t<decltype(document.get())>;
        SCOPED_TRACE(schema);
        // Refers to the same object as document, so what is loaded through one is changed by a
        // send through the other.
        const AnyDocument any = document;
        // Both texts lack the tag and the descriptor, so the send has to create these attributes
        // and not merely fill them in.
        for (const std::string& text :
             {PeerError(schema, R"(communicationError="unknownError")"),
              Unchecked(R"(<fdt:CommunicationError communicationError="unknownError"/>)")}) {
            ASSERT_TRUE(Loads(any, text));
            EXPECT_EQ(Call(document, &I::SendCommunicationError, "T1"_b, "d"_b, fdtCEbusy),
                      kSucceeded);
            const std::string sent = XmlOf(any);
            // A fresh document without a template has no values of its own, so whatever it reads
            // must come from the sent text.
            const auto reader = New<I>(manager, factory, kWithoutTemplate);
            ASSERT_TRUE(Loads(reader, sent));
            Bstr tag, descriptor;
            FDTCommunicationError error{};
            EXPECT_EQ(Call(reader, &I::RecvCommunicationError, tag.put(), descriptor.put(), &error),
                      kSucceeded);
            // The reader puts the name of the error in brackets before the descriptor: "d" sent
            // with fdtCEbusy is read as "[busy];d".
            EXPECT_EQ(std::tuple(tag.text(), descriptor.text(), error),
                      std::tuple("T1", "[busy];d", fdtCEbusy));
        }

        // A value that XML cannot hold writes nothing.
        ASSERT_TRUE(Loads(any, PeerError(schema, R"(communicationError="unknownError")")));
        const std::string before = XmlOf(any);
        // The character 1 is not allowed in XML 1.0. The tag is valid and could have been written
        // before the descriptor was refused, so the comparison below also rules out a half-written
        // error.
        EXPECT_EQ(Call(document, &I::SendCommunicationError, "T1"_b, "\x01"_b, fdtCEbusy),
                  kFlagged);
        EXPECT_EQ(XmlOf(any), before);
    };
    check(zelcom, &M::newXMLZelcomCommunication, "FDTZelcomCommunicationSchema.xml");
    check(hart, &M::newXMLHartCommunication, "FDTHARTCommunicationSchema.xml");
}

// The text stays, so that its parts can still be read, but the load tells why it failed.
TEST_F(Communication, ATextWithoutAKnownMessageSaysWhy) {
    MakeAll(ConnectRequest);
    // The HART document is left out because it loads a text with an unknown message successfully.
    for (const AnyDocument& document :
         {AnyDocument(zelcom), AnyDocument(profibus), AnyDocument(ffh1)}) {
        // The load fails although its flag is true, so a caller that looks only at the flag would
        // miss it.
        EXPECT_EQ(Load(document, "<Other/>"), kFailedTrue);
        EXPECT_THAT(ErrorOf(document), HasSubstr("no message that this document knows"));
        EXPECT_EQ(XmlOf(document), "<Other/>");
    }
}

// Each call gets one null pointer and is otherwise complete, so the null alone accounts for
// E_POINTER. In RecvSequenceBegin it is the last of the values read.
TEST_F(Communication, NullOutPointersAreRefused) {
    MakeAll(SequenceBegin);
    LONG time = 0;
    EXPECT_EQ(zelcom->get_Content(nullptr), E_POINTER);
    EXPECT_EQ(btm->get_CommunicationReference(nullptr), E_POINTER);
    EXPECT_EQ(profibus->SendSequenceBegin("r"_b, nullptr), E_POINTER);
    EXPECT_EQ(hart->RecvSequenceBegin(text.put(), &time, nullptr, &result), E_POINTER);
    EXPECT_EQ(ffh1->RecvAbort(nullptr, &result), E_POINTER);
}

TEST_F(Communication, WithoutADomMethodsFailExceptThoseOfGetOd) {
    // From here on get_DOM returns S_OK with a null document.
    BreakAll(false);
    for (const AnyDocument& document : All()) {
        EXPECT_EQ(document.info->GetXML(text.put()), E_FAIL);
        EXPECT_EQ(text.text(), "");
        EXPECT_EQ(Load(document, "<FDT/>"), kFailed);
    }
    // The documents report the same loss differently: zelcom leaves the flag alone, hart sets it
    // to false and ffh1's SendAbort sets it to true. Code that handles several protocols must
    // check the HRESULT as well as the flag.
    EXPECT_EQ(Call(zelcom, &IXMLZelcomCommunication::SendSequenceEnd, "r"_b), kFailedUntouched);
    EXPECT_EQ(Call(hart, &IXMLHartCommunication::SendSequenceEnd, "r"_b), kFailed);
    EXPECT_EQ(Call(ffh1, &IXMLFFH1Communication::SendAbort, "r"_b), kFailedTrue);
    SmFindTagQueryType type{};
    // Here the HRESULT reports no failure and only the flag tells.
    EXPECT_EQ(Call(ffh1, &IXMLFFH1Communication::GetSmFindTagQueryType, &type), kFlagged);
    // The one send in this test that throws instead of returning a failure, so its callers need a
    // handler.
    EXPECT_THAT(ThrownBy([&] { ffh1->SendFmsGetOdResponse("r"_b, 0, 0, ""_b, &result); }),
                testing::Optional(HasSubstr("COM ERROR: ZELFDTXML")));
}

// The holder's own text, "broken", does not get through. Callers see one of two fixed forms,
// naming either the called method or InitContent, and ffh1 uses both depending on the method. The
// trailing space belongs to the text.
TEST_F(Communication, AnExceptionIsThrownOnAsTheTextOfItsMethodOrOfTheLookUp) {
    BreakAll(true);
    EXPECT_EQ(ThrownBy([&] { zelcom->RecvSequenceEnd(text.put(), &result); }),
              "GENERIC EXCEPTION : CXMLZelcomCommunication::RecvSequenceEnd... ");
    EXPECT_EQ(ThrownBy([&] { profibus->SendSequenceStart("r"_b, &result); }),
              "GENERIC EXCEPTION : CXMLPBDPV1Communication::SendSequenceStart... ");
    EXPECT_EQ(ThrownBy([&] { ffh1->SendSequenceEnd("r"_b, &result); }),
              "GENERIC EXCEPTION : CXMLFFH1Communication::SendSequenceEnd... ");
    EXPECT_EQ(ThrownBy([&] { ffh1->SendAbort("r"_b, &result); }),
              "CXMLFFH1Communication::InitContent failed... ");
    EXPECT_EQ(ThrownBy([&] { hart->SendSequenceEnd("r"_b, &result); }),
              "CXMLHartCommunication::InitContent failed... ");
    EXPECT_EQ(ThrownBy([&] { btm->get_CommunicationReference(text.put()); }),
              "CXMLBTMCommunication::InitContent failed... ");
}

}  // namespace
}  // namespace zel
