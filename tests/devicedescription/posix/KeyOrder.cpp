#include "KeyOrder.h"

namespace zel {

// The same in every locale.
std::vector<std::string> KeysInOrder() {
    return {"", "_", "1", "10", "2", "a", "A", "a1", "ab", "aB", "Ab", "b", "B", "z", "ä"};
}

}  // namespace zel
