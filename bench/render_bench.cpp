// Drawing one frame of the play screen with the SDL software renderer on an offscreen 720 x 1280
// surface: the world (wheel, letters, boxes) and the canvases, the text from the glyph cache.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>
#include <filesystem>
#include <memory>

#include "bench_support.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdl_platform.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"

namespace {

std::unique_ptr<engine::sdl::SdlPlatform> Offscreen(const char* leaf, int width = 0, int height = 0) {
  setenv("SDL_AUDIODRIVER", "dummy", 0);
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  engine::Log::SetEcho(false);
  const auto data = std::filesystem::temp_directory_path() / "quillory-bench" / leaf;
  std::filesystem::remove_all(data);
  engine::sdl::SdlOptions o;
  o.assetsFolder = QUILLORY_ASSETS_DIR;
  o.dataFolder = data.string();
  o.seed = 7;
  o.offscreen = true;
  o.openLinks = false;
  o.width = width;
  o.height = height;
  return std::make_unique<engine::sdl::SdlPlatform>(o);
}

// Beginner level 4 on an offscreen surface, its entry fades over and the glyph cache warm; null
// (the benchmark skipped) when SDL cannot draw.
std::unique_ptr<engine::sdl::SdlPlatform> PlayScreen(benchmark::State& state, const char* leaf, int width = 0, int height = 0) {
  auto p = Offscreen(leaf, width, height);
  if (!p->Ok()) {
    state.SkipWithError(p->Error().c_str());
    return nullptr;
  }
  engine::Engine& e = p->GetEngine();
  scenes::RegisterGameScenes(e);
  LevelsHandler::instance = std::make_shared<LevelsHandler::Selection>();
  LevelsHandler::instance->isbeginner = true;
  LevelsHandler::beginnerlvl = 4;
  e.LoadSceneNow(scenes::kPlayScene);
  p->Advance(2.0);
  return p;
}

// The wheel's letters where a finger presses them; empty (the benchmark skipped) with fewer
// than two.
std::vector<scenes::GameDriver::WheelLetter> WheelLetters(benchmark::State& state, engine::sdl::SdlPlatform& p) {
  auto letters = scenes::GameDriver(p.GetEngine(), p.Gestures(), 1.0 / 60.0).WheelLetters();
  if (letters.size() >= 2) return letters;
  state.SkipWithError("no wheel letters");
  return {};
}

void RenderPlayScreen(benchmark::State& state, bool dragging) {
  auto p = PlayScreen(state, dragging ? "render-drag" : "render-idle");
  if (p == nullptr) return;
  engine::Engine& e = p->GetEngine();
  if (dragging) {
    // Two letters linked and the live segment out to the finger: segments and joints drawn too.
    const auto letters = WheelLetters(state, *p);
    if (letters.empty()) return;
    p->PointerDown(letters[0].at);
    p->Step(2);
    p->PointerMove(letters[1].at);
    p->Step(4);
    p->PointerMove({360, 500});
    p->Step(2);
  }
  bench::Samples samples;
  for (auto _ : state) bench::TimeOne(samples, [&] { p->GetRenderer().Render(e); });
  bench::PercentileCounters(state, samples);
  // What one frame draws: the calls, and the pixels they cover in screens (1 = every pixel once).
  const engine::sdl::SdlRenderer& r = p->GetRenderer();
  const double screens = r.LastFramePixels() / (static_cast<double>(r.Width()) * r.Height());
  state.counters["calls"] = r.LastFrameCalls();
  state.counters["screens"] = screens;
  bench::Keep(dragging ? "render_drag_calls" : "render_idle_calls", r.LastFrameCalls());
  bench::Keep(dragging ? "render_drag_screens" : "render_idle_screens", screens);
  bench::Keep(dragging ? "render_drag_mean_ms" : "render_idle_mean_ms", samples.Mean() / 1000.0);
  bench::Keep(dragging ? "render_drag_p99_ms" : "render_idle_p99_ms", samples.Percentile(99) / 1000.0);
}

// A drag whose finger moves every frame, as a player's does: each frame the pointer goes on round
// the wheel and the whole frame is stepped (update and drawing). Its calls and pixels are those of
// the frames of the drag, averaged.
void RenderMovingDrag(benchmark::State& state, int width, int height, const char* key) {
  auto p = PlayScreen(state, key, width, height);
  if (p == nullptr) return;
  const auto letters = WheelLetters(state, *p);
  if (letters.empty()) return;
  p->PointerDown(letters[0].at);
  p->Step(2);
  // From letter to letter round the wheel and back again, never lifted: each letter is linked as
  // the finger reaches it and let go as it comes back, at about 15 pixels a frame.
  std::vector<engine::Vec2> path;
  auto leg = [&](engine::Vec2 a, engine::Vec2 b) {
    const int steps = std::max(1, static_cast<int>(glm::length(b - a) / 15.0f));
    for (int k = 1; k <= steps; ++k) path.push_back(a + (b - a) * (static_cast<float>(k) / steps));
  };
  for (size_t i = 1; i < letters.size(); ++i) leg(letters[i - 1].at, letters[i].at);
  for (size_t i = letters.size() - 1; i > 0; --i) leg(letters[i].at, letters[i - 1].at);
  bench::Samples samples;
  double pixels = 0, calls = 0;
  int frames = 0;
  const engine::sdl::SdlRenderer& r = p->GetRenderer();
  for (auto _ : state) {
    p->PointerMove(path[static_cast<size_t>(frames) % path.size()]);
    bench::TimeOne(samples, [&] { p->Step(1); });
    pixels += r.LastFramePixels() / (static_cast<double>(r.Width()) * r.Height());
    calls += r.LastFrameCalls();
    ++frames;
  }
  bench::PercentileCounters(state, samples);
  state.counters["calls"] = calls / frames;
  state.counters["screens"] = pixels / frames;
  bench::Keep(std::string(key) + "_calls", calls / frames);
  bench::Keep(std::string(key) + "_screens", pixels / frames);
  bench::Keep(std::string(key) + "_mean_ms", samples.Mean() / 1000.0);
}

void BM_RenderPlayScreen_Idle(benchmark::State& state) { RenderPlayScreen(state, false); }
void BM_RenderPlayScreen_Drag(benchmark::State& state) { RenderPlayScreen(state, true); }
void BM_PlayFrame_MovingDrag(benchmark::State& state) { RenderMovingDrag(state, 0, 0, "moving_drag"); }
void BM_PlayFrame_MovingDragTallPhone(benchmark::State& state) { RenderMovingDrag(state, 1080, 2400, "moving_drag_tall"); }

}  // namespace

