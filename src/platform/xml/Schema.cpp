/*
 * Turns XDR schema documents into element and attribute types, and finds the rule that applies to
 * an attribute. SchemaCache::Add wraps the source in a tree of Declaration objects, which checks
 * the syntax of the whole tree; the readers then fill a new Schema from it, and the cache takes
 * that in last. Uses of attribute types are kept by name and resolved when a rule is asked for, so
 * they may precede the declaration or the schema they refer to. Faults leave as com::Error. Typed
 * nodes are counted, and the cache holds itself alive while there are some.
 */
#include "Schema.h"

#include <algorithm>

#include "ComError.h"
#include "NameTable.h"
#include "Text.h"
#include "Tree.h"

namespace zel::xml {
namespace {

constexpr std::string_view kSchemaNamespace = "urn:schemas-microsoft-com:xml-data";
constexpr std::string_view kDataTypeNamespace = "urn:schemas-microsoft-com:datatypes";

using Content = ElementType::Content;
enum class Order { Sequence, One, Many };

constexpr Named<Content> kContents[] = {{Content::Empty, "empty"},
                                        {Content::TextOnly, "textOnly"},
                                        {Content::ElementsOnly, "eltOnly"},
                                        {Content::Mixed, "mixed"}};
constexpr Named<Order> kOrders[] = {
    {Order::Sequence, "seq"}, {Order::One, "one"}, {Order::Many, "many"}};
constexpr Named<bool> kOpen[] = {{true, "open"}, {false, "closed"}};
constexpr Named<bool> kRequired[] = {{true, "yes"}, {false, "no"}};
// For minOccurs a "1" means not optional, and for maxOccurs, below, not repeated. Other numbers,
// such as "2", are refused by Choose.
constexpr Named<bool> kOptional[] = {{true, "0"}, {false, "1"}};
constexpr Named<bool> kRepeated[] = {{true, "*"}, {false, "1"}};

// The attributes and children that each element of the language may have.
struct Syntax {
    std::string_view element;
    // Words parted by spaces. The "dt:" is fixed here, whatever prefix the source binds to the
    // data type namespace.
    std::string_view attributes;
    std::string_view children;
};
// Declaration looks up its row without a test for the end of the table, so a name added to a
// children column needs a row too.
constexpr Syntax kSyntax[] = {
    {"Schema", "name", "ElementType AttributeType"},
    {"ElementType", "name content order model dt:type dt:values dt:minLength dt:maxLength",
     "element group attribute AttributeType datatype"},
    {"AttributeType", "name required default dt:type dt:values dt:minLength dt:maxLength",
     "datatype"},
    {"element", "type minOccurs maxOccurs", ""},
    {"group", "order minOccurs maxOccurs", "element group"},
    {"attribute", "type required default", ""},
    {"datatype", "dt:type dt:values dt:minLength dt:maxLength", ""},
};

// Compares whole words: "type" is not found in the row of `datatype`, which has "dt:type".
bool Lists(std::string_view words, std::string_view word) {
    return std::ranges::count(Split(words, " "), word) > 0;
}

// An element of the schema, checked against the syntax and rid of all that is foreign.
class Declaration {
public:
    // The element must have a row in kSyntax: Add checks the root, and the test of the children
    // covers those below. Children are constructed here in turn, so a syntax fault deep in the
    // tree throws before any type is filled.
    explicit Declaration(const Node& element) : element_(element) {
        const Syntax& syntax = *std::ranges::find(kSyntax, keyword(), &Syntax::element);
        for (const Node& attribute : element.Attributes()) {
            const bool ofDataType = attribute.NamespaceUri() == kDataTypeNamespace;
            // Passes over namespace declarations and foreign attributes. A misspelt attribute
            // without a prefix is not foreign and fails below.
            if (!ofDataType && (!attribute.prefix().empty() || attribute.name() == "xmlns")) {
                continue;
            }
            // With d bound to the data type namespace, d:type is stored as "dt:type", the one
            // spelling that the readers ask for.
            const std::string key = (ofDataType ? "dt:" : "") + std::string(attribute.baseName());
            if (!Lists(syntax.attributes, key)) Fail("unknown attribute '" + key + "'");
            attributes_[key] = attribute.Text();
        }
        for (const Node& child : element.Children()) {
            if (child.NamespaceUri() != kSchemaNamespace || child.baseName() == "description") {
                continue;
            }
            if (!Lists(syntax.children, child.baseName()))
                Fail("unexpected " + std::string(child.name()));
            children_.emplace_back(child);
        }
    }

