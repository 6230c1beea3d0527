#include "NodePool.h"

#include <cstdint>
#include <new>
#include <utility>

namespace zel::xml {
namespace {

constexpr std::size_t kBlockSize = 64 * 1024;

struct Pool;

// A block begins with this header; the address of a slot, rounded down, finds it.
struct Block {
    Pool* pool;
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

struct Pool {
    Block* roomy = nullptr;
    std::size_t blocks = 0;
    // One empty block is kept, so that a small document made and dropped again and again does
    // not take a block from the heap each time.
    std::size_t empty = 0;
    // Its thread has ended; the last block to go takes the pool with it.
    bool orphaned = false;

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
        void* memory = ::operator new(kBlockSize, std::align_val_t(kBlockSize));
        Block& block = *new (memory) Block{.pool = this};
        ++blocks;
        ++empty;
        Enlist(block);
        return block;
    }

    void Release(Block& block) {
        Delist(block);
        block.~Block();
        ::operator delete(&block, std::align_val_t(kBlockSize));
        --blocks;
    }
};

Block& BlockOf(void* slot) {
    return *reinterpret_cast<Block*>(reinterpret_cast<std::uintptr_t>(slot) & ~(kBlockSize - 1));
}

// Owns the pool of its thread until the thread ends.
class ThreadPool {
public:
    ~ThreadPool() {
        pool_->orphaned = true;
        for (Block* block = pool_->roomy; block;) {
            Block& each = *std::exchange(block, block->next);
            if (each.live == 0) pool_->Release(each);
        }
        if (pool_->blocks == 0) delete pool_;
    }

    Pool& pool() const { return *pool_; }

private:
    Pool* pool_ = new Pool;
};

thread_local ThreadPool threadPool;

}  // namespace

void* NodePool::Allocate() {
    Pool& pool = threadPool.pool();
    Block& block = pool.roomy ? *pool.roomy : pool.NewBlock();
    void* slot = block.free;
    if (slot) {
        block.free = *static_cast<void**>(slot);
    } else {
        slot = reinterpret_cast<char*>(&block) + kFirstSlot + block.used++ * kSlotSize;
    }
    if (block.live++ == 0) --pool.empty;
    if (!block.free && block.used == kSlots) pool.Delist(block);
    return slot;
}

void NodePool::Free(void* slot) {
    if (!slot) return;
    Block& block = BlockOf(slot);
    Pool& pool = *block.pool;
    *static_cast<void**>(slot) = std::exchange(block.free, slot);
    if (!block.roomy) pool.Enlist(block);
    if (--block.live > 0) return;
    if (pool.empty == 0 && !pool.orphaned) {
        ++pool.empty;
        return;
    }
    pool.Release(block);
    if (pool.orphaned && pool.blocks == 0) delete &pool;
}

}  // namespace zel::xml
