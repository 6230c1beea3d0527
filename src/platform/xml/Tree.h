// The nodes behind the handles of Dom.h. For the XML layer only.
#pragma once

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "CompactText.h"
#include "Dom.h"

namespace zel::xml {

struct ElementType;

// How an attribute came to be.
enum class Origin : std::uint8_t {
    Written,
    Default,  // supplied by the schema
    Carried,  // a namespace declaration that a node needs away from its ancestors
};

struct NodeList {
    NodeData* first = nullptr;
};

// Nodes are small, since a tree may have millions of them: names and values are kept in place up
// to 15 bytes, and a list finds its last node through the first one.
struct NodeData {
    NodeData(Kind kind, std::string_view name, std::string_view value = {})
        : kind(kind), name(name), value(value) {}
    NodeData(const NodeData&) = delete;
    NodeData& operator=(const NodeData&) = delete;
    ~NodeData();

    static void* operator new(std::size_t size);
    static void operator delete(void* node);

    Kind kind;
    Origin origin = Origin::Written;
    // The handles of this node, plus its children and attributes that are held themselves.
    // A tree is deleted when its root is no longer held.
    std::uint32_t holds = 0;
    CompactText name;
    CompactText value;
    NodeData* parent = nullptr;
    // The previous sibling, but for the first of a list the last one.
    NodeData* previousOrLast = nullptr;
    NodeData* next = nullptr;
    NodeList children;
    NodeList attributes;
    // The declaration that the element was validated against. It keeps its schemas alive.
    const ElementType* type = nullptr;
};

struct DocumentData : NodeData {
    explicit DocumentData(std::shared_ptr<const SchemaCache> schemas)
        : NodeData(Kind::Document, "#document"), schemas(std::move(schemas)) {}

    static void* operator new(std::size_t size) { return ::operator new(size); }
    static void operator delete(void* node) { ::operator delete(node); }

    std::shared_ptr<const SchemaCache> schemas;
    ParseError error;
    std::shared_ptr<const LoadedText> expected;
    // Whether the tree has changed outside the edits of this document since it was last checked
    // whole.
    bool changedOutside = false;
};

// Deletes a node with all below it.
void Delete(NodeData* node);

// Every handle takes these two, so they are inline.
inline void Hold(NodeData* node) {
    while (node && node->holds++ == 0) node = node->parent;
}

inline void Drop(NodeData* node) {
    for (; node && --node->holds == 0; node = node->parent) {
        if (!node->parent) return Delete(node);
    }
}

// Holds a node as a handle does.
class Held {
public:
    Held(NodeData* node = nullptr) : node_(node) { Hold(node_); }
    Held(const Held& other) : Held(other.node_) {}
    Held(Held&& other) noexcept : node_(std::exchange(other.node_, nullptr)) {}
    Held& operator=(Held other) noexcept {
        std::swap(node_, other.node_);
        return *this;
    }
    ~Held() { Drop(node_); }
    NodeData* get() const { return node_; }

private:
    NodeData* node_;
};

// Changes whenever a node is inserted or removed, on any thread, since a tree may move between
// threads and what was seen of it on one must not stand on another.
std::atomic<std::uint64_t>& Revision();

// What an open edit has changed, step by step, so that it can be undone. While one is open, the
// primitives below record in it every change made on the thread, in any tree.
struct Journal {
    enum class Change : std::uint8_t { Linked, Unlinked, Valued };
    struct Step {
        Change change;
        Held node;
        // Where an unlinked node was, and the value and origin that a node had.
        Held parent;
        Held next;
        std::string value;
        Origin origin = Origin::Written;
    };

    // Null if no edit is open.
    static Journal*& Open();
    // Whether the thread is undoing an edit.
    static bool& Undoing();

