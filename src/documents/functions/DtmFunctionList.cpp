#include "DtmFunctionList.h"

#include <algorithm>

#include "ErrorConvention.h"

namespace zel {
namespace {

template <class Stored, class Entry>
void AddOnce(std::string_view method, std::vector<Stored>& list, const Entry& entry) {
    Guarded({"DtmFunctionList", method, kOneBlank}, [&] {
        const auto known = std::ranges::find(list, entry.name, &Entry::name);
        if (known == list.end()) {
            list.emplace_back(entry);
        } else if (static_cast<const Entry&>(*known) != entry) {
            ThrowText("DtmFunctionList::" + std::string(method) +
                      ": An object with same name and different other parameters is already in "
                      "the List... ");
        }
    });
}

}  // namespace

void DtmFunctionList::AddFunction(const DtmFunctionEntry& function) {
    AddOnce("AddFunction", functions, function);
}

void DtmFunctionList::AddGroup(const DtmFunctionGroup& group) {
    AddOnce("AddGroup", groups, group);
}

}  // namespace zel
