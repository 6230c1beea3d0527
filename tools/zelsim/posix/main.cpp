// Runs a command with a simulated Zelcom device to talk to.
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <iostream>
#include <optional>
#include <string>

#include "NameTable.h"
#include "Terminal.h"

namespace zel::sim {
namespace {

constexpr std::string_view kUsage =
    R"(usage: zelsim [OPTION...] COMMAND [ARGUMENT...]

Runs the command with a simulated Zelcom device on a pseudo-terminal, whose path takes the place of
each argument {}. The device echoes the data of a request, the command byte included. The bytes on
the line go to the standard error stream, and the exit status is the command's.

  --reply-length N  cuts the echo to N bytes, or fills it up with zeros
  --baud N          takes as long as a line of that speed would
  --conduct LIST    how the device meets the first frames, such as normal,busy,busy;
                    the others are silent, short, noisy and gone
)";

constexpr Named<Conduct> kConducts[] = {{Conduct::Normal, "normal"}, {Conduct::Busy, "busy"},
                                        {Conduct::Silent, "silent"}, {Conduct::Short, "short"},
                                        {Conduct::Noisy, "noisy"},   {Conduct::Gone, "gone"}};

// Nothing if the option is known and its value fits it; else what is wrong.
std::optional<std::string> SetOption(std::string_view option, std::string_view value,
                                     Device& device, Terminal::Options& options) {
    if (option == "--reply-length") {
        device.replyLength = ParseInteger<std::uint16_t>(value);
        if (device.replyLength) return std::nullopt;
    } else if (option == "--baud") {
        options.baudRate = ParseInteger<int>(value);
        if (options.baudRate > 0) return std::nullopt;
    } else if (option == "--conduct") {
        std::vector<Conduct> conducts;
        for (const std::string_view name : Split(value, ",")) {
            const auto conduct = ValueOf(kConducts, name);
            if (!conduct) return "unknown conduct " + std::string(name);
            conducts.push_back(*conduct);
        }
        device.conduct = Script(conducts);
        return std::nullopt;
    } else {
        return "unknown option " + std::string(option);
    }
    return std::string(option) + " can't be " + std::string(value);
}

void Show(const char* direction, ByteView bytes) {
    if (bytes.empty()) return;
    std::string line = direction;
    for (const std::uint8_t& byte : bytes) line += ' ' + ToHex({&byte, 1});
    std::cerr << line + '\n';
}

int Run(char** command, std::string port) {
    for (char** argument = command; *argument; ++argument) {
        if (std::string_view(*argument) == "{}") *argument = port.data();
    }
    pid_t child = 0;
    if (const int error = posix_spawnp(&child, *command, nullptr, nullptr, command, environ)) {
        std::cerr << "zelsim: " << *command << ": " << std::strerror(error) << '\n';
        return 127;
    }
    int status = 0;
    return waitpid(child, &status, 0) == child && WIFEXITED(status) ? WEXITSTATUS(status) : 128;
}

int Main(char** arguments) {
    if (*arguments && std::string_view(*arguments) == "--help") {
        std::cout << kUsage;
        return 0;
    }
    Device device;
    Terminal::Options options;
    options.observer = [](ByteView received, ByteView reply) {
        Show("  to the device  ", received);
        Show("  from the device", reply);
    };
    for (; *arguments && arguments[1] && **arguments == '-'; arguments += 2) {
        if (const auto fault = SetOption(arguments[0], arguments[1], device, options)) {
            std::cerr << "zelsim: " << *fault << "; see --help\n";
            return 2;
        }
    }
    if (!*arguments || **arguments == '-') {
        std::cerr << kUsage;
        return 2;
    }
    const Terminal terminal(device, options);
    return Run(arguments, terminal.path());
}

}  // namespace
}  // namespace zel::sim

int main(int /*argc*/, char** argv) {
    return zel::sim::Main(argv + 1);
}
