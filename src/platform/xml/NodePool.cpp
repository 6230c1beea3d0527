#include "NodePool.h"

#include <atomic>
#include <cstdint>
#include <mutex>
#include <new>
#include <utility>

#include "ThreadCache.h"

namespace zel::xml {
namespace {

// A slot finds the header of its block by rounding its address down. The blocks are carved from
// groups taken from the heap at once, so that aligning them costs one block for each group.
constexpr std::size_t kBlockSize = std::size_t{16} * 1024;
constexpr std::uint32_t kFirstGroup = 4;
constexpr std::uint32_t kLaterGroups = 128;

struct Pool;

struct Group {
    Pool* pool;
    void* memory;
    char* blocks;
    std::uint32_t capacity;
    std::uint32_t carved = 0;
    // Blocks that hold a node.
    std::uint32_t busy = 0;
};

struct Block {
    Group* group;
    // Among the blocks of the pool that have room.
    Block* previous = nullptr;
    Block* next = nullptr;
    bool roomy = false;
    // Freed slots, each holding the address of the next.
    void* free = nullptr;
    std::uint32_t live = 0;
    // Slots that have been handed out at least once.
    std::uint32_t used = 0;
};

constexpr std::size_t kFirstSlot = (sizeof(Block) + 15) / 16 * 16;
constexpr std::uint32_t kSlots = (kBlockSize - kFirstSlot) / NodePool::kSlotSize;

Block& BlockOf(void* slot) {
    const std::size_t offset = reinterpret_cast<std::uintptr_t>(slot) % kBlockSize;
    return *reinterpret_cast<Block*>(static_cast<char*>(slot) - offset);
}

// The head of a pool's foreign frees once its thread has ended.
char orphanedMark;
void* const kOrphaned = &orphanedMark;

struct Pool {
    Block* roomy = nullptr;
    // The group that blocks are carved from.
    Group* carving = nullptr;
    // A group whose blocks are all empty goes back to the heap, unless it is the only one and
    // small, so that a thread that makes and drops small documents does not take memory each time.
    std::size_t groups = 0;
    // Its thread has ended; the last group to go takes the pool with it.
    bool orphaned = false;
    // Slots freed on other threads, each holding the address of the next, for the pool's own
    // thread to take back; kOrphaned once that thread has ended, and from then on a lock guards
    // the pool.
    std::atomic<void*> foreign = nullptr;
    std::mutex orphanLock;

    void Take(void* slot) {
        Block& block = BlockOf(slot);
        Group& group = *block.group;
        *static_cast<void**>(slot) = std::exchange(block.free, slot);
        if (!block.roomy) Enlist(block);
        if (--block.live > 0 || --group.busy > 0) return;
        if (groups == 1 && group.capacity == kFirstGroup && !orphaned) return;
        Release(group);
    }

    // Takes back what other threads freed up to now, and leaves `next` in its place.
    void TakeForeign(void* next = nullptr) {
        for (void* slot = foreign.exchange(next, std::memory_order_acquire); slot;) {
            Take(std::exchange(slot, *static_cast<void**>(slot)));
        }
    }

    void Enlist(Block& block) {
        block.roomy = true;
        block.previous = nullptr;
        block.next = std::exchange(roomy, &block);
        if (block.next) block.next->previous = &block;
    }

    void Delist(Block& block) {
        block.roomy = false;
        (block.previous ? block.previous->next : roomy) = block.next;
        if (block.next) block.next->previous = block.previous;
    }

    Block& NewBlock() {
        if (!carving || carving->carved == carving->capacity) carving = &NewGroup();
        char* memory = carving->blocks + carving->carved++ * kBlockSize;
        Block& block = *new (memory) Block{.group = carving};
        Enlist(block);
        return block;
    }

