#pragma once
// The whole game for the fault tests, as a plain object rather than a test fixture: a test may
// launch several in turn, or one in a child process, on a data folder and an assets folder it
// breaks; straight into a chosen level, and the level's answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/store.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_choice.h"
#include "support/game_fixture.h"

namespace faults {

struct Game {
  Game(const std::string& assets, const std::string& data, std::uint64_t seed = 3)
      : platform(std::make_unique<engine::headless::HeadlessPlatform>(
            engine::headless::Options{assets, data, seed, 1.0 / 60.0, false})),
        driver(*platform) {
    scenes::RegisterGameScenes(E());
    E().LoadSceneNow(scenes::kSplashScene);  // a launch starts on the splash
  }
  engine::Engine& E() { return platform->GetEngine(); }
  int Scene() const { return driver.ActiveSceneNumber(); }

  // The play scene on beginner level `level`, as its level button leaves the selection.
  void OpenBeginner(int level) {
    scenes::SelectLevel({&playscreen::kBeginner, level});
    E().LoadSceneNow(scenes::kPlayScene);
    platform->Step(2);
  }
  std::vector<std::string> BeginnerAnswers(int level) { return gametest::LevelAnswers(E(), "beginner", level); }

  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
  scenes::GameDriver driver;
};

}  // namespace faults
