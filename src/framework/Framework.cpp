#include "Framework.h"

#include <iostream>

#include "Server.h"

namespace ZelFDT {
namespace {

std::string startedModule;

}  // namespace

void Init(const std::string& modulePath) {
    startedModule = modulePath;
}

void ReportWithoutFrame(std::string_view progId, std::string_view text) {
    std::cerr << progId << " (" << startedModule << "): " << text << '\n';
}

}  // namespace ZelFDT

// The framework has no classes to create. It registers the type library of its interfaces.
const zel::com::Server& zel::com::ThisServer() {
    static const Server server = {kFrameworkLibrary, std::nullopt};
    return server;
}
