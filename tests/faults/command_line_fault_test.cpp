// Numbers on the command line: each is read whole and range-checked, and a bad one stops the program
// with one line that names the flag's range (exit 2) before anything runs.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/child_process.h"

namespace {

// Each value gets its own run of the real program with stderr captured. The flag's good value goes
// first, since a flag that refused everything would otherwise pass all the checks on bad values.
TEST(CommandLine, EveryBadNumberIsRefusedWithTheFlagsRange) {
  const std::string game = std::string(QUILLORY_BINARY_DIR) + "/src/quillory";
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game's program is not built at " << game;
  struct Case {
    const char* flag;
    std::vector<const char*> bad;
    const char* good;
    const char* range;  // in the message
  };
  // Values just above 2^32 catch a number narrowed to 32 bits before its range check: 4294967396
  // is 2^32 + 100, so it would wrap to 100, a valid width. In the same way 4294967297 would wrap
  // to scene 1 or day 1.
  const Case cases[] = {
      {"--seed", {"1e30", "nan", "inf", "18446744073709551616", "0.5", "-1", "+3", " 7", "7 ", ""}, "18446744073709551615",
       "from 0 to 18446744073709551615"},
      {"--after", {"nan", "inf", "-0.5", "3600.5", "1e9", "2s", ""}, "0.25", "from 0 to 3600"},
      {"--wait", {"nan", "-inf", "-1", "4000", "1,5"}, "3600", "from 0 to 3600"},
      {"--fps", {"nan", "inf", "0", "0.5", "121", "30fps"}, "24", "1 to 120"},
      {"--size", {"4294967396x200", "100x4294967496", "99x200", "200x8193", "100x200x", "x200", "100 x 200", "1e3x200",
                  "-100x200"},
       "1080x2400", "from 100 to 8192"},
      {"--safe-area", {"1,2,3", "1,2,3,4,5", "0,0,0,2001", "0,0,0,-1", "4294967296,0,0,0", "nan,0,0,0", "1.5,0,0,0"},
       "90,0,0,0", "from 0 to 2000"},
      {"--scene", {"1.0", "3", "-1", "nan", "4294967297", "0x1"}, "2", "0, 1 or 2"},
      {"--days", {"nan", "0", "10001", "1.5", "1e3", "-2", "4294967297"}, "30", "from 1 to 10000"},
      {"--tap", {"nan,3", "3,inf", "3", "-1,5", "1e9,5", "5,5,5"}, "360,640", "from 0 to 8192"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.flag);
    // --help after the flag: a good value prints the usage and exits 0, so nothing runs.
    const auto good = testsupport::RunProgram({game, c.flag, c.good, "--help"}, testsupport::Captured::Stderr);
    EXPECT_TRUE(good.ExitedCleanly()) << c.good << ": " << good.output;
    for (const char* value : c.bad) {
      // The quotes keep the empty value and the ones padded with a space readable in a failure.
      SCOPED_TRACE(std::string("\"") + value + "\"");
      // The refusal has to win over the --help behind it: a bad value let through would print the
      // usage and exit 0, failing the status check.
      const auto bad = testsupport::RunProgram({game, c.flag, value, "--help"}, testsupport::Captured::Stderr);
      ASSERT_TRUE(bad.started);
      // WEXITSTATUS means something only after a normal exit, so WIFEXITED is tested first and a
      // death by signal fails too.
      EXPECT_TRUE(WIFEXITED(bad.status) && WEXITSTATUS(bad.status) == 2) << "status " << bad.status;
      EXPECT_NE(bad.output.find(std::string("quillory: ") + c.flag + " wants"), std::string::npos) << bad.output;
      EXPECT_NE(bad.output.find(c.range), std::string::npos) << bad.output;
      EXPECT_NE(bad.output.find(std::string("\"") + value + "\""), std::string::npos) << bad.output;
    }
  }
}

TEST(CommandLine, AnAssetsFolderThatIsNotThereIsSaidAtStart) {
  const std::string game = std::string(QUILLORY_BINARY_DIR) + "/src/quillory";
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game's program is not built at " << game;
  // No --help this time, as the run has to get as far as the folder check.
  const auto run = testsupport::RunProgram({game, "--headless", "--autoplay", "--assets", "/no/such/assets/folder"},
                                           testsupport::Captured::Stderr);
  EXPECT_TRUE(WIFEXITED(run.status) && WEXITSTATUS(run.status) == 2) << "status " << run.status;
  // Compared whole, so any further line on stderr fails the test.
  EXPECT_EQ(run.output, "quillory: --assets names no folder: \"/no/such/assets/folder\"\n");
}

}  // namespace
