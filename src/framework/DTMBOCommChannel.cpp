// Every error message, trace and response runs the frame's code, which may call the channel again
// or pump messages. So the state is whole before each such call, and is looked up again after it.
#include "DTMBOCommChannel.h"

#include <algorithm>
#include <array>
#include <bit>
#include <random>

#include "DocumentCalls.h"
#include "Guid.h"
#include "Text.h"

namespace ZelFDT {
namespace {

using Kind = XferRequest::Kind;

constexpr const char* kOtherMessage = "the request holds another message than the method takes";

// A random UUID.
std::string NewReference() {
    std::random_device random;
    // Four 32-bit values fill the 16 bytes of the GUID.
    auto guid = std::bit_cast<GUID>(std::array{random(), random(), random(), random()});
    // Marks the UUID as version 4, the random kind: 0xABCD becomes 0x4BCD. The next line sets the
    // variant bits, turning 0xFF into 0xBF.
    guid.Data3 = (guid.Data3 & 0x0FFF) | 0x4000;
    guid.Data4[0] = (guid.Data4[0] & 0x3F) | 0x80;
    // Drops the enclosing braces. The lower case matters, because Find lowers a reference before
    // it looks it up.
    return ToLower(com::FormatGuid(guid).substr(1, 36));
}

// A response that needs no template, for when the channel has none to give.
com::Bstr ErrorResponse(const std::string& error, const std::string& descriptor) {
    // Both texts go into the attributes as they are, so they must hold no character that XML
    // reserves.
    return com::Bstr(R"(<FDT xmlns:fdt="x-schema:FDTDataTypesSchema.xml">)"
                     R"(<fdt:CommunicationError communicationError=")" +
                     error + R"(" tag="" descriptor=")" + descriptor + R"("/></FDT>)");
}

com::Bstr AbortResponse() {
    return ErrorResponse("abort", "the communication was released");
}

}  // namespace

// Requests

HRESULT DTMBOCommChannel::Accept(VARIANT_BOOL* result, const std::function<bool()>& body) {
    // Runs a request and gives its outcome in the flag. The flag stays false when the body refuses
    // or throws, and a throw is also reported by the inner Run, whose code is dropped; the method
    // then still answers S_OK. An unbound channel gives E_UNEXPECTED.
    if (!result) return E_POINTER;
    *result = VARIANT_FALSE;
    // The outer call keeps the DTM, and with it this channel, beyond the inner one's error message.
    return channel_->Run([&] {
        channel_->Run([&] {
            Require(!GetBO()->released(), "the DTM is released");
            *result = com::ToVariantBool(body());
        });
        // A refused connect may already have opened the port, which would otherwise stay open
        // without a user.
        if (!*result) ClosePortIfIdle();
    });
}

// Throws unless the text parses and holds the kind of message that the calling method stands for,
// so a disconnect document can't pass as a transaction.
DTMBOCommChannel::Incoming DTMBOCommChannel::Load(BSTR xml, CommunicationContent expected) {
    Incoming incoming;
    Require(OnCommLoadRequest(xml, incoming.reference, incoming.document), "malformed request");
    CommunicationContent content = CommError;
    incoming.document.As<IXMLZelcomCommunication>()->get_Content(&content);
    Require(content == expected, kOtherMessage);
    return incoming;
}

// Gives a shared pointer, so the client outlives its removal from the map while the caller works
// with it. An unknown reference and a connection in a state that is not listed both throw.
DTMBOCommChannel::Client DTMBOCommChannel::Find(const std::string& reference,
                                                std::initializer_list<State> states) const {
    const auto found = clients_.find(ToLower(reference));
    if (found == clients_.end()) {
        throw com::Error(E_FAIL, "unknown communication reference '" + reference + "'");
    }
    Require(std::ranges::count(states, found->second->state) > 0,
            "the connection can't take this request now");
    return found->second;
}

// The client is null for a scan, which belongs to no connection; code that handles requests must
// check the kind before it uses the client.
DTMBOCommChannel::Request DTMBOCommChannel::NewRequest(Kind kind, BSTR invokeId, Client client) {
    auto request = std::make_unique<XferRequest>(kind, NewXferRequestBusInfo());
    request->invokeId = com::Bstr(invokeId);
    request->client = std::move(client);
    return request;
}

