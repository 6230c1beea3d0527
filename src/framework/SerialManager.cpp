#include "SerialManager.h"

namespace ZelFDT {
namespace {

constexpr os::Milliseconds kPostRetryInterval(10);

os::Message DoneMessage(const XferRequest* request) {
    return {WM_XFERREQUEST_DONE, reinterpret_cast<std::uintptr_t>(request)};
}

}  // namespace

SerialManager::SerialManager(std::shared_ptr<os::Clock> clock) : clock_(std::move(clock)) {}

SerialManager::~SerialManager() = default;

int SerialManager::XferRequestPending() const {
    const std::lock_guard lock(mutex_);
    return held_.size() + queue_.size();
}

void SerialManager::Enqueue(Request request) {
    if (!worker_.joinable()) {
        worker_ = std::jthread([this](const std::stop_token& stop) { Serve(stop); });
    }
    {
        const std::lock_guard lock(mutex_);
        queue_.push_back(std::move(request));
    }
    queued_.notify_one();
}

void SerialManager::Hold(Request request) {
    held_.push_back(std::move(request));
}

void SerialManager::EnqueueHeld(const ConnectedClient& client) {
    os::Milliseconds pause{};
    for (Request& request : held_) {
        if (request->client.get() != &client) continue;
        request->pauseBefore = std::exchange(pause, client.sequenceDelay);
        Enqueue(std::move(request));
    }
    std::erase(held_, nullptr);
}

void SerialManager::DiscardHeld(const ConnectedClient& client) {
    std::erase_if(held_, [&](const Request& request) { return request->client.get() == &client; });
}

SerialManager::Request SerialManager::TakeFinished() {
    const std::lock_guard lock(mutex_);
    if (finished_ == 0) return nullptr;
    Request request = std::move(queue_.front());
    queue_.pop_front();
    --finished_;
    return request;
}

void SerialManager::RepostFinished() {
    const std::lock_guard lock(mutex_);
    if (finished_ > 0) window_->Post(DoneMessage(queue_.front().get()));
}

SerialManager::Requests SerialManager::StopWorker() {
    if (worker_.joinable()) {
        worker_.request_stop();
        InterruptWork();
        worker_.join();
    }
    Requests requests = std::exchange(queue_, {});
    finished_ = 0;
    for (Request& request : std::exchange(held_, {})) requests.push_back(std::move(request));
    return requests;
}

void SerialManager::Serve(const std::stop_token& stop) {
    std::unique_lock lock(mutex_);
    while (queued_.wait(lock, stop, [&] { return finished_ < queue_.size(); })) {
        XferRequest* const request = queue_[finished_].get();
        lock.unlock();
        if (request->pauseBefore.count() > 0) {
            os::Sleep(*clock_, request->pauseBefore, stop, request->abortion());
        }
        if (stop.stop_requested()) return;
        try {
            request->carriedOut = !request->aborted() && Work(*request);
        } catch (...) {
            request->carriedOut = false;
        }

        lock.lock();
        ++finished_;  // From here on, the request may be gone.
        lock.unlock();
        while (!window_->Post(DoneMessage(request)) && !stop.stop_requested()) {
            clock_->Sleep(kPostRetryInterval, stop);
        }
        lock.lock();
    }
}

}  // namespace ZelFDT
