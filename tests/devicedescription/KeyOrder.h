#pragma once

#include <string>
#include <vector>

namespace zel {

// The keys "b", "2", "Ab", "ä", "10", "A", "z", "ab", "_", "a", "1", "", "aB", "a1" and "B" in the
// order of a collection on this platform.
std::vector<std::string> KeysInOrder();

}  // namespace zel