HRESULT DTMBOCommChannel::ConnectRequest(IFdtCommunicationEvents* callBack, BSTR invokeId,
                                         BSTR fieldbusFrame, VARIANT_BOOL* result) {
    if (!callBack) return E_POINTER;
    return Accept(result, [&] {
        const Incoming incoming = Load(fieldbusFrame, ::ConnectRequest);
        const auto client =
            std::make_shared<ConnectedClient>(NewReference(), NewConnectedClientBusInfo());
        client->callBack = callBack;
        OpenPort();  // The next step reports a failure.
        // On a refusal the new client is simply dropped, since it has not been entered in the map
        // yet, and Accept closes the port if nobody else needs it.
        if (!OnCommPreConnect(*client, incoming.document)) return false;
        Enqueue(NewRequest(Kind::Connect, invokeId, client));
        // From here on the reference can be looked up. The connect's result later makes the client
        // Connected or removes it again.
        clients_.emplace(client->clientid(), client);
        return true;
    });
}

// A sequence has to be started or aborted first, or its requests would never be answered.
HRESULT DTMBOCommChannel::DisconnectRequest(BSTR invokeId, BSTR fieldbusFrame,
                                            VARIANT_BOOL* result) {
    return Accept(result, [&] {
        const Incoming incoming = Load(fieldbusFrame, ::DisconnectRequest);
        if (!OnCommPreDisconnect(incoming.document)) return false;
        // Looked up only after the hook, which may have run code that ended the connection.
        const Client client = Find(incoming.reference, {State::Connected});
        Enqueue(NewRequest(Kind::Disconnect, invokeId, client));
        // Set after queuing, so a failure to queue leaves the connection usable. From now on Find
        // refuses transactions and sequences for this client, but an abort is still taken.
        client->state = State::Disconnecting;
        return true;
    });
}

HRESULT DTMBOCommChannel::TransactionRequest(BSTR invokeId, BSTR fieldbusFrame,
                                             VARIANT_BOOL* result) {
    return Accept(result, [&] {
        const Incoming incoming = Load(fieldbusFrame, DataExchangeRequest);
        // Used twice, as the hook in between can let the frame in. If the connection has ended by
        // then, the second lookup throws; if a sequence has begun meanwhile, the request is held
        // and not queued.
        const auto find = [&] {
            return Find(incoming.reference, {State::Connected, State::InSequence});
        };
        Request request = NewRequest(Kind::Transaction, invokeId, find());
        if (!OnCommPreXferRequest(*request->client, *request, incoming.document)) return false;
        if (find()->state == State::InSequence) {
            Hold(std::move(request));
        } else {
            Enqueue(std::move(request));
        }
        return true;
    });
}

// A sequence takes the client from Connected to InSequence, then with SequenceEnd to
// SequenceEnded, and with SequenceStart back to Connected. Transactions are held in the first of
// these steps and refused in the second.
HRESULT DTMBOCommChannel::SequenceBegin(BSTR fieldbusFrame, VARIANT_BOOL* result) {
    return Accept(result, [&] {
        const Incoming incoming = Load(fieldbusFrame, ::SequenceBegin);
        LONG delayTime = 0;
        if (!OnCommSequenceBegin(incoming.document, delayTime)) return false;
        const Client client = Find(incoming.reference, {State::Connected});
        // The delay is in milliseconds, so 50 means a twentieth of a second.
        client->sequenceDelay = os::Milliseconds(delayTime);
        client->state = State::InSequence;
        return true;
    });
}

HRESULT DTMBOCommChannel::SequenceEnd(BSTR fieldbusFrame, VARIANT_BOOL* result) {
    return Accept(result, [&] {
        const Incoming incoming = Load(fieldbusFrame, ::SequenceEnd);
        Find(incoming.reference, {State::InSequence})->state = State::SequenceEnded;
        return true;
    });
}

HRESULT DTMBOCommChannel::SequenceStart(BSTR fieldbusFrame, VARIANT_BOOL* result) {
    return Accept(result, [&] {
        const Incoming incoming = Load(fieldbusFrame, ::SequenceStart);
        const Client client = Find(incoming.reference, {State::SequenceEnded});
        // The held requests are queued while the state still refuses new ones, so later
        // transactions line up behind them.
        EnqueueHeld(*client);
        client->state = State::Connected;
        return true;
    });
}

