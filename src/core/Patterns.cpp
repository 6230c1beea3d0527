/*
 * Looks up elements by path in the document, in copies kept since its last load and in a clone of
 * the first loaded text, and hands out clones or puts a missing element back.
 */
#include "Patterns.h"

#include "XMLUtilities.h"

namespace zel {

bool Patterns::Loaded(const xml::Document& dom) {
    if (!kept_->empty()) kept_ = ByPath();
    if (*template_) return true;
    template_ = dom.Clone();
    return false;
}

xml::Node Patterns::Copy(const xml::Document& dom, std::string_view path) {
    if (const xml::Node present = GetNodeByName(dom, path)) {
        // Two separate clones, so that a caller who changes the returned one does not alter the
        // kept one.
        kept_.Change([&](auto& kept) { kept[std::string(path)] = present.Clone(); });
        return present.Clone();
    }
    const auto kept = kept_->find(path);
    return kept != kept_->end() ? kept->second.Clone() : CopyFromTemplate(path);
}

xml::Node Patterns::CopyFromTemplate(std::string_view path) const {
    const xml::Node pattern = InTemplate(path);
    return pattern ? pattern.Clone() : xml::Node();
}

xml::Node Patterns::Restore(const xml::Document& dom, std::string_view path) const {
    if (xml::Node present = GetNodeByName(dom, path)) return present;
    const xml::Node parent = GetNodeByName(dom, path.substr(0, path.rfind('/')));
    const xml::Node pattern = InTemplate(path);
    if (!parent || !pattern) return {};

    xml::Node successor;
    // With template children A, B, C, D and a document that has only A and D, restoring B passes
    // over the missing C and stops at D, so B goes in before D.
    for (auto next = pattern.nextSibling(); next && !successor; next = next.nextSibling()) {
        successor = parent.SelectSingleNode(next.name());
    }
    xml::Node restored = pattern.Clone();
    parent.InsertBefore(restored, successor);
    return restored;
}

xml::Node Patterns::InTemplate(std::string_view path) const {
    return *template_ ? GetNodeByName(*template_, path) : xml::Node();
}

}  // namespace zel
