#pragma once

#include "ComBase.h"

namespace zel::com {

struct TypeLibrary {
    GUID id;
    WORD major;
    WORD minor;
    LCID locale;
    const char* help;
};

// Enters the library that this module carries into the registry, or takes it out again.
// Failures throw a com::Error.
void RegisterTypeLibrary(const TypeLibrary& library);
void UnregisterTypeLibrary(const TypeLibrary& library);

}  // namespace zel::com
