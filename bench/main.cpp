// Runs the benchmarks, showing the median time of each, and ends with one line for each ratio:
// "ratio NAME VALUE LIMIT", followed by what the ratio compares. A ratio of times is measured apart
// from the benchmarks, by turns. Further arguments, such as a filter, go to the benchmark library,
// and then only the benchmarks run.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

#include "Bench.h"

namespace {

// Shows the median of each benchmark's repetitions.
class Medians : public benchmark::ConsoleReporter {
public:
    Medians() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name == "median") ConsoleReporter::ReportRuns({run});
        }
    }
};

double Seconds(const std::function<void()>& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

void Print(const char* name, double value, double limit, const char* what) {
    std::printf("ratio %s %.3f %g  (%s)\n", name, value, limit, what);
}

}  // namespace

double zel::Paired(const std::function<void()>& a, const std::function<void()>& b) {
    constexpr std::size_t kTurnsEach = 7;
    // By which side goes first. The second side of a turn follows the first, and the first follows
    // the same side at the end of the turn before; a side may well run faster after itself, as the
    // heap then has its pages at hand.
    std::array<std::vector<double>, 2> ratios;
    for (std::size_t turn = 0; turn < 2 * kTurnsEach; ++turn) {
        const bool aFirst = turn % 2 == 0;
        const double first = Seconds(aFirst ? a : b);
        const double second = Seconds(aFirst ? b : a);
        ratios[turn % 2].push_back(aFirst ? first / second : second / first);
    }
    // Each order counts the same.
    const auto median = [](std::vector<double>& values) {
        std::ranges::nth_element(values, values.begin() + kTurnsEach / 2);
        return values[kTurnsEach / 2];
    };
    return (median(ratios[0]) + median(ratios[1])) / 2;
}

// The allocator keeps its defaults, as a user's program has them.
int main(int argc, char** argv) {
    // Repetitions in random order, so that a slow spell of the machine does not fall on one alone.
    std::string repetitions = "--benchmark_repetitions=7";
    std::string order = "--benchmark_enable_random_interleaving";
    std::vector<char*> arguments = {argv[0], repetitions.data(), order.data()};
    arguments.insert(arguments.end(), argv + 1, argv + argc);
    int count = static_cast<int>(arguments.size());
    benchmark::Initialize(&count, arguments.data());

    Medians medians;
    benchmark::RunSpecifiedBenchmarks(&medians);
    if (argc > 1) return 0;
    const zel::Heaps heaps = zel::ListHeaps();

    std::printf(
        "A list of 100,000 items takes %.1f MB written, %.1f MB loaded, and %.1f MB as "
        "libxml2's tree.\n",
        heaps.written / 1e6, heaps.loaded / 1e6, heaps.plain / 1e6);
    std::printf("ratio NAME VALUE LIMIT  (what is compared)\n");
    Print("message", zel::MessageRatio(), 1.0,
          "a data-exchange response written, rendered, loaded with validation and read, against "
          "libxml2 parsing, dumping and parsing its text");
    Print("item-list-scaling", zel::ItemListScaling(), 1.3,
          "time per item of writing, rendering, loading and reading an item list: 100,000 items "
          "against 1,000");
    Print("status-entry-scaling", zel::StatusEntryScaling(), 1.3,
          "time per entry of adding entries one by one to a device status and to an online "
          "compare, and rendering each: 100,000 entries against 1,000");
    Print("scan-entry-scaling", zel::ScanEntryScaling(), 1.3,
          "time per entry of writing a topology's devices and a list of protocols again one by "
          "one, beside a rendering of as many: 100,000 devices and 30,000 protocols against "
          "1,000 devices and 300 protocols");
    Print("function-scaling", zel::FunctionScaling(), 1.3,
          "time per function of loading a menu and adding as many functions to it one by one: "
          "100,000 functions against 1,000");
    Print("description-scaling", zel::DescriptionScaling(), 1.3,
          "time per item of loading a device description and enumerating its parameters and "
          "commands: 100,000 items against 1,000");
    Print("description-declarations", zel::DescriptionDeclarations(), 2,
          "time of loading and enumerating a device description of 100,000 items whose root "
          "declares 900 namespaces of schema files that no element uses, against one that "
          "declares none; a root of more than 32 attributes goes to libxml2");
    Print("memory", heaps.loaded / heaps.plain, 0.5,
          "heap of a loaded list of 100,000 items, against libxml2's tree of the same text");
    Print("write-memory", heaps.written / heaps.loaded, 1.0,
          "heap of that list written item by item, against the heap of it loaded");
    Print("exchange", zel::ExchangeRatio(), 1.02,
          "one data exchange with a device at 4800 baud through the DTM, against the bare line");
}
