/*
 * Judges the elements of a document by the schemas of their namespaces, either all of them or
 * those that a list of edit steps touched. The checks walk the tree and throw an Invalid at the
 * first problem, which the two functions at the end turn into a Fault. An element's type is looked
 * up in the schemas and stored in the node, and its attributes, children and text are then held
 * against it. Ids and references gather during the walk. If a check of changes meets some, a
 * second validator goes through the whole document, where references are resolved after the walk.
 */
#include "Validator.h"

#include <algorithm>
#include <array>
#include <set>
#include <vector>

#include "Schema.h"
#include "Text.h"

namespace zel::xml {
namespace {

using Content = ElementType::Content;

// An element whose namespace starts like this must find its schema in the cache, while one in
// another namespace without a schema is passed over.
constexpr std::string_view kSchemaNamespace = "x-schema:";

bool IsText(const NodeData& node) {
    return node.kind == Kind::Text || node.kind == Kind::CData;
}

// An element or an attribute, for a message.
std::string Describe(const NodeData& node) {
    // Any other kind is taken for an attribute and its parent is read, so callers pass an element
    // or an attribute that hangs on one.
    if (node.kind == Kind::Element) return "element " + Quoted(node.name);
    return "attribute " + Quoted(node.name) + " of element " + Quoted(node.parent->name);
}

// A fault, with the element that it is found at.
struct Invalid {
    std::string reason;
    // Points into the tree; IndexOf finds the element again by its address.
    const NodeData* element;
};

// Callers rely on this not returning: they use a rule or a type right after the test that fails
// when it is null. An attribute's fault is placed at its element, since offsets are kept for
// elements alone.
[[noreturn]] void Fail(const NodeData& node, const std::string& problem) {
    throw Invalid{"The " + Describe(node) + ' ' + problem + '.',
                  node.kind == Kind::Element ? &node : node.parent};
}

// Counts the elements that come before the given one in document order: 0 for the root, 1 for its
// first child element, with comments and text between them left out. An element that is not found
// gives the count of all elements.
std::size_t IndexOf(const NodeData& document, const NodeData* element) {
    std::size_t index = 0;
    for (const NodeData* node = &document; node && node != element;
         node = NextBelow(document, *node)) {
        if (node->kind == Kind::Element) ++index;
    }
    return index;
}

bool IsPresent(const NodeData& element, const AttributeUse& use) {
    for (const NodeData* each = element.attributes.first; each; each = each->next) {
        // The name without its prefix and the namespace are compared, so an attribute matches
        // whichever prefix it is written with. A namespace declaration does not count as the
        // wanted attribute.
        if (BaseNameOf(each->name) == use.name && !DeclaredPrefix(each->name) &&
            NamespaceUriOf(*each) == use.namespaceUri) {
            return true;
        }
    }
    return false;
}

// The two sets of states are the room that matching takes, kept from element to element.
void CheckChildren(const NodeData& element, const ElementType& type, ContentModel::States& states,
                   ContentModel::States& next, NamespaceResolver& namespaces) {
    // The model runs as a set of states that are possible so far. Each child element leads from
    // that set to the states its name allows, and an empty set means that it has no place here.
    const ContentModel& model = type.children;
    const bool takesText = type.content == Content::TextOnly || type.content == Content::Mixed;
    // Drops what the previous element left in the shared set.
    states.assign(1, ContentModel::kStart);
    // An open model takes any elements once the declared ones have matched.
    bool onlyExtrasLeft = false;
    for (const NodeData* child = element.children.first; child; child = child->next) {
        // Any text node counts, one of white space too, and text is still refused among the extra
        // elements of an open model.
        if (IsText(*child) && !takesText) {
            Fail(element, "cannot hold text");
        }
        if (child->kind != Kind::Element || onlyExtrasLeft) continue;
        // Asked before the child is matched. With an open model of a single a and the children a,
        // x, y, the start cannot end, so a must match; at x the model can end, so x may fail to
        // match and y is not looked at. A type with empty content gets no extras even if it is
        // open.
        onlyExtrasLeft = type.open && type.content != Content::Empty && model.CanEnd(states);
        model.Next(states, namespaces.Of(*child), BaseNameOf(child->name), next);
        if (next.empty() && !onlyExtrasLeft) {
            // The sets are not swapped yet, so the message lists what could have stood in the
            // place of this child.
            Fail(*child, "is not expected in " + Quoted(element.name) +
                             " at this place; expected: " + model.Expected(states));
        }
        std::swap(states, next);
    }
    // Once extras began, the declared elements were complete, and the set may be empty after an
    // extra that matched nothing; hence the flag is tested first.
    if (!onlyExtrasLeft && !model.CanEnd(states)) {
        Fail(element, "is incomplete; expected: " + model.Expected(states));
    }
}

// For a model that takes its elements in any order and number.
void CheckChild(const NodeData& element, const ElementType& type, const NodeData& child) {
    const bool takesText = type.content == Content::TextOnly || type.content == Content::Mixed;
    if (IsText(child)) {
        if (!takesText) Fail(element, "cannot hold text");
        return;
    }
    // An open model of this sort takes any element, and comments and the like are not judged.
    if (child.kind != Kind::Element || type.open) return;
    // What stands before the child does not matter in such a model, so each child is matched from
    // the start, without its siblings.
    const ContentModel::States start = ContentModel::Start();
    ContentModel::States next;
    type.children.Next(start, NamespaceUriOf(child), BaseNameOf(child.name), next);
    if (next.empty()) {
        Fail(child, "is not expected in " + Quoted(element.name) +
                        " at this place; expected: " + type.children.Expected(start));
    }
}

// Serves one check. The ids and references stay in the object, so checking a document with ids
// twice through the same one would report them as repeated.
class Validator {
public:
    // Keeps a reference to the caller's pointer, which must outlive the validator. The pointer may
    // be null: no element has a type then, and what remains of CheckChanges is the limits.
    explicit Validator(const std::shared_ptr<const SchemaCache>& schemas) : schemas_(schemas) {}

