#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "ComBase.h"

namespace zel {

struct DtmFunctionEntry {
    std::string name;
    std::string label;
    std::string help;
    bool toggle = false;
    bool checked = false;
    bool enabled = false;
    bool hidden = false;
    bool separator = false;
    bool hasGUI = false;
    LONG functionId = 0;
    LONG applicationIdMask = 0;
    VARIANT_BOOL isStandard = VARIANT_FALSE;

    bool operator==(const DtmFunctionEntry&) const = default;
};

// What a group of functions says about itself.
struct DtmFunctionGroup {
    std::string name;
    std::string label;
    std::string help;
    LONG appId = 0;
    VARIANT_BOOL isStandard = VARIANT_FALSE;

    bool operator==(const DtmFunctionGroup&) const = default;
};

// Entries in the order in which they were added, which are also found by name.
template <class Entry>
class NamedList {
public:
    // Null if there is none.
    Entry* Find(std::string_view name) {
        const auto found = positions_.find(name);
        return found == positions_.end() ? nullptr : &entries_[found->second];
    }
    void Add(Entry entry) {
        entries_.push_back(std::move(entry));
        positions_.emplace(entries_.back().name, entries_.size() - 1);
    }

    auto begin() const { return entries_.begin(); }
    auto end() const { return entries_.end(); }

private:
    std::vector<Entry> entries_;
    std::map<std::string, std::size_t, std::less<>> positions_;
};

// A group with its functions and its subgroups.
struct DtmFunctionList : DtmFunctionGroup {
    explicit DtmFunctionList(DtmFunctionGroup group = {}) : DtmFunctionGroup(std::move(group)) {}

    // Adding the same again changes nothing. Something else under a name that is taken is
    // refused with a thrown text.
    void AddFunction(const DtmFunctionEntry& function);
    void AddGroup(const DtmFunctionGroup& group);

    NamedList<DtmFunctionEntry> functions;
    NamedList<DtmFunctionList> groups;
};

}  // namespace zel
