#pragma once

namespace zel::xml {

// Whether a thread keeps memory and parser state from one document to the next. A thread's object
// with a destructor would keep its DLL loaded for as long as the thread lives, so that an idle
// server could not unload: here each document takes what it needs from the heap.
inline constexpr bool kThreadCaches = false;

}  // namespace zel::xml