    std::string_view keyword() const { return element_.baseName(); }
    const std::vector<Declaration>& children() const { return children_; }

    std::optional<std::string> Get(std::string_view key) const {
        const auto found = attributes_.find(key);
        if (found == attributes_.end()) return std::nullopt;
        return found->second;
    }

    std::string Need(const std::string& key) const {
        auto value = Get(key);
        if (!value) Fail("'" + key + "' is missing");
        return *value;
    }

    // Empty means that the attribute is absent, since an unknown word fails. Callers rely on this
    // to tell an explicit "no" from no statement at all.
    template <class T, std::size_t N>
    std::optional<T> Choose(const std::string& key, const Named<T> (&choices)[N]) const {
        const auto text = Get(key);
        const auto value = text ? ValueOf(choices, *text) : std::nullopt;
        if (text && !value) Fail("'" + key + "' cannot be '" + *text + "'");
        return value;
    }

    std::size_t Length(const std::string& key, std::size_t otherwise) const {
        const auto text = Get(key);
        const auto length = text ? ParseInteger<std::size_t>(*text) : otherwise;
        if (!length) Fail("'" + key + "' is no length");
        return *length;
    }

    // The namespace and the name that `type` refers to; without a prefix, in the schema itself.
    std::pair<std::string, std::string> Reference(const std::string& ownNamespace) const {
        // The default namespace is not consulted: "size" gives the schema's own namespace,
        // "x:size" the one bound to x at this element.
        const std::string type = Need("type");
        if (PrefixOf(type).empty()) return {ownNamespace, type};
        const std::string_view uri = element_.NamespaceOf(PrefixOf(type));
        if (uri.empty()) Fail("the prefix is not declared");
        return {std::string(uri), std::string(BaseNameOf(type))};
    }

    // Names the culprit by its `name`, else by its `type`; a `group` has neither and is given by
    // its element name alone. A typical text is: AttributeType 'size': 'required' cannot be
    // 'maybe'.
    [[noreturn]] void Fail(const std::string& reason) const {
        const Node name = element_.Attribute(element_.Attribute("name") ? "name" : "type");
        throw com::Error(E_FAIL, std::string(element_.name()) +
                                     (name ? " '" + name.Text() + "'" : "") + ": " + reason + ".");
    }

private:
    Node element_;
    ByName<std::string> attributes_;
    std::vector<Declaration> children_;
};

template <class Type>
Type& Declare(ByName<Type>& declared, const Declaration& declaration) {
    // try_emplace leaves an earlier entry untouched, so a second declaration of the name is seen
    // here and cannot overwrite the first.
    const auto [place, isNew] = declared.try_emplace(declaration.Need("name"));
    if (!isNew) declaration.Fail("declared twice");
    return place->second;
}

// Reads the type of a declaration, and of its `datatype` child; true if either names one.
bool ReadDataType(const Declaration& declaration, DataType& type) {
    const auto name = declaration.Get("dt:type");
    if (name) {
        const auto base = DataType::BaseNamed(*name);
        if (!base) declaration.Fail("unknown data type '" + *name + "'");
        type.base = *base;
    }
    const std::string values = declaration.Get("dt:values").value_or("");
    for (const std::string_view value : Split(values, kWhiteSpace)) type.values.emplace_back(value);
    // The present length is the fallback, so a `datatype` child changes only what it states:
    // minLength 2 on the declaration and maxLength 5 on the child give 2 and 5.
    type.minLength = declaration.Length("dt:minLength", type.minLength);
    type.maxLength = declaration.Length("dt:maxLength", type.maxLength);

    bool named = name.has_value();
    for (const Declaration& child : declaration.children()) {
        // The child is read into the same type: its dt:type replaces the base, its values are
        // added. The call stands before the flag is set, so later `datatype` children are read
        // even when a type is already named.
        if (child.keyword() == "datatype" && ReadDataType(child, type)) named = true;
    }
    return named;
}

void ReadAttributeType(const Declaration& declaration, ByName<AttributeType>& declared) {
    AttributeType& type = Declare(declared, declaration);
    ReadDataType(declaration, type.dataType);
    type.required = declaration.Choose("required", kRequired).value_or(false);
    type.defaultValue = declaration.Get("default");
}

class ElementTypeReader {
public:
    ElementTypeReader(const std::string& ownNamespace, ElementType& type)
        : ownNamespace_(ownNamespace), type_(type) {}

