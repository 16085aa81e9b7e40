// The Quillory program: plays the game in a window, or renders screens offscreen to PNG files, or
// runs every level headless. This file reads the command line and wires the pieces together; the
// scripted actions, the level choice and the driver live in scenes/.
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <optional>
#include <cmath>
#include <string>
#include <vector>

#include "daily/daily_selection.h"
#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/files.h"
#include "platform/screen.h"
#include "platform/store.h"
#include "scenes/autoplay.h"
#include "scenes/game_scenes.h"
#include "scenes/level_choice.h"
#include "scenes/scripted_actions.h"

#if QUILLORY_HAVE_SDL
#include "scenes/demo_scene.h"
#include "platform/sdl/sdl_platform.h"
#include "scenes/game_driver.h"
#endif

namespace {

const char* kUsage =
    "usage: quillory [options]\n"
    "  (no options)            play the game in a window\n"
    "  --screenshot FILE       render offscreen and write the screen as a PNG\n"
    "  --after SECONDS         how long the game runs before the screenshot (default 2)\n"
    "  --frames DIR            render offscreen and write a run of frames over --after into DIR\n"
    "  --fps N                 frames a second for --frames (default 30)\n"
    "  --size WxH              the screen in pixels (screenshot, or the window's shape; default 720x1280)\n"
    "  --safe-area T,B,L,R     insets of that screen in pixels (a notch, rounded corners, a gesture bar)\n"
    "  --scene N               start in scene N (0 splash, 1 main menu, 2 play)\n"
    "  --level CATEGORY:N      open level N of beginner, intermediate or advanced\n"
    "  --spell WORD            drag through the wheel's letters to spell WORD\n"
    "  --tap X,Y               tap the screen at X,Y (logical pixels, 720 x 1280 at 16:9, origin bottom-left)\n"
    "  --click NAME            tap the centre of the shown button or image called NAME\n"
    "  --press KEY             press a key (a letter, a digit, Escape, Return, Space)\n"
    "  --open-panel NAME       show the object called NAME (a panel), even if hidden\n"
    "  --wait SECONDS          let the game run between actions\n"
    "  --autoplay              play the current level by dragging through each answer\n"
    "  --headless              no window, no picture (with --autoplay)\n"
    "  --date YYYY-MM-DD       take that date as today (the daily puzzle, the streak)\n"
    "  --daily                 open today's daily puzzle\n"
    "  --from YYYY-MM-DD       with --headless --autoplay --daily: the first date to play (default today)\n"
    "  --days N                with --headless --autoplay --daily: how many dates to play (default 1)\n"
    "  --demo                  show the renderer's demo scene\n"
    "  --no-video-ready        no rewarded video is ever ready (also QUILLORY_NO_VIDEO=1)\n"
    "  --skip-splash           start in the main menu\n"
    "  --data DIR              keep progress and settings in DIR\n"
    "  --assets DIR            read the packaged assets from DIR\n"
    "  --seed N                seed the random generator\n"
    "  --help                  this text\n"
    "Actions (--spell, --tap, --click, --press, --open-panel, --wait, --autoplay) run in the order given.\n";

struct Args {
  std::optional<std::string> screenshot;
  double after = 2.0;
  std::optional<std::string> frames;  // a folder for a run of frames instead of one picture
  double fps = 30;
  std::optional<int> scene;
  std::optional<std::string> level;
  std::vector<scenes::ScriptedAction> actions;
  bool autoplay = false;
  bool headless = false;
  bool demo = false;
  bool noVideo = false;
  bool skipSplash = false;
  std::string data;
  std::string assets;
  std::uint64_t seed = 0;
  bool help = false;
  int width = 0, height = 0;
  engine::SafeInsets safeArea;
  std::optional<engine::CalendarDate> date;  // today, for the game
  bool daily = false;
  std::optional<engine::CalendarDate> from;  // the headless daily run's first date
  int days = 1;
};

// The packaged assets without --assets: an installed program reads <prefix>/share/quillory, one in
// the build tree the build's assets folder beside it; the folder this build made is the last resort.
std::string DefaultAssets() {
  return engine::FindAssetsFolder({QUILLORY_INSTALLED_ASSETS, "../assets"}, "ab.db", QUILLORY_DEFAULT_ASSETS);
}

// "WxH" with both from 100 to 8192, or "T,B,L,R" with each from 0 to 2000.
bool ParseSize(const std::string& s, int& w, int& h) {
  char extra = 0;
  return std::sscanf(s.c_str(), "%dx%d%c", &w, &h, &extra) == 2 && w >= 100 && h >= 100 && w <= 8192 && h <= 8192;
}
bool ParseInsets(const std::string& s, engine::SafeInsets& in) {
  int t = 0, b = 0, l = 0, r = 0;
  char extra = 0;
  if (std::sscanf(s.c_str(), "%d,%d,%d,%d%c", &t, &b, &l, &r, &extra) != 4) return false;
  for (int v : {t, b, l, r})
    if (v < 0 || v > 2000) return false;
  in = {static_cast<float>(t), static_cast<float>(b), static_cast<float>(l), static_cast<float>(r)};
  return true;
}

bool ParseNumber(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return end != s.c_str() && *end == '\0';
}

// Reads the command line; prints one line and returns nullopt on a mistake.
std::optional<Args> Parse(int argc, char** argv) {
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    auto value = [&]() -> std::optional<std::string> {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "quillory: %s needs a value (see --help)\n", flag.c_str());
        return std::nullopt;
      }
      return std::string(argv[++i]);
    };
    if (flag == "--help" || flag == "-h") {
      a.help = true;
    } else if (flag == "--autoplay") {
      a.autoplay = true;
      a.actions.push_back({"autoplay", ""});
    } else if (flag == "--headless") {
      a.headless = true;
    } else if (flag == "--demo") {
      a.demo = true;
    } else if (flag == "--no-video-ready") {
      a.noVideo = true;
    } else if (flag == "--skip-splash") {
      a.skipSplash = true;
    } else if (flag == "--daily") {
      a.daily = true;
    } else if (flag == "--date" || flag == "--from") {
      auto v = value();
      if (!v) return std::nullopt;
      auto d = engine::CalendarDate::Parse(*v);
      if (!d) {
        std::fprintf(stderr, "quillory: %s wants a date as YYYY-MM-DD, not \"%s\"\n", flag.c_str(), v->c_str());
        return std::nullopt;
      }
      (flag == "--date" ? a.date : a.from) = d;
    } else if (flag == "--days") {
      auto v = value();
      if (!v) return std::nullopt;
      double n = 0;
      if (!ParseNumber(*v, n) || n < 1 || n > 10000 || n != static_cast<int>(n)) {
        std::fprintf(stderr, "quillory: --days wants a whole number from 1 to 10000, not \"%s\"\n", v->c_str());
        return std::nullopt;
      }
      a.days = static_cast<int>(n);
    } else if (flag == "--screenshot" || flag == "--after" || flag == "--scene" || flag == "--level" ||
               flag == "--data" || flag == "--assets" || flag == "--seed" || flag == "--spell" || flag == "--tap" ||
               flag == "--click" || flag == "--press" || flag == "--open-panel" || flag == "--wait" ||
               flag == "--frames" || flag == "--fps" || flag == "--size" || flag == "--safe-area") {
      auto v = value();
      if (!v) return std::nullopt;
      double n = 0;
      if (flag == "--screenshot") {
        a.screenshot = *v;
      } else if (flag == "--frames") {
        a.frames = *v;
      } else if (flag == "--fps") {
        if (!ParseNumber(*v, n) || n < 1 || n > 120) {
          std::fprintf(stderr, "quillory: --fps wants 1 to 120 frames a second, not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
        a.fps = n;
      } else if (flag == "--size") {
        if (!ParseSize(*v, a.width, a.height)) {
          std::fprintf(stderr, "quillory: --size wants WxH in pixels (100 to 8192), not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
      } else if (flag == "--safe-area") {
        if (!ParseInsets(*v, a.safeArea)) {
          std::fprintf(stderr, "quillory: --safe-area wants TOP,BOTTOM,LEFT,RIGHT in pixels (0 to 2000), not \"%s\"\n",
                       v->c_str());
          return std::nullopt;
        }
      } else if (flag == "--after" || flag == "--wait") {
        if (!ParseNumber(*v, n) || n < 0 || n > 3600) {
          std::fprintf(stderr, "quillory: %s wants seconds between 0 and 3600, not \"%s\"\n", flag.c_str(), v->c_str());
          return std::nullopt;
        }
        if (flag == "--after") a.after = n;
        else a.actions.push_back({"wait", *v});
      } else if (flag == "--scene") {
        if (!ParseNumber(*v, n) || n < 0 || n > 2 || n != static_cast<int>(n)) {
          std::fprintf(stderr, "quillory: --scene wants 0, 1 or 2, not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
        a.scene = static_cast<int>(n);
      } else if (flag == "--level") {
        a.level = *v;
      } else if (flag == "--data") {
        a.data = *v;
      } else if (flag == "--assets") {
        a.assets = *v;
      } else if (flag == "--seed") {
        if (!ParseNumber(*v, n) || n < 0) {
          std::fprintf(stderr, "quillory: --seed wants a whole number, not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
        a.seed = static_cast<std::uint64_t>(n);
      } else {
        a.actions.push_back({flag.substr(2), *v});
      }
    } else {
      std::fprintf(stderr, "quillory: unknown option \"%s\" (see --help)\n", flag.c_str());
      return std::nullopt;
    }
  }
  return a;
}

#if QUILLORY_HAVE_SDL
// The frames of each leg of a drag in a window: slow enough to watch the word being spelled.
constexpr int kWindowFramesPerLeg = 8;

int RunSdl(const Args& args) {
  std::optional<scenes::LevelChoice> level;
  if (args.level) {
    level = scenes::ParseLevelChoice(*args.level);
    if (!level) {
      std::fprintf(stderr, "quillory: --level wants CATEGORY:N (%s), not \"%s\"\n", scenes::LevelRanges().c_str(),
                   args.level->c_str());
      return 2;
    }
  }
  engine::sdl::SdlOptions o;
  o.assetsFolder = args.assets.empty() ? DefaultAssets() : args.assets;
  o.dataFolder = args.data;
  o.seed = args.seed;
  o.offscreen = args.screenshot.has_value() || args.frames.has_value();
  o.videoReady = !args.noVideo;
  o.openLinks = !o.offscreen;
  o.windowIcon = "icons/quillory-256.png";
  o.width = args.width;
  o.height = args.height;
  o.safeArea = args.safeArea;
  engine::sdl::SdlPlatform p(o);
  p.EndsWithProcess();
  if (!p.Ok()) {
    std::fprintf(stderr, "quillory: %s\n", p.Error().c_str());
    return 1;
  }
  engine::Engine& e = p.GetEngine();
  if (args.date) e.SetDates(std::make_unique<engine::FixedDateService>(*args.date));
  const bool game = !args.demo;
  if (game) {
    scenes::RegisterGameScenes(e);
  } else {
    scenes::RegisterDemoScene(e, 0);
  }

  if (!level && game && args.autoplay && !args.daily) level = scenes::CurrentLevel(e.Store());

  int start = args.scene.value_or(args.skipSplash ? scenes::kMenuScene : scenes::kSplashScene);
  if (level || (game && args.daily)) start = scenes::kPlayScene;
  if (!game) start = 0;
  // The splash hosts the services that outlive every scene; it runs one frame before any jump.
  e.LoadSceneNow(scenes::kSplashScene);
  if (start != scenes::kSplashScene) {
    // Not drawn: the next scene replaces the splash before anyone could see it.
    const engine::Engine::DrawPolicy policy = e.GetDrawPolicy();
    e.SetDrawPolicy(engine::Engine::DrawPolicy::None);
    p.Step();
    e.SetDrawPolicy(policy);
    if (level) scenes::SelectLevel(*level);
    if (game && args.daily) daily::DailySelection::Choose(e.Dates().Today());
    e.LoadSceneNow(start);
  }
  p.Step();

  scenes::GameDriver driver(e, p.Gestures(), o.fixedStep, kWindowFramesPerLeg);
  for (const scenes::ScriptedAction& a : args.actions) {
    std::string error;
    if (!scenes::RunScriptedAction(driver, a, error)) {
      std::fprintf(stderr, "quillory: %s\n", error.c_str());
      return 2;
    }
  }

  if (args.frames) {
    // frame_0000.png at once, then one every 1/fps over the --after span: motion to look at.
    std::error_code ec;
    std::filesystem::create_directories(*args.frames, ec);
    const int count = static_cast<int>(std::lround(args.after * args.fps));
    for (int i = 0; i <= count; ++i) {
      if (i > 0) p.Advance(1.0 / args.fps);
      char name[32];
      std::snprintf(name, sizeof name, "frame_%04d.png", i);
      if (!p.SaveScreenshot((std::filesystem::path(*args.frames) / name).string())) return 1;
    }
    return 0;
  }
  if (args.screenshot) {
    p.Advance(args.after);
    const std::filesystem::path out(*args.screenshot);
    if (out.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(out.parent_path(), ec);
    }
    return p.SaveScreenshot(*args.screenshot) ? 0 : 1;
  }
  p.Run();
  return 0;
}
#endif

int RunHeadless(const Args& args) {
  scenes::AutoplayOptions o;
  o.assetsFolder = args.assets.empty() ? DefaultAssets() : args.assets;
  o.dataFolder = args.data;
  if (o.dataFolder.empty()) {
    std::error_code ec;
    o.dataFolder = (std::filesystem::temp_directory_path(ec) / "quillory-autoplay").string();
  }
  if (args.seed != 0) o.seed = args.seed;
  if (args.daily) {
    const engine::CalendarDate today = args.date.value_or(engine::LocalDateService{}.Today());
    scenes::DailyAutoplayReport report;
    return scenes::RunHeadlessDailyAutoplay(o, args.from.value_or(today), args.days, std::cout, report);
  }
  return scenes::RunHeadlessAutoplay(o, std::cout);
}

}  // namespace

int main(int argc, char** argv) {
  auto args = Parse(argc, argv);
  if (!args) return 2;
  if (args->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args->daily && args->level) {
    std::fprintf(stderr, "quillory: --daily and --level each open a level; give one of them\n");
    return 2;
  }
  if (args->headless) {
    if (!args->autoplay) {
      std::fprintf(stderr, "quillory: --headless runs with --autoplay (and usually --data DIR)\n");
      return 2;
    }
    return RunHeadless(*args);
  }
#if QUILLORY_HAVE_SDL
  return RunSdl(*args);
#else
  std::fprintf(stderr, "quillory: this build has no window; try --headless --autoplay\n");
  return 1;
#endif
}
