#include "Validator.h"

#include <algorithm>
#include <set>

#include "Schema.h"
#include "Text.h"

namespace zel::xml {
namespace {

using Content = ElementType::Content;

std::string Quoted(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    return "'" + std::string(text.substr(0, kLongest)) + (text.size() > kLongest ? "...'" : "'");
}

// An element or an attribute, for a message.
std::string Describe(const NodeData& node) {
    if (node.kind == Kind::Element) return "element " + Quoted(node.name);
    return "attribute " + Quoted(node.name) + " of element " + Quoted(node.parent->name);
}

// A fault, with the element that it is found at.
struct Invalid {
    std::string reason;
    const NodeData* element;
};

[[noreturn]] void Fail(const NodeData& node, const std::string& problem) {
    throw Invalid{"The " + Describe(node) + ' ' + problem + '.',
                  node.kind == Kind::Element ? &node : node.parent};
}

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
        if (BaseNameOf(each->name) == use.name && !DeclaredPrefix(each->name) &&
            NamespaceUriOf(*each) == use.namespaceUri) {
            return true;
        }
    }
    return false;
}

// The two sets of states are the room that matching takes, kept from element to element.
void CheckChildren(const NodeData& element, const ElementType& type, ContentModel::States& states,
                   ContentModel::States& next) {
    const ContentModel& model = type.children;
    const bool takesText = type.content == Content::TextOnly || type.content == Content::Mixed;
    states.assign(1, ContentModel::kStart);
    // An open model takes any elements once the declared ones have matched.
    bool onlyExtrasLeft = false;
    for (const NodeData* child = element.children.first; child; child = child->next) {
        if ((child->kind == Kind::Text || child->kind == Kind::CData) && !takesText) {
            Fail(element, "cannot hold text");
        }
        if (child->kind != Kind::Element || onlyExtrasLeft) continue;
        onlyExtrasLeft = type.open && type.content != Content::Empty && model.CanEnd(states);
        model.Next(states, NamespaceUriOf(*child), BaseNameOf(child->name), next);
        if (next.empty() && !onlyExtrasLeft) {
            Fail(*child, "is not expected in " + Quoted(element.name) +
                             " at this place; expected: " + model.Expected(states));
        }
        std::swap(states, next);
    }
    if (!onlyExtrasLeft && !model.CanEnd(states)) {
        Fail(element, "is incomplete; expected: " + model.Expected(states));
    }
}

class Validator {
public:
    explicit Validator(const std::shared_ptr<const SchemaCache>& schemas) : schemas_(schemas) {}

    void Check(NodeData& document) {
        for (NodeData* node = &document; node; node = NextBelow(document, *node)) {
            if (node->kind == Kind::Element) CheckElement(*node);
        }
        for (const auto& [node, id] : references_) {
            if (!ids_.contains(id)) Fail(*node, "refers to the unknown id " + Quoted(id));
        }
    }

private:
    void CheckElement(NodeData& element) {
        const Schema* schema = schemas_->Find(NamespaceUriOf(element));
        if (!schema) return;
        const auto found = schema->elementTypes.find(BaseNameOf(element.name));
        if (found == schema->elementTypes.end()) Fail(element, "is not declared in its schema");
        const ElementType& type = found->second;
        SetType(element, &type);

        CheckAttributes(element, type);
        CheckChildren(element, type, states_, next_);
        if (type.content == Content::TextOnly) {
            CheckValue(element, type.dataType, InnerText(element));
        }
    }

    void CheckAttributes(const NodeData& element, const ElementType& type) {
        for (const NodeData* each = element.attributes.first; each; each = each->next) {
            if (DeclaredPrefix(each->name)) continue;
            const auto rule = type.FindAttribute(NamespaceUriOf(*each), BaseNameOf(each->name));
            if (!rule) Fail(*each, "is not declared in its schema");
            CheckValue(*each, *rule->dataType, each->value);
            const bool exact = rule->dataType->base == DataType::Base::String;
            if (rule->required && rule->defaultValue &&
                (exact ? std::string_view(each->value) : Trim(each->value)) !=
                    *rule->defaultValue) {
                Fail(*each, "must have the value " + Quoted(*rule->defaultValue));
            }
        }
        for (const AttributeUse& use : type.attributes) {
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
        if (type.base == Id && !ids_.emplace(Trim(text)).second) {
            Fail(node, "repeats the id " + Quoted(text));
        }
        if (type.base == IdRef) references_.emplace_back(&node, Trim(text));
        if (type.base == IdRefs) {
            for (const auto id : Split(text, kWhiteSpace)) references_.emplace_back(&node, id);
        }
    }

    const std::shared_ptr<const SchemaCache>& schemas_;
    ContentModel::States states_;
    ContentModel::States next_;
    std::set<std::string> ids_;
    std::vector<std::pair<const NodeData*, std::string>> references_;
};

}  // namespace

std::optional<Fault> Validate(DocumentData& document, std::span<const std::uint32_t> offsets) {
    try {
        if (document.schemas) Validator(document.schemas).Check(document);
        return std::nullopt;
    } catch (const Invalid& invalid) {
        const std::size_t index = IndexOf(document, invalid.element);
        return Fault{invalid.reason, index < offsets.size() ? offsets[index] : 0};
    }
}

}  // namespace zel::xml
