#pragma once

#include <string>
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

// A group with its functions and its subgroups, each in the order in which they were added.
struct DtmFunctionList : DtmFunctionGroup {
    explicit DtmFunctionList(DtmFunctionGroup group = {}) : DtmFunctionGroup(std::move(group)) {}

    // Adding the same again changes nothing. Something else under a name that is taken is
    // refused with a thrown text.
    void AddFunction(const DtmFunctionEntry& function);
    void AddGroup(const DtmFunctionGroup& group);

    std::vector<DtmFunctionEntry> functions;
    std::vector<DtmFunctionList> groups;
};

}  // namespace zel
