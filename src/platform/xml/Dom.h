// The document object model. Names are kept and compared as written, prefix included.
#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "Variant.h"

namespace zel::xml {

struct LoadedText;
struct NodeData;
class SchemaCache;

// The numbers are those of the DOM standard.
enum class Kind : std::uint8_t {
    Element = 1,
    Attribute = 2,
    Text = 3,
    CData = 4,
    Instruction = 7,
    Comment = 8,
    Document = 9,
};

// The text to write into a node. Integers become decimal, so a VARIANT_BOOL becomes "-1" or "0".
class Value {
public:
    Value(std::string text) : text_(std::move(text)) {}
    Value(std::string_view text) : text_(text) {}
    Value(const char* text) : text_(text) {}
    Value(BSTR text);
    Value(const VARIANT& value) : text_(com::ToText(value)) {}
    template <std::integral Integer>
    requires(!std::same_as<Integer, bool>) Value(Integer number) : text_(std::to_string(number)) {}

    // Nothing for a VARIANT without a text.
    const std::optional<std::string>& text() const { return text_; }

private:
    friend class Node;
    // False for a VARIANT without a text, and for characters that XML cannot hold.
    bool IsWritable() const;

    std::optional<std::string> text_;
};

// A cheap handle of a node; like a pointer, it may be null, and its constness is not the node's.
// It keeps the node and the tree around it alive. A look-up that finds nothing gives a null
// handle; any use of one throws the com::Error E_POINTER, and an impossible edit E_INVALIDARG.
class Node {
public:
    Node() = default;
    explicit Node(NodeData* data);
    Node(const Node& other) : Node(other.data_) {}
    Node(Node&& other) noexcept : data_(std::exchange(other.data_, nullptr)) {}
    Node& operator=(Node other) noexcept {
        std::swap(data_, other.data_);
        return *this;
    }
    ~Node();

    // New nodes belong to no document until they are inserted. Without a namespace, a prefix means
    // whatever it means at the place of insertion, and a name without one stays in no namespace.
    static Node NewElement(std::string_view name, std::string_view namespaceUri = {});
    static Node NewAttribute(std::string_view name);

    explicit operator bool() const { return data_ != nullptr; }
    bool operator==(const Node&) const = default;

    Kind kind() const;
    bool IsElement() const { return kind() == Kind::Element; }
    std::string_view name() const;
    std::string_view prefix() const;
    std::string_view baseName() const;
    std::string_view NamespaceUri() const;
    // What a prefix means at this node; empty if nothing.
    std::string_view NamespaceOf(std::string_view prefix) const;

    // The value of an attribute, or all the text at and below any other node.
    std::string Text() const;
    // That text as the node's data type reads it, which is what the schema judged: without the
    // white space around it, unless the type is a string. Without a type, the text as it stands.
    std::string TypedText() const;
    // Replaces that text. False, with nothing changed, if the value cannot be written.
    [[nodiscard]] bool SetText(const Value& value) const;
    // The same through the data type that the schema gave the node when it was loaded. Without a
    // type the value is the text. A text that does not fit its type reads as VT_EMPTY.
    com::Variant TypedValue() const;
    [[nodiscard]] bool SetTypedValue(const VARIANT& value) const;

    Node parent() const;
    Node firstChild() const;
    Node lastChild() const;
    Node nextSibling() const;
    Node previousSibling() const;
    // Comments, instructions and text are passed over.
    Node FirstChildElement() const;
    std::vector<Node> Children() const;

    // The elements that a path such as "a/b" leads to from here, child by child.
    std::vector<Node> SelectNodes(std::string_view path) const;
    Node SelectSingleNode(std::string_view path) const;
    // The same for a path that may begin at any depth below this node, in document order.
    std::vector<Node> ElementsByTagName(std::string_view path, std::size_t limit = SIZE_MAX) const;
    // Those of several paths, in one walk.
    std::vector<Node> ElementsByTagNames(std::initializer_list<std::string_view> paths) const;
    // The one at that place among them, or null.
    Node ElementByTagName(std::string_view path, std::size_t index = 0) const;
    // The namespaces that elements at or below this node stand in, each once, in document order;
    // the empty one for those in none.
    std::vector<std::string> NamespacesInUse() const;
    // Whether a namespace declaration at or below this node passes the test, which takes the
    // declared prefix ("" for the default namespace) and the namespace.
    bool AnyDeclaration(
        const std::function<bool(std::string_view prefix, std::string_view uri)>& test) const;

