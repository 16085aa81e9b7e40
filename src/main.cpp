// The Quillory program: plays the game in a window, or renders screens offscreen to PNG files, or
// runs every level headless. This file reads the command line and wires the pieces together; the
// scripted actions, the level choice and the driver live in scenes/.
#include <charconv>
#include <cstdint>
#include <cerrno>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string_view>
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
#include "scenes/game_probe.h"
#endif

namespace {

// Printed on stdout by --help alone; mistakes get one line on stderr instead. A new option needs
// its text here and its branch in Parse, since nothing ties the two together.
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
    "  --headless              no window, no picture (with --autoplay: every level, or the --level given)\n"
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

// What Parse gathers for RunSdl and RunHeadless. The optional fields tell "not given" from a
// value; for the plain ones an empty string or a zero plays that part, so giving an empty --assets
// is the same as leaving it out.
struct Args {
  std::optional<std::string> screenshot;
  double after = 2.0;
  std::optional<std::string> frames;  // a folder for a run of frames instead of one picture
  double fps = 30;
  std::optional<int> scene;
  std::optional<std::string> level;
  // Kept in command-line order, which is the order RunSdl runs them in. RunHeadless does not look
  // at them.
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

// Numbers on the command line are read whole: the entire text is the number (no sign where none
// is allowed, no spaces, nothing after it), and it lies in the flag's range.
template <class Whole>
bool ParseWhole(std::string_view s, Whole lo, Whole hi, Whole& out) {
  // from_chars stops at the first character that does not fit, so "12a" yields 12 with `end` at
  // the "a", and the comparison with the end of the text refuses it. `out` is written only on
  // success, so a failed parse leaves the caller's default alone.
  Whole n{};
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), n);
  if (ec != std::errc() || end != s.data() + s.size() || s.empty() || n < lo || n > hi) return false;
  out = n;
  return true;
}
// Decimal text only, read by strtod (the browser build's library has no from_chars for real
// numbers): no leading space or plus sign, no hexadecimal, nothing after the number.
bool ParseReal(std::string_view s, double lo, double hi, double& out) {
  // strtod by itself would skip leading spaces and accept a plus sign or hexadecimal, so these are
  // turned away first. An exponent is allowed: "1e3" reads as 1000. A minus sign is left to the
  // range check, and "inf" or "nan" to isfinite.
  if (s.empty() || s.front() == '+' || std::isspace(static_cast<unsigned char>(s.front())) != 0 ||
      s.find_first_of("xXpP") != std::string_view::npos)
    return false;
  // strtod needs a terminating zero, which a string_view does not promise: ParsePoint passes a
  // slice that ends at the comma.
  const std::string text(s);
  char* end = nullptr;
  // strtod sets errno on a range error but does not clear it on success, so an old ERANGE would
  // otherwise refuse a good number.
  errno = 0;
  const double n = std::strtod(text.c_str(), &end);
  if (errno == ERANGE || end != text.c_str() + text.size() || !std::isfinite(n) || n < lo || n > hi) return false;
  out = n;
  return true;
}
// Whole numbers from lo to hi, `count` of them, between separators.
bool ParseWholeList(const std::string& s, char separator, std::size_t count, int lo, int hi, std::vector<int>& out) {
  out.clear();
  std::size_t start = 0;
  for (std::size_t i = 0; i < count; ++i) {
    // The last item takes all the remaining text, which is how surplus items are caught. With 'x'
    // and a count of 2, "720x1280" splits at index 3 into "720" and "1280", while "200x300x400"
    // leaves "300x400" for the second item and ParseWhole refuses it. An empty item, as in "720x",
    // is refused there too.
    const std::size_t end = i + 1 < count ? s.find(separator, start) : s.size();
    if (end == std::string::npos) return false;
    int n = 0;
    if (!ParseWhole<int>(std::string_view(s).substr(start, end - start), lo, hi, n)) return false;
    out.push_back(n);
    start = end + 1;
  }
  return true;
}

