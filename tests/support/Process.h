// What the tests do differently on each platform.
#pragma once

#include <cstddef>
#include <string>
#include <type_traits>

#include "ComBase.h"

namespace zel {

// Keeps this program's changes of the registry from other test programs.
void UsePrivateRegistry(const std::string& scratchDirectory);

// An exported function of a built server such as "ZELFDTXML"; null if there is none.
void* FindExport(const std::string& server, const char* name);
std::string ServerPath(const std::string& server);

// The bytes that the heap has handed out and not yet taken back.
std::size_t HeapInUse();

template <class... Parameters>
HRESULT CallExport(const std::string& server, const char* name,
                   std::type_identity_t<Parameters>... arguments) {
    using Entry = HRESULT(STDMETHODCALLTYPE*)(Parameters...);
    return reinterpret_cast<Entry>(FindExport(server, name))(arguments...);
}

}  // namespace zel
