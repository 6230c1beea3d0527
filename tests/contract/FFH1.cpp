#include <algorithm>

#include "Contract.h"
#include "MessageTest.h"

namespace zel::contract {
namespace {

using I = IXMLFFH1Communication;

// For the few parameters that Arguments does not make. The indexes are unsigned, so a negative
// one is a large one; a read request has no data.
Call IndexRequest(bool withData) {
    return {
        withData ? "SendFmsWriteRequest" : "SendFmsReadRequest", true,
        [withData](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
            const BSTR reference = arguments.Text();
            const auto index = static_cast<ULONG>(arguments.Long());
            const auto subIndex = static_cast<ULONG>(arguments.Long());
            const ComPtr<I> own = document.As<I>();
            if (!withData) return own->SendFmsReadRequest(reference, index, subIndex, result);
            BSTR data = arguments.Text();
            return own->SendFmsWriteRequest(reference, index, subIndex, &data, result);
        }};
}

Call InitiateRequest() {
    return {"SendFmsInitiateRequest", true,
            [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
                const BSTR reference = arguments.Text();
                const BSTR option = arguments.Text();
                const BSTR vfdTag = arguments.Text();
                const BSTR pdTag = arguments.Text();
                FFH1FmsInitiateInfo info = {arguments.Text(),  arguments.Text(),
                                            arguments.Text(),  arguments.Short(),
                                            arguments.Short(), arguments.Short()};
                return document.As<I>()->SendFmsInitiateRequest(reference, option, vfdTag, pdTag,
                                                                &info, result);
            }};
}

// Puts the message of a fresh document of another content in the place of this one's, or a node
// of the caller's own making.
Call TransactionRequest() {
    return {"SendTransactionRequest", true,
            [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
                static const CommunicationContent kNodes[] = {FmsReadResponse, FmsStandardResponse,
                                                              FmsServiceError, CommError};
                static const ComPtr<IXMLManager> manager = NewManager();
                const auto choice = static_cast<std::size_t>(arguments.Byte()) % 5;
                const auto content = kNodes[choice % 4];
                const auto source = New<I>(manager, &IXMLManager::newXMLFFH1Communication, content);
                ComPtr<IXMLDOMNode> node;
                CommunicationContent found{};
                Bstr reference;
                VARIANT_BOOL taken = VARIANT_FALSE;
                if (source->RecvTransactionResponse(node.put(), &found, reference.put(), &taken) !=
                    S_OK) {
                    return E_UNEXPECTED;
                }
                if (choice == 4) {
                    // A message of the same name, under another prefix, that no document holds.
                    node = nullptr;
                    TransactionDom<&I::RecvTransactionResponse>(source.As<IXMLInfo>())
                        ->createNode(Variant(static_cast<LONG>(NODE_ELEMENT)),
                                     Bstr("f:FmsReadResponse").get(),
                                     Bstr("x-schema:FdtFFFmsSchema.xml").get(), node.put());
                    found = FmsReadResponse;
                }
                const HRESULT sent = document.As<I>()->SendTransactionRequest(
                    node.get(), found, arguments.Text(), result);
                // The document that gave the node is rendered as well.
                if (const std::string unfit =
                        Unfit(source.As<IXMLInfo>(),
                              From(&IXMLManager::newXMLFFH1Communication, content)(manager));
                    !unfit.empty()) {
                    arguments.Note("the document that gave the node: " + unfit);
                }
                return sent;
            }};
}

Subject FFH1(CommunicationContent content, std::string name, std::vector<Call> calls) {
    calls.push_back(Method("SendConnectRequest", &I::SendConnectRequest));
    return {"FFH1 " + name,
            From(&IXMLManager::newXMLFFH1Communication, content),
            std::move(calls),
            "FdtFFH1CommunicationSchema.xml",
            {},
            {},
            TransactionDom<&I::RecvTransactionResponse>};
}

// The same, but the document has loaded its template's text with a comment and a processing
// instruction between any two elements.
Subject Loaded(CommunicationContent content, std::string name, std::vector<Call> calls) {
    Subject subject = FFH1(content, std::move(name) + " loaded with comments", std::move(calls));
    subject.make = [content](const ComPtr<IXMLManager>& manager) {
        const auto make = From(&IXMLManager::newXMLFFH1Communication, content);
        const ComPtr<IXMLInfo> document = make(manager);
        EXPECT_TRUE(Loads(document, WithCommentsBetweenElements(XmlOf(document))));
        return document;
    };
    return subject;
}

// Send methods whose Recv reads their message back parameter for parameter are paired. Not read
// back: a sequence begin and a get-OD request, since a Send passes over what their templates lack
// (a delay; the access flags) and the template decides the kind of request; an SM identify
// response, since each Send adds an entry and the Recv reads the first. The other Recv methods
// read their values in other types or order, or read messages that this side does not send.
std::vector<Subject> Table() {
    return {
        FFH1(ConnectRequest, "ConnectRequest", {TransactionRequest()}),
        // A content without a template: the document has no text until one is loaded.
        FFH1(SmFindTagQueryReq, "SmFindTagQueryReq",
             {TransactionRequest(), Paired("SendAbort", &I::SendAbort, &I::RecvAbort)}),
        FFH1(ConnectResponse, "ConnectResponse",
             {Method("SendConnectResponse", &I::SendConnectResponse)}),
        FFH1(DisconnectRequest, "DisconnectRequest",
             {Paired("SendDisconnectRequest", &I::SendDisconnectRequest,
                     &I::RecvDisconnectRequest)}),
        FFH1(DisconnectResponse, "DisconnectResponse",
             {Paired("SendDisconnectResponse", &I::SendDisconnectResponse,
                     &I::RecvDisconnectResponse)}),
        FFH1(Abort, "Abort", {Paired("SendAbort", &I::SendAbort, &I::RecvAbort)}),
        FFH1(SequenceBegin, "SequenceBegin", {Method("SendSequenceBegin", &I::SendSequenceBegin)}),
        FFH1(SequenceStart, "SequenceStart",
             {Paired("SendSequenceStart", &I::SendSequenceStart, &I::RecvSequenceStart)}),
        FFH1(SequenceEnd, "SequenceEnd",
             {Paired("SendSequenceEnd", &I::SendSequenceEnd, &I::RecvSequenceEnd)}),
        FFH1(CommError, "CommError",
             {Method("SendCommunicationError", &I::SendCommunicationError)}),
        FFH1(FmsInitiateRequest, "FmsInitiateRequest", {InitiateRequest()}),
        FFH1(FmsInitiateResponse, "FmsInitiateResponse",
             {Method("SendFmsInitiateResponse", &I::SendFmsInitiateResponse)}),
        FFH1(FmsInitiateError, "FmsInitiateError",
             {Method("SendFmsInitiateError", &I::SendFmsInitiateError)}),
        FFH1(FmsAbortRequest, "FmsAbortRequest",
             {Method("SendFmsAbortRequest", &I::SendFmsAbortRequest)}),
        FFH1(FmsReadRequest, "FmsReadRequest", {IndexRequest(false), TransactionRequest()}),
        FFH1(FmsWriteRequest, "FmsWriteRequest", {IndexRequest(true)}),
        FFH1(FmsReadResponse, "FmsReadResponse",
             {Paired("SendFmsReadResponse", &I::SendFmsReadResponse, &I::RecvFmsReadResponse)}),
        FFH1(FmsGetOdRequestNamed, "FmsGetOdRequestNamed",
             {Method("SendFmsGetOdRequest", &I::SendFmsGetOdRequest)}),
        FFH1(FmsGetOdRequestIndexed, "FmsGetOdRequestIndexed",
             {Method("SendFmsGetOdRequest", &I::SendFmsGetOdRequest)}),
        FFH1(FmsGetOdResponse, "FmsGetOdResponse",
             {Method("SendFmsGetOdResponse", &I::SendFmsGetOdResponse)}),
        FFH1(FmsIdentifyRequest, "FmsIdentifyRequest",
             {Paired("SendFmsIdentifyRequest", &I::SendFmsIdentifyRequest,
                     &I::RecvFmsIdentifyRequest)}),
        FFH1(FmsIdentifyResponse, "FmsIdentifyResponse",
             {Paired("SendFmsIdentifyResponse", &I::SendFmsIdentifyResponse,
                     &I::RecvFmsIdentifyResponse)}),
        FFH1(FmsStatusRequest, "FmsStatusRequest",
             {Paired("SendFmsStatusRequest", &I::SendFmsStatusRequest, &I::RecvFmsStatusRequest)}),
        FFH1(FmsStatusResponse, "FmsStatusResponse",
             {Method("SendFmsStatusResponse", &I::SendFmsStatusResponse)}),
        FFH1(FmsStandardResponse, "FmsStandardResponse",
             {Paired("SendFmsStandardResponse", &I::SendFmsStandardResponse,
                     &I::RecvFmsStandardResponse)}),
        FFH1(FmsServiceError, "FmsServiceError",
             {Method("SendFmsServiceError", &I::SendFmsServiceError)}),
        FFH1(FmsServiceErrorOd, "FmsServiceErrorOd",
             {Method("SendFmsServiceErrorOd", &I::SendFmsServiceErrorOd)}),
        FFH1(SmStandardResponse, "SmStandardResponse",
             {Paired("SendSmStandardResponse", &I::SendSmStandardResponse,
                     &I::RecvSmStandardResponse)}),
        FFH1(SmSetPDTagRequest, "SmSetPDTagRequest",
             {Paired("SendSmSetPDTagRequest", &I::SendSmSetPDTagRequest,
                     &I::RecvSmSetPDTagRequest)}),
        FFH1(SmSetAddressRequest, "SmSetAddressRequest",
             {Method("SendSmSetAddressRequest", &I::SendSmSetAddressRequest)}),
        FFH1(SmIdentifyRequest, "SmIdentifyRequest",
             {Paired("SendSmIdentifyRequest", &I::SendSmIdentifyRequest,
                     &I::RecvSmIdentifyRequest)}),
        FFH1(SmIdentifyResponse, "SmIdentifyResponse",
             {Method("SendSmIdentifyResponse", &I::SendSmIdentifyResponse)}),
        FFH1(SmFindTagReplyPD, "SmFindTagReplyPD",
             {Method("SendSmFindTagReplyPhysicalDevice", &I::SendSmFindTagReplyPhysicalDevice)}),
        FFH1(SmFindTagReplyVFD, "SmFindTagReplyVFD",
             {Method("SendSmFindTagReplyVFD", &I::SendSmFindTagReplyVFD)}),
        FFH1(SmFindTagReplyFB, "SmFindTagReplyFB",
             {Method("SendSmFindTagReplyFB", &I::SendSmFindTagReplyFB)}),
        Loaded(FmsReadRequest, "FmsReadRequest", {IndexRequest(false), TransactionRequest()}),
        Loaded(FmsServiceErrorOd, "FmsServiceErrorOd",
               {Method("SendFmsServiceErrorOd", &I::SendFmsServiceErrorOd)}),
        Loaded(SmFindTagReplyVFD, "SmFindTagReplyVFD",
               {Method("SendSmFindTagReplyVFD", &I::SendSmFindTagReplyVFD)}),
        Loaded(SmIdentifyResponse, "SmIdentifyResponse",
               {Method("SendSmIdentifyResponse", &I::SendSmIdentifyResponse)}),
    };
}

// A content without a template has no text until one is loaded: it meets every method.
std::vector<Subject> WithOneWithoutATemplate(std::vector<Subject> table) {
    std::vector<Call> every;
    for (const Subject& subject : table) {
        for (const Call& call : subject.calls) {
            const bool known = std::ranges::any_of(
                every, [&](const Call& other) { return other.name == call.name; });
            if (!known) every.push_back(call);
        }
    }
    table.push_back(FFH1(FmsDefineVariableListRequest, "without a template", std::move(every)));
    return table;
}

const bool added = Add(WithOneWithoutATemplate(Table()));

}  // namespace
}  // namespace zel::contract
