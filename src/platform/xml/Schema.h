// Schemas in XDR (XML-Data Reduced), the language behind "x-schema:" namespaces.
#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "ContentModel.h"
#include "DataType.h"
#include "Dom.h"

namespace zel::xml {

struct Schema;

template <class Declaration>
using ByName = std::map<std::string, Declaration, std::less<>>;

struct AttributeType {
    DataType dataType;
    bool required = false;
    std::optional<std::string> defaultValue;
};

// An attribute that an element type lists.
struct AttributeUse {
    // Empty for an attribute of the element's own schema, which documents write without a prefix.
    std::string namespaceUri;
    std::string name;
    // These two override the type's.
    std::optional<bool> required;
    std::optional<std::string> defaultValue;
    // Found when first needed, since schemas that refer to each other come in any order.
    mutable const AttributeType* type = nullptr;
};

// What holds for an attribute of an element. Required with a default means a fixed value.
struct AttributeRule {
    const DataType* dataType;
    bool required;
    const std::string* defaultValue;
};

struct ElementType {
    enum class Content { Empty, TextOnly, ElementsOnly, Mixed };

    // Nothing if the attribute's schema is in the cache and does not declare it.
    std::optional<AttributeRule> RuleOf(const AttributeUse& use) const;
    // Nothing if the element may not have the attribute.
    std::optional<AttributeRule> FindAttribute(std::string_view namespaceUri,
                                               std::string_view name) const;

    const Schema* schema = nullptr;
    Content content = Content::Mixed;
    bool open = true;
    DataType dataType;
    ContentModel children;
    std::vector<AttributeUse> attributes;
    ByName<AttributeType> localAttributeTypes;
};

struct Schema {
    const SchemaCache* cache = nullptr;
    ByName<ElementType> elementTypes;
    ByName<AttributeType> attributeTypes;
};

// The schemas that documents are validated against, by namespace. It only grows.
class SchemaCache : public std::enable_shared_from_this<SchemaCache> {
public:
    SchemaCache() = default;
    // One that also answers with the schemas of `base`, which it keeps alive.
    explicit SchemaCache(std::shared_ptr<const SchemaCache> base) : base_(std::move(base)) {}
    SchemaCache(const SchemaCache&) = delete;
    SchemaCache& operator=(const SchemaCache&) = delete;

    // Does nothing if the namespace has a schema already.
    // Throws a com::Error that says what is wrong with a faulty one.
    void Add(const std::string& namespaceUri, const Document& source);
    const Schema* Find(std::string_view namespaceUri) const;

    // A node that has a type keeps the cache alive, since it may outlive every document. The
    // documents of one cache may go on several threads at once, so these two may be called so.
    void HoldType() const;
    void DropType() const;

private:
    std::shared_ptr<const SchemaCache> base_;
    ByName<std::unique_ptr<Schema>> schemas_;
    mutable std::atomic<std::size_t> typedNodes_ = 0;
    // Guards self_, which is set while typedNodes_ is above zero.
    mutable std::mutex selfLock_;
    mutable std::shared_ptr<const SchemaCache> self_;
};

}  // namespace zel::xml
