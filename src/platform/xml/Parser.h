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

// The largest text that a reader of ours, or of a peer, takes without a special setting: the
// depth of elements, the attributes of an element and its ancestors together (the look-up of a
// prefix may pass them all), and the length of one value.
inline constexpr std::size_t kMaxDepth = 200;
inline constexpr int kMaxAttributes = 1000;
inline constexpr std::size_t kMaxValueLength = 10'000'000;

// Appends the nodes of a UTF-8 text to an empty document; after a fault, some of them. Gives the
// offset of each element in document order, for the messages of the validator.
std::optional<Fault> Parse(const std::string& text, NodeData& document,
                           std::vector<std::uint32_t>& offsets);

// The same without the quick reader, whose results must not differ from these.
std::optional<Fault> ParseThoroughly(const std::string& text, NodeData& document,
                                     std::vector<std::uint32_t>& offsets);

// Reads a plain text, one without a document type, with ASCII names and only the predefined
// entities, straight into the document. False, leaving the document empty, for any other text and
// for any fault: those are for Parse to read and to explain.
bool ReadQuickly(const std::string& text, NodeData& document, std::vector<std::uint32_t>& offsets);

}  // namespace zel::xml