HRESULT DTMBOCommChannel::ScanRequest(BSTR invokeId, VARIANT_BOOL* result) {
    return Accept(result, [&] {
        Require(GetBO()->hasFrame(), "there is no frame application to take the scan's response");
        Request request = NewRequest(Kind::Scan, invokeId, nullptr);
        // The release is checked again because the hook may have let the frame prepare it since
        // Accept looked.
        if (!OnCommPreScanRequest(*request) || GetBO()->released()) return false;
        Enqueue(std::move(request));
        return true;
    });
}

HRESULT DTMBOCommChannel::ZelScanRequest(VARIANT_BOOL* result) {
    // The response of this scan carries a null invoke id.
    return ScanRequest(nullptr, result);
}

HRESULT DTMBOCommChannel::GetSupportedProtocols(BSTR* result) {
    return channel_->Give(result, [&] {
        std::vector<BusCategory> categories;
        Require(GetSupportedBusCategories(categories), "can't list the protocols");
        const auto document =
            NewDocument(GetBO()->GetXMLManager(), &IXMLManager::newXMLDtmProtocols);
        com::ThrowIfFailed(document->SetClear());
        for (const BusCategory category : categories) {
            com::ThrowIfFailed(document->SetProtocol(category));
        }
        return Render(document);
    });
}

HRESULT DTMBOCommChannel::ValidateAddChild(BSTR childSystemTag, VARIANT_BOOL* result) {
    return Accept(result, [&] { return OnCommValidateAddChild(childSystemTag); });
}

HRESULT DTMBOCommChannel::ValidateRemoveChild(BSTR childSystemTag, VARIANT_BOOL* result) {
    return Accept(result, [&] { return OnCommValidateRemoveChild(childSystemTag); });
}

HRESULT DTMBOCommChannel::OnAddChild(BSTR childSystemTag) {
    // There is no result flag here, so a refusal by the hook is turned into an error message and
    // E_FAIL.
    return channel_->Run([&] { Require(OnCommAddChild(childSystemTag), "can't add the child"); });
}

HRESULT DTMBOCommChannel::OnRemoveChild(BSTR childSystemTag) {
    return channel_->Run(
        [&] { Require(OnCommRemoveChild(childSystemTag), "can't remove the child"); });
}

// The worker and the responses

bool DTMBOCommChannel::Work(XferRequest& request) {
    // Hands the request to the step for its kind. The scan case must not touch the client, which
    // is null there.
    switch (request.kind) {
        case Kind::Connect: return ConnectInWorkerThread(*request.client, request);
        case Kind::Disconnect: return DisconnectInWorkerThread(*request.client, request);
        case Kind::Transaction: return XferRequestInWorkerThread(*request.client, request);
        case Kind::Scan: return ScanRequestInWorkerThread(request);
    }
    return false;
}

bool DTMBOCommChannel::MakeReply(XferRequest& request, Document& reply) {
    // Throwing here makes the caller report the failure and send its general error response in
    // place of a reply.
    Require(request.carriedOut, "a request could not be carried out");
    switch (request.kind) {
        case Kind::Connect: return OnCommConnect(*request.client, request, reply);
        case Kind::Disconnect: return OnCommDisconnect(*request.client, reply);
        case Kind::Transaction: return OnCommPostXferRequest(*request.client, request, reply);
        case Kind::Scan: return OnCommPostScanRequest(request, reply);
    }
    return false;
}

