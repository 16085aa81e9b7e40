// Start-up and memory of whole processes:
// - cold start: process start to the first drawn frame of the main menu with the splash skipped,
//   the game's own start-up path (SDL offscreen, fonts, theme, scene builds, one rendered frame)
//   run in a fresh child process of this program, timed from before its fork;
// - the game's program run the same way (--skip-splash --screenshot, so it also writes a PNG),
//   paired with a bare SDL2 program that opens a font, draws one frame and writes a PNG;
// - peak memory (maximum resident set) of a full session: every level played by the headless
//   autoplay, and one level played through the SDL backend offscreen.
// The first-use copy of ab.db is measured by dictionary_bench (BM_FirstUseCopy).
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_support.h"
#include "support/child_process.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/game_scenes.h"

namespace {

constexpr const char* kChildFlag = "--cold-start-child";
std::string selfPath;

std::int64_t MonotonicNs() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

std::filesystem::path FreshFolder(const std::string& leaf) {
  const auto dir = std::filesystem::temp_directory_path() / "quillory-bench" / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// The child: the start-up path of the game's program with --skip-splash, up to the first drawn
// menu frame; prints the monotonic clock then and leaves without tearing down.
int ColdStartChild(const char* data) {
  engine::Log::SetEcho(false);
  engine::sdl::SdlOptions o;
  o.assetsFolder = QUILLORY_ASSETS_DIR;
  o.dataFolder = data;
  o.offscreen = true;
  o.openLinks = false;
  const std::int64_t entered = MonotonicNs();
  engine::sdl::SdlPlatform p(o);
  if (!p.Ok()) return 1;
  const std::int64_t backend = MonotonicNs();
  engine::Engine& e = p.GetEngine();
  scenes::RegisterGameScenes(e);
  // As the program does: the splash hosts the lasting services and runs one frame, not drawn.
  e.LoadSceneNow(scenes::kSplashScene);
  e.SetDrawPolicy(engine::Engine::DrawPolicy::None);
  p.Step();
  e.SetDrawPolicy(engine::Engine::DrawPolicy::EveryFrame);
  const std::int64_t splash = MonotonicNs();
  e.LoadSceneNow(scenes::kMenuScene);
  p.Step();  // the first frame of the menu, drawn
  // The moment of the first menu frame, then where the time went: up to main, the backend (SDL,
  // renderer, fonts, the store; the sound opens after the first frames), the splash built and
  // drawn, the menu built and drawn.
  std::printf("%lld %lld %lld %lld\n", static_cast<long long>(MonotonicNs()), static_cast<long long>(entered),
              static_cast<long long>(backend), static_cast<long long>(splash));
  std::fflush(stdout);
  _exit(0);
}

// Runs a program with SDL offscreen and without sound; its stdout is captured.
testsupport::ChildRun Run(const std::vector<std::string>& args) {
  return testsupport::RunProgram(args, testsupport::Captured::Stdout,
                                 {{"SDL_VIDEODRIVER", "offscreen"}, {"SDL_AUDIODRIVER", "dummy"}});
}

void BM_ColdStart_FirstMenuFrame(benchmark::State& state) {
  bench::Samples samples, toMain, toBackend, toSplash, toMenu;
  for (auto _ : state) {
    const auto data = FreshFolder("cold-start");
    const std::int64_t before = MonotonicNs();
    const auto r = Run({selfPath, kChildFlag, data.string()});
    if (!r.ExitedCleanly()) {
      state.SkipWithError("the start-up child failed");
      return;
    }
    long long done = 0, entered = 0, backend = 0, splash = 0;
    if (std::sscanf(r.output.c_str(), "%lld %lld %lld %lld", &done, &entered, &backend, &splash) != 4) {
      state.SkipWithError("the start-up child printed no times");
      return;
    }
    const double ms = static_cast<double>(done - before) / 1e6;
    samples.Add(ms * 1000.0);
    toMain.Add(static_cast<double>(entered - before) / 1e3);
    toBackend.Add(static_cast<double>(backend - entered) / 1e3);
    toSplash.Add(static_cast<double>(splash - backend) / 1e3);
    toMenu.Add(static_cast<double>(done - splash) / 1e3);
    state.SetIterationTime(ms / 1000.0);
  }
  bench::PercentileCounters(state, samples);
  bench::Keep("cold_start_ms", samples.Percentile(50) / 1000.0);
  bench::Keep("cold_main_ms", toMain.Percentile(50) / 1000.0);
  bench::Keep("cold_backend_ms", toBackend.Percentile(50) / 1000.0);
  bench::Keep("cold_splash_ms", toSplash.Percentile(50) / 1000.0);
  bench::Keep("cold_menu_ms", toMenu.Percentile(50) / 1000.0);
}

#ifdef QUILLORY_GAME_BINARY
// The game's program against the bare SDL2 program (bench/bare_sdl_frame.cpp: SDL, a font, one
// frame, a PNG), run in turns, each in turn first, so a busy machine weighs on all alike. The bare
// program runs twice a turn: writing its PNG as the game does (libpng's fast setting), the pair
// the target is on, and with SDL_image's writer. The figures are ratios of the medians.
void BM_ColdStart_GameProgramWithScreenshot(benchmark::State& state) {
  bench::Samples samples, bare, bareFast;
  double rss = 0;
  int turn = 0;
  for (auto _ : state) {
    const auto dir = FreshFolder("cold-start-game");
    testsupport::ChildRun r;
    bool ok = true;
    for (int k = 0; k < 3; ++k) {
      switch ((turn + k) % 3) {
        case 0:
          r = Run({QUILLORY_GAME_BINARY, "--skip-splash", "--screenshot", (dir / "menu.png").string(), "--after", "0",
                   "--data", (dir / "data").string(), "--assets", QUILLORY_ASSETS_DIR});
          if (!r.ExitedCleanly()) {
            state.SkipWithError("the game's program failed");
            return;
          }
          break;
#ifdef QUILLORY_BARE_BINARY
        case 1: {
          const auto b = Run({QUILLORY_BARE_BINARY, QUILLORY_FONT_FILE, (dir / "bare.png").string()});
          ok = ok && b.ExitedCleanly();
          bare.Add(b.seconds * 1e6);
          break;
        }
        case 2: {
          const auto b = Run({QUILLORY_BARE_BINARY, QUILLORY_FONT_FILE, (dir / "bare-fast.png").string(), "--fast-png"});
          ok = ok && b.ExitedCleanly();
          bareFast.Add(b.seconds * 1e6);
          break;
        }
#endif
        default:
          break;
      }
    }
    ++turn;
    if (!ok) {
      state.SkipWithError("the bare SDL program failed");
      return;
    }
    samples.Add(r.seconds * 1e6);
    rss = r.maxRssMb;
    state.SetIterationTime(r.seconds);
  }
  state.counters["max_rss_mb"] = rss;
  bench::PercentileCounters(state, samples);
  bench::Keep("game_start_to_exit_ms", samples.Percentile(50) / 1000.0);
  if (!bare.Empty() && !bareFast.Empty()) {
    state.counters["bare_p50_us"] = bareFast.Percentile(50);
    bench::Keep("bare_fast_start_to_exit_ms", bareFast.Percentile(50) / 1000.0);
    bench::Keep("bare_start_to_exit_ms", bare.Percentile(50) / 1000.0);
    bench::Keep("game_to_bare_ratio", samples.Percentile(50) / bareFast.Percentile(50));
    bench::Keep("game_to_bare_sdl_image_ratio", samples.Percentile(50) / bare.Percentile(50));
  }
}

void BM_PeakMemory_FullSessionHeadless(benchmark::State& state) {
  for (auto _ : state) {
    const auto dir = FreshFolder("session-headless");
    const auto r = Run({QUILLORY_GAME_BINARY, "--headless", "--autoplay", "--data", dir.string(), "--assets", QUILLORY_ASSETS_DIR});
    if (!r.ExitedCleanly() || r.output.find("completed 119 of 119 levels") == std::string::npos) {
      state.SkipWithError("the headless autoplay did not complete every level");
      return;
    }
    state.SetIterationTime(r.seconds);
    state.counters["max_rss_mb"] = r.maxRssMb;
    bench::Keep("rss_headless_mb", r.maxRssMb);
    bench::Keep("session_headless_s", r.seconds);
  }
}

void BM_PeakMemory_OneLevelSdlOffscreen(benchmark::State& state) {
  for (auto _ : state) {
    const auto dir = FreshFolder("session-sdl");
    const auto r = Run({QUILLORY_GAME_BINARY, "--level", "beginner:1", "--autoplay", "--screenshot", (dir / "end.png").string(),
                         "--after", "1", "--data", (dir / "data").string(), "--assets", QUILLORY_ASSETS_DIR});
    if (!r.ExitedCleanly()) {
      state.SkipWithError("the SDL session failed");
      return;
    }
    state.SetIterationTime(r.seconds);
    state.counters["max_rss_mb"] = r.maxRssMb;
    bench::Keep("rss_sdl_mb", r.maxRssMb);
  }
}
#endif

}  // namespace

BENCHMARK(BM_ColdStart_FirstMenuFrame)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);
#ifdef QUILLORY_GAME_BINARY
BENCHMARK(BM_ColdStart_GameProgramWithScreenshot)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(12);
BENCHMARK(BM_PeakMemory_FullSessionHeadless)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK(BM_PeakMemory_OneLevelSdlOffscreen)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

