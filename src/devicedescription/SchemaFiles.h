// The schema files that a device description names. They come from the schema directory alone.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "Dom.h"
#include "Schema.h"

namespace zel {

// A null document, with the reason in `error`, if the name is too long or would lead out of the
// directory, if there is no directory, or if the file does not load.
xml::Document ReadSchemaFile(std::string_view file, const std::string& directory,
                             std::string& error);

// The schema namespaces that the root of a parsed description declares and elements of it stand
// in, but that `known` lacks; in the order declared.
std::vector<std::string> OwnSchemaNamespaces(const xml::Document& parsed,
                                             const xml::SchemaCache* known);

// The schemas of `known` and those of the namespaces, read from the directory. Null, with the
// reason in `error`, if a file does not load or is no schema.
std::shared_ptr<const xml::SchemaCache> WithOwnSchemas(
    std::shared_ptr<const xml::SchemaCache> known, const std::vector<std::string>& namespaces,
    const std::string& directory, std::string& error);

}  // namespace zel
