#pragma once
// Benchmarks timed as the fastest of five repetitions (the machine is shared, and noise
// only adds time), gathered by name so that main() can print steps beside their floors.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace ombrivel::bench {

inline void registerFastestOfFive(const std::string& name, const std::function<void(benchmark::State&)>& fn,
                                  double minSeconds) {
  benchmark::RegisterBenchmark(name.c_str(), fn)
      ->Unit(benchmark::kMillisecond)
      ->UseRealTime()
      ->MinTime(minSeconds)
      ->Repetitions(5)
      ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
      ->ReportAggregatesOnly(true);
}

// Prints as the console reporter does and keeps each benchmark's fastest run, in
// milliseconds per iteration, under its name (the part before any '/').
class FastestRuns : public benchmark::ConsoleReporter {
 public:
  std::map<std::string, double> ms, cpuMs;
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const auto& r : runs) {
      if (r.error_occurred || r.aggregate_name != "min") continue;
      std::string name = r.benchmark_name();
      name = name.substr(0, name.find('/'));
      ms[name] = r.GetAdjustedRealTime();
      cpuMs[name] = r.GetAdjustedCPUTime();
    }
    ConsoleReporter::ReportRuns(runs);
  }
};

}  // namespace ombrivel::bench
