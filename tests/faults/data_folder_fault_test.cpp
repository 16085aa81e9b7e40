// The persistent data folder unusable (a path under a regular file, or read-only), full, or
// holding a corrupt store: a clear log line, a game that goes on running, and no saved progress
// lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "faults/fault_fixture.h"
#include "faults/game_fixture.h"
#include "support/child_process.h"
#include "platform/store.h"

namespace {

using faults::TempFolder;

// Menu, then beginner level 1 played to completion, then the menu again. False (with the reason)
// when the game stopped running somewhere.
bool PlayLevelOne(faults::Game& game, std::string& why) {
  game.platform->Advance(1.2);
  if (game.Scene() != scenes::kMenuScene) return why = "the menu did not open", false;
  game.OpenBeginner(1);
  if (game.Scene() != scenes::kPlayScene) return why = "the level did not open", false;
  for (const auto& word : game.BeginnerAnswers(1))
    if (!game.driver.Spell(word)) return why = game.driver.LastError(), false;
  game.platform->Advance(6.0);  // completion, panel, reward
  if (game.Scene() != scenes::kPlayScene) return why = "the play scene ended on its own", false;
  game.E().LoadScene(scenes::kMenuScene);
  game.platform->Advance(1.0);
  if (game.Scene() != scenes::kMenuScene) return why = "the menu did not come back", false;
  return true;
}

bool AnyLine(const engine::LogCapture& log, const std::string& part) { return log.Contains(part); }

TEST(DataFolderFaults, ADataFolderThatCannotBeMadeKeepsTheGameRunningInMemoryWithClearLines) {
  TempFolder root("unmakeable");
  faults::WriteText(root / "file", "a regular file where the data folder's parent should be");
  const std::string data = (root / "file" / "data").string();
  engine::LogCapture log;
  faults::Game game(QUILLORY_ASSETS_DIR, data);
  std::string why;
  ASSERT_TRUE(PlayLevelOne(game, why)) << why;
  EXPECT_TRUE(AnyLine(log, "changes are kept in memory")) << "no clear line about the store";
  EXPECT_TRUE(AnyLine(log, "cannot create the data folder")) << "no clear line about the data folder";
  EXPECT_TRUE(AnyLine(log, "cannot write")) << "no clear line about the dictionary copy";
  // The store works in memory for the run.
  game.E().Store().SetInt("Diamonds", 40);
  EXPECT_EQ(game.E().Store().GetInt("Diamonds"), 40);
}

TEST(DataFolderFaults, AReadOnlyDataFolderKeepsTheGameRunningAndTheSavedProgress) {
  if (geteuid() == 0) GTEST_SKIP() << "running as root: a read-only folder still takes writes (the unusable-folder test covers the path)";
  TempFolder data("read-only");
  {
    auto store = engine::KeyValueStore::Open(data.Path() + "/prefs.db");
    store->SetInt("beginnerlvls", 4);
    store->SetInt("Diamonds", 90);
  }
  std::filesystem::permissions(data.Path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
  engine::LogCapture log;
  {
    faults::Game game(QUILLORY_ASSETS_DIR, data.Path());
    std::string why;
    ASSERT_TRUE(PlayLevelOne(game, why)) << why;
    EXPECT_GE(game.E().Store().GetInt("beginnerlvls"), 4);
  }
  std::filesystem::permissions(data.Path(), std::filesystem::perms::owner_all);
  auto store = engine::KeyValueStore::Open(data.Path() + "/prefs.db");
  EXPECT_EQ(store->GetInt("beginnerlvls"), 4);
  EXPECT_GE(store->GetInt("Diamonds"), 90);
}

// A full disk, as the process sees it: no file may grow (RLIMIT_FSIZE 0, SIGXFSZ ignored, so
// writes fail with EFBIG). The run happens in a child; its log comes back through a pipe, which
// the limit does not touch.
TEST(DataFolderFaults, AFullDiskKeepsTheGameRunningAndLosesNoSavedProgress) {
  TempFolder data("full");
  {
    auto store = engine::KeyValueStore::Open(data.Path() + "/prefs.db");
    store->SetInt("beginnerlvls", 3);
    store->SetInt("Diamonds", 120);
    store->SetInt("AudioIsMuted", 1);
  }
  const auto run = testsupport::RunInChild([&] {
    signal(SIGXFSZ, SIG_IGN);
    struct rlimit none {0, 0};
    setrlimit(RLIMIT_FSIZE, &none);
    engine::LogCapture log;
    std::string why;
    bool ran = false;
    {
      faults::Game game(QUILLORY_ASSETS_DIR, data.Path());
      ran = PlayLevelOne(game, why);
    }
    std::string report = ran ? "RAN\n" : "STOPPED " + why + "\n";
    for (const auto& line : log.Texts()) report += line + "\n";
    return report;
  });
  const std::string& report = run.output;
  ASSERT_TRUE(run.ExitedCleanly()) << "the game crashed on a full disk (status " << run.status << ")";
  ASSERT_EQ(report.rfind("RAN\n", 0), 0u) << report.substr(0, report.find('\n'));
  if (std::getenv("QUILLORY_FAULTS_VERBOSE")) std::fprintf(stderr, "%s", report.c_str());
  EXPECT_NE(report.find("Database not in Persistent path"), std::string::npos);
  EXPECT_NE(report.find("cannot write"), std::string::npos) << "no clear line about the dictionary copy";
  EXPECT_NE(report.find("Store: "), std::string::npos) << "no clear line about the refused store write";

  // Nothing partial left behind, and the progress from before the full disk is all there.
  EXPECT_FALSE(std::filesystem::exists(data / "ab.db.tmp"));
  if (std::filesystem::exists(data / "ab.db")) {
    EXPECT_EQ(std::filesystem::file_size(data / "ab.db"), std::filesystem::file_size(std::string(QUILLORY_ASSETS_DIR) + "/ab.db"));
  }
  auto store = engine::KeyValueStore::Open(data.Path() + "/prefs.db");
  EXPECT_EQ(store->GetInt("beginnerlvls"), 3);
  EXPECT_GE(store->GetInt("Diamonds"), 120);
  EXPECT_EQ(store->GetInt("AudioIsMuted"), 1);
}

// A corrupt store file: moved aside with its bytes kept (nothing of it is thrown away), a fresh
// store started, and the progress of the new run saved.
TEST(DataFolderFaults, ACorruptStoreIsMovedAsideWholeAndTheGameSavesAnew) {
  const std::pair<const char*, std::vector<char>> cases[] = {
      {"garbage", std::vector<char>(8192, '\x5a')},
      {"header only", [] {
         std::string h = "SQLite format 3";
         h.push_back('\0');
         h += std::string(200, '\x7f');
         return std::vector<char>(h.begin(), h.end());
       }()},
  };
  for (const auto& [name, bytes] : cases) {
    SCOPED_TRACE(name);
    TempFolder data(std::string("corrupt-store-") + name);
    faults::WriteBytes(data / "prefs.db", bytes);
    engine::LogCapture log;
    {
      faults::Game game(QUILLORY_ASSETS_DIR, data.Path());
      std::string why;
      ASSERT_TRUE(PlayLevelOne(game, why)) << why;
    }
    EXPECT_TRUE(AnyLine(log, "is corrupt (")) << "no clear line about the corrupt store";
    bool kept = false;
    for (const auto& entry : std::filesystem::directory_iterator(data.Path()))
      if (entry.path().filename().string().rfind("prefs.db.corrupt-", 0) == 0) kept = faults::ReadBytes(entry.path()) == bytes;
    EXPECT_TRUE(kept) << "the corrupt store was not kept aside byte for byte";
    auto store = engine::KeyValueStore::Open(data.Path() + "/prefs.db");
    EXPECT_EQ(store->GetInt("beginnerlvls"), 1);
    EXPECT_GE(store->GetInt("Diamonds"), 30);
  }
}

}  // namespace
