#pragma once

#include <string>

namespace zel::com {

// The order of the keys of a collection. On Windows it is the one of VarBstrCmp in the user's
// locale, case-sensitive; keys that compare equal there are one key. On Linux it is the same in
// every locale: signs, digits, the letters A to Z in either case, then whatever is not ASCII, with
// case deciding only between keys that are otherwise equal.
struct KeyOrder {
    bool operator()(const std::string& a, const std::string& b) const;
};

}  // namespace zel::com