    void Check(NodeData& document) {
        for (NodeData* node = &document; node; node = NextBelow(document, *node)) {
            if (node->kind == Kind::Element) CheckElement(*node);
        }
        // Comes after the walk, since a reference may stand before the element that carries its
        // id.
        CheckReferences();
    }

    // Whether the ids and references need a look at the whole document.
    bool CheckChanges(NodeData& document, std::span<const Journal::Step> steps) {
        std::vector<Touch> touches;
        touches.reserve(steps.size());
        std::vector<NodeData*> inserted;
        std::vector<const NodeData*> texts;
        bool ids = false;
        for (const Journal::Step& step : steps) {
            NodeData& node = *step.node.get();
            // A default that the schema supplies changes nothing.
            if (node.kind == Kind::Attribute && node.origin == Origin::Default) continue;
            const bool unlinked = step.change == Journal::Change::Unlinked;
            // A removed node no longer hangs on the element that lost it, so the step's own record
            // of the parent is used. For the other changes the present parent counts, and a node
            // that has none by now is skipped.
            NodeData* parent = unlinked ? step.parent.get() : node.parent;
            if (!parent || parent->kind != Kind::Element) continue;
            touches.push_back({parent, &step});
            if (unlinked) {
                // A removed node is not checked below, so its ids and references would not show in
                // the collections. Taking away an id can leave a reference elsewhere without a
                // target, which only a look at the whole document finds.
                ids = ids || HoldsIds(node);
            } else if (node.kind == Kind::Element && step.change == Journal::Change::Linked) {
                inserted.push_back(&node);
            } else if (IsText(node)) {
                texts.push_back(&node);
            }
        }
        // A node may have been touched and then taken out by a later step; what no longer leads up
        // to the document is not judged.
        const auto inDocument = [&](const NodeData* node) {
            while (node->parent) node = node->parent;
            return node == &document;
        };
        // An inserted subtree is checked whole, once, unless it lies in another one.
        std::vector<const NodeData*> tops(inserted.begin(), inserted.end());
        // Sorted by address for the binary search, while the list of insertions keeps the order of
        // the edits.
        std::ranges::sort(tops);
        const auto checked = [&](const NodeData* node) {
            for (; node; node = node->parent) {
                if (std::ranges::binary_search(tops, node)) return true;
            }
            return false;
        };
        // One mark for each place in the sorted list. A node linked twice is there twice, as in p,
        // p, q, but the lower bound gives place 0 for p both times, so the second turn is skipped.
        std::vector<bool> done(tops.size());
        for (NodeData* top : inserted) {
            const auto place =
                static_cast<std::size_t>(std::ranges::lower_bound(tops, top) - tops.begin());
            // The question goes to the parent, because the node itself is in the list and would be
            // found at once.
            if (done[place] || !top->parent || !inDocument(top) || checked(top->parent)) continue;
            done[place] = true;
            for (NodeData* node = top; node; node = NextBelow(*top, *node)) {
                if (node->kind == Kind::Element) {
                    CheckElement(*node);
                    CheckLimits(*node);
                } else {
                    CheckLength(*node);
                }
            }
        }
        // Element by element, each in the order of its changes.
        std::ranges::sort(touches, [](const Touch& a, const Touch& b) {
            // The order of unrelated pointers is defined by std::less, not by the plain operator.
            // The steps lie in one span, so their addresses give the order of the edits.
            return a.element != b.element ? std::less<>()(a.element, b.element) : a.step < b.step;
        });
        for (auto from = touches.begin(); from != touches.end();) {
            NodeData* const element = from->element;
            // Finds the end of the run for one element: touches of e1, e1, e2 give a span of two
            // and then a span of one.
            const auto to = std::find_if(
                from, touches.end(), [&](const Touch& touch) { return touch.element != element; });
            const std::span<const Touch> changes(from, to);
            from = to;
            // Elements in an inserted subtree have already been checked in full.
            if (!checked(element) && inDocument(element)) {
                CheckChangedElement(*element, changes);
            }
        }
        for (const NodeData* text : texts) {
            if (text->parent && inDocument(text)) CheckLength(*text);
        }
        // An element that gained attributes raises the count of all below it, which is walked
        // once for the uppermost of them.
        std::ranges::sort(grown_);
        const auto grownAbove = [&](const NodeData* node) {
            for (node = node->parent; node; node = node->parent) {
                if (std::ranges::binary_search(grown_, node)) return true;
            }
            return false;
        };
        for (const NodeData* element : grown_) {
            // An inserted subtree had the limits checked at each element. If both an element and
            // one below it gained attributes, the walk from the upper one covers the lower.
            if (!checked(element) && inDocument(element) && !grownAbove(element)) {
                CheckLimitsBelow(*element, AttributesInScope(*element));
            }
        }
        return ids || !ids_.empty() || !references_.empty();
    }

private:
    // A change that an edit made below an element.
    struct Touch {
        NodeData* element;
        const Journal::Step* step;
    };

