// The type libraries of the FDT interfaces and of the framework's, as they are registered.
#pragma once

#include "SingleDataAccess.h"
#include "TypeLibrary.h"
#include "ZELFDT.h"
#include "fdt100.h"

namespace zel {

inline constexpr com::TypeLibrary kFdtLibrary = {LIBID_FDT100, 1, 2, 0, "FDT100"};
inline constexpr com::TypeLibrary kSingleDataAccessLibrary = {
    LIBID_SingleDataAccessLib, 1, 0, 0, "SingleDataAccessLib 1.0 Type Library"};
inline constexpr com::TypeLibrary kFrameworkLibrary = {LIBID_ZELFDT, 2, 12, 0x0409,
                                                       "ZelFDT Framework Type Library"};

}  // namespace zel
