// The memory of nodes: slots of one size in blocks of 16 KiB, with a pool for each thread. A group
// of blocks goes back to the heap once its last node is gone, so that neither a large tree nor a
// long series of edits leaves memory behind. A node, like the hold counts of its tree, is used on
// one thread at a time; it may be released on another thread once the one that made it has ended.
#pragma once

#include <cstddef>

namespace zel::xml {

class NodePool {
public:
    static constexpr std::size_t kSlotSize = 88;

    static void* Allocate();
    static void Free(void* slot);
};

}  // namespace zel::xml
