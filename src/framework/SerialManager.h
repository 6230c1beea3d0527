#pragma once

#include <condition_variable>
#include <deque>
#include <memory>
#include <mutex>
#include <thread>

#include "MessageWindow.h"
#include "XferRequest.h"

namespace ZelFDT {

// One is posted for each finished request, which is its wParam.
inline constexpr unsigned WM_XFERREQUEST_DONE = os::kUserMessage;

// The request queue of a channel, and the worker thread that carries out one request after the
// other. All methods but Work belong to the thread of the window.
class ZELFDT_API SerialManager {
public:
    void AttachMsgWindow(const os::MessageWindow* window) { window_ = window; }
    // The requests that were accepted and have not been taken back yet.
    int XferRequestPending() const;

protected:
    using Request = std::unique_ptr<XferRequest>;
    using Requests = std::deque<Request>;

    explicit SerialManager(std::shared_ptr<os::Clock> clock);
    // The worker must have been stopped, since it calls the derived class.
    virtual ~SerialManager();

    // Runs on the worker thread.
    virtual bool Work(XferRequest& request) = 0;
    // Makes a running Work return soon.
    virtual void InterruptWork() = 0;

    void Enqueue(Request request);
    // Keeps a request back, until those of its connection are queued in one run or discarded.
    void Hold(Request request);
    void EnqueueHeld(const ConnectedClient& client);
    void DiscardHeld(const ConnectedClient& client);

    // The oldest finished request, if there is one.
    Request TakeFinished();
    // Posts a message again that came at a bad time.
    void RepostFinished();
    // Gives back all requests, oldest first. The next request starts a new worker.
    Requests StopWorker();

private:
    void Serve(const std::stop_token& stop);

    std::shared_ptr<os::Clock> clock_;
    const os::MessageWindow* window_ = nullptr;
    Requests held_;

    mutable std::mutex mutex_;
    std::condition_variable_any queued_;
    // The first finished_ are done, and the worker has the one after them.
    Requests queue_;
    std::size_t finished_ = 0;

    std::jthread worker_;
};

}  // namespace ZelFDT
