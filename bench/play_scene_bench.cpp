// The play scene on the headless backend: building it (all 119 levels, one switched on) and the
// main menu, and the cost of one frame while idle and while a finger drags across the wheel.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench_support.h"
#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"

namespace {

using engine::Vec2;

std::unique_ptr<engine::headless::HeadlessPlatform> Launch(const char* leaf) {
  engine::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "quillory-bench" / leaf;
  std::filesystem::remove_all(data);
  auto p = std::make_unique<engine::headless::HeadlessPlatform>(
      engine::headless::Options{QUILLORY_ASSETS_DIR, data.string(), 7, 1.0 / 60.0, false});
  scenes::RegisterGameScenes(p->GetEngine());
  return p;
}

// The selection a level button of the menu makes: beginner level `level`.
void SelectBeginner(int level) {
  LevelsHandler::instance = std::make_shared<LevelsHandler::Selection>();
  LevelsHandler::instance->isbeginner = true;
  LevelsHandler::beginnerlvl = level;
}

// A launch with the play scene on advanced level 1, whose wheel has six letters (the most any
// level has, so a drag links the most segments), run long enough to settle.
std::unique_ptr<engine::headless::HeadlessPlatform> PlayScene(const char* leaf) {
  auto p = Launch(leaf);
  LevelsHandler::instance = std::make_shared<LevelsHandler::Selection>();
  LevelsHandler::instance->isadvance = true;
  LevelsHandler::advancelvl = 1;
  p->GetEngine().LoadSceneNow(scenes::kPlayScene);
  p->Advance(2.0);
  return p;
}

// Live link segments ("Plane*(Clone)") at the scene's root: proof that the drag selects letters.
int Segments(engine::Engine& e) {
  int n = 0;
  if (engine::Scene* scene = e.ActiveScene())
    for (const auto& root : scene->Roots()) {
      const std::string& name = root->Name();
      if (!root->PendingDestroy() && name.rfind("Plane", 0) == 0 && name.size() > 7 &&
          name.compare(name.size() - 7, 7, "(Clone)") == 0)
        ++n;
    }
  return n;
}

// The wheel's letters on screen, as the game driver finds them.
std::vector<Vec2> WheelLetters(engine::headless::HeadlessPlatform& p) {
  std::vector<Vec2> out;
  for (const auto& letter : scenes::GameDriver(p).WheelLetters()) out.push_back(letter.at);
  return out;
}

void BM_SceneBuild_Play(benchmark::State& state) {
  auto p = Launch("build-play");
  SelectBeginner(1);
  bench::Samples samples;
  for (auto _ : state) {
    state.PauseTiming();
    p->GetEngine().LoadSceneNow(scenes::kSplashScene);  // the play scene's teardown stays out of the timing
    state.ResumeTiming();
    bench::TimeOne(samples, [&] { p->GetEngine().LoadSceneNow(scenes::kPlayScene); });
  }
  state.counters["objects"] = static_cast<double>(p->GetEngine().LiveObjectCount());
  bench::PercentileCounters(state, samples);
  bench::Keep("build_play_ms", samples.Percentile(50) / 1000.0);
}

void BM_SceneBuild_MainMenu(benchmark::State& state) {
  auto p = Launch("build-menu");
  bench::Samples samples;
  for (auto _ : state) {
    state.PauseTiming();
    p->GetEngine().LoadSceneNow(scenes::kSplashScene);
    state.ResumeTiming();
    bench::TimeOne(samples, [&] { p->GetEngine().LoadSceneNow(scenes::kMenuScene); });
  }
  state.counters["objects"] = static_cast<double>(p->GetEngine().LiveObjectCount());
  bench::PercentileCounters(state, samples);
  bench::Keep("build_menu_ms", samples.Percentile(50) / 1000.0);
}

void BM_PlayFrame_Idle(benchmark::State& state) {
  auto p = PlayScene("frame-idle");
  bench::Samples samples;
  for (auto _ : state) bench::TimeOne(samples, [&] { p->Step(1); });
  bench::PercentileCounters(state, samples);
  bench::Keep("frame_idle_mean_us", samples.Mean());
  bench::Keep("frame_idle_p99_us", samples.Percentile(99));
}

// A finger pressed on one letter, dragged across every other letter (4 frames a leg) and around
// the wheel; the press is held, so every timed frame is a drag frame. Every 240 frames the finger
// lifts (the release and the word's evaluation are timed apart) and presses again.
void BM_PlayFrame_Drag(benchmark::State& state) {
  auto p = PlayScene("frame-drag");
  const std::vector<Vec2> letters = WheelLetters(*p);
  if (letters.size() < 2) {
    state.SkipWithError("the shown level has no wheel letters");
    return;
  }
  const Vec2 centre(scenes::PlayLayout::kWheelCentreX, scenes::PlayLayout::kWheelCentreY);
  // The finger's path: each letter in turn, then a slow circle round the wheel.
  std::vector<Vec2> path;
  for (std::size_t i = 0; i + 1 < letters.size(); ++i)
    for (int k = 0; k < 4; ++k) {
      const float t = static_cast<float>(k) / 4.0f;
      path.push_back(letters[i] + (letters[i + 1] - letters[i]) * t);
    }
  while (path.size() < 240) {
    const float a = static_cast<float>(path.size()) * 0.05f;
    path.push_back(centre + Vec2(std::cos(a), std::sin(a)) * scenes::PlayLayout::kWheelRadius);
  }

  bench::Samples drag, release;
  std::size_t frame = 0;
  int maxSegments = 0;
  p->PointerDown(letters[0]);
  p->Step(1);
  for (auto _ : state) {
    const std::size_t at = frame++ % path.size();
    if (at == 0 && frame > 1) {
      state.PauseTiming();
      p->PointerUp(path.back());
      bench::TimeOne(release, [&] { p->Step(1); });  // the release
      bench::TimeOne(release, [&] { p->Step(1); });  // the evaluation on the next frame step
      p->Step(30);
      p->PointerDown(letters[0]);
      p->Step(1);
      state.ResumeTiming();
    }
    p->PointerMove(path[at]);
    bench::TimeOne(drag, [&] { p->Step(1); });
    if (at + 1 == letters.size() * 4) {
      state.PauseTiming();
      maxSegments = std::max(maxSegments, Segments(p->GetEngine()));
      state.ResumeTiming();
    }
  }
  p->PointerUp(path.back());
  p->Step(2);
  bench::PercentileCounters(state, drag);
  state.counters["release_p50_us"] = release.Percentile(50);
  state.counters["segments"] = maxSegments;
  state.counters["letters"] = static_cast<double>(letters.size());
  if (maxSegments < static_cast<int>(letters.size()) - 1) state.SkipWithError("the drag did not link every letter");
  bench::Keep("frame_drag_mean_us", drag.Mean());
  bench::Keep("frame_drag_p99_us", drag.Percentile(99));
  if (!release.Empty()) bench::Keep("frame_release_p50_us", release.Percentile(50));
}

}  // namespace