    void Read(const Declaration& declaration) {
        const auto order = declaration.Choose("order", kOrders);
        // Without `content`, an order of "seq" or "one" implies elements only; "many" or no order
        // implies mixed content.
        const bool ordered = order && order != Order::Many;
        type_.open = declaration.Choose("model", kOpen).value_or(true);
        type_.content = declaration.Choose("content", kContents)
                            .value_or(ordered ? Content::ElementsOnly : Content::Mixed);
        // A named data type overrides even a written `content`. This must be settled before
        // ReadGroup, which looks at the content.
        if (ReadDataType(declaration, type_.dataType)) type_.content = Content::TextOnly;

        // Read even if the content admits no children, so a bad reference among them still fails;
        // the model is then finished with an empty part.
        const auto children = ReadGroup(declaration, order.value_or(Order::Sequence));
        const bool hasChildren =
            type_.content == Content::ElementsOnly || type_.content == Content::Mixed;
        type_.children.Finish(hasChildren ? children : ContentModel::Part());

        for (const Declaration& child : declaration.children()) {
            if (child.keyword() == "AttributeType") {
                ReadAttributeType(child, type_.localAttributeTypes);
            } else if (child.keyword() == "attribute") {
                // Just records the name. The `AttributeType` it means may follow later among the
                // children, as RuleOf looks for it.
                ReadAttributeUse(child);
            }
        }
    }

private:
    ContentModel::Part ReadGroup(const Declaration& group, Order order) {
        ContentModel& model = type_.children;
        std::vector<ContentModel::Part> parts;
        for (const Declaration& child : group.children()) {
            if (child.keyword() == "element" || child.keyword() == "group") {
                parts.push_back(ReadPart(child));
            }
        }
        // In mixed content the order is ignored, in nested groups too: a sequence of a and b then
        // also takes b, a, a, or nothing.
        if (type_.content != Content::Mixed && order != Order::Many) {
            return order == Order::One ? ContentModel::Choice(parts) : model.Sequence(parts);
        }
        ContentModel::Part any = model.Repeated(ContentModel::Choice(parts));
        any.optional = true;
        return any;
    }

    ContentModel::Part ReadPart(const Declaration& declaration) {
        ContentModel::Part part;
        if (declaration.keyword() == "group") {
            const auto order = declaration.Choose("order", kOrders);
            part = ReadGroup(declaration, order.value_or(Order::Sequence));
        } else {
            auto [namespaceUri, name] = declaration.Reference(ownNamespace_);
            part = type_.children.Element(std::move(namespaceUri), std::move(name));
        }
        // Can only add the option: a group of order "many" is optional already and stays so with
        // minOccurs "1".
        if (declaration.Choose("minOccurs", kOptional).value_or(false)) part.optional = true;
        const bool repeated = declaration.Choose("maxOccurs", kRepeated).value_or(false);
        return repeated ? type_.children.Repeated(part) : part;
    }

    void ReadAttributeUse(const Declaration& declaration) {
        auto [namespaceUri, name] = declaration.Reference(ownNamespace_);
        // An attribute of the schema's own namespace is stored without one, as unprefixed
        // attributes have none. So "size" and "x:size", with x bound to that namespace, count as
        // listed twice.
        if (namespaceUri == ownNamespace_) namespaceUri.clear();
        for (const AttributeUse& use : type_.attributes) {
            if (use.namespaceUri == namespaceUri && use.name == name) {
                declaration.Fail("listed twice");
            }
        }
        // `required` stays empty if not stated, which lets the value of the attribute type count
        // in RuleOf.
        type_.attributes.push_back({namespaceUri, name, declaration.Choose("required", kRequired),
                                    declaration.Get("default")});
    }

