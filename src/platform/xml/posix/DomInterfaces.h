// The DOM interfaces that Windows declares for its programs, slot for slot.
#pragma once

#include "ComBase.h"

// The values are those of the W3C DOM, so they are written out and keep their gaps, such as 5 and
// 6 for entity references and entities. The fixed underlying type settles how many bytes
// get_nodeType writes through its pointer.
enum DOMNodeType : int {
    NODE_ELEMENT = 1,
    NODE_ATTRIBUTE = 2,
    NODE_TEXT = 3,
    NODE_CDATA_SECTION = 4,
    NODE_PROCESSING_INSTRUCTION = 7,
    NODE_COMMENT = 8,
    NODE_DOCUMENT = 9,
};

// The methods below refer to one another's interfaces, so the names come first. Those that get no
// body here, such as IXMLDOMText, can be passed on as pointers, but the compiler knows neither
// their methods nor that they are nodes.
struct IXMLDOMAttribute;
struct IXMLDOMCDATASection;
struct IXMLDOMComment;
struct IXMLDOMDocument;
struct IXMLDOMDocumentFragment;
struct IXMLDOMDocumentType;
struct IXMLDOMElement;
struct IXMLDOMEntityReference;
struct IXMLDOMImplementation;
struct IXMLDOMNamedNodeMap;
struct IXMLDOMNodeList;
struct IXMLDOMParseError;
struct IXMLDOMProcessingInstruction;
struct IXMLDOMText;

// A caller reaches a method by its place in the table, so the order is binary contract: do not
// sort, insert or drop a method, nor add a virtual destructor. COM's IDispatch takes slots 0 to 6,
// which puts get_nodeName at 7.
struct IXMLDOMNode : IDispatch {
    virtual HRESULT get_nodeName(BSTR* name) = 0;
    // A VARIANT rather than a string, because some kinds of node, such as elements, have no value
    // and answer null.
    virtual HRESULT get_nodeValue(VARIANT* value) = 0;
    virtual HRESULT put_nodeValue(VARIANT value) = 0;
    virtual HRESULT get_nodeType(DOMNodeType* type) = 0;
    // By the rules of COM, an interface handed out through such a parameter carries a reference
    // that the caller releases, and a BSTR handed out is the caller's to free.
    virtual HRESULT get_parentNode(IXMLDOMNode** node) = 0;
    virtual HRESULT get_childNodes(IXMLDOMNodeList** nodes) = 0;
    virtual HRESULT get_firstChild(IXMLDOMNode** node) = 0;
    virtual HRESULT get_lastChild(IXMLDOMNode** node) = 0;
    virtual HRESULT get_previousSibling(IXMLDOMNode** node) = 0;
    virtual HRESULT get_nextSibling(IXMLDOMNode** node) = 0;
    virtual HRESULT get_attributes(IXMLDOMNamedNodeMap** attributes) = 0;
    // The place is a VARIANT so that it can hold a node or nothing; with nothing, the child goes
    // to the end.
    virtual HRESULT insertBefore(IXMLDOMNode* child, VARIANT before, IXMLDOMNode** inserted) = 0;
    // The new child comes first and the one it replaces second. Both have the same type, so the
    // compiler does not notice a swap.
    virtual HRESULT replaceChild(IXMLDOMNode* child, IXMLDOMNode* old, IXMLDOMNode** removed) = 0;
    virtual HRESULT removeChild(IXMLDOMNode* child, IXMLDOMNode** removed) = 0;
    virtual HRESULT appendChild(IXMLDOMNode* child, IXMLDOMNode** inserted) = 0;
    // VARIANT_TRUE is -1, not 1, so a result is compared with VARIANT_FALSE or tested for zero.
    virtual HRESULT hasChildNodes(VARIANT_BOOL* result) = 0;
    virtual HRESULT get_ownerDocument(IXMLDOMDocument** document) = 0;
    virtual HRESULT cloneNode(VARIANT_BOOL deep, IXMLDOMNode** copy) = 0;
    virtual HRESULT get_nodeTypeString(BSTR* type) = 0;
    virtual HRESULT get_text(BSTR* text) = 0;
    virtual HRESULT put_text(BSTR text) = 0;
    virtual HRESULT get_specified(VARIANT_BOOL* result) = 0;
    virtual HRESULT get_definition(IXMLDOMNode** node) = 0;
    virtual HRESULT get_nodeTypedValue(VARIANT* value) = 0;
    virtual HRESULT put_nodeTypedValue(VARIANT value) = 0;
    virtual HRESULT get_dataType(VARIANT* name) = 0;
    virtual HRESULT put_dataType(BSTR name) = 0;
    virtual HRESULT get_xml(BSTR* text) = 0;
    virtual HRESULT transformNode(IXMLDOMNode* stylesheet, BSTR* text) = 0;
    virtual HRESULT selectNodes(BSTR query, IXMLDOMNodeList** nodes) = 0;
    virtual HRESULT selectSingleNode(BSTR query, IXMLDOMNode** node) = 0;
    virtual HRESULT get_parsed(VARIANT_BOOL* result) = 0;
    virtual HRESULT get_namespaceURI(BSTR* uri) = 0;
    virtual HRESULT get_prefix(BSTR* prefix) = 0;
    virtual HRESULT get_baseName(BSTR* name) = 0;
    virtual HRESULT transformNodeToObject(IXMLDOMNode* stylesheet, VARIANT output) = 0;
};

