// Talks to a Zelcom device through the modem DTM.
#include <algorithm>
#include <iostream>
#include <string_view>

#include "DocumentCalls.h"
#include "Frame.h"
#include "SerialLine.h"

namespace zel {
namespace {

constexpr std::string_view kUsage =
    R"(usage: zelframe scan --port PORT
       zelframe exchange --port PORT --data HEX --reply-length N [--secure]

scan prints the topology: the device on the line, if there is one.
exchange connects, sends one command, disconnects, and prints each response.

  --port PORT       COM1, COM2 and so on; on Linux also a device path
  --data HEX        the command byte and its data, two digits per byte
  --reply-length N  the number of data bytes that the device replies with
  --secure          binds the frame to the device, by a CRC seeded with its identifier

The exit status is 0 if a device was found or answered and nothing failed, 2 for wrong arguments,
and 1 otherwise.
)";

struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Options {
    bool scan = false;
    std::optional<std::string> port;
    std::optional<Bytes> data;
    std::optional<LONG> replyLength;
    bool secure = false;
};

Options Parse(const std::vector<std::string>& arguments) {
    if (arguments.empty() || (arguments[0] != "scan" && arguments[0] != "exchange")) {
        throw UsageError("the command must be scan or exchange");
    }
    Options options;
    options.scan = arguments[0] == "scan";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& option = arguments[i];
        const auto value = [&] {
            if (++i == arguments.size()) throw UsageError(option + " needs a value");
            return arguments[i];
        };
        if (option == "--port") {
            options.port = value();
        } else if (option == "--data" && !options.scan) {
            options.data = FromHex(value());
        } else if (option == "--reply-length" && !options.scan) {
            options.replyLength = ParseInteger<LONG>(value());
        } else if (option == "--secure" && !options.scan) {
            options.secure = true;
        } else {
            throw UsageError(arguments[0] + " has no option " + option);
        }
    }
    if (!options.port) throw UsageError("--port is missing");
    if (options.scan) return options;
    if (!options.data) throw UsageError("--data must give bytes in hexadecimal");
    if (!options.replyLength) throw UsageError("--reply-length must give a number");
    return options;
}

void RequireOfDtm(const Frame& frame, bool condition, const std::string& failure) {
    Require(condition, frame.errors.empty() ? failure : failure + ": " + frame.errors.front());
}

Frame::Response Print(Frame& frame, const Frame::Ticket& ticket) {
    RequireOfDtm(frame, ticket.has_value(), "request refused");
    Frame::Response response = frame.Await();
    std::cout << Trim(response.xml) << std::endl;
    Require(std::cout.good(), "can't write the output");
    return response;
}

void Scan(Frame& frame) {
    const std::string topology = Print(frame, frame.Scan()).xml;
    RequireOfDtm(frame, topology.find("<zel:ZELCOMDevice") != std::string::npos, "no device found");
}

void Exchange(Frame& frame, const Frame::Command& command) {
    const Frame::Reply connection = frame.Read(Print(frame, frame.Connect("zelframe")));
    Require(connection.content == ConnectResponse, connection.descriptor);
    const Frame::Reply reply =
        frame.Read(Print(frame, frame.Exchange(connection.reference, command)));
    const Frame::Reply farewell = frame.Read(Print(frame, frame.Disconnect(connection.reference)));
    Require(reply.content == DataExchangeResponse, reply.descriptor);
    RequireOfDtm(frame, farewell.content == DisconnectResponse, "can't disconnect");
}

// The DTM does not say why a port does not open, so a missing device and a missing right look
// alike. The system tells them apart.
std::string WithPortFault(std::string text, const std::string& port) {
    if (text.ends_with("can't open COM interface")) {
        text += "; port " + port + ": " + os::WhyNotOpen(port).value_or("it opens now");
    }
    return text;
}

void Run(const Options& options) {
    Frame frame;
    try {
        const bool portIsSet = frame.SetParameter("port", *options.port);
        RequireOfDtm(frame, portIsSet, "can't set the port");
        if (options.scan) {
            Scan(frame);
        } else {
            Exchange(frame, {*options.data, *options.replyLength, options.secure});
        }
        RequireOfDtm(frame, frame.errors.empty(), "the DTM reported an error");
    } catch (const com::Error& error) {
        throw com::Error(error.code(), WithPortFault(error.what(), *options.port));
    }
}

int Fail(int status, std::string reason) {
    const auto isControl = [](unsigned char c) { return c < ' '; };
    std::ranges::replace_if(reason, isControl, ' ');
    std::cerr << "zelframe: " << (reason.empty() ? "a call of the DTM failed" : reason) << '\n';
    return status;
}

int Main(const std::vector<std::string>& arguments) {
    if (std::ranges::count(arguments, "--help") > 0) {
        std::cout << kUsage;
        return 0;
    }
    try {
        Run(Parse(arguments));
        return 0;
    } catch (const UsageError& error) {
        return Fail(2, error.what() + std::string("; see --help"));
    } catch (const std::exception& error) {
        return Fail(1, error.what());
    } catch (const char* text) {
        return Fail(1, text);
    }
}

}  // namespace
}  // namespace zel

int main(int argc, char** argv) {
    CoInitialize(nullptr);
    const int status = zel::Main({argv + 1, argv + argc});
    CoUninitialize();
    return status;
}
