#pragma once

#include <optional>
#include <span>

#include "Parser.h"
#include "Tree.h"

namespace zel::xml {

// Checks every element whose namespace is in the document's schema cache, and gives it its type.
std::optional<Fault> Validate(DocumentData& document);
// Checks only what the steps changed in the document, and whether a reader can take it: each
// element that they touched, with everything below those that they inserted.
std::optional<Fault> ValidateChanges(DocumentData& document, std::span<const Journal::Step> steps);

}  // namespace zel::xml
