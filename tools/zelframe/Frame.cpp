#include "Frame.h"

#include "DocumentCalls.h"
#include "Dual.h"
#include "Libraries.h"
#include "MessageWindow.h"
#include "Object.h"
#include "Variant.h"

namespace zel {
namespace {

using com::Bstr;
using com::TextOf;
using com::ThrowIfFailed;
using Message = IXMLZelcomCommunication;

constexpr const char* kName = "zelframe";

// What the system says of the last failure on this thread, such as why a class is not found.
std::string Reason() {
    com::ComPtr<IErrorInfo> info;
    Bstr text;
    if (GetErrorInfo(0, info.put()) != S_OK || FAILED(info->GetDescription(text.put()))) return {};
    return text.text().empty() ? "" : ": " + text.text();
}

}  // namespace

// The DTM may hold this object for longer than there is a frame.
class Frame::Events : public com::Dual<IDtmEvents, &kFdtLibrary>,
                      public com::Dual<IFdtCommunicationEvents, &kFdtLibrary>,
                      public com::Dual<IDtmZelDebugEvents, &kFrameworkLibrary> {
public:
    using Interfaces = com::Answers<IDtmEvents, IFdtCommunicationEvents, IDtmZelDebugEvents,
                                    com::Through<IDispatch, IDtmEvents>>;

    STDMETHODIMP OnErrorMessage(BSTR /*systemTag*/, BSTR text) override {
        return Collect(&Frame::errors, TextOf(text));
    }
    STDMETHODIMP OnTraceMessage(BSTR /*systemTag*/, LONG /*flags*/, BSTR text) override {
        return Collect(&Frame::traces, TextOf(text));
    }

    STDMETHODIMP OnScanResponse(BSTR invokeId, BSTR xml) override { return Take(invokeId, xml); }
    STDMETHODIMP OnConnectResponse(BSTR invokeId, BSTR xml) override { return Take(invokeId, xml); }
    STDMETHODIMP OnTransactionResponse(BSTR invokeId, BSTR xml) override {
        return Take(invokeId, xml);
    }
    STDMETHODIMP OnDisconnectResponse(BSTR invokeId, BSTR xml) override {
        return Take(invokeId, xml);
    }

    STDMETHODIMP OnAbort(BSTR reference) override {
        return Collect(&Frame::notices, "OnAbort " + TextOf(reference));
    }
    STDMETHODIMP OnParameterChanged(BSTR /*systemTag*/, BSTR /*parameter*/) override {
        return Collect(&Frame::notices, "OnParameterChanged");
    }
    STDMETHODIMP OnPreparedToReleaseCommunication(BSTR /*systemTag*/) override {
        return Collect(&Frame::notices, "OnPreparedToReleaseCommunication");
    }
    STDMETHODIMP OnPreparedToRelease(BSTR /*systemTag*/) override {
        preparedToRelease = true;
        return Collect(&Frame::notices, "OnPreparedToRelease");
    }

    Frame* frame = nullptr;
    bool preparedToRelease = false;

private:
    HRESULT Take(BSTR invokeId, BSTR xml) {
        return Collect(&Frame::responses, {TextOf(invokeId), TextOf(xml)});
    }

    template <class List>
    HRESULT Collect(List Frame::*list, typename List::value_type entry) {
        if (!frame) return E_UNEXPECTED;
        (frame->*list).push_back(std::move(entry));
        if (const auto onEvent = frame->onEvent) onEvent();
        return S_OK;
    }
};

com::ComPtr<IDtm> Frame::NewModem() {
    com::ComPtr<IDtm> dtm;
    const bool created = SUCCEEDED(com::CreateInstance(OLESTR("ZelFDTModem2.Zelcommodem"), dtm));
    Require(created, "can't create the DTM ZelFDTModem2.Zelcommodem" + Reason());
    return dtm;
}

Frame::Frame(com::ComPtr<IDtm> hosted, const std::string& subdevice)
    : dtm(std::move(hosted)), events_(com::Create<Events>()) {
    events_->frame = this;
    try {
        Start(subdevice);
    } catch (...) {
        Stop();
        throw;
    }
}

Frame::~Frame() {
    Stop();
}

void Frame::Start(const std::string& subdevice) {
    const bool started =
        SUCCEEDED(com::CreateInstance(OLESTR("ZelFDTXML212.XMLManager"), manager_)) &&
        Succeeds(manager_, &IXMLManager::Init, Bstr(kName), Bstr(kName));
    Require(started, "can't start ZELFDTXML" + Reason());

    // The device type is told apart by this attribute, for which the document has no setter.
    const Bstr deviceType(R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
                          R"(<fdt:DtmDeviceType subDeviceType=")" +
                          subdevice +
                          R"("><fdt:VersionInformation name="Serial Modem"/>)"
                          "</fdt:DtmDeviceType></FDT>");
    Require(Succeeds(dtm, &IDtm::Environment, Bstr(kName), events_.As<IUnknown>().get()) &&
                SUCCEEDED(dtm.As<IPersistStreamInit>()->InitNew()) &&
                Succeeds(dtm, &IDtm::InitNew, deviceType) &&
                Succeeds(dtm, &IDtm::SetCommunication, nullptr),
            "can't set up the DTM");

    com::ComPtr<IFdtChannelCollection> channels;
    com::ComPtr<IFdtChannel> first;
    Require(SUCCEEDED(dtm.As<IDtmChannel>()->GetChannels(channels.put())) &&
                SUCCEEDED(channels->get_Item(0, first.put())),
            "the DTM has no channel");
    channel = first.As<IFdtCommunication>();
}

