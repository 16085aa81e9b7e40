// What the game costs while the player thinks, and how fast a touch shows:
// - CPU time per second of wall time of the game's own program at rest, in its interactive loop
//   (a window on SDL's offscreen or dummy video driver, sound on the dummy driver), for 10 s on the
//   main menu, on a level list and on the play screen after the loading wait (the first level's
//   guide already seen; its moving hand is reported on its own); read from
//   /proc/<pid>/stat (utime + stime, every thread) of the child process;
// - the same while a drag moves across the wheel's letters (reported);
// - the time from a press put into SDL's event queue to the end of the first drawn frame in which
//   the pointer marker stands under it.
// The drag and the presses are made by a child of this program that runs the program's own
// interactive path (the SDL backend's loop on the game's scenes) with an SDL timer feeding events.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "bench_support.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store.h"
#include "playscreen/first_level_guide.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_scenes.h"
#include "wheel/letter_trigger.h"
#include "wheel/mouse_drag.h"

namespace {

constexpr const char* kChildFlag = "--idle-child";
constexpr double kWarmSeconds = 3.0;
constexpr double kMeasureSeconds = 10.0;
std::string selfPath;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

std::filesystem::path FreshFolder(const std::string& leaf) {
  const auto dir = std::filesystem::temp_directory_path() / "quillory-bench" / leaf;
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

// utime + stime of a live process, in seconds; negative when it cannot be read.
double CpuSeconds(pid_t pid) {
  std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
  std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const auto close = all.rfind(')');  // the command name may hold spaces
  if (close == std::string::npos) return -1;
  std::istringstream rest(all.substr(close + 2));
  std::string field;
  unsigned long long utime = 0, stime = 0;
  // Fields 3..13 come before utime (14) and stime (15).
  for (int i = 3; i <= 13 && rest >> field; ++i) {
  }
  if (!(rest >> utime >> stime)) return -1;
  return static_cast<double>(utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// The line the program's interactive loop logs when it starts.
constexpr const char* kLoopStarted = "the loop runs at";

// A child program whose stdout and stderr are read by a thread of this one.
struct Child {
  pid_t pid = -1;
  int out = -1;
  std::thread reader;
  std::mutex mutex;
  std::string text;
  bool done = false;

  std::string Text() {
    std::lock_guard<std::mutex> lock(mutex);
    return text;
  }
  // Waits until the output holds `line` (true) or the child ends or the time is up (false).
  bool WaitFor(const std::string& line, double seconds) {
    for (const double end = Now() + seconds; Now() < end;) {
      {
        std::lock_guard<std::mutex> lock(mutex);
        if (text.find(line) != std::string::npos) return true;
        if (done) return false;
      }
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
  }
};

// Starts a program with the drivers that need no display or sound card.
void Start(Child& c, const std::vector<std::string>& args) {
  int fds[2];
  if (pipe(fds) != 0) return;
  c.pid = fork();
  if (c.pid == 0) {
    dup2(fds[1], 1);
    dup2(fds[1], 2);
    close(fds[0]);
    close(fds[1]);
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    std::vector<char*> argv;
    for (const auto& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(fds[1]);
  c.out = fds[0];
  c.reader = std::thread([&c] {
    char buf[4096];
    ssize_t n;
    while ((n = read(c.out, buf, sizeof buf)) > 0) {
      std::lock_guard<std::mutex> lock(c.mutex);
      c.text.append(buf, static_cast<std::size_t>(n));
    }
    std::lock_guard<std::mutex> lock(c.mutex);
    c.done = true;
  });
}

// Waits for the child to end by itself, or ends it (SIGTERM reaches SDL as a quit request).
void Stop(Child& c, bool terminate = true) {
  if (c.pid <= 0) return;
  if (terminate) kill(c.pid, SIGTERM);
  int status = 0;
  for (int i = 0; i < 100 && waitpid(c.pid, &status, WNOHANG) == 0; ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  if (waitpid(c.pid, &status, WNOHANG) == 0) {
    kill(c.pid, SIGKILL);
    waitpid(c.pid, &status, 0);
  }
  if (c.reader.joinable()) c.reader.join();
  close(c.out);
  c.pid = -1;
}

// Once the child's interactive loop runs, lets it settle, then returns its CPU seconds per wall
// second over the measured span (negative when it never got there or went away).
double CpuShare(Child& c) {
  if (!c.WaitFor(kLoopStarted, 120)) return -1;
  std::this_thread::sleep_for(std::chrono::duration<double>(kWarmSeconds));
  const double cpu0 = CpuSeconds(c.pid), t0 = Now();
  std::this_thread::sleep_for(std::chrono::duration<double>(kMeasureSeconds));
  const double cpu1 = CpuSeconds(c.pid), t1 = Now();
  if (cpu0 < 0 || cpu1 < 0) return -1;
  return (cpu1 - cpu0) / (t1 - t0);
}

#ifdef QUILLORY_GAME_BINARY
// The game's program in its interactive loop after the scripted actions have led it to a screen.
// `guideSeen` starts from a store in which the first level's guide has been seen.
void RestOn(benchmark::State& state, const std::string& key, const std::vector<std::string>& actions,
            bool guideSeen = true) {
  for (auto _ : state) {
    const auto dir = FreshFolder("idle-" + key);
    if (guideSeen) engine::KeyValueStore::Open((dir / "prefs.db").string())->SetInt(FirstLevelGuide::kStoreKey, 1);
    std::vector<std::string> args{QUILLORY_GAME_BINARY, "--data", dir.string(), "--assets", QUILLORY_ASSETS_DIR,
                                  "--skip-splash", "--seed", "7"};
    args.insert(args.end(), actions.begin(), actions.end());
    Child c;
    Start(c, args);
    const double share = CpuShare(c);
    Stop(c);
    if (share < 0) {
      state.SkipWithError("the game's program did not stay up");
      return;
    }
    state.SetIterationTime(kWarmSeconds + kMeasureSeconds);
    state.counters["cpu_percent"] = share * 100;
    bench::Keep(key, share * 100);
  }
}

void BM_Rest_MainMenu(benchmark::State& state) { RestOn(state, "rest_menu", {}); }
void BM_Rest_LevelList(benchmark::State& state) {
  RestOn(state, "rest_levels", {"--click", "PlayButton", "--wait", "1", "--click", "BeginnerButton", "--wait", "2"});
}
const std::vector<std::string> kToFirstLevel{"--click", "PlayButton",     "--wait", "1", "--click", "BeginnerButton",
                                             "--wait",  "2", "--click", "BeginnerLevel1", "--wait", "5"};
void BM_Rest_PlayScreen(benchmark::State& state) { RestOn(state, "rest_play", kToFirstLevel); }
// The first opening of the first level: the guide's hand moves over the letters until a press.
void BM_Guide_PlayScreen(benchmark::State& state) { RestOn(state, "guide_play", kToFirstLevel, false); }
#endif

// ------------------------------------------------------------------ the child with injected input

// Where the wheel's letters are, in window coordinates (what SDL's mouse events carry).
struct WheelPath {
  std::vector<SDL_FPoint> letters;
  SDL_FPoint centre{0, 0};
  float radius = 0;
};

SDL_FPoint ToWindow(SDL_Renderer* r, engine::Vec2 logical) {
  float wx = logical.x, wy = engine::sdl::SdlRenderer::kHeight - logical.y;
  if (r != nullptr) {
    int ix = 0, iy = 0;
    SDL_RenderLogicalToWindow(r, logical.x, engine::sdl::SdlRenderer::kHeight - logical.y, &ix, &iy);
    wx = static_cast<float>(ix);
    wy = static_cast<float>(iy);
  }
  return {wx, wy};
}

void PushMouse(Uint32 type, SDL_FPoint p) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_MOUSEMOTION) {
    e.motion.windowID = 1;
    e.motion.x = static_cast<int>(p.x);
    e.motion.y = static_cast<int>(p.y);
    e.motion.state = SDL_BUTTON_LMASK;
  } else {
    e.button.windowID = 1;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    e.button.clicks = 1;
    e.button.x = static_cast<int>(p.x);
    e.button.y = static_cast<int>(p.y);
  }
  SDL_PushEvent(&e);
}

// The drag: pressed on the first letter, then round and round the wheel through every letter.
struct DragFeed {
  WheelPath path;
  double start = 0;
  bool pressed = false;
};

Uint32 FeedDrag(Uint32 interval, void* param) {
  auto* f = static_cast<DragFeed*>(param);
  const double t = Now() - f->start;
  const double angle = t * 2.5;  // a turn every 2.5 s
  const SDL_FPoint p{f->path.centre.x + f->path.radius * static_cast<float>(std::sin(angle)),
                     f->path.centre.y - f->path.radius * static_cast<float>(std::cos(angle))};
  if (!f->pressed) {
    PushMouse(SDL_MOUSEBUTTONDOWN, p);
    f->pressed = true;
  } else {
    PushMouse(SDL_MOUSEMOTION, p);
  }
  return interval;
}

// The presses: one every 600 ms on a letter, released 200 ms later; each drawn frame is checked
// for the marker under the press.
struct PressProbe : engine::Renderer {
  engine::Renderer* inner = nullptr;
  engine::Vec2 pressLogical{0, 0};
  std::atomic<double> pressedAt{0};  // 0: no press waiting to be seen
  std::vector<double> latencies;
  int drawn = 0;

  void Render(engine::Engine& e) override {
    inner->Render(e);
    ++drawn;
    const double at = pressedAt.load();
    if (at == 0) return;
    const MouseDrag* marker = MouseDrag::instance.Get();
    const engine::Camera* cam = e.MainCamera();
    if (marker == nullptr || cam == nullptr) return;
    const engine::Vec2 shown = cam->WorldToScreenPoint(marker->GetTransform().Position());
    if (std::abs(shown.x - pressLogical.x) < 3 && std::abs(shown.y - pressLogical.y) < 3) {
      latencies.push_back(Now() - at);
      pressedAt = 0;
    }
  }
};

struct PressFeed {
  PressProbe* probe = nullptr;
  SDL_FPoint window{0, 0};
  int step = 0;
  int presses = 0;
};

Uint32 FeedPresses(Uint32 interval, void* param) {
  auto* f = static_cast<PressFeed*>(param);
  // Steps of 100 ms: press at 0, release at 200 ms, the next press at 600 ms.
  const int phase = f->step++ % 6;
  if (phase == 0) {
    if (f->presses >= 25) {
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
      return 0;
    }
    ++f->presses;
    f->probe->pressedAt = Now();
    PushMouse(SDL_MOUSEBUTTONDOWN, f->window);
  } else if (phase == 2) {
    PushMouse(SDL_MOUSEBUTTONUP, f->window);
  }
  return interval;
}

// Counts the frames a drag draws and the process's CPU over the same span as the bare program
// does (a 3 s warm-up, then 10 s), then asks the loop to end.
struct FrameCount : engine::Renderer {
  engine::Renderer* inner = nullptr;
  double start = Now(), warmEnd = 0, cpu0 = 0, cpu = -1;
  long frames = 0;

  static double OwnCpu() { return CpuSeconds(getpid()); }
  void Render(engine::Engine& e) override {
    inner->Render(e);
    const double now = Now();
    if (warmEnd == 0) {
      if (now - start < kWarmSeconds) return;
      warmEnd = now;
      cpu0 = OwnCpu();
      return;
    }
    ++frames;
    if (cpu < 0 && now - warmEnd >= kMeasureSeconds) {
      cpu = OwnCpu() - cpu0;
      SDL_Event quit{};
      quit.type = SDL_QUIT;
      SDL_PushEvent(&quit);
    }
  }
};

// Runs the program's interactive path on the play screen of beginner level 1 with a feed of
// events: "drag" drags until the parent ends it; "dragframes" drags for 13 s and prints the
// frames drawn and the CPU seconds of the last 10 s; "press" presses 25 times, then prints the
// latencies in seconds, one a line.
int IdleChild(const std::string& mode, const std::string& data) {
  engine::sdl::SdlOptions o;
  o.assetsFolder = QUILLORY_ASSETS_DIR;
  o.dataFolder = data;
  o.seed = 7;
  o.openLinks = false;
  engine::sdl::SdlPlatform p(o);
  if (!p.Ok()) return 1;
  engine::Engine& e = p.GetEngine();
  scenes::RegisterGameScenes(e);
  e.LoadSceneNow(scenes::kSplashScene);
  p.Step();
  auto sel = std::make_shared<LevelsHandler::Selection>();
  sel->isbeginner = true;
  LevelsHandler::instance = sel;
  LevelsHandler::beginnerlvl = 1;
  e.LoadSceneNow(scenes::kPlayScene);
  p.Advance(2.0);

  SDL_Renderer* r = SDL_GetRenderer(SDL_GetWindowFromID(1));
  const engine::Camera* cam = e.MainCamera();
  WheelPath path;
  engine::Vec2 centre(0, 0), first(0, 0);
  std::vector<engine::Vec2> logical;
  for (engine::GameObject* o2 : e.FindAllWithTag("buttons"))
    if (o2->GetComponent<trigger>() != nullptr && cam != nullptr)
      logical.push_back(cam->WorldToScreenPoint(o2->GetTransform().Position()));
  if (logical.empty()) return 3;
  for (const auto& l : logical) centre += l;
  centre /= static_cast<float>(logical.size());
  first = logical.front();
  path.centre = ToWindow(r, centre);
  const SDL_FPoint top = ToWindow(r, first);
  path.radius = std::hypot(top.x - path.centre.x, top.y - path.centre.y);

  if (mode == "drag" || mode == "dragframes") {
    DragFeed feed{path, Now(), false};
    FrameCount count;
    count.inner = &p.GetRenderer();
    if (mode == "dragframes") e.SetRenderer(&count);
    SDL_AddTimer(16, FeedDrag, &feed);
    p.Run();
    e.SetRenderer(&p.GetRenderer());
    if (mode == "dragframes") std::printf("drag frames %ld cpu %.3f\n", count.frames, count.cpu);
    std::fflush(stdout);
    _exit(0);
  }
  PressProbe probe;
  probe.inner = &p.GetRenderer();
  probe.pressLogical = first;
  e.SetRenderer(&probe);
  PressFeed feed{&probe, ToWindow(r, first), 0, 0};
  SDL_AddTimer(100, FeedPresses, &feed);
  p.Run();
  e.SetRenderer(&p.GetRenderer());
  for (double l : probe.latencies) std::printf("latency %.6f\n", l);
  std::printf("latency done\n");
  std::fflush(stdout);
  _exit(0);
}

void BM_Drag_PlayScreen(benchmark::State& state) {
  for (auto _ : state) {
    const auto dir = FreshFolder("idle-drag");
    Child c;
    Start(c, {selfPath, kChildFlag, "drag", dir.string()});
    const double share = CpuShare(c);
    Stop(c);
    if (share < 0) {
      state.SkipWithError("the drag child did not stay up");
      return;
    }
    state.SetIterationTime(kWarmSeconds + kMeasureSeconds);
    state.counters["cpu_percent"] = share * 100;
    bench::Keep("drag_play", share * 100);
  }
}

#ifdef QUILLORY_BARE_DRAG_BINARY
// CPU milliseconds per drawn frame of a drag: the game's play screen beside the bare SDL2 program
// (bench/bare_sdl_drag.cpp), each dragged round its wheel for 10 s in the same kind of window.
// Run it under a real display to measure the renderer a player gets:
//   xvfb-run -a env SDL_VIDEODRIVER=x11 build/release/bench/idle_bench --benchmark_filter=DragFrame
double MsPerFrame(const std::vector<std::string>& args) {
  Child c;
  Start(c, args);
  c.WaitFor("drag frames", 120);
  Stop(c, false);
  long frames = 0;
  double cpu = -1;
  const std::string out = c.Text();
  const auto at = out.find("drag frames");
  if (at == std::string::npos || std::sscanf(out.c_str() + at, "drag frames %ld cpu %lf", &frames, &cpu) != 2 ||
      frames <= 0 || cpu < 0)
    return -1;
  return cpu * 1000.0 / static_cast<double>(frames);
}

void BM_DragFrame_AgainstBareProgram(benchmark::State& state) {
  for (auto _ : state) {
    const auto dir = FreshFolder("idle-dragframes");
    const double t0 = Now();
    const double game = MsPerFrame({selfPath, kChildFlag, "dragframes", dir.string()});
    const double bare = MsPerFrame({QUILLORY_BARE_DRAG_BINARY, QUILLORY_FONT_FILE});
    if (game < 0 || bare < 0) {
      state.SkipWithError("a drag child printed no frame count");
      return;
    }
    state.SetIterationTime(Now() - t0);
    state.counters["game_ms_per_frame"] = game;
    state.counters["bare_ms_per_frame"] = bare;
    state.counters["ratio"] = game / bare;
    bench::Keep("drag_ms_per_frame", game);
    bench::Keep("bare_drag_ms_per_frame", bare);
    bench::Keep("drag_frame_ratio", game / bare);
  }
}
#endif

void BM_PressToDrawnFrame(benchmark::State& state) {
  for (auto _ : state) {
    const auto dir = FreshFolder("idle-press");
    const double t0 = Now();
    Child c;
    Start(c, {selfPath, kChildFlag, "press", dir.string()});
    c.WaitFor("latency done", 120);
    Stop(c, false);
    const std::string out = c.Text();
    bench::Samples ms;
    // Lines "latency S", seconds from the press to the end of the frame that showed it.
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
      double s = 0;
      if (std::sscanf(line.c_str(), "latency %lf", &s) == 1) ms.Add(s * 1000.0);
    }
    if (ms.Size() < 20) {
      state.SkipWithError("the press child saw too few presses drawn");
      return;
    }
    state.SetIterationTime(Now() - t0);
    state.counters["p50_ms"] = ms.Percentile(50);
    state.counters["max_ms"] = ms.Percentile(100);
    bench::Keep("press_p50_ms", ms.Percentile(50));
    bench::Keep("press_p90_ms", ms.Percentile(90));
    bench::Keep("press_max_ms", ms.Percentile(100));
  }
}

}  // namespace

#ifdef QUILLORY_GAME_BINARY
BENCHMARK(BM_Rest_MainMenu)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Rest_LevelList)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Rest_PlayScreen)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
BENCHMARK(BM_Guide_PlayScreen)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
#endif
BENCHMARK(BM_Drag_PlayScreen)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
#ifdef QUILLORY_BARE_DRAG_BINARY
BENCHMARK(BM_DragFrame_AgainstBareProgram)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);
#endif
BENCHMARK(BM_PressToDrawnFrame)->UseManualTime()->Unit(benchmark::kSecond)->Iterations(1);

int main(int argc, char** argv) {
  if (argc == 4 && std::strcmp(argv[1], kChildFlag) == 0) return IdleChild(argv[2], argv[3]);
  std::error_code ec;
  selfPath = std::filesystem::canonical("/proc/self/exe", ec).string();
  return bench::Main(argc, argv, "At rest and on a touch", [] {
    using bench::Get;
    using bench::Goal;
    const double frameMs = 1000.0 / 60.0;
    bench::PrintFigure("at rest, main menu: CPU, % of one core", Get("rest_menu"), "%", Goal::AtMost, 2);
    bench::PrintFigure("at rest, level list: CPU, % of one core", Get("rest_levels"), "%", Goal::AtMost, 2);
    bench::PrintFigure("at rest, play screen: CPU, % of one core", Get("rest_play"), "%", Goal::AtMost, 2);
    bench::PrintFigure("first level with its guide's moving hand: CPU, % of one core", Get("guide_play"), "%");
    bench::PrintFigure("during a drag across the wheel: CPU, % of one core", Get("drag_play"), "%");
    // The children draw through the video driver this program was given (offscreen when none).
    const char* video = std::getenv("SDL_VIDEODRIVER");
    const std::string driver = std::string(" (") + (video != nullptr ? video : "offscreen") + ")";
    bench::PrintFigure("a drag's frame: CPU ms, the game" + driver, Get("drag_ms_per_frame"), "ms");
    bench::PrintFigure("a drag's frame: CPU ms, the bare SDL2 program" + driver, Get("bare_drag_ms_per_frame"), "ms");
    bench::PrintFigure("a drag's frame: the game against the bare program" + driver, Get("drag_frame_ratio"), "x",
                       Goal::AtMost, 2);
    bench::PrintFigure("press to the first drawn frame showing the marker, median", Get("press_p50_ms"), "ms",
                       Goal::AtMost, frameMs);
    bench::PrintFigure("press to the first drawn frame showing the marker, p90", Get("press_p90_ms"), "ms",
                       Goal::AtMost, frameMs);
    bench::PrintFigure("press to the first drawn frame showing the marker, worst", Get("press_max_ms"), "ms",
                       Goal::AtMost, frameMs);
  });
}
