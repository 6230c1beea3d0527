#pragma once

#include <benchmark/benchmark.h>

#include <functional>
#include <stdexcept>

namespace zel {

// A figure for work that went wrong would mean nothing.
inline void Expect(bool condition) {
    if (!condition) throw std::runtime_error("the measured work failed");
}

// The sizes of the lists and descriptions whose time per item is compared.
inline constexpr int kFew = 1000;
inline constexpr int kMany = 100000;

// The ratio of the times of two pieces of work of the same size. They run by turns, each first in
// every other turn. For each order the median of its turns' ratios counts, so that a slow spell of
// a shared machine falls on one turn rather than on one side, and the ratio is the mean of the two.
double Paired(const std::function<void()>& a, const std::function<void()>& b);

double MessageRatio();
double ItemListScaling();
double StatusEntryScaling();
double ScanEntryScaling();
double FunctionScaling();
double DescriptionScaling();
double DescriptionDeclarations();
double ExchangeRatio();

// The heap that a list of 100,000 items takes: written item by item, loaded from its text, and as
// libxml2's tree of that text.
struct Heaps {
    double written = 0;
    double loaded = 0;
    double plain = 0;
};
Heaps ListHeaps();

}  // namespace zel