BENCHMARK(BM_SceneBuild_Play)->Unit(benchmark::kMillisecond)->Iterations(20);
BENCHMARK(BM_SceneBuild_MainMenu)->Unit(benchmark::kMillisecond)->Iterations(50);
BENCHMARK(BM_PlayFrame_Idle)->Unit(benchmark::kMicrosecond)->Iterations(6000);
BENCHMARK(BM_PlayFrame_Drag)->Unit(benchmark::kMicrosecond)->Iterations(6000);

int main(int argc, char** argv) {
  return bench::Main(argc, argv, "Play scene (headless)", [] {
    using bench::Get;
    using bench::Goal;
    bench::PrintFigure("play scene build, all 119 levels (median)", Get("build_play_ms"), "ms", Goal::AtMost, 30);
    bench::PrintFigure("main menu build (median)", Get("build_menu_ms"), "ms");
    bench::PrintFigure("play frame, idle (mean)", Get("frame_idle_mean_us"), "us", Goal::AtMost, 100);
    bench::PrintFigure("play frame, idle (p99)", Get("frame_idle_p99_us"), "us");
    bench::PrintFigure("play frame, during a drag (mean)", Get("frame_drag_mean_us"), "us", Goal::AtMost, 100);
    bench::PrintFigure("play frame, during a drag (p99)", Get("frame_drag_p99_us"), "us");
    bench::PrintFigure("release frames incl. word evaluation (median)", Get("frame_release_p50_us"), "us");
  });
}
