/*
 * Puts handles over a tree of nodes: a Node holds its data for as long as it lives, and reads or
 * edits the tree through it. An element that leaves its parent takes along the namespace
 * declarations it relies on, and those that the new place repeats are dropped on insertion. Types
 * given by a schema decide how text is read as a value, which defaults are supplied and where a
 * declared child may go. Document adds loading, which parses and validates a text and exchanges
 * the content only when both succeed.
 */
#include "Dom.h"

#include <algorithm>
#include <span>
#include <unordered_set>

#include "Bstr.h"
#include "ComError.h"
#include "File.h"
#include "Parser.h"
#include "Schema.h"
#include "Text.h"
#include "Tree.h"
#include "Validator.h"

namespace zel::xml {
namespace {

[[noreturn]] void Refuse(const std::string& reason) {
    throw com::Error(E_INVALIDARG, reason);
}

// Declares on `top` what the prefixes at and below it mean in `scope`. The declarations go before
// the other attributes, where a load puts them, so that the text renders alike once loaded again.
void CarryNamespaces(NodeData& top, const NodeData& scope) {
    NodeData* firstOther = top.attributes.first;
    while (firstOther && DeclaredPrefix(firstOther->name)) firstOther = firstOther->next;
    const auto carry = [&](std::string_view prefix) {
        std::string name = DeclarationName(prefix);
        // The two reserved prefixes need no declaration. The search also finds what an earlier
        // step of the walk has carried, so each prefix is declared once.
        if (prefix == "xml" || prefix == "xmlns" || FindAttribute(top, name)) return;
        const std::string uri(LookUpNamespace(scope, prefix));
        // A prefix without a meaning is left out, but a missing default namespace is carried as an
        // empty declaration; otherwise the element would fall into the default namespace of its
        // next parent.
        if (uri.empty() && !prefix.empty()) return;
        AppendNew(top, Kind::Attribute, std::move(name), uri, firstOther).origin = Origin::Carried;
    };
    for (const NodeData* node = &top; node; node = NextBelow(top, *node)) {
        if (node->kind == Kind::Element) carry(PrefixOf(node->name));
        for (const NodeData* each = node->attributes.first; each; each = each->next) {
            if (const auto prefix = PrefixOf(each->name); !prefix.empty()) carry(prefix);
        }
    }
}

// Drops the carried declarations that only repeat what the new ancestors say.
void SettleNamespaces(NodeData& element) {
    for (NodeData* next = element.attributes.first; next;) {
        NodeData& attribute = *std::exchange(next, next->next);
        if (attribute.origin != Origin::Carried) continue;
        const std::string_view prefix = DeclaredPrefix(attribute.name).value_or("");
        // Asks the parent, not the element, whose own declaration would simply agree with itself.
        // The element must therefore be linked already.
        if (LookUpNamespace(*element.parent, prefix) != attribute.value) continue;
        const Node held(&attribute);
        Unlink(attribute);
    }
}

void Detach(NodeData& node) {
    ++xml::Revision();
    if (!node.parent) return;
    // Must come before the unlinking, since the declarations are looked up from the parent.
    if (node.kind == Kind::Element) CarryNamespaces(node, *node.parent);
    Unlink(node);
}

// The node's origin, type and attributes.
void CopyOwn(const NodeData& from, NodeData& to) {
    to.origin = from.origin;
    SetType(to, from.type);
    for (const NodeData* attribute = from.attributes.first; attribute;
         attribute = attribute->next) {
        AppendBuilt(to, Kind::Attribute, attribute->name, attribute->value).origin =
            attribute->origin;
    }
}

// Without a stack, as a tree may nest deeper than one could follow.
void CopyParts(const NodeData& from, NodeData& to, bool deep) {
    CopyOwn(from, to);
    const NodeData* source = deep ? from.children.first : nullptr;
    NodeData* parent = &to;
    while (source) {
        // `parent` is the copy of the parent of `source` at every step; both go down and up
        // together.
        NodeData& copy = AppendBuilt(*parent, source->kind, source->name, source->value);
        CopyOwn(*source, copy);
        if (source->children.first) {
            parent = &copy;
            source = source->children.first;
            continue;
        }
        // Climbs to the nearest node with a next sibling, but no higher than the children of
        // `from`, where the copy ends.
        for (; !source->next && source->parent != &from; source = source->parent) {
            parent = parent->parent;
        }
        source = source->next;
    }
}

// Whether the names from an ancestor below `top` down to the node spell the path.
bool EndsPath(const NodeData& top, const NodeData* node, std::string_view path) {
    // Compares names from the end of the path: for a/b and a node b, the rest a must be the name
    // of its parent. The slash is asked for so that b does not match the end of a/cb. A star
    // matches as the first step only, and `top` itself is not looked at.
    for (; node != &top && node->kind == Kind::Element; node = node->parent) {
        if (path == node->name || path == "*") return true;
        if (!path.ends_with(node->name)) return false;
        path.remove_suffix(node->name.size());
        if (!path.ends_with('/')) return false;
        path.remove_suffix(1);
    }
    return false;
}

// Calls `visit` for the elements below `top` that end one of the paths, in document order, while
// it returns true.
template <class Visit>
void ForEachEnding(const NodeData& top, std::span<const std::string_view> paths, Visit visit) {
    // `visit` must not move or remove the node, as the walk goes on from it. A node that ends
    // several paths is visited once.
    for (NodeData* node = top.children.first; node; node = NextBelow(top, *node)) {
        const auto ends = [&](std::string_view path) { return EndsPath(top, node, path); };
        if (std::ranges::any_of(paths, ends) && !visit(node)) return;
    }
}

void Select(const NodeData& node, std::string_view path, std::size_t limit,
            std::vector<Node>& found) {
    // Unlike EndsPath this starts at the children and follows the path down, with one level of
    // recursion for each step; a star has no special meaning here.
    const std::string_view step = path.substr(0, path.find('/'));
    for (NodeData* child = node.children.first; child && found.size() < limit;
         child = child->next) {
        if (child->kind != Kind::Element || child->name != step) continue;
        if (step.size() == path.size()) {
            found.emplace_back(child);
        } else {
            Select(*child, path.substr(step.size() + 1), limit, found);
        }
    }
}

// What the prefix of an attribute's name means at an element; a name without one is in none.
std::string_view NamespaceOfName(const NodeData& element, std::string_view name) {
    const std::string_view prefix = PrefixOf(name);
    return prefix.empty() ? prefix : LookUpNamespace(element, prefix);
}

std::optional<AttributeRule> RuleFor(const NodeData& element, std::string_view name) {
    if (!element.type) return std::nullopt;
    const std::string_view uri = NamespaceOfName(element, name);
    // An unbound prefix must not be taken for no namespace, or x:id would get the rule of id.
    if (uri.empty() && !PrefixOf(name).empty()) return std::nullopt;
    return element.type->FindAttribute(uri, BaseNameOf(name));
}

// Whether the element's children, with one more of that namespace and name in front of `before`
// or last, fit its declaration, as the validator judges them.
bool FitsAmong(const NodeData& element, const ElementType& type, std::string_view uri,
               std::string_view name, const NodeData* before) {
    if (type.content == ElementType::Content::Empty ||
        type.content == ElementType::Content::TextOnly) {
        return false;
    }
    const ContentModel& model = type.children;
    ContentModel::States states = ContentModel::Start();
    ContentModel::States next;
    // In a free model the siblings have no bearing on one another, so the new element is judged
    // alone.
    if (model.IsFree()) {
        model.Next(states, uri, name, next);
        return type.open || !next.empty();
    }
    bool fits = true;
    // An open model takes any elements once the declared ones have matched.
    bool onlyExtrasLeft = false;
    const auto take = [&](std::string_view childUri, std::string_view childName) {
        if (!fits || onlyExtrasLeft) return;
        // Asked before the element is taken: once the children so far satisfy an open model, this
        // one and the rest count as extras.
        onlyExtrasLeft = type.open && model.CanEnd(states);
        model.Next(states, childUri, childName, next);
        fits = onlyExtrasLeft || !next.empty();
        std::swap(states, next);
    };
    for (const NodeData* child = element.children.first; child; child = child->next) {
        if (child == before) take(uri, name);
        if (child->kind == Kind::Element) take(NamespaceUriOf(*child), BaseNameOf(child->name));
    }
    if (!before) take(uri, name);
    return fits && (onlyExtrasLeft || model.CanEnd(states));
}

const DataType& DataTypeOf(const NodeData& node) {
    if (node.type) return node.type->dataType;
    // Only a linked attribute can have a rule, as the rule belongs to the type of its element; a
    // free one without a type reads as plain text.
    const bool attached = node.kind == Kind::Attribute && node.parent;
    const auto rule = attached ? RuleFor(*node.parent, node.name) : std::nullopt;
    return rule ? *rule->dataType : DataType::Text();
}

ParseError Locate(HRESULT code, const Fault& fault, std::string_view text) {
    constexpr std::size_t kContext = 120;  // A whole document may be a single line.
    const std::string_view before = text.substr(0, fault.offset);
    // On the first line rfind gives npos, and adding one wraps to 0.
    const std::size_t lineStart = before.rfind('\n') + 1;
    // Starts at the line or 120 bytes before the fault, whichever is nearer. With a fault at byte
    // 500 of a single long line, the excerpt runs from 380 up to 620.
    const std::size_t from = std::max(lineStart, before.size() - std::min(before.size(), kContext));
    std::string_view source = text.substr(from, before.size() - from + kContext);
    // The length is given because the set itself holds a zero, which would end a plain literal.
    source = source.substr(0, source.find_first_of(std::string_view("\r\n\0", 3)));
    return {.code = code,
            .reason = fault.reason,
            .line = static_cast<std::size_t>(std::ranges::count(before, '\n')) + 1,
            .column = CountCharacters(before.substr(lineStart)) + 1,
            .position = CountCharacters(before),
            .sourceText = std::string(source),
            .url = {}};
}

}  // namespace

Value::Value(BSTR text) : text_(com::TextOf(text)) {}

bool Value::IsWritable() const {
    return text_ && XmlTextLength(*text_) == text_->size();
}

Node::Node(NodeData* data) : data_(data) {
    Hold(data_);
}

Node::~Node() {
    Drop(data_);
}

// An empty handle fails here with E_POINTER, so the methods that go through data() have no test of
// their own.
NodeData& Node::data() const {
    if (!data_) throw com::Error(E_POINTER);
    return *data_;
}

Node Node::NewElement(std::string_view name, std::string_view namespaceUri) {
    Node element(new NodeData(Kind::Element, name));
    // A name without a prefix is always declared, even as being in no namespace, so that it keeps
    // its meaning under a parent with a default one. As a carried declaration it goes again on
    // insertion if the parent says the same.
    if (PrefixOf(name).empty() || !namespaceUri.empty()) {
        AppendBuilt(element.data(), Kind::Attribute, DeclarationName(PrefixOf(name)), namespaceUri)
            .origin = Origin::Carried;
    }
    return element;
}

Node Node::NewAttribute(std::string_view name) {
    return Node(new NodeData(Kind::Attribute, name));
}

Kind Node::kind() const {
    return data().kind;
}

std::string_view Node::name() const {
    return data().name;
}

std::string_view Node::prefix() const {
    return PrefixOf(name());
}

std::string_view Node::baseName() const {
    return name().starts_with('#') ? "" : BaseNameOf(name());
}

std::string_view Node::NamespaceUri() const {
    return NamespaceUriOf(data());
}

std::string_view Node::NamespaceOf(std::string_view prefix) const {
    return LookUpNamespace(data(), prefix);
}

std::string Node::Text() const {
    return IsElement() || kind() == Kind::Document ? InnerText(data()) : data().value.str();
}

bool Node::SetText(const Value& value) const {
    const bool ownText = kind() == Kind::Attribute || kind() == Kind::Text;
    // Tested before anything is touched, so a refused value leaves the old content in place.
    if (!value.IsWritable() || !(ownText || IsElement())) return false;
    if (ownText) {
        SetValue(data(), *value.text_);
    } else {
        RemoveChildren();
        // Empty text leaves the element without children, not with an empty text node.
        if (!value.text_->empty()) AppendNew(data(), Kind::Text, "#text", *value.text_);
    }
    return true;
}

std::string Node::TypedText() const {
    const std::string text = Text();
    return std::string(DataTypeOf(data()).Significant(text));
}

com::Variant Node::TypedValue() const {
    return DataTypeOf(data()).Read(Text()).value_or(com::Variant());
}

bool Node::SetTypedValue(const VARIANT& value) const {
    const auto text = DataTypeOf(data()).Write(value);
    return text && SetText(*text);
}

Node Node::parent() const {
    // The data of an attribute points to its element and to the next attribute, but a handle shows
    // it without parent or siblings.
    return Node(kind() == Kind::Attribute ? nullptr : data().parent);
}

Node Node::firstChild() const {
    return Node(data().children.first);
}

Node Node::lastChild() const {
    return Node(Last(data().children));
}

Node Node::nextSibling() const {
    return Node(kind() == Kind::Attribute ? nullptr : data().next);
}

Node Node::previousSibling() const {
    return Node(kind() == Kind::Attribute ? nullptr : Previous(data()));
}

Node Node::FirstChildElement() const {
    NodeData* child = data().children.first;
    while (child && child->kind != Kind::Element) child = child->next;
    return Node(child);
}

std::vector<Node> Node::Children() const {
    std::vector<Node> children;
    for (NodeData* child = data().children.first; child; child = child->next) {
        children.emplace_back(child);
    }
    return children;
}

std::vector<Node> Node::SelectNodes(std::string_view path) const {
    std::vector<Node> found;
    Select(data(), path, SIZE_MAX, found);
    return found;
}

Node Node::SelectSingleNode(std::string_view path) const {
    std::vector<Node> found;
    Select(data(), path, 1, found);
    return found.empty() ? Node() : found.front();
}

std::vector<Node> Node::ElementsByTagName(std::string_view path, std::size_t limit) const {
    std::vector<Node> found;
    // The walk tests the limit only after adding a node, so zero must be caught here.
    if (limit == 0) return found;
    ForEachEnding(data(), {&path, 1}, [&](NodeData* node) {
        found.emplace_back(node);
        return found.size() < limit;
    });
    return found;
}

std::vector<Node> Node::ElementsByTagNames(std::initializer_list<std::string_view> paths) const {
    std::vector<Node> found;
    ForEachEnding(data(), paths, [&](NodeData* node) {
        found.emplace_back(node);
        return true;
    });
    return found;
}

std::vector<std::string> Node::NamespacesInUse() const {
    std::vector<std::string> used;
    std::unordered_set<std::string_view> seen;
    NamespaceResolver namespaces;
    const NodeData& top = data();
    for (const NodeData* node = &top; node; node = NextBelow(top, *node)) {
        if (node->kind != Kind::Element) continue;
        // Namespaces come in the order in which elements first use them, with an empty string for
        // none. Prefixes of attributes are not counted.
        const std::string_view uri = namespaces.Of(*node);
        if (seen.insert(uri).second) used.emplace_back(uri);
    }
    return used;
}

bool Node::AnyDeclaration(
    const std::function<bool(std::string_view prefix, std::string_view uri)>& test) const {
    const NodeData& top = data();
    const auto declares = [&](const NodeData& element) {
        for (const NodeData* attribute = element.attributes.first; attribute;
             attribute = attribute->next) {
            const std::string_view name = attribute->name;
            if (name == "xmlns" && test("", attribute->value)) return true;
            if (name.starts_with("xmlns:") && test(name.substr(6), attribute->value)) return true;
        }
        return false;
    };
    if (top.kind == Kind::Element && declares(top)) return true;
    for (const NodeData* node = top.children.first; node; node = NextBelow(top, *node)) {
        if (node->kind == Kind::Element && declares(*node)) return true;
    }
    return false;
}

Node Node::ElementByTagName(std::string_view path, std::size_t index) const {
    NodeData* found = nullptr;
    ForEachEnding(data(), {&path, 1}, [&](NodeData* node) {
        // Counts from zero: for index 1 the first match lowers it to 0 and the second is kept.
        if (index-- == 0) found = node;
        return !found;
    });
    return Node(found);
}

Node Node::Attribute(std::string_view name) const {
    if (NodeData* attribute = FindAttribute(data(), name)) return Node(attribute);
    const auto rule = RuleFor(data(), name);
    if (!rule || !rule->defaultValue) return {};
    // Asking for an attribute with a default adds it to the element, so later calls find it there.
    // Its origin keeps it out of Attributes().
    NodeData& supplied = AppendNew(data(), Kind::Attribute, name, *rule->defaultValue);
    supplied.origin = Origin::Default;
    return Node(&supplied);
}

std::vector<Node> Node::Attributes() const {
    std::vector<Node> attributes;
    for (NodeData* each = data().attributes.first; each; each = each->next) {
        if (each->origin == Origin::Written) attributes.emplace_back(each);
    }
    return attributes;
}

const Node& Node::Add(std::string_view name, const Value& value) const {
    if (!TryAdd(name, value)) Refuse("XML cannot hold the value of '" + std::string(name) + "'.");
    return *this;
}

bool Node::TryAdd(std::string_view name, const Value& value) const {
    if (!IsElement() || !value.IsWritable()) return false;
    ++xml::Revision();
    NodeData* attribute = FindAttribute(data(), name);
    if (!attribute) attribute = &AppendNew(data(), Kind::Attribute, name);
    SetValue(*attribute, *value.text_);
    return true;
}

// Finds the attribute or adds it without a value, if the element may have it; otherwise gives an
// empty handle. An unbound prefix is accepted only when the type declares an attribute of that
// base name in some namespace, and the prefix is then bound to that namespace. An element without
// a type takes any attribute whose prefix is bound.
Node Node::DeclaredAttribute(std::string_view name) const {
    if (!IsElement()) return {};
    NodeData& element = data();
    if (NodeData* attribute = FindAttribute(element, name)) return Node(attribute);
    const std::string_view prefix = PrefixOf(name);
    const bool bound = prefix.empty() || !LookUpNamespace(element, prefix).empty();
    std::string_view declared;
    if (element.type && !bound) {
        for (const AttributeUse& use : element.type->attributes) {
            if (use.name == BaseNameOf(name) && !use.namespaceUri.empty()) {
                declared = use.namespaceUri;
            }
        }
    }
    if (!bound && declared.empty()) return {};
    if (bound && element.type && !RuleFor(element, name)) return {};
    // The element may hold it under another prefix already.
    const std::string_view uri = bound ? NamespaceOfName(element, name) : declared;
    for (const NodeData* each = element.attributes.first; each; each = each->next) {
        // XML allows no two attributes with the same namespace and base name, so a:id is turned
        // down when b:id already means the same.
        if (!DeclaredPrefix(each->name) && BaseNameOf(each->name) == BaseNameOf(name) &&
            NamespaceUriOf(*each) == uri) {
            return {};
        }
    }
    ++xml::Revision();
    if (!declared.empty()) {
        NodeData* firstOther = element.attributes.first;
        while (firstOther && DeclaredPrefix(firstOther->name)) firstOther = firstOther->next;
        AppendNew(element, Kind::Attribute, DeclarationName(prefix), declared, firstOther);
    }
    return Node(&AppendNew(element, Kind::Attribute, name));
}

Node Node::InsertDeclared(std::string_view name) const {
    if (!IsElement()) return {};
    NodeData& element = data();
    const std::string_view prefix = PrefixOf(name);
    const std::string uri(LookUpNamespace(element, prefix));
    if (uri.empty() && !prefix.empty()) return {};
    NodeData* before = nullptr;
    if (element.type) {
        const auto fits = [&](const NodeData* place) {
            return FitsAmong(element, *element.type, uri, BaseNameOf(name), place);
        };
        // Tries the end first and then the place before each element, from the last one back, and
        // so finds the latest place that fits. An element without a type skips this and takes the
        // child at the end.
        bool found = fits(nullptr);
        for (NodeData* child = Last(element.children); child && !found; child = Previous(*child)) {
            found = child->kind == Kind::Element && fits(child);
            if (found) before = child;
        }
        if (!found) return {};
    }
    Node child = NewElement(name, uri);
    InsertBefore(child, Node(before));
    return child;
}

Node Node::SetAttributeNode(const Node& attribute) const {
    if (!IsElement() || attribute.kind() != Kind::Attribute || attribute.data().parent) {
        Refuse("Only a free attribute can be attached, and only to an element.");
    }
    Node replaced(FindAttribute(data(), attribute.name()));
    // Linked in front of the old attribute, the new one takes over its place. The handle keeps the
    // old one alive for the caller once it is unlinked.
    Link(data(), attribute.data(), replaced.data_);
    if (replaced) Unlink(replaced.data());
    ++xml::Revision();
    return replaced;
}

void Node::RemoveAttribute(std::string_view name) const {
    const Node attribute(FindAttribute(data(), name));
    if (attribute) Detach(attribute.data());
}

Node Node::Append(const Node& child) const {
    InsertBefore(child, Node());
    return child;
}

void Node::InsertBefore(const Node& child, const Node& before) const {
    const Kind what = child.kind();
    bool fits = what != Kind::Attribute && what != Kind::Document;
    if (!IsElement()) {
        // The conversion gives an empty document for any other kind, so that a text or attribute
        // accepts no child. A document takes no text and a single element, which may be its
        // present root on the move.
        const Document document(*this);
        fits = fits && document && what != Kind::Text && what != Kind::CData &&
               (what != Kind::Element || !document.Root() || document.Root() == child);
    }
    // A node must not be put into itself or below itself, as the tree would become a ring.
    for (const NodeData* up = data_; up; up = up->parent) fits = fits && up != child.data_;
    if (!fits || (before && before.parent() != *this)) {
        Refuse("'" + std::string(child.name()) + "' cannot be inserted there.");
    }
    // Already in place. Going on would detach `before` and then link in front of a node that is no
    // longer a child.
    if (child == before) return;
    // The order counts: declarations are collected at the old place, and can be compared with the
    // new ancestors only after linking.
    Detach(child.data());
    Link(data(), child.data(), before.data_);
    SettleNamespaces(child.data());
}

void Node::RemoveChild(const Node& child) const {
    // An attribute shows no parent, so it is refused here too.
    if (child.parent().data_ != &data()) {
        Refuse("'" + std::string(child.name()) + "' is no child of '" + std::string(name()) + "'.");
    }
    Detach(child.data());
}

void Node::RemoveChildren() const {
    ++xml::Revision();
    while (NodeData* child = data().children.first) {
        // Read before the handle below adds a hold of its own. A child that is held elsewhere
        // needs its namespaces carried along; for the others that work is spared.
        const bool livesOn = child->holds > 0;
        const Node held(child);
        livesOn ? Detach(*child) : Unlink(*child);
    }
}

Node Node::Clone(bool deep) const {
    const NodeData& source = data();
    Node copy = source.kind == Kind::Document
                    ? Document::New(static_cast<const DocumentData&>(source).schemas)
                    : Node(new NodeData(source.kind, source.name, source.value));
    CopyParts(source, copy.data(), deep);
    // The copy stands alone, so it gets the declarations that the source takes from its ancestors.
    if (IsElement() && source.parent) CarryNamespaces(copy.data(), *source.parent);
    return copy;
}

std::string Node::Xml() const {
    std::string text;
    // An element inside a tree is rendered from a clone, which holds the declarations that its
    // ancestors make; its text can then be read alone.
    Render((IsElement() && data().parent ? Clone() : *this).data(), text);
    return text;
}

std::uint64_t Node::Revision() {
    return xml::Revision();
}

// A node of another kind gives an empty document, which can be tested like an empty handle.
Document::Document(const Node& node)
    : Node(node && node.kind() == Kind::Document ? node : Node()) {}

Document Document::New(std::shared_ptr<const SchemaCache> schemas) {
    return Document(Node(new DocumentData(std::move(schemas))));
}

bool Document::Load(const std::string& text) const {
    return Load(text, nullptr);
}

bool Document::Load(const std::string& text, const SchemaChoice& choose) const {
    auto& document = static_cast<DocumentData&>(data());
    // A text that fails changes nothing, so one is read into a document of its own, unless there is
    // nothing to keep. An edit records only the exchange of the content.
    const bool empty = !document.children.first;
    const Document read = empty ? *this : New(document.schemas);
    auto& into = static_cast<DocumentData&>(read.data());
    // What was expected serves one load only, whether its text matches or not.
    const auto expected = std::exchange(document.expected, nullptr);
    document.error = {};
    std::vector<std::uint32_t> offsets;
    {
        const Unrecorded reading;
        try {
            if (expected && expected->text == text) {
                // A text known from before is copied from its tree and neither parsed nor
                // validated again.
                CopyParts(expected->tree.data(), into, true);
            } else if (const auto malformed = Parse(text, into, offsets)) {
                document.error = Locate(ParseError::kMalformed, *malformed, text);
            } else if (const auto chosen = choose ? choose(read) : std::nullopt;
                       choose && !chosen) {
                // A chooser was given but named no schemas. Without a chooser the document's own
                // are used below.
                document.error.code = ParseError::kInvalid;
                document.error.reason = "The schemas of the text cannot be read.";
            } else if (const auto invalid =
                           Validate(into, chosen ? *chosen : document.schemas, offsets)) {
                document.error = Locate(ParseError::kInvalid, *invalid, text);
            }
        } catch (...) {
            // An empty document was read into directly, so what has been read so far must go.
            if (empty) RemoveChildren();
            throw;
        }
        // Still inside the unrecorded part, so that no edit records the failed content.
        if (document.error.code != S_OK && empty) RemoveChildren();
    }
    if (document.error.code != S_OK) return false;
    if (empty) {
        // The nodes were built in place without a record, so they are recorded now that the load
        // has succeeded.
        for (NodeData* child = document.children.first; child; child = child->next) Record(*child);
    } else {
        RemoveChildren();
        while (NodeData* child = into.children.first) {
            // Holds the child while it has no parent. Nothing has to be carried, as a document
            // declares no namespaces.
            const Node held(child);
            Unlink(*child);
            Link(document, *child);
        }
    }
    // The text has been checked whole; an edit that undoes the load marks the tree as it was.
    if (std::exchange(document.changedOutside, false)) {
        // The captured handle keeps the document alive for as long as the undo step refers to it.
        Edit::OnUndo([held = Node(*this), &document] { document.changedOutside = true; });
    }
    ++xml::Revision();
    return true;
}

bool Document::ChangedOutside() const {
    return static_cast<DocumentData&>(data()).changedOutside;
}

void Document::CheckedWhole() const {
    static_cast<DocumentData&>(data()).changedOutside = false;
}

void Document::Expect(std::shared_ptr<const LoadedText> known) const {
    static_cast<DocumentData&>(data()).expected = std::move(known);
}

bool Document::LoadFile(const std::string& path) const {
    const auto text = os::ReadTextFile(path);
    // An unreadable file goes through Load as an empty text; the error from that is then replaced.
    const bool loaded = Load(text.value_or(""));
    ParseError& error = static_cast<DocumentData&>(data()).error;
    if (!text) {
        error.code = ParseError::kUnreadable;
        error.reason = "The file cannot be opened.";
    }
    // Set after Load, which starts with a fresh error.
    error.url = path;
    return loaded;
}

const ParseError& Document::error() const {
    return static_cast<DocumentData&>(data()).error;
}

// Only records the error and leaves the content alone; inside Document this name hides the
// function above that throws.
void Document::Refuse(std::string reason) const {
    ParseError& error = static_cast<DocumentData&>(data()).error;
    error = {};
    error.code = ParseError::kInvalid;
    error.reason = std::move(reason);
}

const std::shared_ptr<const SchemaCache>& Document::schemas() const {
    return static_cast<DocumentData&>(data()).schemas;
}

Node Document::Root() const {
    NodeData* child = data().children.first;
    while (child && child->kind != Kind::Element) child = child->next;
    return Node(child);
}

}  // namespace zel::xml
