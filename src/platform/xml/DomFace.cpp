// Navigation, attributes, editing and text. The members that nothing needs answer E_NOTIMPL.
#include "DomFace.h"

#include <functional>

#include "Bstr.h"
#include "Dual.h"
#include "Object.h"

namespace zel::xml {

// Private interfaces, by which we recognise our own faces and get behind them.
struct INodeFace : IUnknown {
    // The reference points into the face, so it holds just while the caller keeps the face alive;
    // NodeBehind copies the handle before it lets go.
    virtual const Node& node() const = 0;
};
struct ISchemasFace : IUnknown {
    // Null when the face was made around a null pointer, so null here does not mean that the face
    // is a foreign one.
    virtual const std::shared_ptr<const SchemaCache>& schemas() const = 0;
};

}  // namespace zel::xml

// QueryInterface tells our faces from those of another DOM by these ids. The two differ in the
// last digit of the first number, E0 for nodes and E1 for schemas.
ZEL_INTERFACE_ID(zel::xml::INodeFace, 0x6B1D52E0, 0x93C4, 0x4F0B, 0x8A, 0x57, 0x2E, 0xD1, 0x70,
                 0x4C, 0xB9, 0x31)
ZEL_INTERFACE_ID(zel::xml::ISchemasFace, 0x6B1D52E1, 0x93C4, 0x4F0B, 0x8A, 0x57, 0x2E, 0xD1, 0x70,
                 0x4C, 0xB9, 0x31)

namespace zel::xml {
namespace {

using com::Answers;
using com::ComPtr;
using com::ResultOf;
using com::TextOf;
using com::Through;
using com::Variant;

// The system's description of these interfaces, which late-bound callers go by.
constexpr com::TypeLibrary kDomLibrary = {
    {0xF5078F18, 0xC551, 0x11D3, {0x89, 0xB9, 0x00, 0x00, 0xF8, 0x1F, 0xE2, 0x21}}, 3, 0, 0, ""};

template <class Interface>
using DomDual = com::Dual<Interface, &kDomLibrary>;

// Hands out a node under the given interface; no node is S_FALSE.
template <class Interface, class Find>
HRESULT GiveNode(Interface** out, Find find) {
    // The pointer is cleared before the look-up runs, so a caller finds null there after a failure
    // too.
    if (!out) return E_POINTER;
    *out = nullptr;
    // The look-up runs in here because handles and name checks throw com::Error, which must not
    // cross a COM boundary.
    return ResultOf([&] {
        *out = FaceOf(find()).template As<Interface>().detach();
        // Also reached when there is a node but its face does not answer to Interface;
        // get_ownerDocument relies on this for a tree whose top is an element.
        return *out ? S_OK : S_FALSE;
    });
}

// For an edit, whose caller need not take the node.
template <class Interface, class Change>
HRESULT Edit(Interface** out, Change change) {
    // Takes the reference when the caller passed null and releases it on return. The change is
    // thus made either way, where GiveNode alone would answer E_POINTER and change nothing.
    ComPtr<Interface> ignored;
    return GiveNode(out ? out : ignored.put(), change);
}

template <class Type, class Get>
HRESULT Give(Type* out, Get get) {
    // Unlike GiveNode, this leaves the target as it was when `get` throws.
    if (!out) return E_POINTER;
    return ResultOf([&] {
        // A BSTR is made here from the text and is the caller's to free. Anything else is stored
        // as it comes, so `get` must hand over its own reference or VARIANT, which is why the
        // callers end in detach().
        if constexpr (std::is_same_v<Type, BSTR>) {
            *out = com::NewBstr(get());
        } else {
            *out = get();
        }
        return S_OK;
    });
}

template <class Write>
HRESULT Put(Write write) {
    // False from `write` means that the value was refused, and becomes E_INVALIDARG; a throw keeps
    // its own code.
    return ResultOf([&] { return write() ? S_OK : E_INVALIDARG; });
}

// No node is VT_NULL and S_FALSE.
HRESULT GiveValue(VARIANT* out, const std::function<Node()>& find) {
    // A node with an empty text still gives a string and S_OK, so callers can tell it from a
    // missing node, which gives VT_NULL.
    const HRESULT result = Give(out, [&] {
        const Node node = find();
        return (node ? Variant(node.Text()) : Variant(VT_NULL, 0)).detach();
    });
    // Success is tested first because `out` may be null when Give has failed.
    return SUCCEEDED(result) && out->vt == VT_NULL ? S_FALSE : result;
}

// For names that are about to be written. It throws, so call it inside the function given to Put
// or GiveNode. Look-ups use TextOf instead, so that an impossible name simply finds nothing.
std::string NameFrom(BSTR text) {
    std::string name = TextOf(text);
    if (!IsName(name)) throw com::Error(E_INVALIDARG);
    return name;
}

// Lists are live: they look again after every change of a tree.
template <class Interface>
class ListFace : public DomDual<Interface> {
public:
    using Interfaces = Answers<Interface, IDispatch>;
    using Source = std::function<std::vector<Node>()>;

