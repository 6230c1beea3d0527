#include "SchemaFiles.h"

#include <algorithm>
#include <optional>

#include "ComError.h"
#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr std::string_view kSchemaNamespace = "x-schema:";

// No longer path opens on Windows, and following one step by step takes long.
constexpr std::size_t kLongestFileName = 260;

// Windows drops blanks and dots from the end of a step, so ".. " may climb as well.
bool Climbs(std::string_view step) {
    return step.starts_with("..") && step.find_first_not_of(". ") == std::string_view::npos;
}

bool StaysInDirectory(std::string_view file) {
    const bool absolute =
        file.starts_with('\\') || file.starts_with('/') || file.find(':') != std::string_view::npos;
    return !absolute && std::ranges::none_of(Split(file, "\\/"), Climbs);
}

bool DeclaresNamespace(std::string_view attribute) {
    return attribute == "xmlns" || attribute.starts_with("xmlns:");
}

}  // namespace

xml::Document ReadSchemaFile(std::string_view file, const std::string& directory,
                             std::string& error) {
    if (CountCharacters(file) > kLongestFileName) {
        error = "The schema file name " + Quoted(file) + " is longer than 260 characters.";
        return {};
    }
    if (!StaysInDirectory(file)) {
        error = "The schema file name " + Quoted(file) + " leads out of the schema directory.";
        return {};
    }
    // Else the name would count from the root of the file system.
    if (directory.empty()) {
        error = "There is no schema directory to read " + Quoted(file) + " from.";
        return {};
    }
    auto schema = xml::Document::New();
    if (!schema.LoadFile((directory + '\\').append(file))) {
        error = GetParseError(schema);
        return {};
    }
    return schema;
}

std::vector<std::string> OwnSchemaNamespaces(const xml::Document& parsed,
                                             const xml::SchemaCache* known) {
    std::vector<std::string> own;
    const xml::Node root = parsed.Root();
    if (!root) return own;
    // Found only if the root declares such a namespace.
    std::optional<std::vector<std::string>> used;
    for (const xml::Node& attribute : root.Attributes()) {
        std::string uri = attribute.Text();
        if (!DeclaresNamespace(attribute.name()) || !uri.starts_with(kSchemaNamespace) ||
            (known && known->Find(uri)) || std::ranges::count(own, uri) > 0) {
            continue;
        }
        if (!used) used = root.NamespacesInUse();
        if (std::ranges::count(*used, uri) > 0) own.push_back(std::move(uri));
    }
    return own;
}

std::shared_ptr<const xml::SchemaCache> WithOwnSchemas(
    std::shared_ptr<const xml::SchemaCache> known, const std::vector<std::string>& namespaces,
    const std::string& directory, std::string& error) {
    auto schemas = std::make_shared<xml::SchemaCache>(std::move(known));
    for (const std::string& uri : namespaces) {
        const auto file = ReadSchemaFile(uri.substr(kSchemaNamespace.size()), directory, error);
        if (!file) return nullptr;
        try {
            schemas->Add(uri, file);
        } catch (const com::Error& fault) {
            error = "The file '" + file.error().url +
                    "' is no schema that can be used: " + fault.what();
            return nullptr;
        }
    }
    return schemas;
}

}  // namespace zel
