#include "SchemaTable.h"

#include "SchemaFiles.h"
#include "Text.h"
#include "XMLUtilities.h"

namespace zel {

bool SchemaTable::Load(const xml::Node& root, const std::string& directory) {
    for (const xml::Node& attribute : root.Attributes()) {
        const std::string value = attribute.Text();
        if (attribute.name().find("xmlns") == std::string::npos ||
            value.find("x-schema") == std::string::npos) {
            continue;
        }
        const auto schema = ReadSchemaFile(value.substr(value.find(':') + 1), directory, error_);
        if (!schema) return false;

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