    // Members are initialised in the order of their declaration, so source_ must stay declared
    // before nodes_, which calls it. A source that throws makes the creation of the list fail.
    explicit ListFace(Source source) : source_(std::move(source)), nodes_(source_()) {}

    STDMETHODIMP get_item(LONG index, IXMLDOMNode** out) override {
        // The sign is tested before Refresh, so a negative index costs no walk. In a list of two,
        // index 2 gives null and S_FALSE, as does -1.
        return GiveNode(out,
                        [&] { return index >= 0 && index < Refresh() ? nodes_[index] : Node(); });
    }
    STDMETHODIMP get_length(LONG* out) override {
        return Give(out, [&] { return Refresh(); });
    }
    STDMETHODIMP nextNode(IXMLDOMNode** out) override {
        const HRESULT result = get_item(position_, out);
        // The place moves on just when a node was given. After the end of a list of two it stays
        // at 2, so a node appended later is given by the next call. It is an index into the list
        // as it stands at each call, not a bookmark on a node.
        if (result == S_OK) ++position_;
        return result;
    }
    STDMETHODIMP reset() override {
        position_ = 0;
        return S_OK;
    }
    STDMETHODIMP get__newEnum(IUnknown**) override { return E_NOTIMPL; }

private:
    // Must run before nodes_ is indexed, since it may replace the vector with a shorter one. The
    // revision is shared by all trees, so an edit of an unrelated document also causes a new walk;
    // without edits, reading a whole list costs no walk beyond the first.
    LONG Refresh() {
        if (revision_ != Node::Revision()) nodes_ = source_();
        revision_ = Node::Revision();
        return static_cast<LONG>(nodes_.size());
    }

    Source source_;
    std::vector<Node> nodes_;
    // Starts at the current revision because the constructor has just filled nodes_; the first
    // access then need not search again.
    std::uint64_t revision_ = Node::Revision();
    LONG position_ = 0;
};

// The source is copied into the list, which outlives this call. It must therefore capture by
// value, never a reference to a face or an argument.
HRESULT GiveList(IXMLDOMNodeList** out, const ListFace<IXMLDOMNodeList>::Source& source) {
    return Give(out, [&] { return com::Create<ListFace<IXMLDOMNodeList>>(source).detach(); });
}

HRESULT GiveElements(IXMLDOMNodeList** out, const Node& top, BSTR path) {
    // The path is converted while the source is being built, before GiveList has entered its own
    // ResultOf, so this outer one is needed to catch a failure there.
    return ResultOf([&] {
        return GiveList(out, [top, text = TextOf(path)] { return top.ElementsByTagName(text); });
    });
}

class AttributesFace : public ListFace<IXMLDOMNamedNodeMap> {
public:
    // The source captures the parameter and not element_, because the base class is constructed,
    // and calls the source, before element_ exists.
    explicit AttributesFace(const Node& element)
        : ListFace([element] { return element.Attributes(); }), element_(element) {}

