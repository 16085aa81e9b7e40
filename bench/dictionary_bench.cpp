// One evaluation's dictionary lookup on the shipped ab.db: construct the service (the copy is
// already in place, as on every run after the first), look the spelled word up, read the rows,
// release the service.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>

#include "dictionary/data_service.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

struct Setup {
  Setup() {
    engine::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "quillory-bench-dictionary";
    std::filesystem::remove_all(data);
    files = std::make_unique<engine::FolderFileSystem>(QUILLORY_ASSETS_DIR, data.string());
    DataService first("ab.db", *files);  // the first-use copy, outside the timing
  }
  std::unique_ptr<engine::FolderFileSystem> files;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

void BM_OneEvaluationLookup(benchmark::State& state, const char* spelled) {
  auto& files = *Shared().files;
  engine::LogCapture quiet;
  for (auto _ : state) {
    DataService service("ab.db", files);
    int rows = 0;
    for (const auto& row : service.GetWords(spelled)) rows += static_cast<int>(row.field1().size());
    benchmark::DoNotOptimize(rows);
    quiet.Clear();
  }
}

void BM_FirstUseCopy(benchmark::State& state) {
  engine::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "quillory-bench-dictionary-copy";
  engine::FolderFileSystem files(QUILLORY_ASSETS_DIR, data.string());
  engine::LogCapture quiet;
  for (auto _ : state) {
    state.PauseTiming();
    std::filesystem::remove(data / "ab.db");
    DataService::ForgetPackagedVersions();
    state.ResumeTiming();
    DataService service("ab.db", files);
    benchmark::DoNotOptimize(service.IsOpen());
    quiet.Clear();
  }
}

}  // namespace

BENCHMARK_CAPTURE(BM_OneEvaluationLookup, found_word, "HEART")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneEvaluationLookup, missing_word, "XQZT")->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FirstUseCopy)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
