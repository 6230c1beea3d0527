#pragma once

#include "Frame.h"
#include "SimulatedModem.h"
#include "Support.h"

namespace zel {

using sim::Conduct;
using testing::Contains;
using testing::ElementsAre;
using testing::IsEmpty;
using Texts = std::vector<std::string>;

inline constexpr const char* kSpeed = "> fbfbfbfbe4";
inline constexpr const char* kIdentify = "> ff2b0995";
inline constexpr const char* kProbe = "> ff0f0107e76f";

// A frame with the DTM, whose port is a line in memory.
struct Rig {
    explicit Rig(const std::string& subdevice = {})
        : frame(sim::NewSimulatedModem(line), subdevice) {
        line->recording = true;
    }

    // The response to the only open request.
    Frame::Reply ReplyTo(const Frame::Ticket& ticket) {
        if (!ticket) throw std::runtime_error("refused: " + testing::PrintToString(frame.errors));
        const Frame::Response response = frame.Await();
        EXPECT_EQ(response.invokeId, ticket);
        return frame.Read(response);
    }

    // Gives the reference, and forgets what the line has seen.
    std::string Connect() {
        const Frame::Reply reply = ReplyTo(frame.Connect("tag"));
        EXPECT_EQ(reply.content, ConnectResponse);
        line->TakeLog();
        return reply.reference;
    }

    // What was written since the log was last taken.
    Texts Written() {
        Texts log = line->TakeLog();
        std::erase_if(log, [](const std::string& event) { return event[0] != '>'; });
        return log;
    }

    std::shared_ptr<sim::MemoryLine> line = std::make_shared<sim::MemoryLine>();
    Frame frame;
};

// A Zelcom message that no schema checks.
inline std::string Unchecked(const std::string& message) {
    return R"(<FDT xmlns:fdt="other">)" + message + "</FDT>";
}

}  // namespace zel
