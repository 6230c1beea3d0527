// A COM server describes itself by defining ThisServer(); Server.cpp supplies its entry points.
#pragma once

#include <optional>
#include <string_view>

#include "ComBase.h"
#include "TypeLibrary.h"

namespace zel::com {

// A class that clients can create.
struct CreatableClass {
    CLSID id;
    // Without its version; the versioned one ends in ".1".
    std::string_view progId;
    // May use CLASSID, PROGID, VIPROGID, TLBID, THREADINGMODEL and MODULE.
    std::string_view registryScript;
    HRESULT (*create)(IUnknown* outer, REFIID iid, void** object);
};

struct Server {
    std::optional<TypeLibrary> library;
    std::optional<CreatableClass> creatable;
};

const Server& ThisServer();

}  // namespace zel::com
