#include "StatusInformation.h"

#include <algorithm>

#include "NameTable.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr Named<StatusFlag> kStatusFlags[] = {
    {fdtStatusOk, "ok"}, {fdtStatusError, "error"}, {fdtStatusWarning, "warning"}};

constexpr std::string_view kEntry = "fdt:EnumeratorEntry";

bool AppendFilled(const xml::Node& container, const xml::Node& model, const ErrorEntry& entry) {
    const xml::Node copy = container.Append(model.Clone());
    return PutNodeValue(copy, "index", entry.nr) && PutNodeValue(copy, "name", entry.name) &&
           PutNodeValue(copy, "descriptor", entry.description);
}

}  // namespace

std::string_view StatusFlag2String(StatusFlag flag) {
    return NameOf(kStatusFlags, flag).value_or("invalid");
}

std::vector<ErrorEntry> ReadErrorEntries(const xml::Node& container) {
    std::vector<ErrorEntry> entries;
    if (!container) return entries;
    for (const xml::Node& child : container.Children()) {
        if (child.IsElement() && child.name() == kEntry) entries.push_back({{}, {}, 0, child});
    }
    return entries;
}

bool CanWriteErrorEntry(const xml::Node& model, std::string_view name,
                        std::string_view description) {
    return model && model.Attribute("index") && model.Attribute("name") &&
           model.Attribute("descriptor") && IsWritableText(name) && IsWritableText(description);
}

bool WriteErrorEntries(const xml::Node& container, const xml::Node& model,
                       const std::vector<ErrorEntry>& entries) {
    container.RemoveChildren();
    return std::ranges::all_of(entries, [&](const ErrorEntry& entry) {
        if (entry.read) return static_cast<bool>(container.Append(entry.read.Clone()));
        return AppendFilled(container, model, entry);
    });
}

bool FitsAsEntry(const xml::Document& dom, const xml::Node& container, const xml::Node& model,
                 const ErrorEntry& entry) {
    if (!container || !model) return false;
    const xml::Edit trial(dom);
    xml::Edit edit(dom);
    return AppendFilled(container, model, entry) && !edit.Keep();
}

}  // namespace zel
