// No audio device (as on servers and in CI, where SDL's default driver fails): the game's own
// program plays a level through SDL offscreen with a driver that does not exist, says so in one
// line, runs silently to its end and keeps the saved progress.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "faults/fault_fixture.h"
#include "platform/store.h"

namespace {

struct Result {
  int status = -1;
  std::string err;
};

Result RunGame(const std::vector<std::string>& args) {
  Result r;
  int fds[2];
  if (pipe(fds) != 0) return r;
  const pid_t child = fork();
  if (child == 0) {
    dup2(fds[1], 2);
    const int devnull = ::open("/dev/null", O_WRONLY);
    if (devnull >= 0) dup2(devnull, 1);
    close(fds[0]);
    close(fds[1]);
    setenv("SDL_AUDIODRIVER", "no-such-audio-driver", 1);
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  char buf[4096];
  ssize_t n;
  while ((n = read(fds[0], buf, sizeof buf)) > 0) r.err.append(buf, static_cast<std::size_t>(n));
  close(fds[0]);
  waitpid(child, &r.status, 0);
  return r;
}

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
  const Result r = RunGame({game, "--level", "beginner:1", "--autoplay", "--screenshot", shot, "--after", "5", "--data", data,
                            "--assets", QUILLORY_ASSETS_DIR});
  ASSERT_TRUE(WIFEXITED(r.status) && WEXITSTATUS(r.status) == 0) << "status " << r.status << "\n" << r.err;
  EXPECT_TRUE(std::filesystem::exists(shot)) << "the run did not reach its screenshot";
  std::size_t lines = 0;
  for (std::size_t at = r.err.find("no audio device"); at != std::string::npos; at = r.err.find("no audio device", at + 1)) ++lines;
  EXPECT_EQ(lines, 1u) << r.err;

  auto store = engine::KeyValueStore::Open(data + "/prefs.db");
  EXPECT_EQ(store->GetInt("beginnerlvls"), 3);
  EXPECT_EQ(store->GetInt("Diamonds"), 150) << "the level was not played to its reward";
}

}  // namespace
