// The whole game from launch to the last level, through the real menus and the real wheel.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/headless/headless_platform.h"
#include "platform/store.h"
#include "scenes/autoplay.h"
#include "scenes/game_scenes.h"
#include "scenes/scene_numbers.h"
#include "support/child_process.h"

namespace {

std::string FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / "quillory-tests" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// A launch that only opens the menu and leaves: it counts towards the rate prompt.
void LaunchToTheMenu(const std::string& data) {
  engine::headless::HeadlessPlatform p(engine::headless::Options{QUILLORY_ASSETS_DIR, data});
  scenes::RegisterGameScenes(p.GetEngine());
  p.GetEngine().LoadSceneNow(scenes::kSplashScene);
  p.Advance(2);
}

// The third launch on one data folder, where the rate prompt opens over the menu: the driver waits
// for it to close before it taps on.
TEST(Autoplay, PlaysAllLevelsInOrderAndSavesEveryCategorysProgressAndTheRewards) {
  scenes::AutoplayOptions options;
  options.assetsFolder = QUILLORY_ASSETS_DIR;
  options.dataFolder = FreshFolder("autoplay-all");
  LaunchToTheMenu(options.dataFolder);
  LaunchToTheMenu(options.dataFolder);
  std::ostringstream out;
  scenes::AutoplayReport report;
  const int rc = scenes::RunHeadlessAutoplay(options, out, report);
  ASSERT_EQ(rc, 0) << out.str();

  EXPECT_EQ(report.completed, 119);
  EXPECT_EQ(report.total, 119);
  EXPECT_EQ(report.progress["beginnerlvls"], 45);
  EXPECT_EQ(report.progress["interlvls"], 32);
  EXPECT_EQ(report.progress["advancelvls"], 42);
  EXPECT_EQ(report.diamonds, 119 * 30);

  // One line per level in play order, then the summary.
  ASSERT_EQ(report.lines.size(), 119u + 5u);
  EXPECT_EQ(report.lines.front().rfind("beginner 1: ", 0), 0u) << report.lines.front();
  EXPECT_EQ(report.lines[45].rfind("intermediate 1: ", 0), 0u) << report.lines[45];
  EXPECT_EQ(report.lines[118].rfind("advanced 42: ", 0), 0u) << report.lines[118];
  EXPECT_EQ(report.lines[119], "completed 119 of 119 levels");
  EXPECT_EQ(report.lines[120], "beginnerlvls 45");
  EXPECT_EQ(report.lines[121], "interlvls 32");
  EXPECT_EQ(report.lines[122], "advancelvls 42");
  EXPECT_EQ(report.lines[123], "Diamonds 3570");
  EXPECT_TRUE(report.saved);
  EXPECT_EQ(engine::KeyValueStore::Open(options.dataFolder + "/prefs.db")->GetInt("Played"), 0)
      << "the rate prompt was not offered and put off";
}

// The program's own headless runs: the game's warnings and errors on stderr, and a run whose
// progress could not be saved ends non-zero and says so.
TEST(Autoplay, AHeadlessRunSaysWhatWentWrongWithTheDataFolderAndFailsWhenNothingWasSaved) {
  const std::string game = std::string(QUILLORY_BINARY_DIR) + "/src/quillory";
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game's program is not built at " << game;
  const std::string root = FreshFolder("autoplay-data-faults");
  std::ofstream(root + "/plain-file") << "not a folder";
  std::filesystem::create_directories(root + "/corrupt");
  const struct {
    const char* name;
    std::string data;
    int status;
    const char* err;  // a part of what stderr says
    const char* out;  // the last line on stdout
  } cases[] = {
      {"a data folder that is a plain file", root + "/plain-file", 1, "error: Store: cannot use ",
       "progress was not saved: "},
      {"a corrupt store", root + "/corrupt", 0, "warning: Store: ", "Diamonds 30"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto captured : {testsupport::Captured::Stdout, testsupport::Captured::Stderr}) {
      std::filesystem::remove_all(root + "/corrupt");
      std::filesystem::create_directories(root + "/corrupt");
      std::ofstream(root + "/corrupt/prefs.db") << "Diamonds=120\n";
      const auto run = testsupport::RunProgram({game, "--headless", "--autoplay", "--level", "beginner:1", "--data", c.data,
                                                "--assets", QUILLORY_ASSETS_DIR},
                                               captured);
      ASSERT_TRUE(run.started);
      EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == c.status) << "status " << run.status;
      if (captured == testsupport::Captured::Stderr) {
        EXPECT_NE(run.output.find(c.err), std::string::npos) << run.output;
        EXPECT_EQ(run.output.find("checkonup"), std::string::npos) << "the game's info lines belong to the log only";
      } else {
        ASSERT_FALSE(run.output.empty());
        const std::string last = run.output.substr(run.output.rfind('\n', run.output.size() - 2) + 1);
        EXPECT_EQ(last.rfind(c.out, 0), 0u) << run.output;
        EXPECT_NE(run.output.find("completed 1 of 1 levels"), std::string::npos) << run.output;
      }
    }
  }
}

}  // namespace
