// A start killed (SIGKILL) while it copies the packaged dictionary into the data folder: the next
// start must find the dictionary whole or absent (and then copy it again), never truncated.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>

#include "dictionary/data_service.h"
#include "faults/fault_fixture.h"
#include "platform/files.h"
#include "platform/log.h"
#include "support/child_process.h"

namespace {

using faults::TempFolder;

std::vector<char> ReadWhole(const std::filesystem::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// How long one first-use copy takes here, to spread the kills over it.
std::chrono::microseconds TimeOneCopy() {
  TempFolder data("copy-timing");
  engine::FolderFileSystem files(QUILLORY_ASSETS_DIR, data.Path());
  engine::LogCapture quiet;
  DataService::ForgetPackagedVersions();
  const auto start = std::chrono::steady_clock::now();
  DataService service("ab.db", files);
  const auto spent = std::chrono::steady_clock::now() - start;
  EXPECT_TRUE(service.IsOpen());
  return std::chrono::duration_cast<std::chrono::microseconds>(spent);
}

TEST(DictionaryCopyKill, AStartKilledDuringTheFirstUseCopyLeavesTheDictionaryWholeOrAbsentAndTheNextStartCopiesIt) {
  engine::Log::SetEcho(false);
  const auto packaged = ReadWhole(std::filesystem::path(QUILLORY_ASSETS_DIR) / "ab.db");
  ASSERT_GT(packaged.size(), 100000u) << "the shipped ab.db is missing from " << QUILLORY_ASSETS_DIR;
  const auto copyTime = TimeOneCopy();

  constexpr int kRounds = 12;
  int foundAbsent = 0, foundWhole = 0;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder data("copy-kill-" + std::to_string(round));
    testsupport::ChildToKill child([&](int reports) {
      // A first start: the first evaluation of a word places the dictionary.
      engine::Log::SetEcho(false);
      DataService::ForgetPackagedVersions();
      engine::FolderFileSystem files(QUILLORY_ASSETS_DIR, data.Path());
      if (!testsupport::ChildToKill::Report(reports, 'r')) _exit(1);
      DataService service("ab.db", files);
      if (!testsupport::ChildToKill::Report(reports, 'd')) _exit(1);
    });
    ASSERT_TRUE(child.Started());
    char ready = 0;
    ASSERT_TRUE(child.Read(ready));
    if (round == kRounds - 1) {
      // The last kill waits for the copy to be done, however slow the machine is today.
      ASSERT_TRUE(child.Read(ready));
    } else {
      // Kills spread from the start of the copy to a little past its end.
      std::this_thread::sleep_for(copyTime * round / (kRounds - 3));
    }
    ASSERT_TRUE(child.Kill()) << "the child ended on its own";

    const auto placed = std::filesystem::path(data.Path()) / "ab.db";
    if (!std::filesystem::exists(placed)) {
      ++foundAbsent;
    } else {
      ASSERT_EQ(std::filesystem::file_size(placed), packaged.size()) << "a truncated dictionary was left in place";
      ASSERT_TRUE(ReadWhole(placed) == packaged) << "the placed dictionary differs from the packaged one";
      ++foundWhole;
    }

    // The next start: the word is looked up, the dictionary placed again when it was absent.
    engine::LogCapture log;
    DataService::ForgetPackagedVersions();
    engine::FolderFileSystem files(QUILLORY_ASSETS_DIR, data.Path());
    DataService service("ab.db", files);
    ASSERT_TRUE(service.IsOpen());
    EXPECT_EQ(service.GetWords("HEART").ToList().size(), 1u);
    EXPECT_TRUE(ReadWhole(placed) == packaged);
    EXPECT_FALSE(log.Contains("not a readable dictionary"));
  }
  // Both outcomes must have been seen, or the kills missed the copy altogether.
  EXPECT_GT(foundAbsent, 0) << "no kill landed during the copy (one copy takes " << copyTime.count() << " us)";
  EXPECT_GT(foundWhole, 0) << "no kill landed after the copy";
  RecordProperty("copy_microseconds", static_cast<int>(copyTime.count()));
}

}  // namespace
