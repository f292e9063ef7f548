#pragma once
// Shared by the benchmarks; header-only, since every bench/*.cpp is a program of its own:
// the programs' main, the clock, the mean time of one call, and the plain read of a file
// that loads are measured against. A benchmark's temporary folder is the tests'
// cTempFolder (tests/support/temp_dir.h), the runtime folder of a player it starts the
// tests' cRuntimeFolder (tests/support/runtime_folder.h).
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

// The display reporter Google Benchmark would use (the format its flags ask for), noting
// the runs that reported an error.
class cErrorNotingReporter : public benchmark::BenchmarkReporter {
 public:
  cErrorNotingReporter() : m_Shown(benchmark::CreateDefaultDisplayReporter()) {}
  bool ReportContext(const Context& context) override { return m_Shown->ReportContext(context); }
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs)
      if (run.error_occurred) ++m_nErrors;
    m_Shown->ReportRuns(runs);
  }
  void Finalize() override { m_Shown->Finalize(); }
  int Errors() const { return m_nErrors; }

 private:
  benchmark::BenchmarkReporter* m_Shown;  // Google Benchmark's own, kept by it
  int m_nErrors = 0;
};

// The main of every benchmark program: Google Benchmark's own, except that a run that
// reported an error (SkipWithError: the work failed, nothing was measured) makes the
// program exit with 1, so that CTest's brief run of each program does not pass a
// benchmark that measured nothing.
inline int RunBenchmarks(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  cErrorNotingReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  if (reporter.Errors() == 0) return 0;
  std::fprintf(stderr, "%d benchmark run(s) reported an error: nothing was measured there\n", reporter.Errors());
  return 1;
}

// The whole of a file (a host path) read into memory with fopen and fread: the floor a
// load is measured against. Empty when the file cannot be read.
inline std::vector<std::uint8_t> PlainRead(const std::string& path) {
  std::vector<std::uint8_t> bytes;
  FILE* file = std::fopen(path.c_str(), "rb");
  if (!file) return bytes;
  std::fseek(file, 0, SEEK_END);
  bytes.resize(static_cast<std::size_t>(std::ftell(file)));
  std::fseek(file, 0, SEEK_SET);
  if (std::fread(bytes.data(), 1, bytes.size(), file) != bytes.size()) bytes.clear();
  std::fclose(file);
  return bytes;
}

// A run whose work did not happen (a file not found, a request not served, a draw
// refused) measured nothing but the failure: it is reported as an error saying what did
// not happen, so that the program exits with 1 (RunBenchmarks). Returns `happened`.
inline bool WorkHappened(benchmark::State& state, bool happened, const std::string& what) {
  if (!happened) state.SkipWithError(what.c_str());
  return happened;
}

// The same for the plain read of a file (a host path) that a run times, or measures
// against: a file that cannot be read would time fopen's failure.
inline bool PlainReadable(benchmark::State& state, const std::string& host) {
  return WorkHappened(state, !PlainRead(host).empty(), "the file cannot be read: " + host);
}

// Wall-clock seconds, for the ratios a benchmark reports against its baseline.
inline double Now() {
  std::timespec now{};
  std::timespec_get(&now, TIME_UTC);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// Mean seconds of one call: the mean over 20 ms, the best of five rounds (the first calls
// after a load find the heap in another state).
template <typename Work>
double MeanSeconds(Work&& work) {
  double best = 0;
  for (int round = 0; round < 5; ++round) {
    const double start = Now();
    std::int64_t n = 0;
    double spent = 0;
    do {
      benchmark::DoNotOptimize(work());
      ++n;
      spent = Now() - start;
    } while (spent < 0.02);
    const double mean = spent / static_cast<double>(n);
    if (round == 0 || mean < best) best = mean;
  }
  return best;
}

// Seconds of one plain read of a file (a host path).
inline double PlainReadSeconds(const std::string& host) {
  return MeanSeconds([&] { return PlainRead(host).data(); });
}
