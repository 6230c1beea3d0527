// The COM face of the DOM. A face wraps the live node: what is done to one shows in the other.
#pragma once

#include <memory>

#include "ComPtr.h"
#include "Dom.h"
#include "DomInterfaces.h"

namespace zel::xml {

// Empty for a null node.
com::ComPtr<IXMLDOMNode> FaceOf(const Node& node);
com::ComPtr<IXMLDOMSchemaCollection> FaceOf(std::shared_ptr<const SchemaCache> schemas);

// The node behind one of our faces; null for anything else.
Node NodeBehind(IUnknown* face);
std::shared_ptr<const SchemaCache> SchemasBehind(IUnknown* face);

// The node behind one of our faces, or else a copy of another DOM's element, made from its text.
// Throws a com::Error for a null pointer and for a text that does not load.
Node TakeIn(IXMLDOMNode* face);

}  // namespace zel::xml
