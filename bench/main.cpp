// Runs the benchmarks and ends with one line for each ratio: "ratio NAME VALUE LIMIT".
#include <malloc.h>

#include <cstdio>
#include <map>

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

    double Ratio(const std::string& a, const std::string& b) const {
        return times_.at(a) / times_.at(b);
    }
    double Scaling(const std::string& name) const {
        return Ratio(name + "/100000", name + "/1000");
    }

private:
    std::map<std::string, double> times_;
};

void Print(const char* name, double value, double limit) {
    std::printf("ratio %s %.3f %g\n", name, value, limit);
}

}  // namespace

int main(int /*argc*/, char** argv) {
    // Repetitions in random order, so that a slow spell of the machine hits both sides of a ratio.
    std::string repetitions = "--benchmark_repetitions=7";
    std::string order = "--benchmark_enable_random_interleaving";
    char* arguments[] = {argv[0], repetitions.data(), order.data()};
    int count = std::size(arguments);
    benchmark::Initialize(&count, arguments);

    // By default the allocator keeps the pages of a small list from one round to the next, but
    // gives those of a large one back, so that only the large one pays for page faults.
    Medians asIs;
    benchmark::RunSpecifiedBenchmarks(&asIs, "ItemList|Description");
    mallopt(M_MMAP_MAX, 0);
    mallopt(M_TRIM_THRESHOLD, -1);
    Medians medians;
    benchmark::RunSpecifiedBenchmarks(&medians);

    std::printf(
        "With page faults for the large size alone, the item list scales by %.3f and the "
        "description by %.3f.\nBelow, both sizes keep their pages.\n",
        asIs.Scaling("ItemList"), asIs.Scaling("Description"));
    Print("message", medians.Ratio("MessageOurs", "MessagePlain"), 1.5);
    Print("item-list-scaling", medians.Scaling("ItemList"), 1.5);
    Print("description-scaling", medians.Scaling("Description"), 1.5);
    Print("memory", zel::MemoryRatio(), 1.3);
    Print("exchange", medians.Ratio("ExchangeOurs", "ExchangeBare"), 1.02);
}