void Frame::Stop() {
    onEvent = nullptr;
    if (Succeeds(dtm, &IDtm::PrepareToRelease)) {
        while (!events_->preparedToRelease && os::PumpMessage(os::Milliseconds(0))) {
        }
    }
    events_->frame = nullptr;
}

bool Frame::SetParameter(const std::string& name, const std::string& value) {
    const auto document = NewDocument(manager_.get(), &IXMLManager::newXMLDtmParameter);
    const com::Variant none;
    com::SafeArray channels;
    ThrowIfFailed(document->SetInit(Bstr(kName), 0, nullptr, nullptr, channels.address()));
    ThrowIfFailed(document->SetExportedVariable(
        Bstr(name), nullptr, Bstr(value), com::Variant(value), 0, dtString, nullptr, 0, nullptr,
        none, nullptr, none, VARIANT_TRUE, VARIANT_TRUE, nullptr));
    return Succeeds(dtm.As<IDtmParameter>(), &IDtmParameter::SetParameters, Render(document));
}

template <class Method, class... Arguments>
std::string Frame::Write(CommunicationContent content, Method send, Arguments&&... arguments) {
    const auto message =
        NewDocument(manager_.get(), &IXMLManager::newXMLZelcomCommunication, content);
    Require(Succeeds(message, send, arguments...), "can't write the request");
    return Render(message).text();
}

Frame::Ticket Frame::Scan() {
    const std::string id = std::to_string(++requests_);
    const auto topology = channel.As<IFdtChannelSubTopology>();
    return Succeeds(topology, &IFdtChannelSubTopology::ScanRequest, Bstr(id)) ? Ticket(id)
                                                                              : Ticket();
}

Frame::Ticket Frame::Connect(const std::string& tag) {
    return Request(ConnectRequest, Write(ConnectRequest, &Message::SendConnectRequest, Bstr(tag)));
}

Frame::Ticket Frame::Exchange(const std::string& reference, const Command& command) {
    auto data = com::SafeArray::OfBytes(command.data);
    return Request(
        DataExchangeRequest,
        Write(DataExchangeRequest, &Message::SendDataExchangeRequest, Bstr(reference),
              command.data.empty() ? 0 : command.data[0], com::ToVariantBool(command.secure),
              command.replyLength, command.delay, data.address()));
}

Frame::Ticket Frame::Disconnect(const std::string& reference) {
    return Request(DisconnectRequest,
                   Write(DisconnectRequest, &Message::SendDisconnectRequest, Bstr(reference)));
}

// There is no template for this message.
bool Frame::Abort(const std::string& reference) {
    return SUCCEEDED(
        channel->Abort(Bstr(R"(<FDT xmlns="x-schema:FDTZelcomCommunicationSchema.xml">)"
                            R"(<Abort communicationReference=")" +
                            reference + R"("/></FDT>)")));
}

Frame::Ticket Frame::Request(CommunicationContent method, const std::string& xml) {
    const std::string id = std::to_string(++requests_);
    const auto other = method == DisconnectRequest ? &IFdtCommunication::DisconnectRequest
                                                   : &IFdtCommunication::TransactionRequest;
    const bool accepted = method == ConnectRequest
                              ? Succeeds(channel, &IFdtCommunication::ConnectRequest, events_.get(),
                                         Bstr(id), Bstr(xml))
                              : Succeeds(channel, other, Bstr(id), Bstr(xml));
    return accepted ? Ticket(id) : Ticket();
}

Frame::Response Frame::Await(std::chrono::milliseconds timeout) {
    while (responses.empty()) Require(os::PumpMessage(timeout), "the DTM does not respond");
    Response response = std::move(responses.front());
    responses.pop_front();
    return response;
}

Frame::Reply Frame::Read(const Response& response) const {
    const auto message =
        NewDocument(manager_.get(), &IXMLManager::newXMLZelcomCommunication, CommError);
    LoadText(message, Bstr(response.xml));
    Reply reply;
    ThrowIfFailed(message->get_Content(&reply.content));
    Bstr reference, tag, descriptor;
    com::SafeArray data(VT_UI1, 0);
    BYTE command = 0;
    bool read = false;
    if (reply.content == ConnectResponse) {
        read = Succeeds(message, &Message::RecvConnectResponse, tag.put(), data.address(),
                        reference.put());
    } else if (reply.content == DataExchangeResponse) {
        read = Succeeds(message, &Message::RecvDataExchangeResponse, reference.put(), &command,
                        data.address(), &reply.status);
    } else if (reply.content == DisconnectResponse) {
        read = Succeeds(message, &Message::RecvDisconnectResponse, reference.put());
    } else {
        read = Succeeds(message, &Message::RecvCommunicationError, tag.put(), descriptor.put(),
                        &reply.error);
    }
    Require(read, "can't read the response");
    reply.reference = reference.text();
    reply.tag = tag.text();
    reply.descriptor = descriptor.text();
    if (const auto bytes = com::ElementsOf<BYTE>(data.get())) {
        reply.data.assign(bytes->begin(), bytes->end());
    }
    return reply;
}

}  // namespace zel
