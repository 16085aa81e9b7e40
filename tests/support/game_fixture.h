#pragma once
// The game on the headless backend for the tests, driven by the game's own driver: either the
// whole game launched on a data folder (the splash first, then the real menus), or one level
// switched on in the word-play test scene, built from level definitions the test writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_check.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/level_file.h"
#include "scenes/theme.h"
#include "wheel/click_control.h"
#include "wordplay/char_object.h"

namespace gametest {

// A fresh folder under the system's temporary folder, named after the running test and this
// process, so test programs run at the same time (two builds, two checkouts) never share one.
inline std::string TempFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = std::to_string(::getpid()) + "-" + name + "-" +
                     (info ? std::string(info->test_suite_name()) + "." + info->name() : "x");
  for (char& c : leaf)
    if (c == '/') c = '_';
  auto dir = std::filesystem::temp_directory_path() / "quillory-tests" / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// A level of the test scene: wheel C A T S over a 4 x 4 grid.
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

// The shipped answers of a level, as its level file lists them; empty when it is not there.
inline std::vector<std::string> LevelAnswers(engine::Engine& e, const std::string& category, int number) {
  std::vector<std::string> words;
  if (auto bytes = e.Files().ReadAsset("levels/" + category + ".json"))
    for (const auto& l : content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), category).levels)
      if (l.number == number)
        for (const auto& a : l.answers) words.push_back(a.word);
  return words;
}

class GameFixture : public ::testing::Test {
 public:
  ~GameFixture() override {
    driver.reset();
    platform.reset();
    std::error_code ec;
    for (const auto& folder : made_) std::filesystem::remove_all(folder, ec);
  }
  // A TempFolder removed with the fixture.
  std::string OwnFolder(const std::string& name) { return made_.emplace_back(TempFolder(name)); }

  // ------------------------------------------------ the whole game on `data`
  // A launch of the game on the data folder: a new engine, the splash first.
  void Launch() {
    driver.reset();
    platform.reset();
    platform = std::make_unique<engine::headless::HeadlessPlatform>(
        engine::headless::Options{QUILLORY_ASSETS_DIR, data, 7, 1.0 / 60.0, false});
    driver = std::make_unique<scenes::GameDriver>(*platform);
    scenes::RegisterGameScenes(E());
    E().LoadSceneNow(scenes::kSplashScene);
  }
  // A launch with entries already stored (written by a short run before it).
  void LaunchWith(const std::vector<std::pair<std::string, int>>& entries) {
    for (const auto& [k, v] : entries) E().Store().SetInt(k, v);
    Launch();
  }
  // A new install: the data folder emptied, then a launch with the given entries stored.
  void Reinstall(const std::vector<std::pair<std::string, int>>& entries = {}) {
    driver.reset();
    platform.reset();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    Launch();
    LaunchWith(entries);
  }
  // From the splash to the main menu.
  void ToMenu() {
    Advance(1.0);
    Step(2);
    ASSERT_EQ(Scene(), scenes::kMenuScene);
  }
  // Main menu -> category -> level button -> the play scene, through the menus.
  void OpenLevel(const std::string& categoryButton, const std::string& levelButton) {
    Tap("PlayButton");
    Advance(1.6);
    Tap(categoryButton);
    Advance(1.6);
    Tap(levelButton);
    Advance(3.0);
    Step(3);
    ASSERT_EQ(Scene(), scenes::kPlayScene);
  }
  // The level file's answers of a level.
  std::vector<std::string> Answers(const std::string& category, int number) {
    return LevelAnswers(E(), category, number);
  }
  // Spells every answer but the last; returns the last.
  std::string SpellAllButLast(const std::string& category, int number) {
    auto words = Answers(category, number);
    EXPECT_FALSE(words.empty());
    if (words.empty()) return {};
    for (size_t i = 0; i + 1 < words.size(); ++i) Spell(words[i]);
    return words.back();
  }

