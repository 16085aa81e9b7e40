#pragma once
// The whole game on the headless backend for the fault tests: a launch on a data folder (and an
// assets folder, which a test may break), straight into a chosen level, and the level's answers.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/store.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_file.h"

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
    LevelsHandler::instance = std::make_shared<LevelsHandler::Selection>();
    LevelsHandler::instance->isbeginner = true;
    LevelsHandler::beginnerlvl = level;
    E().LoadSceneNow(scenes::kPlayScene);
    platform->Step(2);
  }
  // The shipped answers of a beginner level.
  std::vector<std::string> BeginnerAnswers(int level) {
    std::vector<std::string> out;
    if (auto bytes = E().Files().ReadAsset("levels/beginner.json"))
      for (const auto& l : content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), "beginner").levels)
        if (l.number == level)
          for (const auto& a : l.answers) out.push_back(a.word);
    return out;
  }

  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
  scenes::GameDriver driver;
};

}  // namespace faults
