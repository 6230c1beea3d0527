// Runs the benchmarks and ends with one line for each ratio: "ratio NAME VALUE LIMIT".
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

private:
    std::map<std::string, double> times_;
};

void Print(const char* name, double value, double limit) {
    std::printf("ratio %s %.3f %g\n", name, value, limit);
}

}  // namespace

int main(int /*argc*/, char** argv) {
    // Repetitions in random order, so that a slow spell of the machine hits both sides of a ratio.
    std::string repetitions = "--benchmark_repetitions=9";
    std::string order = "--benchmark_enable_random_interleaving";
    char* arguments[] = {argv[0], repetitions.data(), order.data()};
    int count = std::size(arguments);
    benchmark::Initialize(&count, arguments);

    Medians medians;
    benchmark::RunSpecifiedBenchmarks(&medians);
    Print("message", medians.Ratio("MessageOurs", "MessagePlain"), 1.5);
    Print("item-list-scaling", medians.Ratio("ItemList/100000", "ItemList/1000"), 1.5);
    Print("description-scaling", medians.Ratio("Description/100000", "Description/1000"), 1.5);
    Print("memory", zel::MemoryRatio(), 1.3);
}
