// Fuzz target for the play scene's level builder: whatever levels the loader accepts from the
// bytes are built into a small play scene on the headless backend, the first one switched on, and
// a finger drags across its wheel and lets go. Odd but accepted levels (a one-letter wheel, many
// letters, repeated letters, a 10 x 10 grid, boxes shared by answers) must build and play without
// a crash; the ones the builder rejects are logged and leave a placeholder.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>
#include <unistd.h>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "scenes/level_content.h"
#include "scenes/level_file.h"

#ifndef QUILLORY_ASSETS_DIR
#define QUILLORY_ASSETS_DIR "assets"
#endif

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "level_scene_fuzz: %s\n", what.c_str());
  std::abort();
}

// One data folder for the whole run, removed as the run ends (it holds a copy of the dictionary).
struct DataFolderOfThisRun {
  std::string path;
  DataFolderOfThisRun() {
    const auto dir = std::filesystem::temp_directory_path() / ("quillory-fuzz-scene-" + std::to_string(getpid()));
    std::filesystem::remove_all(dir);
    path = dir.string();
  }
  ~DataFolderOfThisRun() {
    std::error_code ec;
    std::filesystem::remove_all(path, ec);
  }
};

const std::string& DataFolder() {
  static const DataFolderOfThisRun data;
  return data.path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  engine::Log::SetEcho(false);
  content::LevelFile file = content::ParseLevelFile(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (file.levels.empty()) return 0;
  if (file.levels.size() > 3) file.levels.resize(3);  // a few levels say as much as many, faster

  const char* assets = std::getenv("QUILLORY_ASSETS_DIR");
  engine::LogCapture quiet;
  engine::headless::HeadlessPlatform p({assets && *assets ? assets : QUILLORY_ASSETS_DIR, DataFolder(), 1, 1.0 / 60.0, false});
  scenes::WordplayTestSceneOptions options;
  options.category = "beginner";
  options.level = file.levels.front().number;
  options.content.levels["beginner"] = file.levels;
  options.content.readShippedFiles = false;
  auto built = scenes::RegisterWordplayTestScene(p.GetEngine(), 5, options);
  p.GetEngine().LoadSceneNow(5);
  p.Step(2);

  const scenes::BuiltLevel* level = built->Find("beginner", options.level);
  if (level == nullptr) Broken("the first accepted level was not built at all");
  if (level->rejected) {
    if (built->errors.empty()) Broken("a level was rejected without a line saying why");
    return 0;
  }
  // Press on the first letter, drag over every letter and round the wheel, release.
  std::vector<engine::Vec2> path;
  for (const auto& ref : level->letterObjects)
    if (const engine::GameObject* letter = ref.Get()) path.push_back(scenes::ScreenOf(*letter));
  if (path.empty()) return 0;
  path.push_back({360, 330});
  path.push_back({700, 20});
  p.Drag(path, 2);
  p.Step(3);
  return 0;
}