  // ------------------------------------------------ one level in the word-play test scene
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
    driver.reset();
    platform = std::make_unique<engine::headless::HeadlessPlatform>(
        engine::headless::Options{assets, OwnFolder("play"), 7, 1.0 / 60.0, false});
    driver = std::make_unique<scenes::GameDriver>(*platform);
    platform->GetEngine().SetScreen(screen);
    content = scenes::RegisterWordplayTestScene(platform->GetEngine(), 2, std::move(options));
    platform->GetEngine().LoadSceneNow(2);
    platform->Step();
  }
  engine::ScreenShape screen;  // the shape the word-play test scene is built for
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
  // The screen points straight through the word's letters on the wheel as it stands, each letter
  // used once (for drags a test shapes itself; Spell goes the driver's way).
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

  // ------------------------------------------------ either way
  engine::Engine& E() { return platform->GetEngine(); }
  engine::KeyValueStore& Store() { return E().Store(); }
  scenes::GameDriver& D() { return *driver; }
  int Scene() const { return driver->ActiveSceneNumber(); }
  bool Shown(const std::string& name) const { return driver->IsShown(name); }
  engine::GameObject* Named(const std::string& name) { return E().Find(name); }
  void Step(int frames = 1) { platform->Step(frames); }
  void Advance(double seconds) { platform->Advance(seconds); }
  void Tap(const std::string& name) { ASSERT_TRUE(driver->Tap(name)) << driver->LastError(); }
  // Spells the word with the game's driver and runs `settleFrames` frames for its judging.
  void Spell(const std::string& word, int settleFrames = 2) {
    ASSERT_TRUE(driver->Spell(word, settleFrames)) << driver->LastError();
  }
  std::string TextOf(const std::string& name) {
    engine::GameObject* o = driver->Shown(name);
    auto* t = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    return t != nullptr ? t->text.Get() : "<no label " + name + ">";
  }
  // Steps until the condition holds (at most `seconds`); the frames it took.
  int FramesUntil(const std::function<bool()>& condition, double seconds = 10) {
    const int max = platform->FramesIn(seconds);
    for (int i = 0; i <= max; ++i) {
      if (condition()) return i;
      Step();
    }
    ADD_FAILURE() << "condition not met within " << seconds << " s";
    return -1;
  }
  GameManager& Gm() {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) ADD_FAILURE() << "no play screen controller";
    return *gm;
  }
  GameManager& Manager() { return Gm(); }
  CharObject& Word() { return *CharObject::instance.Get(); }
  ClickControl& Wheel() { return *ClickControl::instance.Get(); }
  // The letters shown by the boxes of a slot (1..14).
  std::string SlotText(int slot) {
    std::string out;
    for (const auto& b : *Word().Slots()[static_cast<size_t>(slot - 1)].boxes)
      out += b->Child(0)->GetComponent<engine::Text>()->text;
    return out;
  }
  // Letter boxes of the running level that show the filled sprite.
  int FilledBoxes() {
    int n = 0;
    for (const auto& b : Wheel().lbboxes)
      n += b.Get() != nullptr && b->GetComponent<engine::Image>()->sprite == Manager().sp ? 1 : 0;
    return n;
  }
  bool SlotFilled(int slot) {
    for (const auto& b : *Word().Slots()[static_cast<size_t>(slot - 1)].boxes)
      if (b->GetComponent<engine::Image>()->sprite != Manager().sp) return false;
    return true;
  }
  int CountObjectsNamed(const std::string& prefix) {
    int n = 0;
    for (const auto& root : E().ActiveScene()->Roots())
      if (!root->PendingDestroy() && root->Name().rfind(prefix, 0) == 0) ++n;
    return n;
  }

  engine::LogCapture log;
  std::string data;
  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
  std::unique_ptr<scenes::GameDriver> driver;
  std::shared_ptr<scenes::LevelContent> content;

 private:
  std::vector<std::string> made_;
};

// The whole game, launched on a fresh data folder before each test.
class GameTest : public GameFixture {
 protected:
  void SetUp() override {
    data = OwnFolder("game");
    Launch();
  }
};

}  // namespace gametest
