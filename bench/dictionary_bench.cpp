// One evaluation's dictionary lookup on the shipped ab.db: construct the service (the copy is
// already in place, as on every run after the first), look the spelled word up, read the rows,
// release the service. Beside it, in the same run, the same lookup done other ways: on a copy of
// the dictionary without its lower(field1) index, with one prepared statement kept open, in an
// in-memory hash set, and as a bare open-query-close with SQLite's C API.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unordered_set>
#include <vector>

#include "bench_support.h"
#include "dictionary/data_service.h"
#include "platform/files.h"
#include "platform/log.h"

namespace {

// Times looking one spelled word up in a dictionary database, in several ways over the same list
// of words, and prints the tail latencies side by side. The first call to Shared builds one Setup
// holding the indexed database, an unindexed twin, a lowered word set and the spelled words, and
// the lookup benchmarks all read from it. Each BM_WordEvaluation function walks the spelled words
// in order, times single lookups into Samples and keeps its p99 under a name. main reads those
// names back after the run, so a benchmark that was filtered out shows as not run.
std::string LowerAscii(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return s;
}

// Returns the first column of every row as text, with NULL turned into an empty string. A
// statement that fails to prepare gives an empty list, not an error. The connection is closed
// before returning, so callers may then alter the same file.
std::vector<std::string> ReadColumn(const std::string& path, const char* sql) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK)
    while (sqlite3_step(stmt) == SQLITE_ROW) {
      const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
      // SQLite's text pointer holds only until the next step, so the value is copied into a string
      // here.
      out.emplace_back(t ? t : "");
    }
  // The statement must be finalized before the close, since sqlite3_close refuses while one is
  // outstanding. Finalizing a null statement does nothing, so the failed prepare comes through
  // here too.
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return out;
}

// Opens without the create flag, so a missing file makes this return false instead of leaving an
// empty database behind. The close runs on both outcomes.
bool Exec(const std::string& path, const std::string& sql) {
  sqlite3* db = nullptr;
  bool ok = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK &&
            sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
  sqlite3_close(db);
  return ok;
}

// Only the column is lowered, so callers binding ?1 must pass a word already in lower case. The
// expression has to match the indexed one, lower(field1), for SQLite to use that index.
constexpr const char* kGameQuery = "SELECT * FROM words WHERE lower(field1) = ?1";

struct Setup {
  Setup() {
    engine::Log::SetEcho(false);
    const auto data = std::filesystem::temp_directory_path() / "quillory-bench-dictionary";
    // Leftovers of an earlier run go first, so the service below starts from an empty data folder.
    std::filesystem::remove_all(data);
    files = std::make_unique<engine::FolderFileSystem>(QUILLORY_ASSETS_DIR, data.string());
    {
      engine::LogCapture quiet;
      // The service lives only inside this block, so it is released before its file is copied for
      // the unindexed twin.
      DataService first("ab.db", *files);  // the first-use copy, outside the timing
      path = first.DatabasePath();
    }

    // The same dictionary without the index on lower(field1), placed as the game would find it.
    const auto plainData = std::filesystem::temp_directory_path() / "quillory-bench-dictionary-unindexed";
    // copy_file without options fails when its target exists, so the folder is emptied first.
    std::filesystem::remove_all(plainData);
    std::filesystem::create_directories(plainData);
    unindexedPath = (plainData / "ab.db").string();
    std::filesystem::copy_file(path, unindexedPath);
    // Indexes with a NULL sql are those SQLite made itself for UNIQUE or PRIMARY KEY, and they
    // cannot be dropped. The names are collected in full before the first DROP, so no read is open
    // on the file while it changes.
    for (const auto& index : ReadColumn(unindexedPath, "SELECT name FROM sqlite_master WHERE type='index' AND tbl_name='words' AND sql IS NOT NULL"))
      Exec(unindexedPath, "DROP INDEX \"" + index + "\"");
    unindexedFiles = std::make_unique<engine::FolderFileSystem>(QUILLORY_ASSETS_DIR, plainData.string());

    // Half the spelled words are in the dictionary, half are not; words of two to five letters,
    // upper case as the wheel spells them.
    const auto all = ReadColumn(path, "SELECT field1 FROM words");
    for (const auto& w : all) lowered.insert(LowerAscii(w));
    // A fixed seed gives the same words on each run with the same dictionary and standard library,
    // which keeps runs comparable.
    std::mt19937 rng(20240611);
    std::vector<std::string> present, absent;
    // Words are drawn with replacement, so the list may hold one twice. Lengths are counted in
    // bytes.
    while (present.size() < 200) {
      std::string w = all[std::uniform_int_distribution<std::size_t>(0, all.size() - 1)(rng)];
      if (w.size() < 2 || w.size() > 5) continue;
      for (char& c : w) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
      present.push_back(w);
    }
    while (absent.size() < 200) {
      std::string w(std::uniform_int_distribution<int>(2, 5)(rng), 'A');
      for (char& c : w) c = static_cast<char>('A' + std::uniform_int_distribution<int>(0, 25)(rng));
      // Random letters can spell a real word, so each candidate is checked in lower case against
      // the whole dictionary and drawn again on a hit.
      if (!lowered.count(LowerAscii(w))) absent.push_back(w);
    }
    // Gives 400 entries with present words at even positions and absent ones at odd, so any even
    // number of iterations is an equal mix.
    for (std::size_t i = 0; i < present.size(); ++i) {
      spelled.push_back(present[i]);
      spelled.push_back(absent[i]);
    }
  }
  std::unique_ptr<engine::FolderFileSystem> files;
  std::unique_ptr<engine::FolderFileSystem> unindexedFiles;
  std::string path;
  std::string unindexedPath;
  std::unordered_set<std::string> lowered;
  std::vector<std::string> spelled;  // present and absent words, alternating
};