int main(int argc, char** argv) {
  if (argc == 3 && std::strcmp(argv[1], kChildFlag) == 0) return ColdStartChild(argv[2]);
  std::error_code ec;
  selfPath = std::filesystem::canonical("/proc/self/exe", ec).string();
  return bench::Main(argc, argv, "Start-up and memory", [] {
    using bench::Get;
    bench::PrintFigure("cold start: process start to first drawn menu frame (median)", Get("cold_start_ms"), "ms",
                       bench::Goal::AtMost, 100);
    bench::PrintFigure("  of it: exec and loading up to main", Get("cold_main_ms"), "ms");
    bench::PrintFigure("  of it: SDL backend (video, renderer, fonts, the store)", Get("cold_backend_ms"), "ms");
    bench::PrintFigure("  of it: splash built and drawn (theme made)", Get("cold_splash_ms"), "ms");
    bench::PrintFigure("  of it: menu built and its first frame drawn", Get("cold_menu_ms"), "ms");
    bench::PrintFigure("game program: start to exit, first menu frame + PNG (median)", Get("game_start_to_exit_ms"), "ms");
    bench::PrintFigure("bare SDL2 program: start to exit, a font, one frame + PNG as the game writes it",
                       Get("bare_fast_start_to_exit_ms"), "ms");
    bench::PrintFigure("game program / bare SDL2 program, the same PNG writer, in turns (medians)", Get("game_to_bare_ratio"),
                       "x", bench::Goal::AtMost, 1.5);
    bench::PrintFigure("bare SDL2 program with SDL_image's PNG writer", Get("bare_start_to_exit_ms"), "ms");
    bench::PrintFigure("game program / that bare program (medians)", Get("game_to_bare_sdl_image_ratio"), "x");
    bench::PrintFigure("peak memory, full headless session (119 levels)", Get("rss_headless_mb"), "MB");
    bench::PrintFigure("wall time of that session", Get("session_headless_s"), "s");
    bench::PrintFigure("peak memory, one level through SDL offscreen", Get("rss_sdl_mb"), "MB");
  });
}
