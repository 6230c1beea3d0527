// The document itself, its error message, and the messages that pass through it as whole nodes.
#include "XMLFFH1Communication.h"

#include "DomFace.h"
#include "FFH1Attributes.h"

namespace zel {
namespace {

// Where several contents share an element, it is detected as the first of them.
constexpr Named<CommunicationContent> kMessages[] = {
    {ConnectRequest, "ConnectRequest"},
    {ConnectResponse, "ConnectResponse"},
    {DisconnectRequest, "DisconnectRequest"},
    {DisconnectResponse, "DisconnectResponse"},
    {CommError, "fdt:CommunicationError"},
    {SequenceStart, "SequenceStart"},
    {SequenceBegin, "SequenceBegin"},
    {SequenceEnd, "SequenceEnd"},
    {FmsInitiateRequest, "fms:FmsInitiateRequest"},
    {FmsInitiateResponse, "fms:FmsInitiateResponse"},
    {Abort, "Abort"},
    {FmsAbortRequest, "fms:FmsAbortRequest"},
    {FmsAbortIndication, "fms:FmsAbortIndication"},
    {FmsStatusRequest, "fms:FmsStatusRequest"},
    {FmsStatusResponse, "fms:FmsStatusResponse"},
    {FmsIdentifyRequest, "fms:FmsIdentifyRequest"},
    {FmsIdentifyResponse, "fms:FmsIdentifyResponse"},
    {FmsGetOdRequestNamed, "fms:FmsGetOdRequest"},
    {FmsGetOdResponse, "fms:FmsGetOdResponse"},
    {FmsReadRequest, "fms:FmsReadRequest"},
    {FmsReadResponse, "fms:FmsReadResponse"},
    {FmsWriteRequest, "fms:FmsWriteRequest"},
    {FmsStandardResponse, "fms:FmsStandardResponse"},
    {FmsServiceError, "fms:FmsServiceError"},
    {SmIdentifyRequest, "SmIdentifyRequest"},
    {SmIdentifyResponse, "SmIdentifyResponse"},
    {SmSetPDTagRequest, "SmSetPDTagRequest"},
    {SmSetAddressRequest, "SmSetAddressRequest"},
    {SmClearAddressRequest, "SmClearAddressRequest"},
    {SmFindTagQueryReq, "SmFindTagQuery"},
    {SmFindTagReplyPD, "SmFindTagReply"},
    {SmStandardResponse, "SmStandardResponse"},
    {FmsInitiateError, "fms:FmsInitiateError"},
};

constexpr NamespacePrefix kPrefixes[] = {
    {"", "x-schema:FdtFFH1CommunicationSchema.xml"}, kFdtPrefix, kFFTypesPrefix, kFmsPrefix};

constexpr Protocol kFFH1 = {
    .traits =
        CommunicationTraits("CXMLFFH1Communication", "XMLFFH1Communications:LoadXML(", kPrefixes),
    .initContentText = "CXMLFFH1Communication::InitContent failed... ",
    .messages = kMessages,
    .reference = kReference,
    .send = kLenientFromTrue,
    .recv = kLenientFromFalse,
};

constexpr Named<CommunicationContent> kTransactions[] = {
    {FmsInitiateRequest, "fms:FmsInitiateRequest"},
    {FmsInitiateResponse, "fms:FmsInitiateResponse"},
    {FmsReadRequest, "fms:FmsReadRequest"},
    {FmsReadResponse, "fms:FmsReadResponse"},
    {FmsWriteRequest, "fms:FmsWriteRequest"},
    {FmsStandardResponse, "fms:FmsStandardResponse"},
    {FmsServiceError, "fms:FmsServiceError"},
    {CommError, "fdt:CommunicationError"},
};

// Empty unless the attribute is there and its schema types it as a text.
std::string TypedReference(const xml::Node& message) {
    const com::Variant value = GetTypedNodeValue(message, kReference);
    return value.vt == VT_BSTR ? com::TextOf(value.bstrVal) : "";
}

HRESULT Fail(VARIANT_BOOL* result, HRESULT code = E_FAIL) {
    *result = VARIANT_FALSE;
    return code;
}

}  // namespace

CXMLFFH1Communication::CXMLFFH1Communication() : CommunicationDocument(kFFH1) {}

HRESULT CXMLFFH1Communication::SetContent(CommunicationContent cont) {
    MessageDocument::SetContent(cont);
    return S_OK;
}

HRESULT CXMLFFH1Communication::GetTransactionType(CommunicationContent* transactionType,
                                                  VARIANT_BOOL* result) {
    return GiveTransactionType(transactionType, result);
}

HRESULT CXMLFFH1Communication::SendCommunicationError(BSTR tag, FDTCommunicationError err,
                                                      BSTR errorCode, BSTR descriptor,
                                                      VARIANT_BOOL* result) {
    return Send("SendCommunicationError", "FDT/fdt:CommunicationError", result,
                [&](Message& message) {
                    message.Put("communicationError", CommError2String(err))
                        .Put("tag", tag)
                        .PutOrRemove("errorCode", errorCode)
                        .PutOrRemove("descriptor", descriptor);
                });
}

HRESULT CXMLFFH1Communication::RecvCommunicationError(BSTR* tag, BSTR* descriptor,
                                                      FDTCommunicationError* err,
                                                      VARIANT_BOOL* result) {
    return GiveCommunicationError(tag, descriptor, err, result);
}

// Throws if there is no message to replace, or the node has no attribute for the reference. The
// DOM, and the content, change only if the node and the reference fit.
HRESULT CXMLFFH1Communication::SendTransactionRequest(IXMLDOMNode* fmsnode, CommunicationContent cc,
                                                      BSTR commreference, VARIANT_BOOL* result) {
    if (!result) return E_POINTER;
    if (!fmsnode) return Fail(result, E_POINTER);
    *result = VARIANT_TRUE;
    return Guard("SendTransactionRequest", [&] {
        const xml::Document dom = Dom();
        const xml::Node fdt = FdtElement(dom);
        if (!fdt) return Fail(result);
        xml::Edit edit(dom);
        const xml::Node node = ReplaceMessage(MessageNode(dom), fmsnode);
        if (!node) return Fail(result, S_OK);
        const com::Variant reference(com::TextOf(commreference));
        if (!node.Attribute(kReference).SetTypedValue(reference) || edit.Keep()) {
            return Fail(result, S_OK);
        }
        return SetContent(cc);
    });
}

// Throws if there is no message. One of another kind fails, but is handed out all the same.
HRESULT CXMLFFH1Communication::RecvTransactionResponse(IXMLDOMNode** fmsnode,
                                                       CommunicationContent* cc,
                                                       BSTR* commreference, VARIANT_BOOL* result) {
    if (com::AnyNull(fmsnode, cc, commreference, result)) return E_POINTER;
    *result = VARIANT_TRUE;
    return Guard("RecvTransactionResponse", [&] {
        const xml::Document dom = Dom();
        if (!FdtElement(dom)) return Fail(result);
        const xml::Node node = MessageNode(dom);
        const auto content = ValueOf(kTransactions, node.name());
        *fmsnode = xml::FaceOf(node).detach();
        if (!content) return Fail(result);
        *cc = *content;
        *commreference = node.Attribute(kReference) ? com::NewBstr(TypedReference(node)) : nullptr;
        return SetContent(*content);
    });
}

HRESULT CXMLFFH1Communication::ReadReference(BSTR* result) const {
    const xml::Node message = MessageNode(Dom());
    const bool found = message && message.IsElement();
    *result = com::NewBstr(found ? TypedReference(message) : "-1");
    return found ? S_OK : E_FAIL;
}

}  // namespace zel
