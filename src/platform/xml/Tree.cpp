#include "Tree.h"

namespace zel::xml {
namespace {

NodeList& ListFor(NodeData& parent, const NodeData& node) {
    return node.kind == Kind::Attribute ? parent.attributes : parent.children;
}

void Insert(NodeData& parent, NodeData& node, NodeData* before) {
    NodeList& list = ListFor(parent, node);
    node.parent = &parent;
    node.next = before;
    node.previous = before ? before->previous : list.last;
    (node.previous ? node.previous->next : list.first) = &node;
    (before ? before->previous : list.last) = &node;
}

void Delete(NodeData* node) {
    for (const NodeList& list : {node->attributes, node->children}) {
        for (NodeData* part = list.first; part;) Delete(std::exchange(part, part->next));
    }
    if (node->kind == Kind::Document) {
        delete static_cast<DocumentData*>(node);
    } else {
        delete node;
    }
}

// A reader turns line ends, and in attributes all white space, into something else unless they
// come as references.
void AppendEscaped(std::string_view value, bool attribute, std::string& text) {
    for (const char c : value) {
        switch (c) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '\r': text += "&#13;"; break;
            case '\n': text += attribute ? "&#10;" : "\n"; break;
            case '\t': text += attribute ? "&#9;" : "\t"; break;
            case '"': text += attribute ? "&quot;" : "\""; break;
            default: text += c;
        }
    }
}

void RenderChildren(const NodeData& node, std::string& text) {
    for (const NodeData* child = node.children.first; child; child = child->next) {
        Render(*child, text);
    }
}

void RenderElement(const NodeData& element, std::string& text) {
    text.append("<").append(element.name);
    for (const NodeData* attribute = element.attributes.first; attribute;
         attribute = attribute->next) {
        const bool saysNothing =
            attribute->origin == Origin::Carried && attribute->value.empty() && !element.parent;
        if (attribute->origin == Origin::Default || saysNothing) continue;
        Render(*attribute, text += ' ');
    }
    if (!element.children.first) {
        text += "/>";
        return;
    }
    RenderChildren(element, text += '>');
    text.append("</").append(element.name).append(">");
}

}  // namespace

void Hold(NodeData* node) {
    while (node && node->holds++ == 0) node = node->parent;
}

void Drop(NodeData* node) {
    for (; node && --node->holds == 0; node = node->parent) {
        if (!node->parent) return Delete(node);
    }
}

std::uint64_t& Revision() {
    thread_local std::uint64_t revision = 0;
    return revision;
}

Journal*& Journal::Open() {
    thread_local Journal* open = nullptr;
    return open;
}

NodeData& AppendNew(NodeData& parent, Kind kind, std::string name, std::string value) {
    auto* node = new NodeData(kind, std::move(name), std::move(value));
    Insert(parent, *node, nullptr);
    if (Journal* journal = Journal::Open()) {
        journal->steps.push_back({Journal::Change::Linked, node, {}, {}, {}});
    }
    return *node;
}

void Link(NodeData& parent, NodeData& node, NodeData* before) {
    Insert(parent, node, before);
    Hold(&parent);
    if (Journal* journal = Journal::Open()) {
        journal->steps.push_back({Journal::Change::Linked, &node, {}, {}, {}});
    }
}

void Unlink(NodeData& node) {
    if (Journal* journal = Journal::Open()) {
        journal->steps.push_back({Journal::Change::Unlinked, &node, node.parent, node.next, {}});
    }
    NodeData* parent = std::exchange(node.parent, nullptr);
    NodeList& list = ListFor(*parent, node);
    (node.previous ? node.previous->next : list.first) = node.next;
    (node.next ? node.next->previous : list.last) = node.previous;
    node.previous = node.next = nullptr;
    Drop(parent);
}

void SetValue(NodeData& node, std::string value, Origin origin) {
    if (Journal* journal = Journal::Open()) {
        journal->steps.push_back(
            {Journal::Change::Valued, &node, {}, {}, std::move(node.value), node.origin});
    }
    node.value = std::move(value);
    node.origin = origin;
}

NodeData* NextBelow(const NodeData& top, const NodeData& node) {
    if (node.children.first) return node.children.first;
    for (const NodeData* up = &node; up != &top; up = up->parent) {
        if (up->next) return up->next;
    }
    return nullptr;
}

NodeData* FindAttribute(const NodeData& element, std::string_view name) {
    NodeData* attribute = element.attributes.first;
    while (attribute && attribute->name != name) attribute = attribute->next;
    return attribute;
}

std::string InnerText(const NodeData& node) {
    std::string text;
    for (const NodeData* below = &node; below; below = NextBelow(node, *below)) {
        if (below->kind == Kind::Text || below->kind == Kind::CData) text += below->value;
    }
    return text;
}

std::string_view PrefixOf(std::string_view name) {
    const std::size_t colon = name.find(':');
    return name.substr(0, colon == std::string_view::npos ? 0 : colon);
}

std::string_view BaseNameOf(std::string_view name) {
    return name.substr(name.find(':') + 1);
}

std::optional<std::string_view> DeclaredPrefix(std::string_view name) {
    if (name == "xmlns") return "";
    if (name.starts_with("xmlns:")) return name.substr(6);
    return std::nullopt;
}

std::string DeclarationName(std::string_view prefix) {
    return std::string(prefix.empty() ? "xmlns" : "xmlns:").append(prefix);
}

std::string_view LookUpNamespace(const NodeData& node, std::string_view prefix) {
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    for (const NodeData* scope = &node; scope; scope = scope->parent) {
        for (const NodeData* each = scope->attributes.first; each; each = each->next) {
            if (DeclaredPrefix(each->name) == prefix) return each->value;
        }
    }
    return {};
}

std::string_view NamespaceUriOf(const NodeData& node) {
    const std::string_view prefix = PrefixOf(node.name);
    if (node.kind != Kind::Element && prefix.empty()) return {};
    return LookUpNamespace(node, prefix);
}

void Render(const NodeData& node, std::string& text) {
    switch (node.kind) {
        case Kind::Document: RenderChildren(node, text); break;
        case Kind::Element: RenderElement(node, text); break;
        case Kind::Attribute:
            AppendEscaped(node.value, true, text.append(node.name).append("=\""));
            text += '"';
            break;
        case Kind::Text: AppendEscaped(node.value, false, text); break;
        case Kind::CData: text += "<![CDATA[" + node.value + "]]>"; break;
        case Kind::Comment: text += "<!--" + node.value + "-->"; break;
        case Kind::Instruction: text += "<?" + node.name + ' ' + node.value + "?>"; break;
    }
}

}  // namespace zel::xml
