// Text values in the registry. A key is a path such as "HKCR\CLSID" or "HKLM\Software\ZelFDT212";
// keys and value names ignore case, and the empty name is a key's default value.
// A write that fails throws a com::Error that says why: STG_E_PATHNOTFOUND when the file's folder
// does not exist, else E_ACCESSDENIED.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "ComBase.h"

namespace zel::registry {

// The path of the file that holds the values; Linux only, where the registry is a file.
ZEL_RUNTIME_API std::string Location();
// Why that file may lack a key or a value that a caller looks for: it does not exist, is a folder
// or can't be read, or a line of it is neither a key, a value nor a comment. Empty if none holds.
ZEL_RUNTIME_API std::string Fault();

ZEL_RUNTIME_API std::optional<std::string> GetValue(const std::string& key,
                                                    const std::string& name = {});
// The names of the keys directly below; nothing if the key itself is missing.
ZEL_RUNTIME_API std::optional<std::vector<std::string>> SubKeys(const std::string& key);

// These two create every missing key on the way.
ZEL_RUNTIME_API void CreateKey(const std::string& key);
ZEL_RUNTIME_API void SetValue(const std::string& key, const std::string& name,
                              const std::string& value);
// Deletes the key, if it exists, with everything below it.
ZEL_RUNTIME_API void DeleteKey(const std::string& key);

}  // namespace zel::registry
