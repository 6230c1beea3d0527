// Runs the benchmarks and ends with one line for each ratio: "ratio NAME VALUE LIMIT", followed
// by what the ratio compares. Further arguments, such as a filter, go to the benchmark library, and
// then only the benchmarks run.
#include <cmath>
#include <cstdio>
#include <map>
#include <vector>

#include "Bench.h"

namespace {

class Medians : public benchmark::ConsoleReporter {
public:
    Medians() : ConsoleReporter(OO_None) {}

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.aggregate_name != "median") continue;
            const auto& name = run.run_name;
            times_[name.function_name + (name.args.empty() ? "" : "/") + name.args] =
                run.GetAdjustedRealTime();
            ConsoleReporter::ReportRuns({run});
        }
    }

    // Not a number unless both were run.
    double Ratio(const std::string& a, const std::string& b) const { return Time(a) / Time(b); }
    double Scaling(const std::string& name) const {
        return Ratio(name + "/100000", name + "/1000");
    }

private:
    double Time(const std::string& name) const {
        const auto found = times_.find(name);
        return found == times_.end() ? std::nan("") : found->second;
    }

    std::map<std::string, double> times_;
};

void Print(const char* name, double value, double limit, const char* what) {
    std::printf("ratio %s %.3f %g  (%s)\n", name, value, limit, what);
}

}  // namespace

// The allocator keeps its defaults, as a user's program has them.
int main(int argc, char** argv) {
    // Repetitions in random order, so that a slow spell of the machine hits both sides of a ratio.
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
    Print("message", medians.Ratio("MessageOurs", "MessagePlain"), 1.0,
          "a data-exchange response written, rendered, loaded with validation and read, against "
          "libxml2 parsing, dumping and parsing its text");
    Print("item-list-scaling", medians.Scaling("ItemList"), 1.3,
          "time per item of writing, rendering, loading and reading an item list: 100,000 items "
          "against 1,000");
    Print("description-scaling", medians.Scaling("Description"), 1.3,
          "time per item of loading a device description and enumerating its parameters and "
          "commands: 100,000 items against 1,000");
    Print("memory", heaps.loaded / heaps.plain, 0.5,
          "heap of a loaded list of 100,000 items, against libxml2's tree of the same text");
    Print("write-memory", heaps.written / heaps.loaded, 1.0,
          "heap of that list written item by item, against the heap of it loaded");
    Print("exchange", medians.Ratio("ExchangeOurs", "ExchangeBare"), 1.02,
          "one data exchange with a device at 4800 baud through the DTM, against the bare line");
}
