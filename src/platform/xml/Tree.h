// The nodes behind the handles of Dom.h. For the XML layer only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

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
    NodeData* last = nullptr;
};

struct NodeData {
    NodeData(Kind kind, std::string name, std::string value = {})
        : kind(kind), name(std::move(name)), value(std::move(value)) {}

    Kind kind;
    Origin origin = Origin::Written;
    // The handles of this node, plus its children and attributes that are held themselves.
    // A tree is deleted when its root is no longer held.
    std::uint32_t holds = 0;
    // Where an element was in the text it was loaded from, in bytes.
    std::size_t offset = 0;
    std::string name;
    std::string value;
    NodeData* parent = nullptr;
    NodeData* previous = nullptr;
    NodeData* next = nullptr;
    NodeList children;
    NodeList attributes;
    // The declaration that the element was validated against.
    std::shared_ptr<const ElementType> type;
};

struct DocumentData : NodeData {
    explicit DocumentData(std::shared_ptr<const SchemaCache> schemas)
        : NodeData(Kind::Document, "#document"), schemas(std::move(schemas)) {}

    std::shared_ptr<const SchemaCache> schemas;
    ParseError error;
    std::shared_ptr<const LoadedText> expected;
};

void Hold(NodeData* node);
void Drop(NodeData* node);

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

// Changes whenever a node is inserted or removed on this thread.
std::uint64_t& Revision();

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

    std::vector<Step> steps;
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
NodeData& AppendNew(NodeData& parent, Kind kind, std::string name, std::string value = {},
                    NodeData* before = nullptr);
// Moves a held node that has no parent in front of `before`, or to the end.
void Link(NodeData& parent, NodeData& node, NodeData* before = nullptr);
// Takes a held node from its parent.
void Unlink(NodeData& node);
// Gives an attribute or a text node another value.
void SetValue(NodeData& node, std::string value, Origin origin = Origin::Written);

// The node after this one in document order, or null at the end of the tree below `top`.
NodeData* NextBelow(const NodeData& top, const NodeData& node);
NodeData* FindAttribute(const NodeData& element, std::string_view name);
// The text of all text nodes below.
std::string InnerText(const NodeData& node);

std::string_view PrefixOf(std::string_view name);
std::string_view BaseNameOf(std::string_view name);
// Nothing unless the attribute name is that of a namespace declaration.
std::optional<std::string_view> DeclaredPrefix(std::string_view name);
// "xmlns" for the empty prefix.
std::string DeclarationName(std::string_view prefix);
// Empty if the prefix is not bound at the node.
std::string_view LookUpNamespace(const NodeData& node, std::string_view prefix);
// An attribute without a prefix is in no namespace.
std::string_view NamespaceUriOf(const NodeData& node);

void Render(const NodeData& node, std::string& text);

}  // namespace zel::xml