    // Its new or newly valued attributes, a lost one, its children and its text.
    void CheckChangedElement(NodeData& element, std::span<const Touch> changes) {
        // The limits hold without a schema too, so they come before the type is looked up.
        CheckLimits(element);
        if (element.children.first && std::ranges::any_of(changes, [&](const Touch& touch) {
                return Counts(*touch.step, element);
            })) {
            grown_.push_back(&element);
        }
        const ElementType* type = TypeOf(element);
        if (!type) return;
        bool lostAttribute = false;
        bool children = false;
        bool text = false;
        for (const Touch& touch : changes) {
            const NodeData& node = *touch.step->node.get();
            if (touch.step->change == Journal::Change::Unlinked) {
                (node.kind == Kind::Attribute ? lostAttribute : children) = true;
                // Losing a text changes the value of the element as much as gaining one, so its
                // data type is checked again.
                text = text || IsText(node);
            } else if (node.kind == Kind::Attribute) {
                if (node.parent == &element) CheckAttribute(node, *type);
            } else {
                children = children || IsAdded(*touch.step);
                text = text || IsText(node);
            }
        }
        // Losing an attribute can break nothing but the demand for a required one, so the
        // remaining attributes are not checked again.
        if (lostAttribute) CheckRequired(element, *type);
        if (children) {
            // Under a model that takes its elements in any order and number, only the new ones
            // can be wrong.
            if (type->children.IsFree() && type->content != Content::Empty) {
                for (const Touch& touch : changes) {
                    const NodeData& node = *touch.step->node.get();
                    if (IsAdded(*touch.step) && node.parent == &element) {
                        CheckChild(element, *type, node);
                    }
                }
            } else {
                // In an ordered model a change at one place can make the later children wrong or
                // the content incomplete, so all children are matched anew, after a removal too.
                CheckChildren(element, *type, states_, next_, namespaces_);
            }
        }
        if (text) CheckText(element, *type);
    }

