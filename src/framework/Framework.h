// A stand-in for the DTM framework zelfdtatl_212: as much of it as a communication DTM needs.
#pragma once

#include <string>

#include "Libraries.h"

#ifdef zelfdtatl_212_EXPORTS
#define ZELFDT_API ZEL_EXPORT
#else
#define ZELFDT_API ZEL_RUNTIME_API
#endif

namespace ZelFDT {

// The framework is built on the same platform layer as the servers.
using namespace zel;

// A DTM's module calls this once, as it starts.
ZELFDT_API void Init(const std::string& modulePath);

// Where an error message goes while there is no frame application to take it.
void ReportWithoutFrame(std::string_view progId, std::string_view text);

}  // namespace ZelFDT
