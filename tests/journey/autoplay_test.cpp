// The whole game from launch to the last level, through the real menus and the real wheel.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "scenes/autoplay.h"

namespace {

std::string FreshFolder(const std::string& name) {
  auto dir = std::filesystem::temp_directory_path() / "quillory-tests" / name;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

TEST(Autoplay, PlaysAllLevelsInOrderAndSavesEveryCategorysProgressAndTheRewards) {
  scenes::AutoplayOptions options;
  options.assetsFolder = QUILLORY_ASSETS_DIR;
  options.dataFolder = FreshFolder("autoplay-all");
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
}

}  // namespace