// Requests finish in order, so a message only says that the oldest is due. Its pointer is not
// trusted: the request may have been dropped since.
void DTMBOCommChannel::XferRequestHandlingDoneInWorkerThread(const XferRequest* /*done*/) {
    // An error message in a modal box pumps messages; the next response must not overtake this one.
    if (makingReply_) {
        // Only the number is kept, as each message means no more than that one further request is
        // due.
        ++postponedMessages_;
        return;
    }
    channel_->Run([&] {
        // Empty if the request was dropped after its message was sent.
        const Request request = TakeFinished();
        if (!request) return;

        com::Bstr response;
        bool succeeded = false;
        // Stays set through the error message of the inner Run too. That Run lets no exception of
        // the body out, so the flag is reset on the failing path as well.
        makingReply_ = true;
        channel_->Run([&] {
            if (request->aborted()) return;
            Document reply;
            const bool answer = MakeReply(*request, reply);
            // Rendered even when the hook answered false, so that a hook can supply its own
            // negative response; the connect still counts as failed.
            if (reply) response = Render(reply);
            succeeded = answer && reply;
        });
        makingReply_ = false;
        for (; postponedMessages_ > 0; --postponedMessages_) RepostFinished();
        if (!response) response = ErrorResponse("unknownError", "the reply could not be made");

        // Checked once more, because making the reply may have let the frame end the connection. A
        // waiting connect is told with an abort response; the other kinds end without one.
        if (request->aborted()) {
            ClosePortIfIdle();
            if (request->kind == Kind::Connect) Respond(*request, AbortResponse());
            return;
        }
        // State and map are settled before the response goes out, so a client may send a
        // transaction from within OnConnectResponse.
        if (request->kind == Kind::Connect && succeeded) {
            request->client->state = State::Connected;
        } else if (request->kind == Kind::Connect || request->kind == Kind::Disconnect) {
            // A disconnect ends the connection even if its reply failed, and a failed connect
            // leaves no entry behind.
            End(*request->client);
        }
        // Closed before the response, since the client may connect again from its callback and
        // would then lose the port it has just opened.
        ClosePortIfIdle();
        Respond(*request, response);
    });
}

void DTMBOCommChannel::Respond(const XferRequest& request, BSTR response) {
    // A scan's response goes to the frame, not to a client; the client used below would be null.
    if (request.kind == Kind::Scan) return GetBO()->ScanResponse(request.invokeId, response);
    com::ResultOf([&, &callBack = request.client->callBack] {
        switch (request.kind) {
            case Kind::Connect: return callBack->OnConnectResponse(request.invokeId, response);
            case Kind::Disconnect:
                return callBack->OnDisconnectResponse(request.invokeId, response);
            default: return callBack->OnTransactionResponse(request.invokeId, response);
        }
    });
}

// Endings

bool DTMBOCommChannel::IsOnline() const {
    // A client that is still connecting does not count, so a pending connect alone does not stop
    // IDtm_PrepareToDelete.
    return std::ranges::any_of(
        clients_, [](const auto& entry) { return entry.second->state != State::Connecting; });
}

// The caller must hold a reference of its own, as the map's may be the last one and is dropped
// here.
void DTMBOCommChannel::End(ConnectedClient& client) {
    client.ending.request_stop();
    DiscardHeld(client);
    clients_.erase(client.clientid());
}

void DTMBOCommChannel::ClosePortIfIdle() {
    // A pending scan has no entry in clients_, so the requests are counted too.
    if (clients_.empty() && XferRequestPending() == 0) ClosePort();
}

// An exchange that is on the line runs to its end, or its reply could be taken for the next one's.
// A pause of the connection ends at once, as ending the connection wakes it.
HRESULT DTMBOCommChannel::Abort(BSTR fieldbusFrame) {
    // This does not go through Accept, so an abort is still taken after the release has begun.
    return channel_->Run([&] {
        const Incoming incoming = Load(fieldbusFrame, CommError);
        Require(OnCommPreAbort(incoming.document), kOtherMessage);
        const Client client =
            Find(incoming.reference,
                 {State::Connected, State::InSequence, State::SequenceEnded, State::Disconnecting});
        End(*client);
        ClosePortIfIdle();
    });
}

void DTMBOCommChannel::AbortConnections() {
    // With the map emptied first, callbacks find no connection to use, and a second call has
    // nobody left to tell.
    const auto clients = std::exchange(clients_, {});
    // First the exchange on the line, which ends at once: the end of its connection alone would let
    // it wait for the reply.
    const Requests requests = StopWorker();
    for (const auto& entry : clients) entry.second->ending.request_stop();
    // Closed before any client is told, so the callbacks below meet a channel that has already
    // shut down.
    ClosePort();

    for (const auto& entry : clients) {
        const ConnectedClient& client = *entry.second;
        // Its client has not received the reference yet; it is told by the response to its connect
        // request below.
        if (client.state == State::Connecting) continue;
        com::ResultOf([&] { return client.callBack->OnAbort(com::Bstr(client.clientid())); });
    }
    // Who waits for a scan or for a connection has no reference by which to be told.
    for (const Request& request : requests) {
        // Transactions and disconnects are dropped without a response, because OnAbort has already
        // told their clients.
        if (request->kind == Kind::Scan || request->kind == Kind::Connect) {
            Respond(*request, AbortResponse());
        }
    }
}

}  // namespace ZelFDT