    // An element that came or changed, or a text that came, each of which the content model judges.
    static bool IsAdded(const Journal::Step& step) {
        const NodeData& node = *step.node.get();
        if (step.change == Journal::Change::Unlinked) return false;
        // A new value for a text already there does not alter which children the element has, so a
        // text counts when it is linked.
        return node.kind == Kind::Element ||
               (IsText(node) && step.change == Journal::Change::Linked);
    }

    static bool HoldsIds(const NodeData& top) {
        for (const NodeData* node = &top; node; node = NextBelow(top, *node)) {
            // Relies on the types that checks stored in the nodes, and passes over a node without
            // one.
            if (!node->type) continue;
            for (const NodeData* each = node->attributes.first; each; each = each->next) {
                const auto rule =
                    node->type->FindAttribute(NamespaceUriOf(*each), BaseNameOf(each->name));
                if (rule && rule->dataType->IsReference()) return true;
            }
            if (node->type->dataType.IsReference()) return true;
        }
        return false;
    }

    // Null for an element in a namespace without a schema.
    const ElementType* TypeOf(NodeData& element) {
        if (!schemas_) return nullptr;
        // An element keeps its name and namespace wherever it moves, and so its type.
        if (element.type) return element.type;
        const std::string_view namespaceUri = namespaces_.Of(element);
        const std::string_view name = BaseNameOf(element.name);
        // Elements of a few kinds make up most documents.
        for (const Known& known : known_) {
            // Unused places have a null type, which is tested first so that they match nothing.
            if (known.type && known.name == name && known.namespaceUri == namespaceUri) {
                SetType(element, known.type);
                return known.type;
            }
        }
        const Schema* schema = schemas_->Find(namespaceUri);
        // A schema namespace promises a check, so one whose schema the manager lacks is no pass.
        if (!schema && namespaceUri.starts_with(kSchemaNamespace)) {
            Fail(element,
                 "is in the namespace " + Quoted(namespaceUri) + ", whose schema is not loaded");
        }
        if (!schema) return nullptr;
        const auto found = schema->elementTypes.find(name);
        if (found == schema->elementTypes.end()) Fail(element, "is not declared in its schema");
        SetType(element, &found->second);
        // The places are filled in a ring: the first eight kinds take 0 to 7, and the ninth
        // replaces the one at 0, as 8 % 8 is 0.
        known_[nextKnown_++ % known_.size()] = {namespaceUri, name, &found->second};
        return &found->second;
    }

    void CheckElement(NodeData& element) {
        if (const ElementType* type = TypeOf(element)) {
            CheckAttributes(element, *type);
            CheckChildren(element, *type, states_, next_, namespaces_);
            CheckText(element, *type);
        }
    }

