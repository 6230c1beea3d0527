#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "ComPtr.h"
#include "Text.h"
#include "ZELFDTXML.h"

namespace zel {

// The smallest frame application: it hosts one modem DTM through the FDT interfaces, plays the
// client of its channel, and collects what comes back. What cannot be set up throws a com::Error.
class Frame {
public:
    struct Command {
        // The first byte is the command.
        Bytes data;
        LONG replyLength = 0;
        bool secure = false;
        LONG delay = 0;
    };

    struct Response {
        std::string invokeId;
        std::string xml;
    };

    // What a response of the channel says. Each content fills its own fields.
    struct Reply {
        CommunicationContent content = CommError;
        std::string reference;
        std::string tag;
        // The reply data, or the identifier of the device that was connected.
        Bytes data;
        ZelcomDataExchangeInfo status{};
        FDTCommunicationError error = fdtCEunknownError;
        std::string descriptor;
    };

    // The invoke identifier of a request; nothing if it was refused.
    using Ticket = std::optional<std::string>;

    // The registered DTM.
    static com::ComPtr<IDtm> NewModem();

    explicit Frame(com::ComPtr<IDtm> dtm = NewModem(), const std::string& subdevice = {});
    Frame(const Frame&) = delete;
    // Prepares the DTM for its release, if the frame still has it.
    ~Frame();

    bool SetParameter(const std::string& name, const std::string& value);

    Ticket Scan();
    Ticket Connect(const std::string& tag);
    Ticket Exchange(const std::string& reference, const Command& command);
    Ticket Disconnect(const std::string& reference);
    bool Abort(const std::string& reference);
    // Hands any text to ConnectRequest, TransactionRequest or DisconnectRequest.
    Ticket Request(CommunicationContent method, const std::string& xml);

    // Pumps messages until there is a response, and takes the oldest. Throws if none comes.
    Response Await(std::chrono::milliseconds timeout = std::chrono::minutes(5));
    Reply Read(const Response& response) const;

    com::ComPtr<IDtm> dtm;
    com::ComPtr<IFdtCommunication> channel;

    // What the DTM has said so far.
    std::deque<Response> responses;
    std::vector<std::string> errors;
    std::vector<std::string> traces;
    // The other events, by their names, such as "OnAbort REFERENCE".
    std::vector<std::string> notices;
    // Runs after each of these, inside the DTM's call.
    std::function<void()> onEvent;

private:
    class Events;

    void Start(const std::string& subdevice);
    void Stop();
    template <class Method, class... Arguments>
    std::string Write(CommunicationContent content, Method send, Arguments&&... arguments);

    com::ComPtr<IXMLManager> manager_;
    com::ComPtr<Events> events_;
    unsigned long long requests_ = 0;
};

}  // namespace zel
