#pragma once

#include <optional>

#include "Parser.h"
#include "Tree.h"

namespace zel::xml {

// Checks every element whose namespace is in the document's schema cache, and gives it its type.
std::optional<Fault> Validate(DocumentData& document);

}  // namespace zel::xml
