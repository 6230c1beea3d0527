// What the documents that report on a device share.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "Dom.h"
#include "ZELFDTXML.h"

namespace zel {

// An unknown status is "invalid".
std::string_view StatusFlag2String(StatusFlag flag);

struct ErrorEntry {
    std::string name;
    std::string description;
    LONG nr = 0;
};

// Replaces the content of an fdt:StatusInformation by a filled copy of the model for each entry.
// False if the model lacks an attribute, or XML cannot hold a text.
[[nodiscard]] bool WriteErrorEntries(const xml::Node& container, const xml::Node& model,
                                     const std::vector<ErrorEntry>& entries);

}  // namespace zel
