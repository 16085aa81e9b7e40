#pragma once
// A headless play scene for the word-play and wheel tests: one level switched on, driven only by
// injected pointer paths at the letters' screen positions.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "scenes/level_content.h"
#include "scenes/theme.h"
#include "wheel/click_control.h"
#include "wordplay/char_object.h"

namespace playtest {

inline std::string TempFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = name + "-" + (info ? std::string(info->test_suite_name()) + "." + info->name() : "x");
  for (char& c : leaf)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / "quillory-tests" / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// A level of the fixture: wheel C A T S over a 4 x 4 grid.
//   CAT  slot 5 across the top row, CAST slot 9 down the first column (shares C),
//   ACT  slot 6 across the second row (shares the A of CAST), AT slot 1 down the last column.
inline content::LevelDefinition CatsLevel(int number = 1) {
  content::LevelDefinition d;
  d.number = number;
  d.letters = {"C", "A", "T", "S"};
  d.cols = 4;
  d.rows = 4;
  d.answers = {
      {"AT", 1, {{3, 2}, {3, 3}}},
      {"CAT", 5, {{0, 0}, {1, 0}, {2, 0}}},
      {"ACT", 6, {{0, 1}, {1, 1}, {2, 1}}},
      {"CAST", 9, {{0, 0}, {0, 1}, {0, 2}, {0, 3}}},
  };
  return d;
}

class PlayTest : public ::testing::Test {
 public:
  // Builds the test scene with these levels as the beginner category and switches on `level`.
  void StartLevel(std::vector<content::LevelDefinition> levels, int level = 1, std::string assets = QUILLORY_ASSETS_DIR) {
    scenes::WordplayTestSceneOptions options;
    options.category = "beginner";
    options.level = level;
    options.content.levels["beginner"] = std::move(levels);
    options.content.readShippedFiles = false;
    StartScene(std::move(options), std::move(assets));
  }
  void StartScene(scenes::WordplayTestSceneOptions options, std::string assets = QUILLORY_ASSETS_DIR) {
    platform = std::make_unique<engine::headless::HeadlessPlatform>(
        engine::headless::Options{assets, TempFolder("play"), 7, 1.0 / 60.0, false});
    content = scenes::RegisterWordplayTestScene(platform->GetEngine(), 2, std::move(options));
    platform->GetEngine().LoadSceneNow(2);
    platform->Step();
  }

  CharObject& Word() { return *CharObject::instance.Get(); }
  ClickControl& Wheel() { return *ClickControl::instance.Get(); }
  GameManager& Manager() { return *GameManager::instance.Get(); }
  const scenes::BuiltLevel& Level(int number = 1) { return *content->Find("beginner", number); }

  // Screen positions of the letters, in wheel order, as they stand now.
  std::vector<engine::Vec2> LetterSpots(int number = 1) {
    std::vector<engine::Vec2> out;
    for (const auto& l : Level(number).letterObjects) out.push_back(scenes::ScreenOf(*l.Get()));
    return out;
  }
  // The label of each letter object, in wheel order.
  std::string WheelLabels(int number = 1) {
    std::string out;
    for (const auto& l : Level(number).letterObjects) out += l->Child(0)->GetComponent<engine::Text>()->text;
    return out;
  }
  // The screen points that spell `word` through the wheel as it stands, each letter used once.
  std::vector<engine::Vec2> PathFor(const std::string& word, int number = 1) {
    const auto spots = LetterSpots(number);
    const std::string labels = WheelLabels(number);
    std::vector<bool> used(labels.size(), false);
    std::vector<engine::Vec2> path;
    for (char c : word) {
      size_t k = 0;
      while (k < labels.size() && (used[k] || labels[k] != c)) ++k;
      EXPECT_LT(k, labels.size()) << "no free letter " << c << " on the wheel " << labels;
      if (k >= labels.size()) return path;
      used[k] = true;
      path.push_back(spots[k]);
    }
    return path;
  }
  // Drags through the word's letters, releases, and lets the word play judge it.
  void Spell(const std::string& word, int framesPerLeg = 4) {
    platform->Drag(PathFor(word), framesPerLeg);
    platform->Step();
  }

  // The letters shown by the boxes of a slot (1..14).
  std::string SlotText(int slot) {
    std::string out;
    for (const auto& b : *Word().Slots()[static_cast<size_t>(slot - 1)].boxes)
      out += b->Child(0)->GetComponent<engine::Text>()->text;
    return out;
  }
  bool SlotFilled(int slot) {
    for (const auto& b : *Word().Slots()[static_cast<size_t>(slot - 1)].boxes)
      if (b->GetComponent<engine::Image>()->sprite != Manager().sp) return false;
    return true;
  }
  int CountObjectsNamed(const std::string& prefix) {
    int n = 0;
    for (const auto& root : platform->GetEngine().ActiveScene()->Roots())
      if (!root->PendingDestroy() && root->Name().rfind(prefix, 0) == 0) ++n;
    return n;
  }
  engine::GameObject* Named(const std::string& name) { return platform->GetEngine().Find(name); }

  engine::LogCapture log;
  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
  std::shared_ptr<scenes::LevelContent> content;
};

}  // namespace playtest
