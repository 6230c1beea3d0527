#pragma once

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace zel {

// A figure for work that went wrong would mean nothing.
inline void Expect(bool condition) {
    if (!condition) throw std::runtime_error("the measured work failed");
}

// The heap that a list of 100,000 items takes: written item by item, loaded from its text, and as
// libxml2's tree of that text.
struct Heaps {
    double written = 0;
    double loaded = 0;
    double plain = 0;
};
Heaps ListHeaps();

}  // namespace zel