// Built on the first call only. Benchmarks call it ahead of their timing loop, so building it
// never lands in a sample.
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
    // Summing the lengths of field1 makes the loop touch each row; the total is bytes, not a row
    // count.
    for (const auto& row : service.GetWords(spelled)) rows += static_cast<int>(row.field1().size());
    benchmark::DoNotOptimize(rows);
    quiet.Clear();
  }
}

// The game's evaluation on a folder: a service per release, the spelled word passed to the
// lookup, every row read, the service released. Half the words present, half absent.
void GameEvaluation(benchmark::State& state, engine::FileSystem& files, const char* figure) {
  auto& s = Shared();
  engine::LogCapture quiet;
  bench::Samples samples;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const std::string& current = s.spelled[i++ % s.spelled.size()];
    // The service is local to the timed body, so its destructor runs before the end time is taken
    // and the release is counted.
    bench::TimeOne(samples, [&] {
      DataService service("ab.db", files);
      for (const auto& row : service.GetWords(current)) found += row.field1().empty() ? 0 : 1;
    });
    // Outside the sampled body, so it does not affect the percentiles, though the library's own
    // per-iteration time includes it.
    quiet.Clear();
  }
  benchmark::DoNotOptimize(found);
  bench::PercentileCounters(state, samples);
  // Counts rows, not words: 4000 lookups with one row for each present word give 0.5, and words
  // with several rows push it higher. The max avoids dividing by zero.
  state.counters["found_share"] = static_cast<double>(found) / static_cast<double>(std::max<std::size_t>(i, 1));
  bench::Keep(figure, samples.Percentile(99));
}

void BM_WordEvaluation_Game(benchmark::State& state) { GameEvaluation(state, *Shared().files, "game_p99"); }
void BM_WordEvaluation_GameUnindexedCopy(benchmark::State& state) {
  GameEvaluation(state, *Shared().unindexedFiles, "unindexed_p99");
}

