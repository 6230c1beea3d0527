#include "DtmFunctionList.h"

#include "ErrorConvention.h"

namespace zel {
namespace {

template <class Stored, class Entry>
void AddOnce(std::string_view method, NamedList<Stored>& list, const Entry& entry) {
    Guarded({"DtmFunctionList", method, kOneBlank}, [&] {
        const Entry* known = list.Find(entry.name);
        if (!known) {
            list.Add(Stored(entry));
        } else if (*known != entry) {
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
