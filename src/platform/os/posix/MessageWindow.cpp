#include "MessageWindow.h"

#include <condition_variable>
#include <deque>
#include <mutex>

namespace zel::os {
namespace {

struct Queue {
    struct Entry {
        const MessageWindow::Handler* handler;
        Message message;
    };

    std::mutex mutex;
    std::condition_variable filled;
    std::deque<Entry> entries;
    // Its thread has ended, and nobody takes the messages.
    bool ended = false;
};

// Windows share the queue, since they may outlive its thread.
struct QueueOwner {
    QueueOwner() = default;
    QueueOwner(const QueueOwner&) = delete;
    QueueOwner& operator=(const QueueOwner&) = delete;
    ~QueueOwner() {
        const std::lock_guard lock(queue->mutex);
        queue->ended = true;
        queue->entries.clear();
    }

    std::shared_ptr<Queue> queue = std::make_shared<Queue>();
};

const std::shared_ptr<Queue>& QueueOfThisThread() {
    thread_local const QueueOwner owner;
    return owner.queue;
}

}  // namespace

struct MessageWindow::State {
    std::shared_ptr<Queue> queue;
    Handler handler;
};

MessageWindow::MessageWindow(const char* /*windowClass*/, Handler handler)
    : state_(std::make_unique<State>(State{QueueOfThisThread(), std::move(handler)})) {}

MessageWindow::~MessageWindow() {
    const std::lock_guard lock(state_->queue->mutex);
    std::erase_if(state_->queue->entries,
                  [this](const Queue::Entry& entry) { return entry.handler == &state_->handler; });
}

bool MessageWindow::Post(const Message& message) const {
    Queue& queue = *state_->queue;
    try {
        const std::lock_guard lock(queue.mutex);
        if (queue.ended) return false;
        queue.entries.push_back({&state_->handler, message});
    } catch (const std::bad_alloc&) {
        return false;
    }
    queue.filled.notify_one();
    return true;
}

bool PumpMessage(Milliseconds timeout) {
    Queue& queue = *QueueOfThisThread();
    std::unique_lock lock(queue.mutex);
    if (!queue.filled.wait_for(lock, timeout, [&] { return !queue.entries.empty(); })) return false;
    const MessageWindow::Handler handler = *queue.entries.front().handler;
    const Message message = queue.entries.front().message;
    queue.entries.pop_front();
    lock.unlock();
    handler(message);
    return true;
}

}  // namespace zel::os
