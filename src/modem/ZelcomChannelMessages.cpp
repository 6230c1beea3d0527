// The FDT requests and responses. All of this runs on the thread of the channel's window.
#include <algorithm>
#include <span>

#include "DataType.h"
#include "DocumentCalls.h"
#include "Dom.h"
#include "SafeArray.h"
#include "ZelcomChannel.h"

namespace zel {
namespace {

using com::Bstr;
using ZelFDT::DTMBO;
using Message = IXMLZelcomCommunication;
using Document = com::ComPtr<IXMLInfo>;
// A one-dimensional array of bytes from index 0, as the documents take and give it.
using ByteSafeArray = com::SafeArray;

constexpr int kMaxPending = 250;

using Type = xml::DataType::Base;
struct TypedValue {
    std::string_view element;
    std::string_view attribute;
    Type type;
};
// What the channel takes from a data-exchange request and from the start of a sequence, with the
// types that their schema gives them.
constexpr TypedValue kRequestValues[] = {{"DataExchangeRequest", "commandNumber", Type::UI1},
                                         {"DataExchangeRequest", "isSecure", Type::Boolean},
                                         {"DataExchangeRequest", "replyLength", Type::I4},
                                         {"DataExchangeRequest", "delayTime", Type::I4},
                                         {"fdt:CommunicationData", "byteArray", Type::BinHex}};
constexpr TypedValue kSequenceValues[] = {{"SequenceBegin", "sequenceTime", Type::I4},
                                          {"SequenceBegin", "delayTime", Type::I4}};

std::string Hex(unsigned number) {
    char digits[8];
    return {digits, std::to_chars(std::begin(digits), std::end(digits), number, 16).ptr};
}

// A pause holds the line for every connection, so it has a limit.
bool IsDelay(LONG delay) {
    return delay >= 0 && delay <= kMaxDelay;
}

bool Refuse(DTMBO& bo, const std::string& reason) {
    bo.ErrorMessage(reason);
    return false;
}

void Trace(DTMBO& bo, const char* label, const Document& document) {
    if (!document || !bo.LogEnabled(ZelFDT::FDTTrace::communication)) return;
    const std::string xml = Render(document).text();
    bo.TraceMessage(ZelFDT::FDTTrace::communication, label + ("='" + xml + "'"));
}

// A filled message. Nothing, and an error message, if it cannot be made or filled.
template <class Method, class... Arguments>
Document NewReply(DTMBO& bo, CommunicationContent content, Method send, Arguments&&... arguments) {
    Document reply;
    bo.Run([&] {
        const auto message =
            NewDocument(bo.GetXMLManager(), &IXMLManager::newXMLZelcomCommunication, content);
        Require(Succeeds(message, send, arguments...), "can't fill the reply");
        reply = message.As<IXMLInfo>();
    });
    return reply;
}

// A request as its sender wrote it, for the values that the documents read cut or rounded to fit
// their types: the line must never get a guessed command. Empty if it does not parse.
xml::Document SenderText(const Document& document) {
    const xml::Document text = xml::Document::New();
    return text.Load(Render(document).text()) ? text : xml::Document();
}

// The message whose reference the documents read.
xml::Node MessageOf(const xml::Document& text) {
    const xml::Node fdt = text ? text.ElementByTagName("FDT") : xml::Node();
    xml::Node child = fdt ? fdt.firstChild() : xml::Node();
    while (child &&
           (child.kind() == xml::Kind::Comment || child.kind() == xml::Kind::Instruction)) {
        child = child.nextSibling();
    }
    return child;
}

// The first value whose text does not fit its type, as "name=text"; empty if they all fit.
std::string Misfit(const xml::Document& request, std::span<const TypedValue> values) {
    for (const auto& [element, attribute, type] : values) {
        const xml::Node holder = request.ElementByTagName(element);
        const xml::Node value = holder ? holder.Attribute(attribute) : xml::Node();
        if (value && !xml::DataType{.base = type}.Accepts(value.Text())) {
            return std::string(attribute) + "=" + value.Text();
        }
    }
    return {};
}

Document NewError(DTMBO& bo, const ZelFDT::ConnectedClient& client, const char* descriptor,
                  FDTCommunicationError error) {
    return NewReply(bo, CommError, &Message::SendCommunicationError, Bstr(BusInfoOf(client).tag),
                    Bstr(descriptor), error);
}

}  // namespace

bool ZelcomChannel::OnCommLoadRequest(BSTR xml, std::string& reference, Document& document) {
    return SUCCEEDED(GetBO()->Run([&] {
        const auto message = NewDocument(GetBO()->GetXMLManager(),
                                         &IXMLManager::newXMLZelcomCommunication, CommError);
        LoadText(message, xml);
        Bstr text;
        message->get_CommunicationReference(text.put());
        reference = text.text();
        document = message.As<IXMLInfo>();
    }));
}

bool ZelcomChannel::OnCommPreConnect(ConnectedClient& client, const Document& document) {
    if (!portOpen_) return Refuse(*GetBO(), "OnCommConnect: can't open COM interface");
    Bstr tag;
    if (!Succeeds(document.As<Message>(), &Message::RecvConnectRequest, tag.put())) {
        return Refuse(*GetBO(), "ZelcomChannel::OnCommPreConnect: can't read the request");
    }
    BusInfoOf(client).tag = tag.text();
    return true;
}

bool ZelcomChannel::OnCommConnect(ConnectedClient& client, XferRequest& request, Document& reply) {
    DTMBO& bo = *GetBO();
    const bool identified = !BusInfoOf(request).identifyFailed;
    if (identified) {
        ZelcomDeviceId& device = BusInfoOf(client).deviceId;
        CalcCrc16(device.idBytes, device.secureSeed, device.lastCrc);
        device.secureSeed = device.lastCrc;
        auto id = ByteSafeArray::OfBytes(ByteView(device.idBytes).first(ZelcomDeviceId::idLength));
        reply = NewReply(bo, ConnectResponse, &Message::SendConnectResponse, Bstr(device.tag),
                         id.address(), Bstr(client.clientid()));
    } else {
        bo.ErrorMessage("zelcom connect tag=" + BusInfoOf(client).tag +
                        ": QueryHWIdentifier failed");
        reply = NewError(bo, client, "device not detected", fdtCEnoConnection);
    }
    Trace(bo, "ZelcomChannel::OnCommConnect: reply", reply);
    return identified && reply;
}

bool ZelcomChannel::OnCommDisconnect(ConnectedClient& client, Document& reply) {
    reply = NewReply(*GetBO(), DisconnectResponse, &Message::SendDisconnectResponse,
                     Bstr(client.clientid()));
    Trace(*GetBO(), "ZelcomChannel::OnCommDisconnect: reply", reply);
    return static_cast<bool>(reply);
}

// The documents know no abort message, so they leave its content as it was.
bool ZelcomChannel::OnCommPreAbort(const Document& document) {
    const xml::Node message = MessageOf(SenderText(document));
    return message && message.name() == "Abort";
}

bool ZelcomChannel::OnCommSequenceBegin(const Document& document, LONG& delayTime) {
    const auto refuse = [&](const std::string& reason) {
        return Refuse(*GetBO(), "ZelcomChannel::OnCommSequenceBegin: " + reason);
    };
    Bstr reference;
    LONG sequenceTime = 0;
    const bool read = Succeeds(document.As<Message>(), &Message::RecvSequenceBegin, reference.put(),
                               &sequenceTime, &delayTime);
    // The document reads a value cut or rounded to fit, as it does for a transaction.
    const xml::Document text = SenderText(document);
    if (!read || !text) return refuse("can't read the request");
    if (const std::string misfit = Misfit(text, kSequenceValues); !misfit.empty()) {
        return refuse("invalid " + misfit);
    }
    return IsDelay(delayTime) || refuse("invalid delay time=" + std::to_string(delayTime));
}

bool ZelcomChannel::OnCommPreXferRequest(ConnectedClient& /*client*/, XferRequest& request,
                                         const Document& document) {
    const auto refuse = [&](const std::string& reason) {
        return Refuse(*GetBO(), "ZelcomChannel::OnCommPreXferRequest: " + reason);
    };
    if (const int pending = XferRequestPending(); pending > kMaxPending) {
        return refuse("too many requests=" + std::to_string(pending));
    }

    XferRequestBusInfoZelcom& info = BusInfoOf(request);
    Bstr reference;
    VARIANT_BOOL secure = VARIANT_FALSE;
    LONG replyLength = 0;
    LONG delay = 0;
    ByteSafeArray array(VT_UI1, 0);
    const bool read =
        Succeeds(document.As<Message>(), &Message::RecvDataExchangeRequest, reference.put(),
                 &info.command, &secure, &replyLength, &delay, array.address());
    const auto data = com::ElementsOf<std::uint8_t>(array.get());
    const xml::Document text = SenderText(document);
    if (!read || !data || !text) return refuse("can't read the request");
    if (const std::string misfit = Misfit(text, kRequestValues); !misfit.empty()) {
        return refuse("invalid " + misfit);
    }
    if (data->empty() || std::ssize(*data) > kMaxRequestData) {
        return refuse("invalid data length=" + std::to_string(data->size()));
    }
    if (replyLength < 0 || replyLength > kMaxReplyData) {
        return refuse("invalid reply length=" + std::to_string(replyLength));
    }
    if (!IsDelay(delay)) return refuse("invalid delay time=" + std::to_string(delay));

    info.secure = secure != VARIANT_FALSE;
    info.request.assign(1 + data->size(), ZelcomFrameStart);
    std::ranges::copy(*data, info.request.begin() + 1);
    info.replyLength = replyLength;
    info.delay = delay;
    Trace(*GetBO(), "ZelcomChannel::OnCommPreXferRequest: request", document);
    return true;
}

bool ZelcomChannel::OnCommPostXferRequest(ConnectedClient& client, XferRequest& request,
                                          Document& reply) {
    DTMBO& bo = *GetBO();
    const XferRequestBusInfoZelcom& info = BusInfoOf(request);
    if (info.commandRefused) {
        reply = NewError(bo, client, "command not supported", fdtCEnotSupportedFeature);
    } else if (info.replyLength == 0) {
        reply = NewError(bo, client, "no reply", fdtCEtimeout);
    } else {
        auto data = ByteSafeArray::OfBytes(
            ByteView(info.reply).first(info.replyLength).subspan(kStatusBytes));
        ZelcomDataExchangeInfo status = {.devicestatus = info.reply[1],
                                         .commandresponse = info.reply[0],
                                         .communicationstatus = 0,
                                         .iscommandresponse = 1};
        reply = NewReply(bo, DataExchangeResponse, &Message::SendDataExchangeResponse,
                         Bstr(client.clientid()), info.command, data.address(), &status);
    }
    if (!info.errorText.empty()) {
        bo.ErrorMessage("ZelcomChannel::OnCommPostXferRequest: cmd=0x" + Hex(info.command) +
                        " status=0x" + Hex(info.status) + " err='" + info.errorText + "'");
    }
    Trace(bo, "ZelcomChannel::OnCommPostXferRequest: reply", reply);
    return static_cast<bool>(reply);
}

// Without a port the scan finds nothing, which must not pass for an empty line.
bool ZelcomChannel::OnCommPreScanRequest(XferRequest& request) {
    BusInfoOf(request).found = false;
    if (!portOpen_ && !OpenPort()) {
        GetBO()->ErrorMessage("OnCommPreScanRequest: can't open COM interface");
    }
    return true;
}

bool ZelcomChannel::OnCommPostScanRequest(XferRequest& request, Document& reply) {
    const XferRequestBusInfoZelcom& info = BusInfoOf(request);
    if (info.status == kPortWriteFailed) {
        GetBO()->ErrorMessage("OnCommPostScanRequest: can't write to COM interface");
    }
    return SUCCEEDED(GetBO()->Run([&] {
        const auto topology =
            NewDocument(GetBO()->GetXMLManager(), &IXMLManager::newXMLDtmTopology, bcZelCOM);
        com::ThrowIfFailed(topology->SetClear());
        if (info.found) {
            const ZelcomDeviceId& device = info.deviceId;
            com::ThrowIfFailed(topology->SetZelcomDevice(device.deviceType, Bstr(device.tag),
                                                         static_cast<short>(device.serialNumber)));
        }
        reply = topology.As<IXMLInfo>();
    }));
}

}  // namespace zel
