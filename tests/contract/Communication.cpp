// The Zelcom, HART, PROFIBUS DP-V1 and BTM communication documents. Each is driven from every
// template that it has, so that every Send method meets its own message and those of the others.
#include <initializer_list>

#include "Contract.h"
#include "DomInterfaces.h"

namespace zel::contract {
namespace {

using Z = IXMLZelcomCommunication;
using H = IXMLHartCommunication;
using P = IXMLPBDPV1Communication;
using P2 = IXMLPBDPV1Communication2;
using B = IXMLBTMCommunication;

template <class Factory, class... Leading>
std::vector<Subject> Each(const std::string& name, Factory factory,
                          std::initializer_list<CommunicationContent> contents,
                          const std::vector<Call>& calls, Leading... leading) {
    std::vector<Subject> subjects;
    for (const CommunicationContent content : contents) {
        subjects.push_back(
            {name + " " + std::to_string(content), From(factory, leading..., content), calls});
    }
    return subjects;
}

// The two command protocols have the same record for the status of a response.
template <class Interface, class Info>
Call ResponseWithStatus() {
    return {
        "SendDataExchangeResponse", true,
        [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
            const BSTR uuid = arguments.Text();
            const BYTE command = arguments.Byte();
            SAFEARRAY** data = arguments.BytesInPlace();
            Info info = {arguments.Byte(), arguments.Byte(), arguments.Byte(), arguments.Short()};
            return document.As<Interface>()->SendDataExchangeResponse(uuid, command, data, &info,
                                                                      result);
        }};
}

HartConnectInfo HartConnection(Arguments& arguments) {
    HartConnectInfo info{};
    info.preamblecount = arguments.Byte();
    info.primarymaster = arguments.Short();
    info.longframerequired = arguments.Short();
    info.shortaddress = arguments.Byte();
    info.longaddress = {arguments.Short(), arguments.Byte(), arguments.Byte(), arguments.Byte(),
                        arguments.Byte()};
    info.longaddressvalid = arguments.Short();
    return info;
}

// The methods that the two command protocols have in common, after those of their own. Not read
// back: a data exchange response, whose record's communication status and flag are not written; and
// the HART connect messages, whose Recv reads no long address. PROFIBUS DP-V1 and BTM read only
// the messages that the other side sends.
template <class Interface, class Info>
std::vector<Call> CommandCalls(std::vector<Call> calls) {
    using I = Interface;
    for (Call& call : std::vector{
             ResponseWithStatus<Interface, Info>(),
             Paired("SendDisconnectRequest", &I::SendDisconnectRequest, &I::RecvDisconnectRequest),
             Paired("SendDisconnectResponse", &I::SendDisconnectResponse,
                    &I::RecvDisconnectResponse),
             Paired("SendDataExchangeRequest", &I::SendDataExchangeRequest,
                    &I::RecvDataExchangeRequest),
             // The descriptor comes back with the error in brackets before it.
             Paired("SendCommunicationError", &I::SendCommunicationError,
                    &I::RecvCommunicationError, {1}, {"descriptor"}),
             Paired("SendSequenceBegin", &I::SendSequenceBegin, &I::RecvSequenceBegin),
             Paired("SendSequenceStart", &I::SendSequenceStart, &I::RecvSequenceStart),
             Paired("SendSequenceEnd", &I::SendSequenceEnd, &I::RecvSequenceEnd),
         }) {
        calls.push_back(std::move(call));
    }
    return calls;
}

std::vector<Call> HartCalls() {
    return CommandCalls<H, HartDataExchangeInfo>({
        {"SendConnectRequest", true,
         [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
             const BSTR tag = arguments.Text();
             HartConnectInfo info = HartConnection(arguments);
             return document.As<H>()->SendConnectRequest(tag, &info, result);
         }},
        {"SendConnectResponse", true,
         [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
             const BSTR tag = arguments.Text();
             const BSTR reference = arguments.Text();
             HartConnectInfo info = HartConnection(arguments);
             return document.As<H>()->SendConnectResponse(tag, reference, &info, result);
         }},
    });
}

// The node to answer with: one of another document, FDT itself, its own message, one of the
// caller's making, or none.
Call BlockTransactionResponse() {
    return {"SendTransactionResponse", true,
            [](const ComPtr<IXMLInfo>& document, Arguments& arguments, VARIANT_BOOL* result) {
                static const ComPtr<IXMLManager> manager = NewManager();
                const ComPtr<B> own = document.As<B>();
                ComPtr<IXMLDOMNode> node;
                CommunicationContent content{};
                Bstr reference;
                VARIANT_BOOL found = VARIANT_FALSE;
                ComPtr<B> donor;
                switch (arguments.Byte() % 5) {
                    case 0: {
                        donor = New<B>(manager, &IXMLManager::newXMLBTMCommunication, VARIANT_TRUE,
                                       FmsStandardResponse);
                        donor->RecvTransactionRequest(node.put(), &content, reference.put(),
                                                      &found);
                        break;
                    }
                    case 1:
                        own->RecvTransactionRequest(node.put(), &content, reference.put(), &found);
                        if (node) {
                            ComPtr<IXMLDOMNode> fdt;
                            node->get_parentNode(fdt.put());
                            node = fdt;
                        }
                        break;
                    case 2:
                        own->RecvTransactionRequest(node.put(), &content, reference.put(), &found);
                        break;
                    case 3:
                        // A peer's own node of the same name, under another prefix.
                        if (const ComPtr<IXMLDOMDocument> dom =
                                TransactionDom<&B::RecvTransactionRequest>(own.As<IXMLInfo>())) {
                            dom->createNode(Variant(static_cast<LONG>(NODE_ELEMENT)),
                                            Bstr("f:FmsStandardResponse").get(),
                                            Bstr("x-schema:FdtFFFmsSchema.xml").get(), node.put());
                        }
                        break;
                    default: break;
                }
                const auto cc = arguments.Next<CommunicationContent>();
                const HRESULT sent =
                    own->SendTransactionResponse(node.get(), cc, arguments.Text(), result);
                // The document that gave the node is rendered as well.
                if (donor) {
                    const auto fresh = New<B>(manager, &IXMLManager::newXMLBTMCommunication,
                                              VARIANT_TRUE, FmsStandardResponse);
                    if (const std::string unfit = Unfit(donor.As<IXMLInfo>(), fresh.As<IXMLInfo>());
                        !unfit.empty()) {
                        arguments.Note("the document that gave the node: " + unfit);
                    }
                }
                return sent;
            }};
}

const bool added = Add([] {
    std::vector<Subject> all;
    const auto add = [&](std::vector<Subject> subjects) {
        for (Subject& subject : subjects) all.push_back(std::move(subject));
    };
    add(Each("Zelcom", &IXMLManager::newXMLZelcomCommunication,
             {ConnectRequest, ConnectResponse, DisconnectRequest, DisconnectResponse,
              DataExchangeRequest, DataExchangeResponse, CommError, SequenceBegin, SequenceEnd,
              SequenceStart},
             CommandCalls<Z, ZelcomDataExchangeInfo>({
                 Paired("SendConnectRequest", &Z::SendConnectRequest, &Z::RecvConnectRequest),
                 Paired("SendConnectResponse", &Z::SendConnectResponse, &Z::RecvConnectResponse),
             })));
    add(Each("HART", &IXMLManager::newXMLHartCommunication,
             {ConnectRequest, ConnectResponse, DisconnectRequest, DisconnectResponse,
              DataExchangeRequest, DataExchangeResponse, DataExchangeResponseCommStat, CommError,
              SequenceBegin, SequenceEnd, SequenceStart},
             HartCalls()));
    const auto withReference =
        static_cast<HRESULT (STDMETHODCALLTYPE P2::*)(BSTR, VARIANT_BOOL*)>(&P2::SendAbort);
    add(Each("PROFIBUS DP-V1", &IXMLManager::newXMLPBDPV1Communication,
             {ConnectRequest, ConnectResponse, DisconnectRequest, DisconnectResponse, CommError,
              SequenceBegin, SequenceEnd, SequenceStart, Abort, ReadRequest, ReadResponse,
              WriteRequest, WriteResponse},
             {
                 Method("SendConnectRequest", &P::SendConnectRequest),
                 Method("SendDisconnectRequest", &P::SendDisconnectRequest),
                 Method("SendReadRequest", &P::SendReadRequest),
                 Method("SendWriteRequest", &P::SendWriteRequest),
                 Method("SendSequenceBegin", &P::SendSequenceBegin),
                 Method("SendSequenceStart", &P::SendSequenceStart),
                 Method("SendAbort", &P::SendAbort),
                 Method("SendConnectResponse", &P2::SendConnectResponse),
                 Method("SendDisconnectResponse", &P2::SendDisconnectResponse),
                 Method("SendAbort with a reference", withReference),
             }));
    add(Each("BTM", &IXMLManager::newXMLBTMCommunication,
             {ConnectResponse, DisconnectResponse, CommError, FmsStandardResponse, FmsServiceError,
              FmsReadResponse},
             {
                 Method("SendConnectResponse", &B::SendConnectResponse),
                 Method("SendDisconnectResponse", &B::SendDisconnectResponse),
                 Method("SendCommunicationError", &B::SendCommunicationError),
                 BlockTransactionResponse(),
             },
             VARIANT_TRUE));
    for (Subject& subject : all) {
        if (subject.name.starts_with("BTM"))
            subject.dom = TransactionDom<&B::RecvTransactionRequest>;
    }
    return all;
}());

}  // namespace
}  // namespace zel::contract
