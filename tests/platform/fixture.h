#pragma once
// A headless engine with an empty scene 0 that the test fills in, and a temp data folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"

namespace enginetest {

inline std::string TempFolder(const std::string& name) {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string leaf = name + "-" + (info ? std::string(info->test_suite_name()) + "." + info->name() : "x");
  auto dir = std::filesystem::temp_directory_path() / "quillory-tests" / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    platform = std::make_unique<engine::headless::HeadlessPlatform>(
        engine::headless::Options{QUILLORY_ASSETS_DIR, TempFolder("platform"), 7, 1.0 / 60.0, false});
  }
  engine::Engine& Engine() { return platform->GetEngine(); }
  // Registers `build` as scene `number` and loads it now.
  engine::Scene& Load(std::function<void(engine::Scene&)> build, int number = 0) {
    Engine().RegisterScene(number, "test" + std::to_string(number), std::move(build));
    Engine().LoadSceneNow(number);
    return *Engine().ActiveScene();
  }
  engine::LogCapture log;
  // Declared before the platform so hooks that run while it shuts down can still write here.
  std::vector<std::string> journal;
  std::unique_ptr<engine::headless::HeadlessPlatform> platform;
};

}  // namespace enginetest