    Group& NewGroup() {
        // With the heap's own header of at most 32 bytes, this makes whole blocks and pages. Where
        // the memory begins decides whether the last block fits.
        const std::size_t size = ((groups == 0 ? kFirstGroup : kLaterGroups) + 1) * kBlockSize - 32;
        void* memory = ::operator new(size);
        const std::size_t skipped =
            (kBlockSize - reinterpret_cast<std::uintptr_t>(memory) % kBlockSize) % kBlockSize;
        char* blocks = static_cast<char*>(memory) + skipped;
        const auto capacity = static_cast<std::uint32_t>((size - skipped) / kBlockSize);
        ++groups;
        return *new Group{.pool = this, .memory = memory, .blocks = blocks, .capacity = capacity};
    }

    // Every block of the group is empty, so each is among those with room.
    void Release(Group& group) {
        for (std::uint32_t i = 0; i < group.carved; ++i) {
            Delist(*reinterpret_cast<Block*>(group.blocks + i * kBlockSize));
        }
        if (carving == &group) carving = nullptr;
        ::operator delete(group.memory);
        delete &group;
        --groups;
    }
};

// The pool of this thread, while it has one. A plain pointer, so that a node freed after the
// thread's objects have gone finds no pool of its own.
thread_local Pool* ownPool = nullptr;

// Owns the pool of its thread until the thread ends. Its pool then lives on for the nodes that
// are left, and goes with the last of them, on whichever thread frees it.
class ThreadPool {
public:
    ThreadPool() { ownPool = pool_; }

    ~ThreadPool() {
        ownPool = nullptr;
        std::unique_lock lock(pool_->orphanLock);
        pool_->orphaned = true;
        pool_->TakeForeign(kOrphaned);
        for (Block* block = pool_->roomy; block;) {
            Group& group = *std::exchange(block, block->next)->group;
            if (group.busy > 0) continue;
            while (block && block->group == &group) block = block->next;
            pool_->Release(group);
        }
        // With no node left, no other thread can be on its way to the pool; with some, the last
        // to go takes it.
        const bool empty = pool_->groups == 0;
        lock.unlock();
        if (empty) delete pool_;
    }

private:
    Pool* pool_ = new Pool;
};

Pool& ThreadPoolOf() {
    if (ownPool) return *ownPool;
    thread_local ThreadPool threadPool;
    return *ownPool;
}

// A slot of a pool whose thread is not this one.
void FreeForeign(Pool& pool, void* slot) {
    void* next = pool.foreign.load(std::memory_order_relaxed);
    do {
        if (next == kOrphaned) {
            std::unique_lock lock(pool.orphanLock);
            pool.Take(slot);
            const bool empty = pool.groups == 0;
            lock.unlock();
            if (empty) delete &pool;
            return;
        }
        *static_cast<void**>(slot) = next;
    } while (!pool.foreign.compare_exchange_weak(next, slot, std::memory_order_release,
                                                 std::memory_order_relaxed));
}

}  // namespace

void* NodePool::Allocate() {
    if constexpr (!kThreadCaches) return ::operator new(kSlotSize);
    Pool& pool = ThreadPoolOf();
    if (!pool.roomy && pool.foreign.load(std::memory_order_relaxed)) pool.TakeForeign();
    Block& block = pool.roomy ? *pool.roomy : pool.NewBlock();
    void* slot = block.free;
    if (slot) {
        block.free = *static_cast<void**>(slot);
    } else {
        slot = reinterpret_cast<char*>(&block) + kFirstSlot + block.used++ * kSlotSize;
    }
    if (block.live++ == 0) ++block.group->busy;
    if (!block.free && block.used == kSlots) pool.Delist(block);
    return slot;
}

void NodePool::Free(void* slot) {
    if constexpr (!kThreadCaches) return ::operator delete(slot);
    if (!slot) return;
    Pool& pool = *BlockOf(slot).group->pool;
    if (&pool == ownPool) return pool.Take(slot);
    FreeForeign(pool, slot);
}

}  // namespace zel::xml