// The 36 methods of IXMLDOMNode follow the 7 of IDispatch, so get_doctype is at slot 43. A method
// added to the base would shift this interface, IXMLDOMAttribute and IXMLDOMElement alike.
struct IXMLDOMDocument : IXMLDOMNode {
    virtual HRESULT get_doctype(IXMLDOMDocumentType** type) = 0;
    virtual HRESULT get_implementation(IXMLDOMImplementation** implementation) = 0;
    virtual HRESULT get_documentElement(IXMLDOMElement** element) = 0;
    // In COM, putref sets a property to the object itself, where put would hand over a value.
    virtual HRESULT putref_documentElement(IXMLDOMElement* element) = 0;
    virtual HRESULT createElement(BSTR name, IXMLDOMElement** element) = 0;
    virtual HRESULT createDocumentFragment(IXMLDOMDocumentFragment** fragment) = 0;
    virtual HRESULT createTextNode(BSTR text, IXMLDOMText** node) = 0;
    virtual HRESULT createComment(BSTR text, IXMLDOMComment** node) = 0;
    virtual HRESULT createCDATASection(BSTR text, IXMLDOMCDATASection** node) = 0;
    virtual HRESULT createProcessingInstruction(BSTR target, BSTR text,
                                                IXMLDOMProcessingInstruction** node) = 0;
    virtual HRESULT createAttribute(BSTR name, IXMLDOMAttribute** attribute) = 0;
    virtual HRESULT createEntityReference(BSTR name, IXMLDOMEntityReference** node) = 0;
    virtual HRESULT getElementsByTagName(BSTR path, IXMLDOMNodeList** nodes) = 0;
    virtual HRESULT createNode(VARIANT type, BSTR name, BSTR uri, IXMLDOMNode** node) = 0;
    virtual HRESULT nodeFromID(BSTR id, IXMLDOMNode** node) = 0;
    // Read the flag as well as the HRESULT: for text that does not parse, MSXML answers S_FALSE,
    // which SUCCEEDED takes for success. The same goes for loadXML.
    virtual HRESULT load(VARIANT source, VARIANT_BOOL* result) = 0;
    virtual HRESULT get_readyState(LONG* state) = 0;
    virtual HRESULT get_parseError(IXMLDOMParseError** error) = 0;
    virtual HRESULT get_url(BSTR* url) = 0;
    virtual HRESULT get_async(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_async(VARIANT_BOOL value) = 0;
    virtual HRESULT abort() = 0;
    virtual HRESULT loadXML(BSTR text, VARIANT_BOOL* result) = 0;
    virtual HRESULT save(VARIANT destination) = 0;
    virtual HRESULT get_validateOnParse(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_validateOnParse(VARIANT_BOOL value) = 0;
    virtual HRESULT get_resolveExternals(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_resolveExternals(VARIANT_BOOL value) = 0;
    virtual HRESULT get_preserveWhiteSpace(VARIANT_BOOL* value) = 0;
    virtual HRESULT put_preserveWhiteSpace(VARIANT_BOOL value) = 0;
    virtual HRESULT put_onreadystatechange(VARIANT handler) = 0;
    virtual HRESULT put_ondataavailable(VARIANT handler) = 0;
    virtual HRESULT put_ontransformnode(VARIANT handler) = 0;
};

struct IXMLDOMNodeList : IDispatch {
    virtual HRESULT get_item(LONG index, IXMLDOMNode** node) = 0;
    virtual HRESULT get_length(LONG* length) = 0;
    // The list keeps a position that this call moves on and reset takes back to the start. The end
    // shows as a null node, not as a failing HRESULT.
    virtual HRESULT nextNode(IXMLDOMNode** node) = 0;
    virtual HRESULT reset() = 0;
    virtual HRESULT get__newEnum(IUnknown** enumerator) = 0;
};

// Resembles IXMLDOMNodeList but is laid out differently: get_item is at slot 10 here and at 7
// there, so a pointer to one must not be cast to the other.
struct IXMLDOMNamedNodeMap : IDispatch {
    virtual HRESULT getNamedItem(BSTR name, IXMLDOMNode** node) = 0;
    virtual HRESULT setNamedItem(IXMLDOMNode* node, IXMLDOMNode** attached) = 0;
    virtual HRESULT removeNamedItem(BSTR name, IXMLDOMNode** removed) = 0;
    virtual HRESULT get_item(LONG index, IXMLDOMNode** node) = 0;
    virtual HRESULT get_length(LONG* length) = 0;
    // The name without prefix comes before the namespace; as both are BSTR, swapped arguments
    // compile and simply find nothing.
    virtual HRESULT getQualifiedItem(BSTR baseName, BSTR uri, IXMLDOMNode** node) = 0;
    virtual HRESULT removeQualifiedItem(BSTR baseName, BSTR uri, IXMLDOMNode** removed) = 0;
    virtual HRESULT nextNode(IXMLDOMNode** node) = 0;
    virtual HRESULT reset() = 0;
    virtual HRESULT get__newEnum(IUnknown** enumerator) = 0;
};

struct IXMLDOMAttribute : IXMLDOMNode {
    virtual HRESULT get_name(BSTR* name) = 0;
    virtual HRESULT get_value(VARIANT* value) = 0;
    virtual HRESULT put_value(VARIANT value) = 0;
};

struct IXMLDOMElement : IXMLDOMNode {
    virtual HRESULT get_tagName(BSTR* name) = 0;
    virtual HRESULT getAttribute(BSTR name, VARIANT* value) = 0;
    virtual HRESULT setAttribute(BSTR name, VARIANT value) = 0;
    virtual HRESULT removeAttribute(BSTR name) = 0;
    virtual HRESULT getAttributeNode(BSTR name, IXMLDOMAttribute** attribute) = 0;
    // Hands back the attribute of the same name that had to give way, or null if there was none.
    virtual HRESULT setAttributeNode(IXMLDOMAttribute* attribute, IXMLDOMAttribute** replaced) = 0;
    virtual HRESULT removeAttributeNode(IXMLDOMAttribute* attribute,
                                        IXMLDOMAttribute** removed) = 0;
    virtual HRESULT getElementsByTagName(BSTR path, IXMLDOMNodeList** nodes) = 0;
    virtual HRESULT normalize() = 0;
};

// Derives from IDispatch directly and is no node, so its own methods start at slot 7.
struct IXMLDOMSchemaCollection : IDispatch {
    virtual HRESULT add(BSTR uri, VARIANT source) = 0;
    virtual HRESULT get(BSTR uri, IXMLDOMNode** schema) = 0;
    virtual HRESULT remove(BSTR uri) = 0;
    virtual HRESULT get_length(LONG* length) = 0;
    virtual HRESULT get_namespaceURI(LONG index, BSTR* uri) = 0;
    virtual HRESULT addCollection(IXMLDOMSchemaCollection* other) = 0;
    virtual HRESULT get__newEnum(IUnknown** enumerator) = 0;
};

#include "../DomInterfaceIds.h"
