// Runs registry scripts (.rgs):
//
//     HKCR { NoRemove CLSID { ForceRemove %CLASSID% = s 'text' { val Name = s 'text' } } }
//
// A NoRemove key outlives unregistration; a ForceRemove key is deleted before it is written.
// A fault in the script, or a registry that cannot be written, throws a com::Error.
#pragma once

#include <map>
#include <string>
#include <string_view>

namespace zel::com {

// What stands for each %NAME% of a script.
using Replacements = std::map<std::string, std::string, std::less<>>;

void RegisterScript(std::string_view script, const Replacements& replacements);
void UnregisterScript(std::string_view script, const Replacements& replacements);

}  // namespace zel::com
