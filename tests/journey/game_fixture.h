#pragma once
// The whole game on the headless backend: launch, relaunch on the same data folder, and the
// player's moves through the real scenes.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_check.h"
#include "playscreen/levels_handler.h"
#include "scenes/autoplay.h"
#include "scenes/game_scenes.h"
#include "scenes/level_file.h"
#include "wheel/click_control.h"

namespace journey {

inline std::string FreshDataFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  const std::string leaf = info ? std::string(info->test_suite_name()) + "." + info->name() : "game";
  auto dir = std::filesystem::temp_directory_path() / "quillory-tests" / ("game-" + leaf);
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

class GameTest : public ::testing::Test {
 protected:
  void SetUp() override {
    data = FreshDataFolder();
    Launch();
  }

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

  engine::Engine& E() { return platform->GetEngine(); }
  engine::KeyValueStore& Store() { return E().Store(); }
  scenes::GameDriver& D() { return *driver; }
  int Scene() const { return driver->ActiveSceneNumber(); }
  bool Shown(const std::string& name) const { return driver->IsShown(name); }
  void Step(int frames = 1) { platform->Step(frames); }
  void Advance(double seconds) { platform->Advance(seconds); }
  void Tap(const std::string& name) { ASSERT_TRUE(driver->Tap(name)) << driver->LastError(); }
  std::string TextOf(const std::string& name) {
    engine::GameObject* o = driver->Shown(name);
    auto* t = o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
    return t != nullptr ? t->text.Get() : "<no label " + name + ">";
  }
  GameManager& Gm() {
    GameManager* gm = GameManager::instance.Get();
    if (gm == nullptr) ADD_FAILURE() << "no play screen controller";
    return *gm;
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
    auto bytes = E().Files().ReadAsset("levels/" + category + ".json");
    if (!bytes) return {};
    auto file = content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), category);
    for (const auto& l : file.levels)
      if (l.number == number) {
        std::vector<std::string> words;
        for (const auto& a : l.answers) words.push_back(a.word);
        return words;
      }
    return {};
  }
  void Spell(const std::string& word, int settleFrames = 2) {
    ASSERT_TRUE(driver->Spell(word, settleFrames)) << driver->LastError();
  }
  // Spells every answer but the last; returns the last.
  std::string SpellAllButLast(const std::string& category, int number) {
    auto words = Answers(category, number);
    EXPECT_FALSE(words.empty());
    if (words.empty()) return {};
    for (size_t i = 0; i + 1 < words.size(); ++i) Spell(words[i]);
    return words.back();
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

  engine::LogCapture log;
  std::string data;
  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
  std::unique_ptr<scenes::GameDriver> driver;
};

}  // namespace journey
