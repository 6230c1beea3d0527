#include "KeyOrder.h"

namespace zel {

// The order of the English locale, in which the tests run: letters first, then accents, then case,
// so "ä" follows "a" and "A" and comes before "a1".
std::vector<std::string> KeysInOrder() {
    return {"", "_", "1", "10", "2", "a", "A", "ä", "a1", "ab", "aB", "Ab", "b", "B", "z"};
}

}  // namespace zel