void BM_WordEvaluation_KeptPreparedStatement(benchmark::State& state) {
  auto& s = Shared();
  sqlite3* db = nullptr;
  sqlite3_open_v2(s.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
  sqlite3_stmt* stmt = nullptr;
  sqlite3_prepare_v2(db, kGameQuery, -1, &stmt, nullptr);
  bench::Samples samples;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    // Lowered before the clock starts, so the sample holds only bind, step and reset.
    const std::string q = LowerAscii(s.spelled[i++ % s.spelled.size()]);
    bench::TimeOne(samples, [&] {
      sqlite3_bind_text(stmt, 1, q.data(), static_cast<int>(q.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(stmt) == SQLITE_ROW) found += sqlite3_column_bytes(stmt, 1) > 0 ? 1 : 0;
      // Without the reset, the next iteration's bind would be refused as misuse.
      sqlite3_reset(stmt);
    });
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  benchmark::DoNotOptimize(found);
  bench::PercentileCounters(state, samples);
  bench::Keep("prepared_p99", samples.Percentile(99));
}

void BM_WordEvaluation_InMemoryHashSet(benchmark::State& state) {
  auto& s = Shared();
  bench::Samples samples;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const std::string& w = s.spelled[i++ % s.spelled.size()];
    // Lowering the word is inside the timing here, unlike in the SQLite variants below and above.
    bench::TimeOne(samples, [&] { found += s.lowered.count(LowerAscii(w)); });
  }
  benchmark::DoNotOptimize(found);
  bench::PercentileCounters(state, samples);
  bench::Keep("hashset_p99", samples.Percentile(99));
}

// What any lookup by a fresh connection must pay at least: open, prepare, bind, step, close.
void BM_WordEvaluation_BareOpenQueryClose(benchmark::State& state) {
  auto& s = Shared();
  bench::Samples samples;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const std::string q = LowerAscii(s.spelled[i++ % s.spelled.size()]);
    bench::TimeOne(samples, [&] {
      // A new connection for each sample means SQLite must read the schema again during prepare, a
      // cost the kept statement pays once.
      sqlite3* db = nullptr;
      sqlite3_open_v2(s.path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, kGameQuery, -1, &stmt, nullptr);
      sqlite3_bind_text(stmt, 1, q.data(), static_cast<int>(q.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(stmt) == SQLITE_ROW) found += sqlite3_column_bytes(stmt, 1) > 0 ? 1 : 0;
      sqlite3_finalize(stmt);
      sqlite3_close(db);
    });
  }
  benchmark::DoNotOptimize(found);
  bench::PercentileCounters(state, samples);
  bench::Keep("bare_p99", samples.Percentile(99));
}

// The game's check-then-look-up shape written against SQLite's C API (header and size read, the
// words table probed on the connection that then runs the lookup): the floor the service's own
// overhead is measured against.
void BM_WordEvaluation_CheckOnKeptConnection(benchmark::State& state) {
  auto& s = Shared();
  bench::Samples samples;
  std::size_t i = 0, found = 0;
  for (auto _ : state) {
    const std::string q = LowerAscii(s.spelled[i++ % s.spelled.size()]);
    bench::TimeOne(samples, [&] {
      char head[100];
      std::FILE* f = std::fopen(s.path.c_str(), "rb");
      const bool headerRead = f != nullptr && std::fread(head, 1, sizeof head, f) == sizeof head;
      if (f != nullptr) std::fclose(f);
      // The error_code overload reports a failure without throwing out of the timed body.
      std::error_code ec;
      const auto size = std::filesystem::file_size(s.path, ec);
      // Marks the results as used, so the compiler cannot discard the work behind them.
      benchmark::DoNotOptimize(headerRead);
      benchmark::DoNotOptimize(size);
      sqlite3* db = nullptr;
      sqlite3_open_v2(s.path.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr);
      sqlite3_stmt* probe = nullptr;
      // This probe also loads the schema into the connection, so the lookup's prepare below need
      // not load it again.
      sqlite3_prepare_v2(db, "SELECT field1 FROM words LIMIT 1", -1, &probe, nullptr);
      sqlite3_step(probe);
      sqlite3_finalize(probe);
      sqlite3_stmt* stmt = nullptr;
      sqlite3_prepare_v2(db, kGameQuery, -1, &stmt, nullptr);
      sqlite3_bind_text(stmt, 1, q.data(), static_cast<int>(q.size()), SQLITE_TRANSIENT);
      while (sqlite3_step(stmt) == SQLITE_ROW) found += sqlite3_column_bytes(stmt, 1) > 0 ? 1 : 0;
      sqlite3_finalize(stmt);
      sqlite3_close(db);
    });
  }
  benchmark::DoNotOptimize(found);
  bench::PercentileCounters(state, samples);
  bench::Keep("kept_check_p99", samples.Percentile(99));
}

void BM_FirstUseCopy(benchmark::State& state) {
  engine::Log::SetEcho(false);
  // A folder of its own, so deleting the copy here cannot disturb the database the other
  // benchmarks share.
  const auto data = std::filesystem::temp_directory_path() / "quillory-bench-dictionary-copy";
  engine::FolderFileSystem files(QUILLORY_ASSETS_DIR, data.string());
  engine::LogCapture quiet;
  bench::Samples samples;
  for (auto _ : state) {
    state.PauseTiming();
    // Removed while the library's clock is paused, so the constructor below has to make the copy
    // again. A file that is not there yet is no error.
    std::filesystem::remove(data / "ab.db");
    DataService::ForgetPackagedVersions();
    state.ResumeTiming();
    bench::TimeOne(samples, [&] {
      DataService service("ab.db", files);
      benchmark::DoNotOptimize(service.IsOpen());
    });
    quiet.Clear();
  }
  bench::PercentileCounters(state, samples);
  // Samples are microseconds, so a median of 2500 is kept as 2.5 ms.
  bench::Keep("first_use_copy_ms", samples.Percentile(50) / 1000.0);
}

}  // namespace

