#pragma once

namespace zel::xml {

// Whether a thread keeps memory and parser state from one document to the next.
inline constexpr bool kThreadCaches = true;

}  // namespace zel::xml
