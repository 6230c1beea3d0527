// What the tests do differently on each platform.
#pragma once

#include <string>

namespace zel {

// Keeps this program's changes of the registry from other test programs.
void UsePrivateRegistry(const std::string& scratchDirectory);

// An exported function of a built server such as "ZELFDTXML"; null if there is none.
void* FindExport(const std::string& server, const char* name);
std::string ServerPath(const std::string& server);

}  // namespace zel