// "WxH" with both from 100 to 8192, or "T,B,L,R" with each from 0 to 2000.
bool ParseSize(const std::string& s, int& w, int& h) {
  // Parsed into a list first, so w and h change only when both numbers are good.
  std::vector<int> n;
  if (!ParseWholeList(s, 'x', 2, 100, 8192, n)) return false;
  w = n[0];
  h = n[1];
  return true;
}
// The four numbers go into SafeInsets by position, so the order on the command line, top, bottom,
// left, right, has to match the order of its fields.
bool ParseInsets(const std::string& s, engine::SafeInsets& in) {
  std::vector<int> n;
  if (!ParseWholeList(s, ',', 4, 0, 2000, n)) return false;
  in = {static_cast<float>(n[0]), static_cast<float>(n[1]), static_cast<float>(n[2]), static_cast<float>(n[3])};
  return true;
}
// "X,Y" in logical pixels.
bool ParsePoint(const std::string& s) {
  // Only a check: the numbers are dropped and the action keeps the original text. The test for a
  // missing comma must come first, because npos + 1 wraps to 0 and the second substr would then
  // read the whole string as Y.
  const auto comma = s.find(',');
  double x = 0, y = 0;
  return comma != std::string::npos && ParseReal(std::string_view(s).substr(0, comma), 0, 8192, x) &&
         ParseReal(std::string_view(s).substr(comma + 1), 0, 8192, y);
}

