#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "Dom.h"

namespace zel {

// The attribute types in the schema files that a device description binds to its prefixes.
class SchemaTable {
public:
    // Reads the files that the element's namespace declarations name. False if one of them does
    // not load, has an overlong name or would lie outside the directory, or if there is no
    // directory.
    [[nodiscard]] bool Load(const xml::Node& root, const std::string& directory);
    // Why a file did not load; otherwise empty.
    const std::string& error() const { return error_; }

    // The AttributeType that "prefix:name" or "name" refers to, or a null node if its file has
    // none. Nothing if the reference leads to no file.
    std::optional<xml::Node> Find(std::string_view reference) const;

private:
    using Types = std::unordered_map<std::string, xml::Node>;

    std::unordered_map<std::string, Types> typesByPrefix_;
    std::string error_;
};

}  // namespace zel
