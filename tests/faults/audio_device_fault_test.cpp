// No audio device (as on servers and in CI, where SDL's default driver fails): the game's own
// program plays a level through SDL offscreen with a driver that does not exist, says so in one
// line, runs silently to its end and keeps the saved progress.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults/fault_fixture.h"
#include "platform/store.h"
#include "support/child_process.h"

namespace {

TEST(AudioDeviceFault, WithoutAnAudioDeviceTheGameSaysSoOnceAndPlaysALevelSilentlyKeepingProgress) {
  const std::string game = std::string(QUILLORY_BINARY_DIR) + "/src/quillory";
  if (!std::filesystem::exists(game)) GTEST_SKIP() << "the game's program is not built at " << game;
  faults::TempFolder dir("no-audio");
  const std::string data = (dir / "data").string();
  std::filesystem::create_directories(data);
  {
    auto store = engine::KeyValueStore::Open(data + "/prefs.db");
    store->SetInt("beginnerlvls", 3);
    store->SetInt("Diamonds", 120);
  }
  const std::string shot = (dir / "end.png").string();
  const auto r = testsupport::RunProgram({game, "--level", "beginner:1", "--autoplay", "--screenshot", shot, "--after", "5",
                                          "--data", data, "--assets", QUILLORY_ASSETS_DIR},
                                         testsupport::Captured::Stderr,
                                         {{"SDL_AUDIODRIVER", "no-such-audio-driver"}, {"SDL_VIDEODRIVER", "offscreen"}});
  const std::string& err = r.output;
  ASSERT_TRUE(r.ExitedCleanly()) << "status " << r.status << "\n" << err;
  EXPECT_TRUE(std::filesystem::exists(shot)) << "the run did not reach its screenshot";
  std::size_t lines = 0;
  for (std::size_t at = err.find("no audio device"); at != std::string::npos; at = err.find("no audio device", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << err;

  auto store = engine::KeyValueStore::Open(data + "/prefs.db");
  EXPECT_EQ(store->GetInt("beginnerlvls"), 3);
  EXPECT_EQ(store->GetInt("Diamonds"), 150) << "the level was not played to its reward";
}

}  // namespace
