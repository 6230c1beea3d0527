// The fixture of the communication documents' tests.
#pragma once

#include "Support.h"

namespace zel {

inline constexpr Outcome kFlagged = {S_OK, VARIANT_FALSE};
inline constexpr Outcome kFailedTrue = {E_FAIL, VARIANT_TRUE};

inline constexpr CommunicationContent kWithoutTemplate = FmsDefineVariableListRequest;

inline Bytes BytesOf(const SafeArray& array) {
    const auto elements = com::ElementsOf<BYTE>(array.get()).value();
    return {elements.begin(), elements.end()};
}

inline SafeArray ArrayOf(const Bytes& bytes) {
    return SafeArray::OfBytes(bytes);
}

// A text around a message that no schema is bound to, so that it may break any schema's rules.
inline std::string Unchecked(const std::string& message) {
    return R"(<FDT xmlns:fdt="a" xmlns:fftypes="b" xmlns:fms="c" xmlns:btm="d">)" + message +
           "</FDT>";
}

// The text with a comment and a processing instruction between any two elements below FDT.
inline std::string WithCommentsBetweenElements(std::string text) {
    const std::string between = "<!--c--><?p q?>";
    for (std::size_t at = text.find("<FDT"); (at = text.find("><", at)) != std::string::npos;
         at += 1 + between.size()) {
        text.insert(at + 1, between);
    }
    return text;
}

// What a document's text holds between the FDT tags.
inline std::string MessageOf(const AnyDocument& document) {
    const std::string text = XmlOf(document);
    const std::size_t begin = text.find('>', text.find("<FDT")) + 1;
    return text.substr(begin, text.rfind("</FDT>") - begin);
}

template <class Interface>
class MessageTest : public testing::Test {
protected:
    using I = Interface;

    virtual ComPtr<I> Make(CommunicationContent content) = 0;

    // Makes a document and calls one of its Send methods.
    template <class Method, class... Arguments>
    void Send(CommunicationContent content, Method method, Arguments&&... arguments) {
        document = Make(content);
        EXPECT_EQ(Call(document, method, arguments...), kSucceeded);
    }

    // Checks the message that was written, and goes on with a second document that has loaded it.
    void Deliver(const std::string& message) {
        EXPECT_EQ(MessageOf(document), message);
        const std::string text = XmlOf(document);
        EXPECT_THAT(text, HasSubstr(R"(<FDT xmlns="x-schema:)"));
        document = Make(kWithoutTemplate);
        EXPECT_TRUE(Loads(document, text));
    }
    void Deliver(const std::string& message, CommunicationContent detected) {
        Deliver(message);
        EXPECT_EQ(Content(), detected);
    }

    // For a message that carries nothing but the reference.
    template <class SendMethod, class RecvMethod>
    void ExpectReferenceTravels(CommunicationContent content, const std::string& element,
                                SendMethod send, RecvMethod recv, const std::string& prefix = "") {
        Send(content, send, "r"_b);
        Deliver('<' + element + ' ' + prefix + R"(communicationReference="r"/>)", content);
        EXPECT_EQ(Do(recv, reference.put()), kSucceeded) << element;
        EXPECT_EQ(reference.text(), "r");
        EXPECT_EQ(CommunicationReference(), Reference(S_OK, "r"));
    }

    // Goes on with a fresh document that has loaded the text of this one with a piece replaced: a
    // text that the schemas take, though the library would not write it so.
    void DeliverAltered(const std::string& piece, const std::string& replacement) {
        std::string text = XmlOf(document);
        const std::size_t at = text.find(piece);
        ASSERT_NE(at, std::string::npos) << piece;
        document = Make(kWithoutTemplate);
        EXPECT_TRUE(Loads(document, text.replace(at, piece.size(), replacement)));
    }

    // Goes on with a document that holds the message, unchecked.
    void Receive(const std::string& message) {
        document = Make(kWithoutTemplate);
        EXPECT_EQ(Load(document, Unchecked(message)).result, VARIANT_TRUE) << ErrorOf(document);
    }

    // Whether the shipped schemas refuse a template, with one piece replaced, for the given reason.
    testing::AssertionResult Refuses(CommunicationContent content, const std::string& piece,
                                     const std::string& replacement, const std::string& reason) {
        document = Make(content);
        std::string text = XmlOf(document);
        const Outcome outcome =
            Load(document, text.replace(text.find(piece), piece.size(), replacement));
        if (outcome == kFailed && ErrorOf(document).find(reason) != std::string::npos) {
            return testing::AssertionSuccess();
        }
        return testing::AssertionFailure() << outcome << '\n' << ErrorOf(document);
    }

    template <class Method, class... Arguments>
    Outcome Do(Method method, Arguments&&... arguments) {
        return Call(document, method, arguments...);
    }

    CommunicationContent Content() {
        CommunicationContent content{};
        EXPECT_EQ(document->get_Content(&content), S_OK);
        return content;
    }

    // The answer of get_CommunicationReference; "untouched" if it wrote no text.
    using Reference = std::pair<HRESULT, std::string>;
    Reference CommunicationReference() {
        Bstr text;
        const HRESULT code = document->get_CommunicationReference(text.put());
        return {code, text.get() ? text.text() : "untouched"};
    }

    ComPtr<IXMLManager> manager = NewManager();
    ComPtr<I> document;
    Bstr reference;
    Bstr tag;
};

}  // namespace zel
