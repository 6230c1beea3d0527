/*
 * Finds, reads and replaces the message that stands under the FDT element. MessageNode leads to
 * it, and CheckContent matches the document against protocol_.messages and stores the kind in
 * content_, which GiveContent hands out without another look at the DOM. What differs between
 * protocols, such as policies, the name of the reference attribute and the treatment of unknown
 * messages, comes from protocol_.
 */
#include "CommunicationDocument.h"

#include "DomFace.h"

namespace zel {

// No document gives an empty node, so callers need to test only the node.
xml::Node FdtElement(const xml::Document& dom) {
    return dom ? GetNodeByName(dom, "FDT") : xml::Node();
}

// With a comment before ConnectRequest this gives ConnectRequest. A text is not skipped, so the
// result may be no element, which ReadReference checks for.
xml::Node FirstMessageChild(const xml::Node& fdt) {
    xml::Node child = fdt.firstChild();
    while (child &&
           (child.kind() == xml::Kind::Comment || child.kind() == xml::Kind::Instruction)) {
        child = child.nextSibling();
    }
    return child;
}

xml::Node MessageNode(const xml::Document& dom) {
    const xml::Node fdt = FdtElement(dom);
    return fdt ? FirstMessageChild(fdt) : xml::Node();
}

// The message must have a parent, as that is where the replacement goes.
xml::Node MessageDocument::ReplaceMessage(const xml::Node& message,
                                          IXMLDOMNode* replacement) const {
    const xml::Node fdt = message.parent();
    xml::Node node = fdt.Append(xml::TakeIn(replacement));
    // Appending a node that is already there only moves it. If the replacement is the message
    // itself, removing it would leave none.
    if (node != message) fdt.RemoveChild(message);
    // The exchange is done by now, so an empty result does not mean that the tree is unchanged.
    return NameWithOtherPrefix(fdt, protocol_.traits.prefixes) ? xml::Node() : node;
}

HRESULT MessageDocument::SendReference(const Method& method, std::string_view path, BSTR reference,
                                       VARIANT_BOOL* result,
                                       const std::optional<Policy>& policy) const {
    // A policy from the caller goes before the protocol's own.
    return Run(policy.value_or(protocol_.send), method, path, result,
               [&](Message& message) { message.Put(protocol_.reference, reference); });
}

HRESULT MessageDocument::RecvReference(const Method& method, std::string_view path, BSTR* reference,
                                       VARIANT_BOOL* result,
                                       const std::optional<Policy>& policy) const {
    // Checked here because the reader below writes through it.
    if (!reference) return E_POINTER;
    return Run(policy.value_or(protocol_.recv), method, path, result,
               [&](Message& message) { message.Get(protocol_.reference, reference); });
}

HRESULT MessageDocument::SendTemplate(VARIANT_BOOL* result) const {
    if (!result) return E_POINTER;
    *result = VARIANT_TRUE;
    const xml::Document dom = Dom();
    // The flag is already true at this point, so only the HRESULT tells an empty document from a
    // filled one.
    return dom && dom.firstChild() ? S_OK : E_FAIL;
}

HRESULT MessageDocument::GiveContent(CommunicationContent* result) const {
    if (!result) return E_POINTER;
    *result = content_;
    return S_OK;
}

HRESULT MessageDocument::GiveReference(BSTR* result) const {
    if (!result) return E_POINTER;
    return Guard("get_CommunicationReference", [&] { return ReadReference(result); });
}

HRESULT MessageDocument::GiveTransactionType(CommunicationContent* transactionType,
                                             VARIANT_BOOL* result) {
    if (com::AnyNull(transactionType, result)) return E_POINTER;
    *result = VARIANT_FALSE;
    return WithDom("GetTransactionType", [&](const xml::Document& dom) {
        // Detects afresh and updates content_ as well. For an unknown message the call still gives
        // S_OK, with a false flag and transactionType untouched.
        if (CheckContent(dom)) {
            *transactionType = content_;
            *result = VARIANT_TRUE;
        }
        return S_OK;
    });
}

HRESULT MessageDocument::GiveCommunicationError(BSTR* tag, BSTR* descriptor,
                                                FDTCommunicationError* err,
                                                VARIANT_BOOL* result) const {
    if (com::AnyNull(tag, descriptor, err, result)) return E_POINTER;
    return WithDom("RecvCommunicationError", [&](const xml::Document& dom) {
        const auto error = RecvCommunicationError(dom);
        // Without an error in the document the other outputs stay unwritten, so a caller has to
        // look at the flag first.
        if (error) {
            *err = error->error;
            *tag = com::NewBstr(error->tag.value_or(""));
            *descriptor = com::NewBstr(error->descriptor);
        }
        *result = com::ToVariantBool(error.has_value());
        return S_OK;
    });
}

HRESULT MessageDocument::ReadReference(BSTR* result) const {
    const xml::Node message = MessageNode(Dom());
    // No message gives "-1" and E_FAIL, a message that is no element gives E_FAIL with the output
    // untouched, and a missing attribute gives an empty text and S_OK.
    if (!message) *result = com::NewBstr("-1");
    if (!message || !message.IsElement()) return E_FAIL;
    *result = com::NewBstr(GetNodeValue(message, protocol_.reference).value_or(""));
    return S_OK;
}

xml::Document MessageDocument::InitContent() const {
    return Guarded(protocol_.initContentText, [&] { return Dom(); });
}

HRESULT MessageDocument::Render(const xml::Document& dom, BSTR* xml) {
    Document::Render(dom, xml);
    // The length decides, not the result of the base. SysStringLen gives 0 for null, so a null
    // text fails too.
    return SysStringLen(*xml) > 0 ? S_OK : E_FAIL;
}

HRESULT MessageDocument::ReadBack(const xml::Document& dom, VARIANT_BOOL* result) {
    *result = VARIANT_TRUE;
    // CheckContent stands first so that content_ is updated even where the protocol accepts
    // unknown messages.
    if (CheckContent(dom) || protocol_.unknownMessage == S_OK) return S_OK;
    return Refused(dom, "The text holds no message that this document knows.");
}

bool MessageDocument::Reads(const xml::Document& loaded) const {
    // Calls Detect directly, because CheckContent would change content_ for a document that is
    // only being tried.
    return protocol_.unknownMessage == S_OK || Detect(loaded, protocol_.messages).has_value();
}

bool MessageDocument::CheckContent(const xml::Document& dom) {
    const auto content = Detect(dom, protocol_.messages);
    // An unknown message keeps the former kind: after a ConnectRequest, GiveContent still gives
    // ConnectRequest, and only the false returned here tells the difference.
    content_ = content.value_or(content_);
    return content.has_value();
}

}  // namespace zel
