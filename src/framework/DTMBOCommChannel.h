#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "DTMBOChannel.h"
#include "SerialManager.h"

namespace ZelFDT {

// The FDT side of a communication channel: connections, their references, and the way of each
// request. A derived class adds the protocol, in three steps per request: one reads the request's
// document, one uses the line on the worker thread, and one makes the reply.
//
// The port is open while there is a connection or a request.
class ZELFDT_API DTMBOCommChannel : public SerialManager, public IDTMBOChannelRelease {
public:
    void Attach(DTMBOChannel* channel) { channel_ = channel; }
    // For each WM_XFERREQUEST_DONE. The caller holds a reference to the channel.
    void XferRequestHandlingDoneInWorkerThread(const XferRequest* done);

    bool IsOnline() const override;
    void AbortConnections() override;

    virtual STDMETHODIMP ZelScanRequest(VARIANT_BOOL* result);
    virtual STDMETHODIMP Abort(BSTR fieldbusFrame);
    virtual STDMETHODIMP ConnectRequest(IFdtCommunicationEvents* callBack, BSTR invokeId,
                                        BSTR fieldbusFrame, VARIANT_BOOL* result);
    virtual STDMETHODIMP DisconnectRequest(BSTR invokeId, BSTR fieldbusFrame, VARIANT_BOOL* result);
    virtual STDMETHODIMP TransactionRequest(BSTR invokeId, BSTR fieldbusFrame,
                                            VARIANT_BOOL* result);
    virtual STDMETHODIMP GetSupportedProtocols(BSTR* result);
    virtual STDMETHODIMP SequenceBegin(BSTR fieldbusFrame, VARIANT_BOOL* result);
    virtual STDMETHODIMP SequenceStart(BSTR fieldbusFrame, VARIANT_BOOL* result);
    virtual STDMETHODIMP SequenceEnd(BSTR fieldbusFrame, VARIANT_BOOL* result);
    virtual STDMETHODIMP ScanRequest(BSTR invokeId, VARIANT_BOOL* result);
    virtual STDMETHODIMP ValidateAddChild(BSTR childSystemTag, VARIANT_BOOL* result);
    virtual STDMETHODIMP ValidateRemoveChild(BSTR childSystemTag, VARIANT_BOOL* result);
    virtual STDMETHODIMP OnAddChild(BSTR childSystemTag);
    virtual STDMETHODIMP OnRemoveChild(BSTR childSystemTag);

protected:
    using Document = com::ComPtr<IXMLInfo>;

    using SerialManager::SerialManager;

    virtual DTMBO* GetBO() const = 0;

    // On the worker thread. False says that the request could not even be tried.
    virtual bool XferRequestInWorkerThread(ConnectedClient& client, XferRequest& request) = 0;
    virtual bool ScanRequestInWorkerThread(XferRequest& request) = 0;
    virtual bool ConnectInWorkerThread(ConnectedClient& client, XferRequest& request) = 0;
    virtual bool DisconnectInWorkerThread(ConnectedClient& client, XferRequest& request) = 0;

    virtual std::unique_ptr<XferRequestBusInfo> NewXferRequestBusInfo() = 0;
    virtual std::unique_ptr<ConnectedClientBusInfo> NewConnectedClientBusInfo() = 0;

    // The steps below report why they answer false. They may also throw, as for DTMBO::Run.
    virtual bool OnCommLoadRequest(BSTR xml, std::string& reference, Document& document) = 0;
    virtual bool OpenPort() = 0;
    // Called only while the worker has nothing to do.
    virtual bool ClosePort() = 0;
    virtual bool GetSupportedBusCategories(std::vector<BusCategory>& categories) = 0;
    virtual bool OnCommPreConnect(ConnectedClient& client, const Document& document) = 0;
    // True establishes the connection. The reply is sent in either case.
    virtual bool OnCommConnect(ConnectedClient& client, XferRequest& request, Document& reply) = 0;
    virtual bool OnCommPreDisconnect(const Document& document) = 0;
    virtual bool OnCommDisconnect(ConnectedClient& client, Document& reply) = 0;
    // The delay, in ms, passes between the transactions of the sequence.
    virtual bool OnCommSequenceBegin(const Document& document, LONG& delayTime) = 0;
    virtual bool OnCommPreXferRequest(ConnectedClient& client, XferRequest& request,
                                      const Document& document) = 0;
    virtual bool OnCommPostXferRequest(ConnectedClient& client, XferRequest& request,
                                       Document& reply) = 0;
    virtual bool OnCommPreScanRequest(XferRequest& request) = 0;
    virtual bool OnCommPostScanRequest(XferRequest& request, Document& reply) = 0;
    virtual bool OnCommValidateAddChild(BSTR childSystemTag) = 0;
    virtual bool OnCommValidateRemoveChild(BSTR childSystemTag) = 0;
    virtual bool OnCommAddChild(BSTR childSystemTag) = 0;
    virtual bool OnCommRemoveChild(BSTR childSystemTag) = 0;
    // Whether the request is an abort, which the documents do not tell from a text that holds no
    // message that they know.
    virtual bool OnCommPreAbort(const Document& document) = 0;

private:
    using Client = std::shared_ptr<ConnectedClient>;
    using State = ConnectedClient::State;

    struct Incoming {
        std::string reference;
        Document document;
    };

    // Like DTMBOChannel::Answer, but the body may also answer false without a word.
    HRESULT Accept(VARIANT_BOOL* result, const std::function<bool()>& body);
    // These two throw for anything but the expected message, connection and states.
    Incoming Load(BSTR xml, CommunicationContent expected);
    Client Find(const std::string& reference, std::initializer_list<State> states) const;
    Request NewRequest(XferRequest::Kind kind, BSTR invokeId, Client client);

    bool Work(XferRequest& request) override;
    bool MakeReply(XferRequest& request, Document& reply);
    void Respond(const XferRequest& request, BSTR response);
    void End(ConnectedClient& client);
    void ClosePortIfIdle();

    DTMBOChannel* channel_ = nullptr;
    std::map<std::string, Client> clients_;
    bool makingReply_ = false;
    int postponedMessages_ = 0;
};

}  // namespace ZelFDT
