// Any request text into the channel, and any bytes from the device. An input is the text, a form
// feed, and the bytes; communicationReference="" in the text stands for the open connection.
#include <algorithm>
#include <cstdlib>

#include "Frame.h"
#include "SimulatedModem.h"

namespace zel {
namespace {

void Check(bool condition) {
    if (!condition) std::abort();
}

// While it has a script, the line gives that in place of the device's replies.
class ScriptedLine : public sim::MemoryLine {
public:
    std::size_t Read(std::span<std::uint8_t> buffer, const std::stop_token& stop) override {
        if (!script) return MemoryLine::Read(buffer, stop);
        if (script->empty()) return 0;
        // The first byte says how many of the next ones arrive in time.
        const std::string_view arrived =
            script->substr(1, std::min<std::size_t>(script->front() & 0xFF, buffer.size()));
        std::ranges::copy(arrived, buffer.begin());
        script->remove_prefix(1 + arrived.size());
        return arrived.size();
    }

    std::optional<std::string_view> script;
};

const auto line = std::make_shared<ScriptedLine>();
Frame* frame = nullptr;

// An accepted request gets one response, which loads; a refused one leaves the line alone.
// Gives the reference of a connection that the request has opened.
std::string Finish(const Frame::Ticket& ticket) {
    if (!ticket) {
        Check(std::ranges::none_of(line->TakeLog(), [](auto& event) { return event[0] == '>'; }));
        return {};
    }
    const Frame::Response response = frame->Await();
    Check(response.invokeId == ticket && frame->responses.empty());
    line->TakeLog();
    if (response.xml.find("<TopologyScan") != std::string::npos) return {};
    const Frame::Reply reply = frame->Read(response);
    return reply.content == ConnectResponse ? reply.reference : "";
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/) {
    frame = new Frame(sim::NewSimulatedModem(line));
    line->recording = true;
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string text(input.substr(0, input.find('\f')));

    line->script.reset();
    const std::string reference = Finish(frame->Connect("tag"));
    Check(!reference.empty());
    constexpr std::string_view kEmptyReference = R"(communicationReference="")";
    if (const auto at = text.find(kEmptyReference); at != text.npos) {
        text.insert(at + kEmptyReference.size() - 1, reference);
    }

    line->script = input.substr(std::min(input.find('\f'), size));
    Finish(frame->Request(DataExchangeRequest, text));
    const std::string second = Finish(frame->Request(ConnectRequest, text));
    if (!second.empty()) Check(frame->Abort(second));
    Finish(frame->Scan());

    const com::Bstr message(text);
    VARIANT_BOOL accepted = VARIANT_FALSE;
    frame->channel->SequenceBegin(message, &accepted);
    frame->channel->SequenceEnd(message, &accepted);
    frame->channel->SequenceStart(message, &accepted);
    Finish(frame->Request(DisconnectRequest, text));
    frame->channel->Abort(message);
    frame->Abort(reference);

    frame->errors.clear();
    frame->notices.clear();
    return 0;
}

}  // namespace zel