    std::vector<Step> steps;
    // What undoes a change beside the trees, with the number of steps recorded before it.
    std::vector<std::pair<std::size_t, std::function<void()>>> undos;
    // The document of the edit, and the edit that was open before it.
    const NodeData* document = nullptr;
    Journal* outer = nullptr;
};

// Lets the thread change trees without recording it, for as long as it lives.
class Unrecorded {
public:
    Unrecorded() : open_(std::exchange(Journal::Open(), nullptr)) {}
    Unrecorded(const Unrecorded&) = delete;
    ~Unrecorded() { Journal::Open() = open_; }

private:
    Journal* open_;
};

// Makes a new child or attribute in front of `before`, or at the end, which the parent owns.
NodeData& AppendNew(NodeData& parent, Kind kind, std::string_view name, std::string_view value = {},
                    NodeData* before = nullptr);
// The same for a tree that is being built, by the parser or as a copy: no edit records it, as no
// edit can have seen it.
NodeData& AppendBuilt(NodeData& parent, Kind kind, std::string_view name,
                      std::string_view value = {}, NodeData* before = nullptr);
// Records in an open edit that a node now stands where it is, as once it has been built in place.
void Record(NodeData& node);
// Moves a held node that has no parent in front of `before`, or to the end.
void Link(NodeData& parent, NodeData& node, NodeData* before = nullptr);
// Takes a held node from its parent.
void Unlink(NodeData& node);
// Gives an attribute or a text node another value.
void SetValue(NodeData& node, std::string_view value, Origin origin = Origin::Written);

NodeData* Last(const NodeList& list);
// Null for the first node of a list.
NodeData* Previous(const NodeData& node);
// Gives the node the declaration of an element, or none.
void SetType(NodeData& node, const ElementType* type);

// The node after this one in document order, or null at the end of the tree below `top`. Walks
// take it for every node, so it is inline.
inline NodeData* NextBelow(const NodeData& top, const NodeData& node) {
    if (node.children.first) return node.children.first;
    for (const NodeData* up = &node; up != &top; up = up->parent) {
        if (up->next) return up->next;
    }
    return nullptr;
}
inline NodeData* FindAttribute(const NodeData& element, std::string_view name) {
    NodeData* attribute = element.attributes.first;
    while (attribute && attribute->name != name) attribute = attribute->next;
    return attribute;
}
// The text of all text nodes below.
std::string InnerText(const NodeData& node);

// These three take part in every look-up of a name, so they are inline.
inline std::string_view PrefixOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return name.substr(0, colon == std::string_view::npos ? 0 : colon);
}

inline std::string_view BaseNameOf(std::string_view name) {
    return name.substr(name.find(':') + 1);
}

// Nothing unless the attribute name is that of a namespace declaration.
inline std::optional<std::string_view> DeclaredPrefix(std::string_view name) {
    if (name == "xmlns") return "";
    if (name.starts_with("xmlns:")) return name.substr(6);
    return std::nullopt;
}
// "xmlns" for the empty prefix.
std::string DeclarationName(std::string_view prefix);
// Empty if the prefix is not bound at the node.
std::string_view LookUpNamespace(const NodeData& node, std::string_view prefix);
// An attribute without a prefix is in no namespace.
std::string_view NamespaceUriOf(const NodeData& node);

// The namespaces of the elements of a tree that does not change while it is used. An element
// that declares nothing shares the look-up of the nearest one above it that does, which may hold
// many declarations: a walk over the elements costs what their number costs.
class NamespaceResolver {
public:
    std::string_view Of(const NodeData& element);

private:
    // The element whose declarations are in scope at the children of `parent`.
    const NodeData* ScopeBelow(const NodeData* parent);

    struct Found {
        const NodeData* scope = nullptr;
        std::string_view prefix;
        std::string_view uri;
    };
    std::array<Found, 4> found_{};
    std::size_t next_ = 0;
    const NodeData* lastParent_ = nullptr;
    const NodeData* lastScope_ = nullptr;
};

void Render(const NodeData& node, std::string& text);

}  // namespace zel::xml
