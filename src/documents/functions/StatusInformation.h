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
    // An entry that was read from a text is written back as it was read.
    xml::Node read;
};

// The fdt:EnumeratorEntry children of an fdt:StatusInformation, each kept whole. None without one.
std::vector<ErrorEntry> ReadErrorEntries(const xml::Node& container);

// Whether an entry with these texts can be written on the model: it has the three attributes
// that an entry fills, and XML can hold the texts.
bool CanWriteErrorEntry(const xml::Node& model, std::string_view name,
                        std::string_view description);

// Replaces the content of an fdt:StatusInformation by an entry for each: the one that was read, or
// a filled copy of the model. False if the model lacks an attribute.
[[nodiscard]] bool WriteErrorEntries(const xml::Node& container, const xml::Node& model,
                                     const std::vector<ErrorEntry>& entries);

// Whether a filled copy of the model would fit at the end of the container, as WriteErrorEntries
// writes it. A trial that leaves the DOM as it is, and costs what one entry costs.
bool FitsAsEntry(const xml::Document& dom, const xml::Node& container, const xml::Node& model,
                 const ErrorEntry& entry);

}  // namespace zel
