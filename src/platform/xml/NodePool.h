// The memory of nodes: slots of one size in blocks of 16 KiB, with a pool for each thread. A group
// of blocks goes back to the heap once its last node is gone, so that neither a large tree nor a
// long series of edits leaves memory behind. A node may be freed on any thread: the pool's own
// thread takes it back the next time it runs out of room, and once that thread has ended, whoever
// frees a node of its pool does so under the pool's lock.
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
