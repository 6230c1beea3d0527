#include "StatusInformation.h"

#include <algorithm>

#include "NameTable.h"
#include "XMLUtilities.h"

namespace zel {
namespace {

constexpr Named<StatusFlag> kStatusFlags[] = {
    {fdtStatusOk, "ok"}, {fdtStatusError, "error"}, {fdtStatusWarning, "warning"}};

}  // namespace

std::string_view StatusFlag2String(StatusFlag flag) {
    return NameOf(kStatusFlags, flag).value_or("invalid");
}

bool WriteErrorEntries(const xml::Node& container, const xml::Node& model,
                       const std::vector<ErrorEntry>& entries) {
    container.RemoveChildren();
    return std::ranges::all_of(entries, [&](const ErrorEntry& entry) {
        const xml::Node copy = container.Append(model.Clone());
        return PutNodeValue(copy, "index", entry.nr) && PutNodeValue(copy, "name", entry.name) &&
               PutNodeValue(copy, "descriptor", entry.description);
    });
}

}  // namespace zel