    STDMETHODIMP getNamedItem(BSTR name, IXMLDOMNode** out) override {
        return GiveNode(out, [&] { return element_.Attribute(TextOf(name)); });
    }
    STDMETHODIMP setNamedItem(IXMLDOMNode* attribute, IXMLDOMNode** out) override {
        return Edit(out, [&] {
            // An attribute of a foreign DOM is not copied, as TakeIn would do for a child;
            // NodeBehind gives a null handle for it. The node given back is the one put in,
            // whereas setAttributeNode gives back the one replaced.
            element_.SetAttributeNode(NodeBehind(attribute));
            return NodeBehind(attribute);
        });
    }
    STDMETHODIMP removeNamedItem(BSTR name, IXMLDOMNode** out) override {
        return Edit(out, [&] {
            // Looked up before the removal, while the name still leads to it. The handle keeps the
            // removed attribute alive for the caller; if there was none, the answer is null and
            // S_FALSE.
            Node attribute = element_.Attribute(TextOf(name));
            element_.RemoveAttribute(TextOf(name));
            return attribute;
        });
    }
    STDMETHODIMP getQualifiedItem(BSTR, BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP removeQualifiedItem(BSTR, BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }

private:
    Node element_;
};

// One body serves all kinds of node, as the element, attribute and document interfaces all extend
// IXMLDOMNode. IUnknown comes in twice, by way of Interface and of INodeFace, so a conversion to
// it has to say which way it goes.
template <class Interface>
class NodeFace : public DomDual<Interface>, public INodeFace {
public:
    using Interfaces = Answers<Interface, IXMLDOMNode, Through<IDispatch, Interface>, INodeFace>;

    explicit NodeFace(Node node) : node_(std::move(node)) {}

    const Node& node() const override { return node_; }

    STDMETHODIMP get_nodeName(BSTR* out) override {
        return Give(out, [&] { return node_.name(); });
    }
    STDMETHODIMP get_namespaceURI(BSTR* out) override {
        return Give(out, [&] { return node_.NamespaceUri(); });
    }
    STDMETHODIMP get_prefix(BSTR* out) override {
        return Give(out, [&] { return node_.prefix(); });
    }
    STDMETHODIMP get_baseName(BSTR* out) override {
        return Give(out, [&] { return node_.baseName(); });
    }
    STDMETHODIMP get_nodeType(DOMNodeType* out) override {
        // A plain cast is enough because the numbers of Kind are those of DOMNodeType, for example
        // 1 for an element and 9 for a document.
        return Give(out, [&] { return static_cast<DOMNodeType>(node_.kind()); });
    }

    STDMETHODIMP get_nodeValue(VARIANT* out) override {
        // An element or a document passes a null handle on, and so answers VT_NULL and S_FALSE.
        return GiveValue(out, [&] { return HasValue() ? node_ : Node(); });
    }
    STDMETHODIMP put_nodeValue(VARIANT value) override {
        // HasValue comes first, so that writing to an element is refused with E_INVALIDARG before
        // SetText could replace its content.
        return Put([&] { return HasValue() && node_.SetText(value); });
    }
    STDMETHODIMP get_nodeTypedValue(VARIANT* out) override {
        // No HasValue here: unlike nodeValue, the typed value can be read and written on elements
        // as well.
        return Give(out, [&] { return node_.TypedValue().detach(); });
    }
    STDMETHODIMP put_nodeTypedValue(VARIANT value) override {
        return Put([&] { return node_.SetTypedValue(value); });
    }
    STDMETHODIMP get_text(BSTR* out) override {
        return Give(out, [&] { return node_.Text(); });
    }
    STDMETHODIMP put_text(BSTR text) override {
        return Put([&] { return node_.SetText(text); });
    }
    STDMETHODIMP get_xml(BSTR* out) override {
        return Give(out, [&] { return node_.Xml(); });
    }

