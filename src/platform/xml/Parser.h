#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Tree.h"

namespace zel::xml {

// What is wrong with a text, and at which byte.
struct Fault {
    std::string reason;
    std::size_t offset = 0;
};

// Appends the nodes of a UTF-8 text to an empty document; after a fault, some of them. Gives the
// offset of each element in document order, for the messages of the validator.
std::optional<Fault> Parse(std::string_view text, NodeData& document,
                           std::vector<std::uint32_t>& offsets);

}  // namespace zel::xml