// No iteration count is set for these two, so the library picks one. They keep no figure for the
// closing table.
BENCHMARK_CAPTURE(BM_OneEvaluationLookup, found_word, "HEART")->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_OneEvaluationLookup, missing_word, "XQZT")->Unit(benchmark::kMicrosecond);
// 4000 iterations are ten passes over the 400 words; the p99 is the sample at sorted index 3959,
// with 40 above it.
BENCHMARK(BM_WordEvaluation_Game)->Unit(benchmark::kMicrosecond)->Iterations(4000);
// Half a pass, 100 present and 100 absent words. Its p99 is the third slowest of 200 samples, so
// it is coarser than the others.
BENCHMARK(BM_WordEvaluation_GameUnindexedCopy)->Unit(benchmark::kMicrosecond)->Iterations(200);
BENCHMARK(BM_WordEvaluation_KeptPreparedStatement)->Unit(benchmark::kMicrosecond)->Iterations(20000);
BENCHMARK(BM_WordEvaluation_InMemoryHashSet)->Unit(benchmark::kMicrosecond)->Iterations(200000);
BENCHMARK(BM_WordEvaluation_BareOpenQueryClose)->Unit(benchmark::kMicrosecond)->Iterations(4000);
BENCHMARK(BM_WordEvaluation_CheckOnKeptConnection)->Unit(benchmark::kMicrosecond)->Iterations(4000);
BENCHMARK(BM_FirstUseCopy)->Unit(benchmark::kMillisecond)->Iterations(20);

int main(int argc, char** argv) {
  return bench::Main(argc, argv, "Word evaluation (p99 over alternating present / absent words)", [] {
    using bench::Get;
    using bench::Goal;
    bench::PrintFigure("game evaluation p99", Get("game_p99"), "us", Goal::AtMost, 250);
    bench::PrintFigure("unindexed copy p99", Get("unindexed_p99"), "us");
    bench::PrintFigure("kept prepared statement p99", Get("prepared_p99"), "us");
    bench::PrintFigure("in-memory hash set p99", Get("hashset_p99"), "us");
    bench::PrintFigure("bare open-query-close p99", Get("bare_p99"), "us");
    bench::PrintFigure("reference: copy checked on the kept connection p99", Get("kept_check_p99"), "us");
    // Empty when either benchmark did not run or the divisor is not positive, and the line then
    // prints as not run.
    auto ratio = [](std::optional<double> a, std::optional<double> b) -> std::optional<double> {
      if (!a || !b || *b <= 0) return std::nullopt;
      return *a / *b;
    };
    // With 5000 us unindexed and 100 us for the game the speed-up is 50, which just meets the
    // target with a printed ratio of 1.
    bench::PrintFigure("speed-up over the unindexed copy (unindexed / game)", ratio(Get("unindexed_p99"), Get("game_p99")), "x",
                       Goal::AtLeast, 50);
    bench::PrintFigure("game / bare open-query-close", ratio(Get("game_p99"), Get("bare_p99")), "x", Goal::AtMost, 1.5);
    bench::PrintFigure("first-use copy of ab.db (median)", Get("first_use_copy_ms"), "ms");
  });
}