// Reads the command line; prints one line and returns nullopt on a mistake.
std::optional<Args> Parse(int argc, char** argv) {
  // Goes through the arguments once, left to right. A repeated single-value option keeps its last
  // value, while actions add up. --help does not stop the scan, so a mistake elsewhere on the line
  // is still reported instead of the help.
  Args a;
  for (int i = 1; i < argc; ++i) {
    const std::string flag = argv[i];
    // Moves `i` on to the value it returns, so a branch must call it once at most. The next
    // argument is taken whatever it looks like: "--data --demo" names a folder called "--demo" and
    // does not start the demo.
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
      // Recorded twice on purpose: the action keeps its place among the other actions, while the
      // flag is what main requires for --headless and what makes RunSdl pick a level.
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
      if (!ParseWhole(std::string_view(*v), 1, 10000, a.days)) {
        std::fprintf(stderr, "quillory: --days wants a whole number from 1 to 10000, not \"%s\"\n", v->c_str());
        return std::nullopt;
      }
    } else if (flag == "--screenshot" || flag == "--after" || flag == "--scene" || flag == "--level" ||
               flag == "--data" || flag == "--assets" || flag == "--seed" || flag == "--spell" || flag == "--tap" ||
               flag == "--click" || flag == "--press" || flag == "--open-panel" || flag == "--wait" ||
               flag == "--frames" || flag == "--fps" || flag == "--size" || flag == "--safe-area") {
      // Takes the value once for the whole group. A flag listed in the condition above but given
      // no branch below falls through to the last else and becomes a scripted action.
      auto v = value();
      if (!v) return std::nullopt;
      double n = 0;
      if (flag == "--screenshot") {
        a.screenshot = *v;
      } else if (flag == "--frames") {
        a.frames = *v;
      } else if (flag == "--fps") {
        if (!ParseReal(*v, 1, 120, n)) {
          std::fprintf(stderr, "quillory: --fps wants 1 to 120 frames a second, not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
        a.fps = n;
      } else if (flag == "--size") {
        if (!ParseSize(*v, a.width, a.height)) {
          std::fprintf(stderr, "quillory: --size wants WxH, whole pixels from 100 to 8192 each, not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
      } else if (flag == "--safe-area") {
        if (!ParseInsets(*v, a.safeArea)) {
          std::fprintf(stderr, "quillory: --safe-area wants TOP,BOTTOM,LEFT,RIGHT, whole pixels from 0 to 2000 each, not \"%s\"\n",
                       v->c_str());
          return std::nullopt;
        }
      } else if (flag == "--after" || flag == "--wait") {
        if (!ParseReal(*v, 0, 3600, n)) {
          std::fprintf(stderr, "quillory: %s wants seconds from 0 to 3600, not \"%s\"\n", flag.c_str(), v->c_str());
          return std::nullopt;
        }
        // --after is stored as a number; --wait has only been checked, and its text goes on as the
        // action's value.
        if (flag == "--after") a.after = n;
        else a.actions.push_back({"wait", *v});
      } else if (flag == "--scene") {
        int scene = 0;
        if (!ParseWhole(std::string_view(*v), 0, 2, scene)) {
          std::fprintf(stderr, "quillory: --scene wants 0, 1 or 2, not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
        a.scene = scene;
      } else if (flag == "--level") {
        // Kept as text here; RunSdl and RunHeadless parse it with ParseLevelChoice and return 2 if
        // it is wrong.
        a.level = *v;
      } else if (flag == "--data") {
        a.data = *v;
      } else if (flag == "--assets") {
        a.assets = *v;
      } else if (flag == "--seed") {
        if (!ParseWhole<std::uint64_t>(*v, 0, std::numeric_limits<std::uint64_t>::max(), a.seed)) {
          std::fprintf(stderr, "quillory: --seed wants a whole number from 0 to %llu, not \"%s\"\n",
                       static_cast<unsigned long long>(std::numeric_limits<std::uint64_t>::max()), v->c_str());
          return std::nullopt;
        }
      } else {
        // Of the actions that reach this branch only --tap has its value checked now; the others
        // are passed on as typed.
        if (flag == "--tap" && !ParsePoint(*v)) {
          std::fprintf(stderr, "quillory: --tap wants X,Y, logical pixels from 0 to 8192 each, not \"%s\"\n", v->c_str());
          return std::nullopt;
        }
        // Dropping the two dashes gives the action its name, so "--open-panel" becomes
        // "open-panel". Renaming a flag therefore renames the action handed to RunScriptedAction.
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

// Sets up the platform, loads the splash, moves to the start scene, runs the actions, and then
// writes frames, writes one picture or runs the window. The status is 2 for a bad level or a
// failed action, and 1 when the platform does not start or a picture cannot be saved.
int RunSdl(const Args& args) {
  std::optional<scenes::LevelChoice> level;
  if (args.level) {
    // Parsed before the platform is created, so a mistyped level ends the program without a window
    // appearing.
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
  // Asking for a picture or a run of frames makes the run offscreen, and that in turn switches off
  // opening links.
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
  // Replaced before any scene is registered or loaded, so scenes do not start out with the real
  // date.
  if (args.date) e.SetDates(std::make_unique<engine::FixedDateService>(*args.date));
  const bool game = !args.demo;
  if (game) {
    scenes::RegisterGameScenes(e);
  } else {
    scenes::RegisterDemoScene(e, 0);
  }

  // --autoplay without a chosen level or --daily takes the level from the stored progress, so this
  // has to wait until the engine and its store exist. Setting `level` also sends the start to the
  // play scene below.
  if (!level && game && args.autoplay && !args.daily) level = scenes::CurrentLevel(e.Store());

  // Three steps, each overriding the one before: --scene wins over --skip-splash, a level or the
  // daily puzzle wins over --scene, and the demo wins over them all. So "--scene 1 --level
  // beginner:3" starts in the play scene, not in the menu.
  int start = args.scene.value_or(args.skipSplash ? scenes::kMenuScene : scenes::kSplashScene);
  if (level || (game && args.daily)) start = scenes::kPlayScene;
  // The demo is registered under number 0 and is the only scene there is, so --scene and --level
  // have no effect on it.
  if (!game) start = 0;
  // The splash hosts the services that outlive every scene; it runs one frame before any jump.
  e.LoadSceneNow(scenes::kSplashScene);
  if (start != scenes::kSplashScene) {
    // Not drawn: the next scene replaces the splash before anyone could see it.
    const engine::Engine::DrawPolicy policy = e.GetDrawPolicy();
    e.SetDrawPolicy(engine::Engine::DrawPolicy::None);
    p.Step();
    // Put back before the chosen scene loads; otherwise the frames that follow would not be drawn
    // either.
    e.SetDrawPolicy(policy);
    // The choice is made after the splash has had its frame and before the play scene is loaded,
    // so it is in place when that scene starts. A chosen level or --daily has already set `start`
    // to the play scene, so in the game this branch is certain to run for them.
    if (level) scenes::SelectLevel(*level);
    if (game && args.daily) daily::DailySelection::Choose(e.Dates().Today());
    e.LoadSceneNow(start);
  }
  // Gives the start scene a frame of its own before the driver and the actions touch it.
  p.Step();

  scenes::GameDriver driver(e, p.Gestures(), o.fixedStep, kWindowFramesPerLeg);
  // The lambda holds `driver` by reference, so `driver` has to live as long as the platform may
  // ask questions; do not move it into a narrower scope.
  p.SetProbe([&driver](const std::string& question) { return scenes::AnswerProbe(driver, question); });
  for (const scenes::ScriptedAction& a : args.actions) {
    std::string error;
    // The first action that fails ends the run with status 2, so no frames or screenshot are
    // written from a half-finished script.
    if (!scenes::RunScriptedAction(driver, a, error)) {
      std::fprintf(stderr, "quillory: %s\n", error.c_str());
      return 2;
    }
  }

  if (args.frames) {
    // frame_0000.png at once, then one every 1/fps over the --after span: motion to look at.
    std::error_code ec;
    std::filesystem::create_directories(*args.frames, ec);
    // The loop includes both ends: 2 seconds at 30 frames a second gives a count of 60 and 61
    // files, frame_0000.png to frame_0060.png. Rounding keeps a product that lands just under a
    // whole number from losing its last frame.
    const int count = static_cast<int>(std::lround(args.after * args.fps));
    for (int i = 0; i <= count; ++i) {
      if (i > 0) p.Advance(1.0 / args.fps);
      char name[32];
      std::snprintf(name, sizeof name, "frame_%04d.png", i);
      // An error from create_directories is not reported by itself; a folder that could not be
      // made shows up here as a failed save and status 1.
      if (!p.SaveScreenshot((std::filesystem::path(*args.frames) / name).string())) p.EndProcess(1);
    }
    p.EndProcess(0);
  }
  if (args.screenshot) {
    // The time runs from the end of the actions, not from the launch: "--wait 3 --after 2" takes
    // the picture about 5 seconds into the start scene.
    p.Advance(args.after);
    const std::filesystem::path out(*args.screenshot);
    // A bare file name has no parent folder to create.
    if (out.has_parent_path()) {
      std::error_code ec;
      std::filesystem::create_directories(out.parent_path(), ec);
    }
    p.EndProcess(p.SaveScreenshot(*args.screenshot) ? 0 : 1);
  }
  p.Run();
  // Quitting takes nothing down piece by piece: the window closes as the process ends.
  p.EndProcess(0);
}
#endif

// Plays without a window in one of three ways: a run of daily puzzles, the single level given, or,
// with neither, every level. The runner writes its report to stdout and its result becomes the
// exit status.
int RunHeadless(const Args& args) {
  scenes::AutoplayOptions o;
  o.assetsFolder = args.assets.empty() ? DefaultAssets() : args.assets;
  o.dataFolder = args.data;
  // Without --data, progress goes to a folder of fixed name under the system's temporary
  // directory, so successive runs use the same one. If that directory cannot be determined the
  // path comes back empty, and the folder is then relative to the current directory.
  if (o.dataFolder.empty()) {
    std::error_code ec;
    o.dataFolder = (std::filesystem::temp_directory_path(ec) / "quillory-autoplay").string();
  }
  // Zero means "not given" here and leaves the default of AutoplayOptions, so "--seed 0" changes
  // nothing; RunSdl passes the zero on.
  if (args.seed != 0) o.seed = args.seed;
  o.echoProblems = true;  // the game's warnings and errors on stderr: a store moved aside, a full disk
  if (args.daily) {
    // --date replaces the clock's date, and --from falls back to that same day. With --date alone
    // and --days 3, play starts on the given date.
    const engine::CalendarDate today = args.date.value_or(engine::LocalDateService{}.Today());
    scenes::DailyAutoplayReport report;
    return scenes::RunHeadlessDailyAutoplay(o, args.from.value_or(today), args.days, std::cout, report);
  }
  if (args.level) {
    o.level = scenes::ParseLevelChoice(*args.level);
    if (!o.level) {
      std::fprintf(stderr, "quillory: --level wants CATEGORY:N (%s), not \"%s\"\n", scenes::LevelRanges().c_str(),
                   args.level->c_str());
      return 2;
    }
  }
  return scenes::RunHeadlessAutoplay(o, std::cout);
}

}  // namespace

// Checks that involve several options wait until Parse has read the whole line, so the order of
// the options does not matter. A command-line mistake returns 2 before any game code starts.
int main(int argc, char** argv) {
  auto args = Parse(argc, argv);
  if (!args) return 2;
  // Comes ahead of the checks below, so --help still prints its text beside options that would
  // clash.
  if (args->help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (args->daily && args->level) {
    std::fprintf(stderr, "quillory: --daily and --level each open a level; give one of them\n");
    return 2;
  }
  // Only a folder named by the user is checked; an empty value means that DefaultAssets looks for
  // one later.
  if (!args->assets.empty() && !std::filesystem::is_directory(args->assets)) {
    std::fprintf(stderr, "quillory: --assets names no folder: \"%s\"\n", args->assets.c_str());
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
