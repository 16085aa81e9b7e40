#pragma once
// Shared helpers of the SDL backend's tests: an offscreen platform on a fresh data folder, the
// folder the screenshots go to, and colour comparisons.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/sdl_platform.h"
#include "playscreen/game_manager.h"
#include "scenes/game_scenes.h"
#include "scenes/level_choice.h"

namespace sdltest {

// The drivers that need no display or sound card, unless the caller chose others.
inline void UseDummyDrivers() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("SDL_AUDIODRIVER", "dummy", 0);
}

// The data folders this test process made, removed as it ends: each holds its own copy of the
// dictionary, and a folder named by a process that is gone would never be used again.
struct FoldersOfThisProcess {
  std::vector<std::filesystem::path> made;
  ~FoldersOfThisProcess() {
    std::error_code ec;
    for (const auto& dir : made) std::filesystem::remove_all(dir, ec);
  }
};

inline std::filesystem::path FreshFolder(const std::string& name) {
  static FoldersOfThisProcess folders;
  const auto dir = std::filesystem::temp_directory_path() /
                   ("quillory-sdl-" + name + "-" + std::to_string(::getpid()));
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  if (std::find(folders.made.begin(), folders.made.end(), dir) == folders.made.end()) folders.made.push_back(dir);
  return dir;
}

// Where the tests leave their screenshots for review.
inline std::string ShotPath(const std::string& name) {
  const auto dir = std::filesystem::path(QUILLORY_BINARY_DIR) / "screenshots";
  std::filesystem::create_directories(dir);
  return (dir / (name + ".png")).string();
}

// The screen shapes the game supports: the design's 16:9, a tall phone, a tablet, and the tall
// phone with a notch. Insets are in real pixels.
struct Shape {
  const char* name;
  int width, height;
  engine::SafeInsets insets;
};
inline void PrintTo(const Shape& s, std::ostream* os) { *os << s.name; }
inline constexpr Shape kShapes[] = {
    {"720x1280", 720, 1280, {}},
    {"1080x2400", 1080, 2400, {}},
    {"1536x2048", 1536, 2048, {}},
    {"1080x2400_notch90", 1080, 2400, {90, 0, 0, 0}},
};
inline std::string ShapeName(const ::testing::TestParamInfo<Shape>& info) { return info.param.name; }

// An offscreen platform on a fresh data folder; with a shape, drawn at that screen's pixels.
inline std::unique_ptr<engine::sdl::SdlPlatform> Offscreen(const std::string& name, bool videoReady = true,
                                                           const Shape* shape = nullptr) {
  UseDummyDrivers();
  engine::sdl::SdlOptions o;
  o.assetsFolder = QUILLORY_ASSETS_DIR;
  o.dataFolder = FreshFolder(name).string();
  o.seed = 7;
  o.offscreen = true;
  o.videoReady = videoReady;
  o.videoSeconds = 2.0;
  o.openLinks = false;
  if (shape != nullptr) {
    o.width = shape->width;
    o.height = shape->height;
    o.safeArea = shape->insets;
  }
  return std::make_unique<engine::sdl::SdlPlatform>(o);
}

// The game's scenes on an offscreen window, the splash running.
inline std::unique_ptr<engine::sdl::SdlPlatform> GameOnSplash(const std::string& name, const Shape* shape = nullptr) {
  auto p = Offscreen(name, true, shape);
  EXPECT_TRUE(p->Ok()) << p->Error();
  scenes::RegisterGameScenes(p->GetEngine());
  p->GetEngine().LoadSceneNow(scenes::kSplashScene);
  p->Step();
  return p;
}

// Relative luminance of an sRGB colour (WCAG 2), and the contrast ratio of two luminances.
inline float Luminance(engine::Color c) {
  auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
  return 0.2126f * lin(c.r) + 0.7152f * lin(c.g) + 0.0722f * lin(c.b);
}
inline float Ratio(float a, float b) { return (std::max(a, b) + 0.05f) / (std::min(a, b) + 0.05f); }

inline float Distance(engine::Color a, engine::Color b) {
  return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

inline int ErrorCount(const engine::LogCapture& cap) {
  int n = 0;
  for (const auto& l : cap.Lines())
    if (l.level == engine::LogLevel::Error) ++n;
  return n;
}

// Opens level n of the beginner list as its level button would, and lets the loading wait pass.
inline void OpenBeginnerLevel(engine::sdl::SdlPlatform& p, int n) {
  scenes::SelectLevel({&playscreen::kBeginner, n});
  p.GetEngine().LoadSceneNow(scenes::kPlayScene);
  p.Advance(1.0);
}

// The play screen's panels, each with the name its screenshot takes.
inline std::vector<std::pair<engine::ObjectRef, const char*>> PlayPanels(const GameManager& gm) {
  return {{gm.settpanel, "play_settings"},          {gm.extrapanel, "play_extra_words"},
          {gm.likedislikepanel, "play_like"},       {gm.plusdiamondpanel, "play_plus_diamonds"},
          {gm.networkerrorpanel, "play_network_error"}, {gm.completepanel, "play_complete"}};
}

}  // namespace sdltest
