#pragma once

#include <functional>
#include <thread>

#include "ComBase.h"
#include "Framework.h"
#include "MessageWindow.h"

namespace ZelFDT {

// What makes an object single-threaded, as an apartment object is: only the thread that made it
// calls its methods. Any thread may take and drop references.
class ZELFDT_API Apartment {
public:
    bool IsOwnThread() const { return std::this_thread::get_id() == thread_; }
    // On any other thread, RPC_E_WRONG_THREAD, and the body does not run: that is what a call from
    // another apartment gets without a proxy, on Windows as well.
    template <class Body>
    HRESULT OnOwnThread(const Body& body) const {
        return IsOwnThread() ? body() : RPC_E_WRONG_THREAD;
    }

protected:
    // A last reference that goes on another thread leaves the object to be taken down on its own,
    // through its window, as the release of a proxy would: taking it down ends its connections and
    // tells its frame. True if the window took that on; false on the object's own thread, and when
    // that thread has ended, since nothing else can be running in the object then.
    bool DeferRelease(const os::MessageWindow* window, std::function<void()> takeDown);
    // For the window's handler, first of all. True if the message took the object down, which is
    // gone then.
    bool TakesDown(const os::Message& message);

private:
    std::thread::id thread_ = std::this_thread::get_id();
    std::function<void()> takeDown_;
};

}  // namespace ZelFDT