    STDMETHODIMP get_parentNode(IXMLDOMNode** out) override {
        return GiveNode(out, [&] { return node_.parent(); });
    }
    STDMETHODIMP get_firstChild(IXMLDOMNode** out) override {
        return GiveNode(out, [&] { return node_.firstChild(); });
    }
    STDMETHODIMP get_lastChild(IXMLDOMNode** out) override {
        return GiveNode(out, [&] { return node_.lastChild(); });
    }
    STDMETHODIMP get_previousSibling(IXMLDOMNode** out) override {
        return GiveNode(out, [&] { return node_.previousSibling(); });
    }
    STDMETHODIMP get_nextSibling(IXMLDOMNode** out) override {
        return GiveNode(out, [&] { return node_.nextSibling(); });
    }
    // A node that is not inserted belongs to no document.
    STDMETHODIMP get_ownerDocument(IXMLDOMDocument** out) override {
        // Climbs to the top of the tree. In a tree that is not inserted the top is, say, an
        // element, whose face is no IXMLDOMDocument, so GiveNode answers null and S_FALSE. A
        // document has no parent and gets the same answer.
        return GiveNode(out, [&] {
            Node top = node_.parent();
            while (top && top.parent()) top = top.parent();
            return top;
        });
    }
    STDMETHODIMP get_childNodes(IXMLDOMNodeList** out) override {
        // The list holds its own handle of the parent, so it goes on working after this face is
        // released.
        return GiveList(out, [parent = node_] { return parent.Children(); });
    }
    STDMETHODIMP hasChildNodes(VARIANT_BOOL* out) override {
        const HRESULT result =
            Give(out, [&] { return com::ToVariantBool(static_cast<bool>(node_.firstChild())); });
        // The answer is given twice: no children means VARIANT_FALSE with S_FALSE, some children
        // VARIANT_TRUE with S_OK.
        return SUCCEEDED(result) && *out == VARIANT_FALSE ? S_FALSE : result;
    }
    STDMETHODIMP get_attributes(IXMLDOMNamedNodeMap** out) override {
        const HRESULT result = Give(out, [&] {
            // An element without attributes still gets a map, of length 0; null and S_FALSE are
            // for the other kinds of node.
            return node_.IsElement() ? com::Create<AttributesFace>(node_).detach() : nullptr;
        });
        return SUCCEEDED(result) && !*out ? S_FALSE : result;
    }

    STDMETHODIMP insertBefore(IXMLDOMNode* child, VARIANT before, IXMLDOMNode** out) override {
        return Edit(out, [&] {
            const Variant place(before);
            // Both types keep their pointer in the same place of the union, and an IDispatch is an
            // IUnknown, so punkVal serves for either. A null pointer or any other type, such as
            // VT_NULL, means that no sibling was named.
            const bool given = (place.vt == VT_DISPATCH || place.vt == VT_UNKNOWN) && place.punkVal;
            const Node sibling = given ? NodeBehind(place.punkVal) : Node();
            // A sibling that was named but is not one of our nodes is an error; otherwise it would
            // pass for "no sibling" and the child would land in the wrong place.
            if (given && !sibling) throw com::Error(E_INVALIDARG);
            // For a foreign child this is a copy, and the copy is what the caller gets back; the
            // foreign node stays where it was.
            Node inserted = TakeIn(child);
            node_.InsertBefore(inserted, sibling);
            return inserted;
        });
    }
    STDMETHODIMP appendChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
        return Edit(out, [&] { return node_.Append(TakeIn(child)); });
    }
    STDMETHODIMP removeChild(IXMLDOMNode* child, IXMLDOMNode** out) override {
        return Edit(out, [&] {
            node_.RemoveChild(NodeBehind(child));
            // Still valid after the removal, as the face holds a handle that keeps the node alive.
            return NodeBehind(child);
        });
    }
    STDMETHODIMP replaceChild(IXMLDOMNode* child, IXMLDOMNode* old, IXMLDOMNode** out) override {
        return Edit(out, [&] {
            Node removed = NodeBehind(old);
            const Node inserted = TakeIn(child);
            // Refused before the tree is touched: a null handle would make the insertion below one
            // without a sibling.
            if (!removed) throw com::Error(E_INVALIDARG);
            // The old child marks the place, so it goes last: replacing b by x in a, b, c gives a,
            // x, b, c and then a, x, c.
            node_.InsertBefore(inserted, removed);
            // A child that replaces itself must stay; removing it here would lose it.
            if (inserted != removed) node_.RemoveChild(removed);
            return removed;
        });
    }
    STDMETHODIMP cloneNode(VARIANT_BOOL deep, IXMLDOMNode** out) override {
        return GiveNode(out, [&] { return node_.Clone(deep != VARIANT_FALSE); });
    }

