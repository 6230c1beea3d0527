#include "SchemaTable.h"

#include <algorithm>

#include "Text.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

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

}  // namespace

bool SchemaTable::Load(const xml::Node& root, const std::string& directory) {
    for (const xml::Node& attribute : root.Attributes()) {
        const std::string value = attribute.Text();
        if (attribute.name().find("xmlns") == std::string::npos ||
            value.find("x-schema") == std::string::npos) {
            continue;
        }
        const std::string file = value.substr(value.find(':') + 1);
        if (CountCharacters(file) > kLongestFileName || !StaysInDirectory(file)) return false;
        // Else the name would count from the root of the file system.
        if (directory.empty()) {
            error_ = "There is no schema directory to read '" + file + "' from.";
            return false;
        }
        const auto schema = xml::Document::New();
        if (!schema.LoadFile((directory + '\\').append(file))) {
            error_ = GetParseError(schema);
            return false;
        }

        Types types;
        for (const xml::Node& type : schema.ElementsByTagName("AttributeType")) {
            if (const auto name = GetNodeValue(type, "name")) types.try_emplace(*name, type);
        }
        // The default namespace comes to stand under "xmlns".
        typesByPrefix_[std::string(attribute.baseName())] = std::move(types);
    }
    return true;
}

std::optional<xml::Node> SchemaTable::Find(std::string_view reference) const {
    auto pieces = Split(reference, ":");
    if (pieces.empty()) return std::nullopt;
    if (pieces.size() == 1) pieces.insert(pieces.begin(), "xmlns");

    const auto file = typesByPrefix_.find(std::string(pieces[0]));
    if (file == typesByPrefix_.end()) return std::nullopt;
    const auto type = file->second.find(std::string(pieces[1]));
    return type == file->second.end() ? xml::Node() : type->second;
}

}  // namespace zel
