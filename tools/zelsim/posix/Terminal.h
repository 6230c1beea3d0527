#pragma once

#include <functional>
#include <string>
#include <thread>

#include "Descriptor.h"
#include "Device.h"

namespace zel::sim {

// A device behind a pseudo-terminal, served by a thread of its own while the object lives.
class Terminal {
public:
    struct Options {
        // Holds each reply back for as long as request and reply take at this speed.
        std::optional<int> baudRate;
        // Sees each frame and speed command, just before its reply is sent.
        std::function<void(ByteView received, ByteView reply)> observer;
    };

    // Throws a std::system_error if there is no pseudo-terminal to be had.
    explicit Terminal(Device device = {}, Options options = {});

    // The name under which a program opens the port.
    const std::string& path() const { return path_; }

private:
    void Serve(const std::stop_token& stop);
    // Adds to the input. False if the line stays quiet.
    bool Receive(Bytes& input);
    // False once the line is unplugged.
    bool Answer(ByteView frame);

    Device device_;
    Options options_;
    os::Descriptor master_;
    // Keeps the terminal from hanging up between two programs.
    os::Descriptor slave_;
    std::string path_;
    std::jthread server_;
};

}  // namespace zel::sim
