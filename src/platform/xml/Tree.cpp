/*
 * Builds, changes and walks node trees, and turns them into text. Insert does the pointer work for
 * AppendBuilt, AppendNew and Link. Changes made through AppendNew, Link, Unlink and SetValue go
 * through Touch, which may mark the document as changed outside an edit, and leave a step in the
 * thread's open journal. Insertions do this after linking and Unlink before unlinking, because
 * Touch finds the document through the parent. Name look-ups climb the parent links, and rendering
 * and deletion follow the tree's own links instead of recursing into depth.
 */
#include "Tree.h"

#include <algorithm>
#include <cassert>

#include "NodePool.h"
#include "Schema.h"

namespace zel::xml {
namespace {

NodeList& ListFor(NodeData& parent, const NodeData& node) {
    return node.kind == Kind::Attribute ? parent.attributes : parent.children;
}

// Relies on `before` being null or a member of the same list that ListFor picks. Holds are left
// alone, so a caller that inserts a held node must hold the parent itself.
void Insert(NodeData& parent, NodeData& node, NodeData* before) {
    NodeList& list = ListFor(parent, node);
    node.parent = &parent;
    node.next = before;
    NodeData* const first = list.first;
    if (!first) {
        // A lone node is its own last node, which lets the append branch below work without a
        // special case for a list of one.
        node.previousOrLast = list.first = &node;
    } else if (!before) {
        node.previousOrLast = std::exchange(first->previousOrLast, &node);
        node.previousOrLast->next = &node;
    } else {
        // When `before` is the first node, its previousOrLast is the last node of the list, and
        // the new first node inherits just that. Only list.first may change then: writing through
        // previousOrLast->next would turn the list into a ring.
        node.previousOrLast = std::exchange(before->previousOrLast, &node);
        (before == first ? list.first : node.previousOrLast->next) = &node;
    }
}

// A reader turns line ends, and in attributes all white space, into something else unless they
// come as references.
bool IsSpecial(char c, bool attribute) {
    switch (c) {
        case '&':
        case '<':
        case '>':
        case '\r': return true;
        case '\n':
        case '\t':
        case '"': return attribute;
        default: return false;
    }
}

void AppendEscaped(std::string_view value, bool attribute, std::string& text) {
    // Copies runs of plain characters whole. For "a&b" the first round appends "a" and "&amp;" and
    // drops two characters; the second finds nothing special in "b", appends it and returns before
    // remove_prefix could go past the end.
    for (std::size_t plain = 0; !value.empty(); value.remove_prefix(plain + 1)) {
        plain = std::ranges::find_if(value, [&](char c) { return IsSpecial(c, attribute); }) -
                value.begin();
        text.append(value.substr(0, plain));
        if (plain == value.size()) return;
        switch (value[plain]) {
            case '&': text += "&amp;"; break;
            case '<': text += "&lt;"; break;
            case '>': text += "&gt;"; break;
            case '\r': text += "&#13;"; break;
            case '\n': text += "&#10;"; break;
            case '\t': text += "&#9;"; break;
            case '"': text += "&quot;"; break;
        }
    }
}

// A node without parts, or the start tag of an element, which closes at once if it is empty.
void RenderOwn(const NodeData& node, std::string& text) {
    if (node.kind != Kind::Element) return Render(node, text);
    text.append("<").append(node.name);
    for (const NodeData* attribute = node.attributes.first; attribute;
         attribute = attribute->next) {
        // An empty carried declaration matters only below a parent, where it can cancel an outer
        // one. At the root of a tree there is nothing to cancel.
        const bool saysNothing =
            attribute->origin == Origin::Carried && attribute->value.empty() && !node.parent;
        if (attribute->origin == Origin::Default || saysNothing) continue;
        Render(*attribute, text += ' ');
    }
    text += node.children.first ? ">" : "/>";
}

// Elements may nest deeper than a stack could follow, so the walk finds its way back up through
// the tree itself.
void RenderTree(const NodeData& top, std::string& text) {
    const NodeData* node = &top;
    for (;;) {
        // A document as top has no text of its own. Passing it to RenderOwn would lead through
        // Render back to here without end.
        if (node != &top || node->kind == Kind::Element) RenderOwn(*node, text);
        if (node->children.first) {
            node = node->children.first;
            continue;
        }
        // Climbs until a node has a next sibling, closing each element whose last child is done.
        // For <a><b/></a> the walk stands at b, finds no sibling, writes </a> and stops at top.
        // The test against top comes first, so siblings of top are never rendered.
        for (; node != &top && !node->next; node = node->parent) {
            if (node->parent->kind == Kind::Element) {
                text.append("</").append(node->parent->name).append(">");
            }
        }
        if (node == &top) return;
        node = node->next;
    }
}

// A tree that changes other than in an edit of its own document, or in the undoing of one, must be
// checked whole before its text goes out.
void Touch(const NodeData& node) {
    if (Journal::Undoing()) return;
    const NodeData* top = &node;
    while (top->parent) top = top->parent;
    if (top->kind != Kind::Document) return;
    // Enclosing edits count too: a change to the document of an outer edit, made while an inner
    // one is open, does not mark it.
    for (const Journal* journal = Journal::Open(); journal; journal = journal->outer) {
        if (journal->document == top) return;
    }
    static_cast<DocumentData&>(const_cast<NodeData&>(*top)).changedOutside = true;
}

}  // namespace

// From the leaves up, without a stack: a node is deleted once its parts are.
void Delete(NodeData* top) {
    // Goes down to a node without parts, unhooks it from the front of its parent's list and
    // deletes it, then resumes at the parent. The previousOrLast links go stale on the way, which
    // is harmless as nothing here reads them.
    for (NodeData* node = top;;) {
        while (NodeData* part =
                   node->attributes.first ? node->attributes.first : node->children.first) {
            node = part;
        }
        if (node == top) break;
        NodeData* const parent = node->parent;
        (node->kind == Kind::Attribute ? parent->attributes : parent->children).first = node->next;
        delete node;
        node = parent;
    }
    // The destructor is not virtual and the two types allocate differently, so the kind must
    // choose the type. Otherwise the members of DocumentData would stay undestroyed and its memory
    // would go to the node pool.
    if (top->kind == Kind::Document) {
        delete static_cast<DocumentData*>(top);
    } else {
        delete top;
    }
}

std::atomic<std::uint64_t>& Revision() {
    static std::atomic<std::uint64_t> revision = 0;
    return revision;
}

Journal*& Journal::Open() {
    thread_local Journal* open = nullptr;
    return open;
}

bool& Journal::Undoing() {
    thread_local bool undoing = false;
    return undoing;
}

NodeData& AppendNew(NodeData& parent, Kind kind, std::string_view name, std::string_view value,
                    NodeData* before) {
    NodeData& node = AppendBuilt(parent, kind, name, value, before);
    Record(node);
    return node;
}

// The node must be linked already: Touch climbs from it to the document, and the hold that the
// step takes on it must reach the parent.
void Record(NodeData& node) {
    Touch(node);
    if (Journal* journal = Journal::Open()) {
        journal->steps.push_back({Journal::Change::Linked, &node, {}, {}, {}});
    }
}

NodeData& AppendBuilt(NodeData& parent, Kind kind, std::string_view name, std::string_view value,
                      NodeData* before) {
    auto* node = new NodeData(kind, name, value);
    Insert(parent, *node, before);
    return *node;
}

// The explicit hold on the parent stands for the node, whose own count is above zero already, so
// that further holds on it no longer climb.
void Link(NodeData& parent, NodeData& node, NodeData* before) {
    Insert(parent, node, before);
    Hold(&parent);
    Record(node);
}

void Unlink(NodeData& node) {
    Touch(node);
    if (Journal* journal = Journal::Open()) {
        // Taken while the links are intact, since undoing needs the old parent and next sibling.
        // The step holds both, so they outlive the removal.
        journal->steps.push_back({Journal::Change::Unlinked, &node, node.parent, node.next, {}});
    }
    NodeData* parent = std::exchange(node.parent, nullptr);
    NodeList& list = ListFor(*parent, node);
    NodeData* const previous = std::exchange(node.previousOrLast, nullptr);
    NodeData* const next = std::exchange(node.next, nullptr);
    if (&node == list.first) {
        list.first = next;
    } else {
        previous->next = next;
    }
    // If the first node goes, its successor inherits the pointer to the last one; if the last
    // goes, the first node learns the new last. In a list of A and B, removing A leaves B pointing
    // to itself.
    if (NodeData* const after = next ? next : list.first) after->previousOrLast = previous;
    // Gives back the hold that the node had on its parent. It comes last because it may delete the
    // parent's whole tree, and `list` lies inside the parent.
    Drop(parent);
}

void SetValue(NodeData& node, std::string_view value, Origin origin) {
    Touch(node);
    if (Journal* journal = Journal::Open()) {
        // The old value is copied out before the assignment below overwrites it.
        journal->steps.push_back(
            {Journal::Change::Valued, &node, {}, {}, node.value.str(), node.origin});
    }
    node.value = value;
    node.origin = origin;
}

NodeData* Last(const NodeList& list) {
    return list.first ? list.first->previousOrLast : nullptr;
}

// The first node must be told apart, as its previousOrLast is the end of the list and a backward
// walk would never stop.
NodeData* Previous(const NodeData& node) {
    const bool first = !node.parent || ListFor(*node.parent, node).first == &node;
    return first ? nullptr : node.previousOrLast;
}

void SetType(NodeData& node, const ElementType* type) {
    // The new type is held before the old one is dropped. If both belong to one cache, its count
    // cannot touch zero in between and let the cache go.
    if (type) type->schema->cache->HoldType();
    if (node.type) node.type->schema->cache->DropType();
    node.type = type;
}

NodeData::~NodeData() {
    SetType(*this, nullptr);
}

// The pool hands out slots of one size, so a larger derived type needs operators of its own, as
// DocumentData has.
void* NodeData::operator new([[maybe_unused]] std::size_t size) {
    static_assert(sizeof(NodeData) <= NodePool::kSlotSize);
    assert(size <= NodePool::kSlotSize);
    return NodePool::Allocate();
}

void NodeData::operator delete(void* node) {
    NodePool::Free(node);
}

std::string InnerText(const NodeData& node) {
    std::string text;
    // Starts with the node itself, so a text node yields its own value. Attributes are not on this
    // path and add nothing.
    for (const NodeData* below = &node; below; below = NextBelow(node, *below)) {
        if (below->kind == Kind::Text || below->kind == Kind::CData) text += below->value;
    }
    return text;
}

std::string DeclarationName(std::string_view prefix) {
    return std::string(prefix.empty() ? "xmlns" : "xmlns:").append(prefix);
}

std::string_view LookUpNamespace(const NodeData& node, std::string_view prefix) {
    if (prefix == "xml") return "http://www.w3.org/XML/1998/namespace";
    // The nearest declaration wins, even one with an empty value, which ends the search and reads
    // as unbound. The result is a view into the attribute's value and lasts only as long as that
    // stays unchanged.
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

namespace {

bool DeclaresAny(const NodeData& element) {
    for (const NodeData* each = element.attributes.first; each; each = each->next) {
        if (DeclaredPrefix(each->name)) return true;
    }
    return false;
}

}  // namespace

std::string_view NamespaceResolver::Of(const NodeData& element) {
    const std::string_view prefix = PrefixOf(element.name);
    // Elements between this one and the scope declare nothing, so a look-up from the scope gives
    // the same answer and can be shared.
    const NodeData* scope = DeclaresAny(element) ? &element : ScopeBelow(element.parent);
    // Without a declaration in scope, only the one prefix that needs none means something.
    if (!scope) return prefix == "xml" ? LookUpNamespace(element, prefix) : std::string_view();
    for (const Found& found : found_) {
        if (found.scope == scope && found.prefix == prefix) return found.uri;
    }
    const std::string_view uri = LookUpNamespace(*scope, prefix);
    // The slots are reused in turn: the fifth distinct pair of scope and prefix replaces the
    // first. Unbound prefixes are kept too, with an empty uri. The views point into the tree,
    // hence the need for it to stay unchanged.
    found_[next_++ % found_.size()] = {scope, prefix, uri};
    return uri;
}

const NodeData* NamespaceResolver::ScopeBelow(const NodeData* parent) {
    // Siblings share a parent, so the climb is made once for a run of them. The initial nulls
    // already are the right answer for a null parent.
    if (parent != lastParent_) {
        const NodeData* scope = parent;
        while (scope && !DeclaresAny(*scope)) scope = scope->parent;
        lastParent_ = parent;
        lastScope_ = scope;
    }
    return lastScope_;
}

void Render(const NodeData& node, std::string& text) {
    switch (node.kind) {
        case Kind::Document:
        case Kind::Element: RenderTree(node, text); break;
        case Kind::Attribute:
            // The value is always put in double quotes, which is why IsSpecial treats that
            // character as special in attributes only.
            AppendEscaped(node.value, true, text.append(node.name).append("=\""));
            text += '"';
            break;
        case Kind::Text: AppendEscaped(node.value, false, text); break;
        case Kind::CData: text.append("<![CDATA[").append(node.value).append("]]>"); break;
        case Kind::Comment: text.append("<!--").append(node.value).append("-->"); break;
        case Kind::Instruction:
            // Both readers drop the blanks after the target, so one blank stands for them, and
            // none where there is no data.
            text.append("<?").append(node.name);
            if (!node.value.empty()) text.append(" ").append(node.value);
            text.append("?>");
            break;
    }
}

}  // namespace zel::xml
