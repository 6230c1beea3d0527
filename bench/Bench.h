#pragma once

#include <benchmark/benchmark.h>

#include <stdexcept>

namespace zel {

// A figure for work that went wrong would mean nothing.
inline void Expect(bool condition) {
    if (!condition) throw std::runtime_error("the measured work failed");
}

// The heap that a loaded list of 100,000 items takes, against libxml2's tree of the same text.
double MemoryRatio();

}  // namespace zel