    // These overrides are needed for the class to be instantiable. They leave their out parameters
    // untouched, so a caller must look at the HRESULT first.
    STDMETHODIMP get_nodeTypeString(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_specified(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_definition(IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP get_dataType(VARIANT*) override { return E_NOTIMPL; }
    STDMETHODIMP put_dataType(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_parsed(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP selectNodes(BSTR, IXMLDOMNodeList**) override { return E_NOTIMPL; }
    STDMETHODIMP selectSingleNode(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP transformNode(IXMLDOMNode*, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP transformNodeToObject(IXMLDOMNode*, VARIANT) override { return E_NOTIMPL; }

private:
    // The kinds for which the DOM defines a node value: attributes, text, CDATA, comments and
    // instructions.
    bool HasValue() const { return !node_.IsElement() && node_.kind() != Kind::Document; }

    Node node_;
};

class AttributeFace : public NodeFace<IXMLDOMAttribute> {
public:
    using NodeFace::NodeFace;

    STDMETHODIMP get_name(BSTR* out) override { return get_nodeName(out); }
    STDMETHODIMP get_value(VARIANT* out) override { return get_nodeValue(out); }
    STDMETHODIMP put_value(VARIANT value) override { return put_nodeValue(value); }
};

class ElementFace : public NodeFace<IXMLDOMElement> {
public:
    using NodeFace::NodeFace;

    STDMETHODIMP get_tagName(BSTR* out) override { return get_nodeName(out); }
    STDMETHODIMP getAttribute(BSTR name, VARIANT* out) override {
        // An omitted attribute with a default gives that default and S_OK. A missing one, or a
        // name that XML does not allow, gives VT_NULL and S_FALSE.
        return GiveValue(out, [&] { return node().Attribute(TextOf(name)); });
    }
    STDMETHODIMP setAttribute(BSTR name, VARIANT value) override {
        // A bad name throws and an unwritable value returns false; the caller sees E_INVALIDARG
        // for both.
        return Put([&] { return node().TryAdd(NameFrom(name), value); });
    }
    STDMETHODIMP removeAttribute(BSTR name) override {
        return ResultOf([&] {
            node().RemoveAttribute(TextOf(name));
            return S_OK;
        });
    }
    STDMETHODIMP getAttributeNode(BSTR name, IXMLDOMAttribute** out) override {
        return GiveNode(out, [&] { return node().Attribute(TextOf(name)); });
    }
    STDMETHODIMP setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** out) override {
        const HRESULT result =
            Edit(out, [&] { return node().SetAttributeNode(NodeBehind(attribute)); });
        // Edit reports S_FALSE when no attribute was replaced, which is a normal outcome here: the
        // caller gets S_OK, with null in `out` if it passed one.
        return FAILED(result) ? result : S_OK;
    }
    STDMETHODIMP getElementsByTagName(BSTR path, IXMLDOMNodeList** out) override {
        return GiveElements(out, node(), path);
    }

    STDMETHODIMP removeAttributeNode(IXMLDOMAttribute*, IXMLDOMAttribute**) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP normalize() override { return E_NOTIMPL; }
};

class DocumentFace : public NodeFace<IXMLDOMDocument> {
public:
    using NodeFace::NodeFace;

    STDMETHODIMP get_documentElement(IXMLDOMElement** out) override {
        // Document(...) is another handle of the same tree, not a copy. With no root the answer is
        // null and S_FALSE.
        return GiveNode(out, [&] { return Document(node()).Root(); });
    }
    STDMETHODIMP getElementsByTagName(BSTR path, IXMLDOMNodeList** out) override {
        return GiveElements(out, node(), path);
    }
    STDMETHODIMP createElement(BSTR name, IXMLDOMElement** out) override {
        // The new element has no tie to this document: it may be inserted into another one, and
        // until it is inserted its ownerDocument is null.
        return GiveNode(out, [&] { return Node::NewElement(NameFrom(name)); });
    }
    STDMETHODIMP createAttribute(BSTR name, IXMLDOMAttribute** out) override {
        return GiveNode(out, [&] { return Node::NewAttribute(NameFrom(name)); });
    }
    STDMETHODIMP createNode(VARIANT type, BSTR name, BSTR uri, IXMLDOMNode** out) override {
        return GiveNode(out, [&] {
            // The type may come as the number 1 or as the word "element", in just that spelling.
            // Another type, such as 2 for an attribute, or a VARIANT without a text, gives
            // E_NOTIMPL.
            if (com::ToLong(type) != NODE_ELEMENT && com::ToText(type) != "element") {
                throw com::Error(E_NOTIMPL);
            }
            return Node::NewElement(NameFrom(name), TextOf(uri));
        });
    }
    STDMETHODIMP loadXML(BSTR text, VARIANT_BOOL* out) override {
        // A text that does not load is no failure of the call: it gives VARIANT_FALSE and S_FALSE,
        // and the old content stays. The reason is kept in Document::error(), which this interface
        // does not pass on, as get_parseError is not implemented.
        const HRESULT result =
            Give(out, [&] { return com::ToVariantBool(Document(node()).Load(TextOf(text))); });
        return SUCCEEDED(result) && *out == VARIANT_FALSE ? S_FALSE : result;
    }

    STDMETHODIMP get_doctype(IXMLDOMDocumentType**) override { return E_NOTIMPL; }
    STDMETHODIMP get_implementation(IXMLDOMImplementation**) override { return E_NOTIMPL; }
    STDMETHODIMP putref_documentElement(IXMLDOMElement*) override { return E_NOTIMPL; }
    STDMETHODIMP createDocumentFragment(IXMLDOMDocumentFragment**) override { return E_NOTIMPL; }
    STDMETHODIMP createTextNode(BSTR, IXMLDOMText**) override { return E_NOTIMPL; }
    STDMETHODIMP createComment(BSTR, IXMLDOMComment**) override { return E_NOTIMPL; }
    STDMETHODIMP createCDATASection(BSTR, IXMLDOMCDATASection**) override { return E_NOTIMPL; }
    STDMETHODIMP createProcessingInstruction(BSTR, BSTR, IXMLDOMProcessingInstruction**) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP createEntityReference(BSTR, IXMLDOMEntityReference**) override {
        return E_NOTIMPL;
    }
    STDMETHODIMP nodeFromID(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP load(VARIANT, VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP get_readyState(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_parseError(IXMLDOMParseError**) override { return E_NOTIMPL; }
    STDMETHODIMP get_url(BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP get_async(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_async(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP abort() override { return E_NOTIMPL; }
    STDMETHODIMP save(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get_validateOnParse(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_validateOnParse(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_resolveExternals(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_resolveExternals(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP get_preserveWhiteSpace(VARIANT_BOOL*) override { return E_NOTIMPL; }
    STDMETHODIMP put_preserveWhiteSpace(VARIANT_BOOL) override { return E_NOTIMPL; }
    STDMETHODIMP put_onreadystatechange(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_ondataavailable(VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP put_ontransformnode(VARIANT) override { return E_NOTIMPL; }
};

// Only carries the cache from the manager to a document's DOM holder.
class SchemasFace : public DomDual<IXMLDOMSchemaCollection>, public ISchemasFace {
public:
    using Interfaces = Answers<IXMLDOMSchemaCollection, IDispatch, ISchemasFace>;

    // Shares ownership, so the cache lives at least as long as the face that carries it.
    explicit SchemasFace(std::shared_ptr<const SchemaCache> schemas)
        : schemas_(std::move(schemas)) {}

    const std::shared_ptr<const SchemaCache>& schemas() const override { return schemas_; }

    // The collection can be neither read nor changed through its public interface; our own code
    // reaches the cache with SchemasBehind.
    STDMETHODIMP add(BSTR, VARIANT) override { return E_NOTIMPL; }
    STDMETHODIMP get(BSTR, IXMLDOMNode**) override { return E_NOTIMPL; }
    STDMETHODIMP remove(BSTR) override { return E_NOTIMPL; }
    STDMETHODIMP get_length(LONG*) override { return E_NOTIMPL; }
    STDMETHODIMP get_namespaceURI(LONG, BSTR*) override { return E_NOTIMPL; }
    STDMETHODIMP addCollection(IXMLDOMSchemaCollection*) override { return E_NOTIMPL; }
    STDMETHODIMP get__newEnum(IUnknown**) override { return E_NOTIMPL; }

private:
    std::shared_ptr<const SchemaCache> schemas_;
};

}  // namespace

// Makes a new face at each call, so two pointers may differ and yet stand for one node; compare
// the handles from NodeBehind instead.
ComPtr<IXMLDOMNode> FaceOf(const Node& node) {
    if (!node) return nullptr;
    switch (node.kind()) {
        // get() and not detach(): the returned ComPtr takes a reference of its own before the
        // temporary releases the first one, so detach() would leak a face.
        case Kind::Element: return com::Create<ElementFace>(node).get();
        case Kind::Attribute: return com::Create<AttributeFace>(node).get();
        case Kind::Document: return com::Create<DocumentFace>(node).get();
        // Text, CDATA, comments and instructions get the plain node interface, so a query for
        // IXMLDOMText, for instance, finds nothing.
        default: return com::Create<NodeFace<IXMLDOMNode>>(node).get();
    }
}

// Null schemas still get a face, where a null node gets none.
ComPtr<IXMLDOMSchemaCollection> FaceOf(std::shared_ptr<const SchemaCache> schemas) {
    return com::Create<SchemasFace>(std::move(schemas)).get();
}

Node NodeBehind(IUnknown* face) {
    // Asks for the private interface, which a node of another DOM does not answer; that gives a
    // null handle instead of an error, and callers must allow for it.
    const auto own = ComPtr(face).As<INodeFace>();
    return own ? own->node() : Node();
}

std::shared_ptr<const SchemaCache> SchemasBehind(IUnknown* face) {
    const auto own = ComPtr(face).As<ISchemasFace>();
    // Null has two meanings here: a foreign collection, or one of ours that carries no schemas.
    return own ? own->schemas() : nullptr;
}

Node TakeIn(IXMLDOMNode* face) {
    // One of our own nodes is passed on as it is, so the insertion that follows moves it, even out
    // of another document.
    if (Node own = NodeBehind(face)) return own;
    com::Bstr text;
    // A foreign node can be read just through its public interface, so it travels as XML text.
    com::ThrowIfFailed(ComPtr(face)->get_xml(text.put()));
    // Made without schemas, because a fragment taken alone need not be valid as a whole document.
    const Document copy = Document::New();
    // The text must parse as a document, so a foreign element can be taken in, but a bare text
    // node or attribute ends here with E_INVALIDARG and the parser's reason.
    if (!copy.Load(text.text())) throw com::Error(E_INVALIDARG, copy.error().reason);
    // The handle keeps the temporary tree alive after `copy` is gone, until the caller's insertion
    // moves the root out of it. Of a foreign document, what stands beside the root is left behind.
    return copy.Root();
}

}  // namespace zel::xml
