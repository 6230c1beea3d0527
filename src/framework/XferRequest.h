// Connections and their requests. Both are made and destroyed on the channel's own thread.
#pragma once

#include <memory>
#include <stop_token>
#include <string>

#include "Bstr.h"
#include "Clock.h"
#include "ComPtr.h"
#include "Framework.h"

namespace ZelFDT {

// A channel derives from these two to keep what its protocol needs.
struct ConnectedClientBusInfo {
    virtual ~ConnectedClientBusInfo() = default;
};
struct XferRequestBusInfo {
    virtual ~XferRequestBusInfo() = default;
};

class ConnectedClient {
public:
    enum class State { Connecting, Connected, InSequence, SequenceEnded, Disconnecting };

    ConnectedClient(std::string reference, std::unique_ptr<ConnectedClientBusInfo> info)
        : reference_(std::move(reference)), info_(std::move(info)) {}

    // The communication reference.
    const std::string& clientid() const { return reference_; }
    ConnectedClientBusInfo& businfo() const { return *info_; }

    com::ComPtr<IFdtCommunicationEvents> callBack;
    State state = State::Connecting;
    os::Milliseconds sequenceDelay{};
    // Once this is requested, the worker thread sends nothing more for the connection, and the
    // pause of its request ends.
    std::stop_source ending;

private:
    std::string reference_;
    std::unique_ptr<ConnectedClientBusInfo> info_;
};

// One thread at a time has a request: the channel's, the worker, then the channel's again.
class XferRequest {
public:
    enum class Kind { Connect, Disconnect, Transaction, Scan };

    XferRequest(Kind requestKind, std::unique_ptr<XferRequestBusInfo> info)
        : kind(requestKind), info_(std::move(info)) {}

    XferRequestBusInfo& businfo() const { return *info_; }
    bool aborted() const { return client && client->ending.stop_requested(); }
    // Requested when the request's connection ends. A scan has none.
    std::stop_token abortion() const {
        return client ? client->ending.get_token() : std::stop_token();
    }

    Kind kind;
    com::Bstr invokeId;
    // A scan has none.
    std::shared_ptr<ConnectedClient> client;
    os::Milliseconds pauseBefore{};
    bool carriedOut = false;

private:
    std::unique_ptr<XferRequestBusInfo> info_;
};

}  // namespace ZelFDT
