#pragma once

#include <memory>

#include "MemoryLine.h"
#include "Zelcommodem.h"

namespace zel::sim {

// The whole DTM, on a line and a clock that exist in memory only.
inline com::ComPtr<IDtm> NewSimulatedModem(const std::shared_ptr<MemoryLine>& line) {
    return com::Create<Zelcommodem>(PortHardware{line, line}).As<IDtm>();
}

}  // namespace zel::sim