BENCHMARK(BM_RenderPlayScreen_Idle)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_RenderPlayScreen_Drag)->Unit(benchmark::kMillisecond)->Iterations(300);
BENCHMARK(BM_PlayFrame_MovingDrag)->Unit(benchmark::kMillisecond)->Iterations(240);
BENCHMARK(BM_PlayFrame_MovingDragTallPhone)->Unit(benchmark::kMillisecond)->Iterations(240);

int main(int argc, char** argv) {
  return bench::Main(argc, argv, "Rendering, software renderer offscreen at 720x1280", [] {
    using bench::Get;
    using bench::Goal;
    bench::PrintFigure("one play-screen frame, idle (mean)", Get("render_idle_mean_ms"), "ms", Goal::AtMost, 8);
    bench::PrintFigure("one play-screen frame, idle (p99)", Get("render_idle_p99_ms"), "ms");
    bench::PrintFigure("one play-screen frame, during a drag (mean)", Get("render_drag_mean_ms"), "ms", Goal::AtMost, 8);
    bench::PrintFigure("one play-screen frame, during a drag (p99)", Get("render_drag_p99_ms"), "ms");
    bench::PrintFigure("pixels a drag frame covers, finger held still, in screens", Get("render_drag_screens"), "x",
                       Goal::AtMost, 1.5);
    bench::PrintFigure("draw calls of that frame", Get("render_drag_calls"), "");
    bench::PrintFigure("pixels a drag frame covers, finger moving, in screens (mean)", Get("moving_drag_screens"), "x",
                       Goal::AtMost, 1.5);
    bench::PrintFigure("draw calls of that frame (mean)", Get("moving_drag_calls"), "");
    bench::PrintFigure("one whole frame of that drag, update and drawing (mean)", Get("moving_drag_mean_ms"), "ms");
    bench::PrintFigure("the same at 1080 x 2400: screens of pixels (mean)", Get("moving_drag_tall_screens"), "x",
                       Goal::AtMost, 1.5);
    bench::PrintFigure("  and its draw calls (mean)", Get("moving_drag_tall_calls"), "");
    bench::PrintFigure("pixels an idle frame covers, in screens", Get("render_idle_screens"), "x");
    bench::PrintFigure("draw calls of an idle frame", Get("render_idle_calls"), "");
  });
}
