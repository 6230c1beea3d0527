/*
 * Reads and writes the messages exchanged with a block type manager, mapping method arguments to
 * attributes of the elements below FDT. Most methods hand Send or Recv a path and a body, and the
 * base runs the body on a Message and settles the result flag. Both directions use
 * kStrictFromFalse, so a missing element or attribute ends in E_FAIL with VARIANT_FALSE, unless a
 * step names another effect. Transactions differ: their message is a whole fms node, which is
 * handed out or put in place of the current message.
 */
#include "XMLBTMCommunication.h"

#include "DomFace.h"

namespace zel {
namespace {

// Unlike the protocol default, the name carries a prefix here, so the reference must be looked up
// under this name and not under the bare one.
constexpr std::string_view kReference = "fftypes:communicationReference";

// The empty prefix is the default namespace, which is why paths such as FDT/ConnectRequest have no
// prefix while the block and fms names do.
constexpr NamespacePrefix kPrefixes[] = {{"", "x-schema:BtmFFCommunicationSchema.xml"},
                                         kBtmPrefix,
                                         kFdtPrefix,
                                         kFFTypesPrefix,
                                         kFmsPrefix};

// Loading a text detects nothing: the content stays what the manager made it.
constexpr Protocol kBlock = {
    .traits =
        CommunicationTraits("CXMLBTMCommunication", "XMLBTMCommunications:LoadXML(", kPrefixes),
    .initContentText = "CXMLBTMCommunication::InitContent failed... ",
    .unknownMessage = S_OK,
    .reference = kReference,
    .send = kStrictFromFalse,
    .recv = kStrictFromFalse,
};

// Matched against the node's name with its prefix, so "FmsReadRequest" alone would not be found.
// RecvTransactionRequest refuses a name that is not listed.
constexpr Named<CommunicationContent> kTransactions[] = {
    {FmsReadRequest, "fms:FmsReadRequest"},   {FmsReadResponse, "fms:FmsReadResponse"},
    {FmsWriteRequest, "fms:FmsWriteRequest"}, {FmsStandardResponse, "fms:FmsStandardResponse"},
    {FmsServiceError, "fms:FmsServiceError"}, {CommError, "fdt:CommunicationError"},
};

}  // namespace

// The base keeps a reference to the protocol, so kBlock has to live as long as the documents do,
// which its namespace scope ensures.
CXMLBTMCommunication::CXMLBTMCommunication() : CommunicationDocument(kBlock) {}

HRESULT CXMLBTMCommunication::RecvConnectRequest(BSTR* tag, LONG* Index, VARIANT_BOOL* result) {
    if (com::AnyNull(tag, Index)) return E_POINTER;
    // The path leads straight to BlockAddress, so a request without that element fails just like a
    // text without the request.
    return Recv("RecvConnectRequest", "FDT/ConnectRequest/BlockAddress", result,
                [&](Message& message) {
                    message.Get("btm:blockTag", tag).Get("fdt:index", Index, NodeValue2LongIfFits);
                });
}

HRESULT CXMLBTMCommunication::SendConnectResponse(BSTR tag, LONG Index, BSTR commreference,
                                                  VARIANT_BOOL* result) {
    return Send("SendConnectResponse", "FDT/ConnectResponse", result, [&](Message& message) {
        message.Put(kReference, commreference);
        // A missing BlockAddress throws E_POINTER instead of failing with E_FAIL. If the reference
        // could not be written, the message has already failed and this step does nothing.
        message.Below("BlockAddress", Effect::Throw)
            .Put("btm:blockTag", tag)
            .Put("fdt:index", Index);
    });
}

HRESULT CXMLBTMCommunication::RecvDisconnectRequest(BSTR* commreference, VARIANT_BOOL* result) {
    return RecvReference("RecvDisconnectRequest", "FDT/DisconnectRequest", commreference, result);
}

HRESULT CXMLBTMCommunication::SendDisconnectResponse(BSTR commreference, VARIANT_BOOL* result) {
    return SendReference("SendDisconnectResponse", "FDT/DisconnectResponse", commreference, result);
}

HRESULT CXMLBTMCommunication::RecvTransactionRequest(IXMLDOMNode** fmsnode,
                                                     CommunicationContent* cc, BSTR* commreference,
                                                     VARIANT_BOOL* result) {
    if (com::AnyNull(fmsnode, cc, commreference, result)) return E_POINTER;
    *fmsnode = nullptr;
    return Recv("RecvTransactionRequest", "FDT", result, [&](Message& message) {
        const xml::Node node = FirstMessageChild(message.element());
        const auto content = node ? ValueOf(kTransactions, node.name()) : std::nullopt;
        // An unknown or absent child fails before the caller's content value is touched.
        if (!content) return message.Apply(Effect::Fail);
        *cc = *content;
        // The node is handed out only once its reference was read. Without the attribute the
        // method fails and the node pointer stays null, though the content has been set by then.
        if (message.At(node).Get(kReference, commreference)) *fmsnode = xml::FaceOf(node).detach();
    });
}

HRESULT CXMLBTMCommunication::SendTransactionResponse(IXMLDOMNode* fmsnode,
                                                      CommunicationContent /*cc*/,
                                                      BSTR commreference, VARIANT_BOOL* result) {
    // Set here because the null check below returns before Run could set it.
    if (result) *result = VARIANT_FALSE;
    if (!fmsnode) return E_POINTER;
    return Send("SendTransactionResponse", "FDT", result, [&](Message& message) {
        // An FDT without a message has nothing to replace, and the strict policy turns that into
        // E_FAIL.
        if (!message.At(FirstMessageChild(message.element()))) return;
        const xml::Node node = ReplaceMessage(message.element(), fmsnode);
        // A text or comment node cannot carry the reference, so it is refused even after it was
        // put in; the failure undoes the exchange.
        if (!node || !node.IsElement()) return message.Apply(Effect::Fail);
        // A node without the attribute can be sent, as long as there is no reference to lose.
        const bool stamped =
            PutNodeValue(node, kReference, commreference) || SysStringLen(commreference) == 0;
        if (!stamped) message.Apply(Effect::Fail);
    });
}

HRESULT CXMLBTMCommunication::SendCommunicationError(FDTCommunicationError err, BSTR tag,
                                                     VARIANT_BOOL* result) {
    return Send("SendCommunicationError", "FDT/fdt:CommunicationError", result,
                [&](Message& message) {
                    // Peers get the error's number here, not its name; one without a name is
                    // none that they know.
                    if (CommError2String(err).empty()) return message.Apply(Effect::Fail);
                    // The cast makes the value a number, so that it is not written as an
                    // enumeration name.
                    message.Put("communicationError", static_cast<LONG>(err)).Put("tag", tag);
                });
}

HRESULT CXMLBTMCommunication::ReadReference(BSTR* result) const {
    // Takes whichever message comes first under FDT, known or not. A missing message and a missing
    // attribute both give E_FAIL with the caller's pointer untouched.
    const xml::Node message = MessageNode(InitContent());
    const auto reference = message ? GetNodeValue(message, kReference) : std::nullopt;
    if (!reference) return E_FAIL;
    *result = com::NewBstr(*reference);
    return S_OK;
}

}  // namespace zel
