// Texts as a peer may write them: instances of the shipped schemas, made at random from their
// declarations, with every optional part present or absent, values at the edges of their types,
// comments and processing instructions between elements, and prefixes of the peer's own choice.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "Dom.h"
#include "Schema.h"

namespace zel::contract {

class PeerTexts {
public:
    // Reads every schema of the shipped data.
    PeerTexts();

    // A text whose root is the element FDT of the schema file; nothing when the walk found no
    // instance that the schemas accept. `described` says how it was made. A careless text need
    // not fit the schemas: it may leave out parts and namespaces, bind the data types to another
    // namespace, and hold values outside their types.
    std::optional<std::string> Make(const std::string& schemaFile, std::mt19937_64& random,
                                    std::string& described, bool careless = false) const;
    // Whether the schemas accept the text.
    bool Accepts(const std::string& text) const;
    // A text reduced to what a reader may rely on: elements and attributes by namespace and base
    // name, attributes in order of name, typed values as the schemas read them, other texts,
    // comments and processing instructions. Namespace declarations, the XML declaration and the
    // form of the markup do not count, nor the attributes named, whether they are there or not:
    // each by the base names of its elements from the root and its own, as "a/b@c".
    std::string Essence(const std::string& text, const std::vector<std::string>& unread) const;
    // The values of a text's attributes, as the schemas read them or else as they stand, by the
    // path of namespaces and base names that leads to them; the first of each path.
    std::map<std::string, std::string> Values(const std::string& text) const;

private:
    using Name = std::pair<std::string, std::string>;  // namespace, base name
    class Writer;

    // The text, validated if the schemas take it; a document without a root if it is malformed.
    xml::Document Read(const std::string& text) const;

    std::shared_ptr<xml::SchemaCache> cache_;
    // The elements that each element type lists below it, in and under its groups.
    std::map<Name, std::vector<Name>> listed_;
    // The prefixes that the shipped templates use.
    std::map<std::string, std::string> usualPrefixes_;
};

}  // namespace zel::contract