    const std::string& ownNamespace_;
    ElementType& type_;
};

const AttributeType* FindType(const ByName<AttributeType>& types, std::string_view name) {
    const auto found = types.find(name);
    return found == types.end() ? nullptr : &found->second;
}

}  // namespace

std::optional<AttributeRule> ElementType::RuleOf(const AttributeUse& use) const {
    // The found type is kept in the use, so later calls skip the search. A local type hides one of
    // the same name in the schema.
    if (!use.type && use.namespaceUri.empty()) use.type = FindType(localAttributeTypes, use.name);
    if (!use.type) {
        // An unqualified name belongs to this schema; another is sought through the cache and its
        // base.
        const Schema* home =
            use.namespaceUri.empty() ? schema : schema->cache->Find(use.namespaceUri);
        if (home) use.type = FindType(home->attributeTypes, use.name);
        // A known schema that lacks the name is a refusal. If the namespace has no schema at all,
        // the attribute passes as anyText.
        if (home && !use.type) return std::nullopt;
    }
    // Static because the returned rule points into it.
    static const AttributeType anyText;
    const AttributeType& type = use.type ? *use.type : anyText;
    // What the use states comes before the type: a type with required "yes", used with "no", gives
    // an optional attribute.
    const auto& defaultValue = use.defaultValue ? use.defaultValue : type.defaultValue;
    return AttributeRule{&type.dataType, use.required.value_or(type.required),
                         defaultValue ? &*defaultValue : nullptr};
}

std::optional<AttributeRule> ElementType::FindAttribute(std::string_view namespaceUri,
                                                        std::string_view name) const {
    for (const AttributeUse& use : attributes) {
        if (use.name == name && use.namespaceUri == namespaceUri) return RuleOf(use);
    }
    if (!open) return std::nullopt;
    // The use is a temporary, but it has no default of its own, so the rule points only into the
    // type. An open element admits unlisted attributes that RuleOf can resolve, neither required
    // nor defaulted.
    const auto extra = RuleOf({std::string(namespaceUri), std::string(name), {}, {}});
    if (!extra) return std::nullopt;
    return AttributeRule{extra->dataType, false, nullptr};
}

void SchemaCache::Add(const std::string& namespaceUri, const Document& source) try {
    const Node root = source.Root();
    if (root.NamespaceUri() != kSchemaNamespace || root.baseName() != "Schema") {
        throw com::Error(E_FAIL, "The root element is no XDR Schema.");
    }
    auto schema = std::make_unique<Schema>();
    schema->cache = this;
    const Declaration top(root);
    for (const Declaration& declaration : top.children()) {
        if (declaration.keyword() == "AttributeType") {
            ReadAttributeType(declaration, schema->attributeTypes);
        } else {
            ElementType& type = Declare(schema->elementTypes, declaration);
            // The address stays valid when the unique_ptr is moved into the cache below.
            type.schema = schema.get();
            ElementTypeReader(namespaceUri, type).Read(declaration);
        }
    }
    // Reached only when all declarations were read, so a faulty source leaves the cache unchanged.
    // If the namespace is present already, the earlier schema stays.
    schemas_.try_emplace(namespaceUri, std::move(schema));
} catch (const com::Error& error) {
    // Keeps the error code and puts the namespace before the message.
    throw com::Error(error.code(), namespaceUri + ": " + error.what());
}

const Schema* SchemaCache::Find(std::string_view namespaceUri) const {
    const auto found = schemas_.find(namespaceUri);
    if (found != schemas_.end()) return found->second.get();
    // Own schemas hide those of the base for the same namespace. Null if neither has one.
    return base_ ? base_->Find(namespaceUri) : nullptr;
}

// A node is typed by a document, or copied from a typed node, so whoever takes the first hold also
// owns the cache. The count may pass zero on one thread while it leaves it on another; whichever
// comes to the lock last leaves self_ as the count is then.
void SchemaCache::HoldType() const {
    if (typedNodes_.fetch_add(1, std::memory_order_relaxed) > 0) return;
    const std::lock_guard lock(selfLock_);
    // shared_from_this needs a cache that is owned by a shared_ptr.
    if (!self_ && typedNodes_.load(std::memory_order_relaxed) > 0) self_ = shared_from_this();
}

void SchemaCache::DropType() const {
    if (typedNodes_.fetch_sub(1, std::memory_order_acq_rel) > 1) return;
    // Declared outside the locked block, so that the lock is released before this reference goes:
    // it may be the last one, and the lock is a member of the cache.
    std::shared_ptr<const SchemaCache> last;
    {
        const std::lock_guard lock(selfLock_);
        // The count is read again because another thread may have taken a hold since the
        // subtraction: it went 1 to 0 here, then 0 to 1 there. Dropping self_ then would leave
        // that new node without its cache.
        if (typedNodes_.load(std::memory_order_relaxed) == 0) last = std::exchange(self_, nullptr);
    }
}

}  // namespace zel::xml