    void CheckText(const NodeData& element, const ElementType& type) {
        // Other kinds of content have no value of their own to check.
        if (type.content == Content::TextOnly) {
            CheckValue(element, type.dataType, InnerText(element));
        }
    }

    // Whether a step gave the element an attribute that a reader counts, which it had not.
    static bool Counts(const Journal::Step& step, const NodeData& element) {
        const NodeData& node = *step.node.get();
        if (node.kind != Kind::Attribute || node.parent != &element ||
            node.origin == Origin::Default) {
            return false;
        }
        // A default attribute is left out of the count until an edit gives it a value, and that
        // step still records the default origin. A new value for an attribute that was written
        // before leaves the count as it is.
        return step.change == Journal::Change::Linked ||
               (step.change == Journal::Change::Valued && step.origin == Origin::Default);
    }

    // Its attributes and those of the elements above it, as the parser counts them.
    static int AttributesInScope(const NodeData& element) {
        int attributes = 0;
        // Ends at the first ancestor that is not an element, so the element must hang in a
        // document: a detached one would lead to a null parent. With 2 written attributes on the
        // root and 2 written and 1 default on its child, the child has 4 in scope.
        for (const NodeData* up = &element; up->kind == Kind::Element; up = up->parent) {
            attributes += OwnAttributes(*up);
        }
        return attributes;
    }

    static int OwnAttributes(const NodeData& element) {
        int attributes = 0;
        for (const NodeData* each = element.attributes.first; each; each = each->next) {
            attributes += each->origin == Origin::Default ? 0 : 1;
        }
        return attributes;
    }

    // What the parser refuses, so that a peer can read what an edit wrote.
    static void CheckLimits(const NodeData& element) {
        std::size_t depth = 0;
        // The root element has depth 1, and a depth of exactly kMaxDepth still passes.
        for (const NodeData* up = &element; up->kind == Kind::Element; up = up->parent) ++depth;
        if (depth > kMaxDepth) Fail(element, "is nested too deeply");
        if (AttributesInScope(element) > kMaxAttributes) {
            Fail(element, "has too many attributes in scope");
        }
        for (const NodeData* each = element.attributes.first; each; each = each->next) {
            if (each->value.size() > kMaxValueLength) Fail(*each, "is too long");
        }
    }

    // The elements below one that has `inScope` attributes in scope.
    static void CheckLimitsBelow(const NodeData& element, int inScope) {
        for (const NodeData* child = element.children.first; child; child = child->next) {
            if (child->kind != Kind::Element) continue;
            // The sum is handed down instead of climbing to the root for each element: 4 in scope
            // and 3 written on the child make 7 for what lies below it, while its siblings start
            // from 4 again.
            const int attributes = inScope + OwnAttributes(*child);
            if (attributes > kMaxAttributes) Fail(*child, "has too many attributes in scope");
            CheckLimitsBelow(*child, attributes);
        }
    }

    static void CheckLength(const NodeData& text) {
        // The fault names the parent, as Describe knows elements and attributes but no text.
        if (text.value.size() > kMaxValueLength) Fail(*text.parent, "has too long a text");
    }

    void CheckReferences() const {
        for (const auto& [node, id] : references_) {
            if (!ids_.contains(id)) Fail(*node, "refers to the unknown id " + Quoted(id));
        }
    }

    void CheckAttributes(const NodeData& element, const ElementType& type) {
        for (const NodeData* each = element.attributes.first; each; each = each->next) {
            CheckAttribute(*each, type);
        }
        CheckRequired(element, type);
    }

