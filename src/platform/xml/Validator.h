#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "Parser.h"
#include "Tree.h"

namespace zel::xml {

// Checks every element whose namespace is in the schema cache, and gives it its type. A fault is
// placed at the offset of its element, taken from those of all elements in document order, as the
// parser gives them.
std::optional<Fault> Validate(DocumentData& document,
                              const std::shared_ptr<const SchemaCache>& schemas,
                              std::span<const std::uint32_t> offsets);
// Checks only what the steps changed in the document, and whether a reader can take it: each
// element that they touched, with everything below those that they inserted.
std::optional<Fault> ValidateChanges(DocumentData& document, std::span<const Journal::Step> steps);

}  // namespace zel::xml
