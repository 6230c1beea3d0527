#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "Document.h"
#include "Message.h"
#include "NameTable.h"

namespace zel {

// What sets one protocol's document apart, other than its messages' methods.
struct Protocol {
    DocumentTraits traits;
    const char* initContentText = "";

    // The message elements in the order of detection: the first one that a text holds wins.
    std::span<const Named<CommunicationContent>> messages = {};
    // What LoadXML answers, beside VARIANT_TRUE, for a text with none of them.
    HRESULT unknownMessage = E_FAIL;

    // The attribute that carries the communication reference.
    std::string_view reference = "communicationReference";
    // For the methods that name no policy of their own.
    Policy send;
    Policy recv;
};

constexpr DocumentTraits CommunicationTraits(std::string_view className, const char* loadFaultText,
                                             std::span<const NamespacePrefix> prefixes) {
    return {.className = className,
            .initEnding = kInAssignment,
            .getXMLWithoutDom = WithoutDom::GiveEmptyText,
            .emptyErrorWithoutDom = true,
            .loadClearsResult = true,
            .loadFault = LoadFault::ReportAndThrow,
            .loadFaultText = loadFaultText,
            .prefixes = prefixes};
}

// A method as its catch-all text names it.
struct Method {
    constexpr Method(const char* name, std::string_view ending = kOneBlank)
        : name(name), ending(ending) {}

    std::string_view name;
    std::string_view ending;
};

// The first FDT element, and its first child that is neither a comment nor a processing
// instruction. Null if there is none, or no DOM.
xml::Node FdtElement(const xml::Document& dom);
xml::Node FirstMessageChild(const xml::Node& fdt);
xml::Node MessageNode(const xml::Document& dom);

// A document that holds one message. The message methods work on whatever its DOM holds; the
// content is only reported.
class MessageDocument : public Document {
public:
    void SetContent(CommunicationContent cont) { content_ = cont; }

protected:
    explicit MessageDocument(const Protocol& protocol)
        : Document(protocol.traits), protocol_(protocol) {}

    // Runs a message method: `body` gets a Message that stands at the element of the path. What it
    // wrote stays only if it succeeds.
    template <class Body>
    HRESULT Run(const Policy& policy, const Method& method, std::string_view path,
                VARIANT_BOOL* result, Body&& body) const {
        if (!result) return E_POINTER;
        if (policy.firstResult) *result = *policy.firstResult;
        return Guarded({protocol_.traits.className, method.name, method.ending}, [&] {
            Message message(policy.usesInitContent ? InitContent() : Dom(), path, policy);
            xml::Edit edit(message.dom());
            if (!message.failed()) body(message);
            // A message that its schema refuses fails as a value that the DOM refuses.
            if (!message.failed() && !message.flagged() && edit.Keep()) {
                message.Apply(policy.badValue == Effect::Flag ? Effect::Flag : Effect::Fail);
            }
            if (message.flagged()) *result = VARIANT_FALSE;
            if (message.failed()) return E_FAIL;
            if (!message.flagged()) *result = VARIANT_TRUE;
            return S_OK;
        });
    }
    template <class Body>
    HRESULT Send(const Method& method, std::string_view path, VARIANT_BOOL* result,
                 Body&& body) const {
        return Run(protocol_.send, method, path, result, body);
    }
    template <class Body>
    HRESULT Recv(const Method& method, std::string_view path, VARIANT_BOOL* result,
                 Body&& body) const {
        return Run(protocol_.recv, method, path, result, body);
    }

    // Puts the caller's node itself, as the last child, in the place of a message, and gives it
    // back. If it throws, the message is still there. Null where the node writes a namespace of
    // this document with another prefix than its own, which no load of the text would take; the
    // caller's edit then takes the node out again.
    xml::Node ReplaceMessage(const xml::Node& message, IXMLDOMNode* replacement) const;

    // For the messages that carry nothing but the communication reference.
    HRESULT SendReference(const Method& method, std::string_view path, BSTR reference,
                          VARIANT_BOOL* result, const std::optional<Policy>& policy = {}) const;
    HRESULT RecvReference(const Method& method, std::string_view path, BSTR* reference,
                          VARIANT_BOOL* result, const std::optional<Policy>& policy = {}) const;

    // For a message that the template holds whole, so that a document without a text has nothing
    // to send: VARIANT_TRUE, with E_FAIL for such a document.
    HRESULT SendTemplate(VARIANT_BOOL* result) const;

    // The methods that several interfaces have in the same form.
    HRESULT GiveContent(CommunicationContent* result) const;
    HRESULT GiveReference(BSTR* result) const;
    HRESULT GiveTransactionType(CommunicationContent* transactionType, VARIANT_BOOL* result);
    HRESULT GiveCommunicationError(BSTR* tag, BSTR* descriptor, FDTCommunicationError* err,
                                   VARIANT_BOOL* result) const;

    // The work of get_CommunicationReference.
    virtual HRESULT ReadReference(BSTR* result) const;
    // Dom() under a catch-all text of its own.
    xml::Document InitContent() const;

private:
    HRESULT Render(const xml::Document& dom, BSTR* xml) override;
    HRESULT ReadBack(const xml::Document& dom, VARIANT_BOOL* result) override;
    // A message that is not known stays, so that its reference and parts can still be read.
    bool KeepsUnreadText() const override { return true; }
    // A caller's edit can take the message out.
    bool Reads(const xml::Document& loaded) const override;
    // False, with the content unchanged, if the DOM holds no known message.
    bool CheckContent(const xml::Document& dom);

    const Protocol& protocol_;
    CommunicationContent content_ = CommError;
};

// Such a document with its own interface, which is never dual.
template <class Own, class... Others>
class CommunicationDocument : public Own, public MessageDocument {
public:
    using Interfaces =
        com::Answers<Own, IXMLInfo, IXMLInit, com::Through<IDispatch, IXMLInfo>, Others...>;

    STDMETHODIMP get_Content(CommunicationContent* result) override { return GiveContent(result); }
    STDMETHODIMP get_CommunicationReference(BSTR* result) override { return GiveReference(result); }

protected:
    using MessageDocument::MessageDocument;
};

}  // namespace zel
