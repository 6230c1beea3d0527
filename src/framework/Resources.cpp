#include "Resources.h"

#include <algorithm>

namespace ZelFDT {

bool ResourceManager::LoadStringA(LONG id, std::string& text) const {
    const auto row = std::ranges::find(texts_, id, &Named<LONG>::value);
    if (row == texts_.end()) return false;
    text = row->name;
    return true;
}

void DTMResourceDLLList::Attach(const ResourceManager& manager) {
    managers_.push_back(&manager);
}

bool DTMResourceDLLList::Find(LONG id, std::string& text) const {
    return std::ranges::any_of(
        managers_, [&](const ResourceManager* manager) { return manager->LoadStringA(id, text); });
}

}  // namespace ZelFDT