    // Also finds an omitted attribute that has a default; that is rendered once it is written to.
    // Nodes other than elements have no attributes.
    Node Attribute(std::string_view name) const;
    // In the order written, but the namespace declarations of a loaded element come first.
    std::vector<Node> Attributes() const;
    // Creates the attribute or replaces its value, and gives this element back.
    // The first form throws where the second is false: for a value that cannot be written.
    const Node& Add(std::string_view name, const Value& value) const;
    [[nodiscard]] bool TryAdd(std::string_view name, const Value& value) const;
    // For what a loaded text left out. The attribute of that name, made empty if the element lacks
    // it but its declaration lets it have one; a prefix that means nothing here is then declared on
    // the element, as the namespace that the declaration gives. An element without a declaration
    // may have any attribute whose prefix means something. Null, with nothing changed, otherwise.
    Node DeclaredAttribute(std::string_view name) const;
    // A new child element of that name, at the last place among the children where the element's
    // declaration lets it stand, or last for an element without one. Its prefix must mean
    // something here. Null, with nothing changed, where it may not stand.
    Node InsertDeclared(std::string_view name) const;
    // Attaches an attribute node and gives back the one that it replaces, if any.
    Node SetAttributeNode(const Node& attribute) const;
    void RemoveAttribute(std::string_view name) const;

    // A node keeps its namespaces wherever it moves, in this document or another.
    // Append gives the child back.
    Node Append(const Node& child) const;
    void InsertBefore(const Node& child, const Node& before) const;
    void RemoveChild(const Node& child) const;
    void RemoveChildren() const;
    Node Clone(bool deep = true) const;

    // The node as XML text that stands on its own.
    std::string Xml() const;

    // Changes whenever a node is inserted or removed, on any thread.
    static std::uint64_t Revision();

protected:
    NodeData& data() const;

private:
    friend class Edit;

    NodeData* data_ = nullptr;
};

struct ParseError {
    static constexpr auto kMalformed = HRESULT(0x80040201);
    static constexpr auto kInvalid = HRESULT(0x80040202);
    static constexpr auto kUnreadable = HRESULT(0x80040203);

    HRESULT code = S_OK;
    std::string reason;
    // Lines and columns count from 1, the position in the text from 0.
    std::size_t line = 0;
    std::size_t column = 0;
    std::size_t position = 0;
    std::string sourceText;
    std::string url;
};

class Document;

// The schemas to validate a text against once it has parsed, in place of the document's own, or
// nothing to refuse the text. It may read the parsed nodes, but not change them.
using SchemaChoice =
    std::function<std::optional<std::shared_ptr<const SchemaCache>>(const Document& parsed)>;

class Document : public Node {
public:
    Document() = default;
    // Null unless the node is a document.
    explicit Document(const Node& node);
    // An empty document that validates every text it loads against the given schemas.
    static Document New(std::shared_ptr<const SchemaCache> schemas = nullptr);

    // Replaces the content. After a failure the document keeps what it held, and error() says why.
    [[nodiscard]] bool Load(const std::string& text) const;
    [[nodiscard]] bool Load(const std::string& text, const SchemaChoice& choose) const;
    [[nodiscard]] bool LoadFile(const std::string& path) const;
    const ParseError& error() const;
    // For a text that has loaded, but that its reader cannot take: error() then gives the reason.
    void Refuse(std::string reason) const;
    // Null if the document validates nothing.
    const std::shared_ptr<const SchemaCache>& schemas() const;
    // If the next text to load is this one, its tree is copied, which is faster than parsing.
    void Expect(std::shared_ptr<const LoadedText> known) const;
    // Whether the tree has changed other than in an edit of this document since it last loaded or
    // was checked whole: through a node's face, say, or by a node moved into another document.
    bool ChangedOutside() const;
    // For a caller that has found the whole tree fit.
    void CheckedWhole() const;

    Node Root() const;
};

struct Journal;

// Changes that stand or fall together. From its start an edit records every change that its thread
// makes to a tree, but for trees that are being built; unless it is kept, it undoes them all when
// it ends. What an edit inside
// another one of the same document keeps, the outer one may still undo.
class Edit {
public:
    explicit Edit(Document document);
    Edit(const Edit&) = delete;
    Edit& operator=(const Edit&) = delete;
    ~Edit();

    // Keeps the changes if what they touched in the document still fits its schemas, and a reader
    // could take its text. Otherwise undoes them, and says why.
    std::optional<std::string> Keep();
    // Keeps the changes unchecked, as for a text that has been validated whole.
    void KeepAsIs();

    // Makes `undo` part of the edit that is open on this thread, if there is one: should that edit
    // be undone, `undo` runs in turn with the undoing of the changes to the trees, last first. It
    // is for state kept beside a tree, and must not throw.
    static void OnUndo(std::function<void()> undo);

private:
    void Undo();
    void Close();

    Document document_;
    std::unique_ptr<Journal> journal_;
};

// A text, and a document that has loaded it under the same schemas.
struct LoadedText {
    std::string text;
    Document tree;
};

// Whether an element or attribute may have this name.
bool IsName(const std::string& name);

}  // namespace zel::xml
