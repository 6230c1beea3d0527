#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "Tree.h"

namespace zel::xml {

// What is wrong with a text, and at which byte.
struct Fault {
    std::string reason;
    std::size_t offset = 0;
};

// Appends the nodes of a UTF-8 text to an empty document; after a fault, some of them.
std::optional<Fault> Parse(std::string_view text, NodeData& document);

}  // namespace zel::xml
