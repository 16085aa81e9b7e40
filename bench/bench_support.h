#pragma once
// What the game's benchmarks share: per-iteration samples for percentiles, and the figures each
// program prints after its run beside its target and the ratio to it.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace bench {

// Durations of single iterations, in microseconds.
class Samples {
 public:
  void Add(double us) { us_.push_back(us); }
  void Clear() { us_.clear(); }
  bool Empty() const { return us_.empty(); }
  std::size_t Size() const { return us_.size(); }
  double Percentile(double p) const {
    if (us_.empty()) return 0;
    std::vector<double> sorted = us_;
    std::sort(sorted.begin(), sorted.end());
    const auto rank = static_cast<std::size_t>(p / 100.0 * static_cast<double>(sorted.size() - 1) + 0.5);
    return sorted[std::min(rank, sorted.size() - 1)];
  }
  double Mean() const {
    double sum = 0;
    for (double v : us_) sum += v;
    return us_.empty() ? 0 : sum / static_cast<double>(us_.size());
  }

 private:
  std::vector<double> us_;
};

// Times one iteration's body; the sample goes to `samples`.
template <class Body>
void TimeOne(Samples& samples, Body&& body) {
  const auto start = std::chrono::steady_clock::now();
  body();
  const auto end = std::chrono::steady_clock::now();
  samples.Add(std::chrono::duration<double, std::micro>(end - start).count());
}

// Puts p50 / p99 (microseconds) on the benchmark's line.
inline void PercentileCounters(benchmark::State& state, const Samples& s) {
  state.counters["p50_us"] = s.Percentile(50);
  state.counters["p99_us"] = s.Percentile(99);
}

// The figures a program measured, by name, kept for the closing table.
inline std::map<std::string, double>& Measured() {
  static std::map<std::string, double> m;
  return m;
}
inline void Keep(const std::string& name, double value) { Measured()[name] = value; }
inline std::optional<double> Get(const std::string& name) {
  auto it = Measured().find(name);
  if (it == Measured().end()) return std::nullopt;
  return it->second;
}

enum class Goal { AtMost, AtLeast, Report };

// One line of the closing table: the figure, its target and the ratio to the target
// (figure / target; at most 1 meets an AtMost target, at least 1 meets an AtLeast target).
inline void PrintFigure(const std::string& name, std::optional<double> value, const std::string& unit, Goal goal = Goal::Report,
                        double target = 0) {
  if (!value) {
    std::printf("  %-58s %12s\n", name.c_str(), "not run");
    return;
  }
  if (goal == Goal::Report) {
    std::printf("  %-58s %12.3f %-4s\n", name.c_str(), *value, unit.c_str());
    return;
  }
  const double ratio = *value / target;
  const bool met = goal == Goal::AtMost ? ratio <= 1.0 : ratio >= 1.0;
  std::printf("  %-58s %12.3f %-4s target %s %g %s  ratio %.3f  %s\n", name.c_str(), *value, unit.c_str(),
              goal == Goal::AtMost ? "<=" : ">=", target, unit.c_str(), ratio, met ? "MET" : "MISSED");
}

// Runs the benchmarks, then `figures` prints the closing table.
template <class Figures>
int Main(int argc, char** argv, const char* title, Figures&& figures) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  std::printf("\n%s\n", title);
  figures();
  std::fflush(stdout);
  return 0;
}

}  // namespace bench