    void CheckAttribute(const NodeData& attribute, const ElementType& type) {
        // Namespace declarations are written like attributes but belong to no schema's rules.
        if (DeclaredPrefix(attribute.name)) return;
        const auto rule = type.FindAttribute(NamespaceUriOf(attribute), BaseNameOf(attribute.name));
        if (!rule) Fail(attribute, "is not declared in its schema");
        CheckValue(attribute, *rule->dataType, attribute.value);
        // Required together with a default makes a fixed value: with a default of 1.0 another
        // value is refused, whereas without the requirement the default merely fills in and other
        // values pass.
        if (rule->required && rule->defaultValue &&
            rule->dataType->Significant(attribute.value) != *rule->defaultValue) {
            Fail(attribute, "must have the value " + Quoted(*rule->defaultValue));
        }
    }

    void CheckRequired(const NodeData& element, const ElementType& type) {
        for (const AttributeUse& use : type.attributes) {
            // Each use is resolved before its requirement is read, so a use that leads to no rule
            // fails the element even if the attribute is absent.
            const auto rule = type.RuleOf(use);
            if (!rule) Fail(element, "has the undeclared " + Quoted(use.name) + " in its schema");
            if (rule->required && !IsPresent(element, use)) {
                Fail(element, "lacks the required attribute " + Quoted(use.name));
            }
        }
    }

    void CheckValue(const NodeData& node, const DataType& type, std::string_view text) {
        using enum DataType::Base;
        if (!type.Accepts(text)) {
            Fail(node, "has the value " + Quoted(text) + ", which does not fit its type " +
                           Quoted(type.name()));
        }
        // The id is stored without surrounding white space, so " a1 " and "a1" collide. The
        // insertion runs for the Id type alone, and its failure is what reveals a repeat.
        if (type.base == Id && !ids_.emplace(Trim(text)).second) {
            Fail(node, "repeats the id " + Quoted(text));
        }
        if (type.base == IdRef) references_.emplace_back(&node, Trim(text));
        if (type.base == IdRefs) {
            // Each name in the list becomes a reference of its own, so "a1 b2" needs both ids to
            // exist.
            for (const auto id : Split(text, kWhiteSpace)) references_.emplace_back(&node, id);
        }
    }

    // The names are those of nodes, which stay as they are while a check runs.
    struct Known {
        std::string_view namespaceUri;
        std::string_view name;
        const ElementType* type = nullptr;
    };

    const std::shared_ptr<const SchemaCache>& schemas_;
    std::array<Known, 8> known_;
    std::size_t nextKnown_ = 0;
    ContentModel::States states_;
    ContentModel::States next_;
    // The tree does not change while it is checked.
    NamespaceResolver namespaces_;
    std::set<std::string> ids_;
    // The changed elements with children that gained attributes, each once.
    std::vector<const NodeData*> grown_;
    // Holds copies of the ids, since the text passed to CheckValue need not outlast that call.
    std::vector<std::pair<const NodeData*, std::string>> references_;
};

}  // namespace

std::optional<Fault> ValidateChanges(DocumentData& document, std::span<const Journal::Step> steps) {
    try {
        // The full check gets a fresh validator, because this one has already collected the
        // changed ids and would take them for repeats. Without a schema cache the changes are
        // still held against the limits.
        if (!Validator(document.schemas).CheckChanges(document, steps)) return std::nullopt;
        // Ids and references are checked across the whole document.
        Validator(document.schemas).Check(document);
        return std::nullopt;
    } catch (const Invalid& invalid) {
        return Fault{invalid.reason};
    }
}

std::optional<Fault> Validate(DocumentData& document,
                              const std::shared_ptr<const SchemaCache>& schemas,
                              std::span<const std::uint32_t> offsets) {
    try {
        if (schemas) Validator(schemas).Check(document);
        return std::nullopt;
    } catch (const Invalid& invalid) {
        const std::size_t index = IndexOf(document, invalid.element);
        // The index is worked out only after a fault. A fault at the third element has index 2 and
        // takes the third offset; an index beyond the list gives 0.
        return Fault{invalid.reason, index < offsets.size() ? offsets[index] : 0};
    }
}

}  // namespace zel::xml
