// The Quillory program: plays the game in a window, or renders screens offscreen to PNG files, or
// runs a level headless. See --help.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <iostream>
#include <optional>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/store.h"
#include "platform/ui.h"

#if QUILLORY_HAVE_SDL
#include "scenes/demo_scene.h"
#include "platform/sdl/sdl_platform.h"
#endif

#if __has_include("scenes/game_scenes.h")
#include "scenes/game_scenes.h"
#define QUILLORY_HAVE_GAME 1
#endif
#if __has_include("playscreen/levels_handler.h")
#include "playscreen/levels_handler.h"
#define QUILLORY_HAVE_SELECTION 1
#endif
#if __has_include("wordplay/char_object.h") && __has_include("wheel/letter_trigger.h")
#include "wheel/letter_trigger.h"
#include "wordplay/char_object.h"
#define QUILLORY_HAVE_WORDPLAY 1
#endif
#if __has_include("scenes/autoplay.h")
#include "scenes/autoplay.h"
#define QUILLORY_HAVE_AUTOPLAY 1
#endif

namespace {

const char* kUsage =
    "usage: quillory [options]\n"
    "  (no options)            play the game in a window\n"
    "  --screenshot FILE       render offscreen and write the screen as a PNG\n"
    "  --after SECONDS         how long the game runs before the screenshot (default 2)\n"
    "  --scene N               start in scene N (0 splash, 1 main menu, 2 play)\n"
    "  --level CATEGORY:N      open level N of beginner, intermediate or advanced\n"
    "  --spell WORD            drag through the wheel's letters to spell WORD\n"
    "  --tap X,Y               tap the screen at X,Y (720 x 1280, origin bottom-left)\n"
    "  --click NAME            tap the centre of the shown button or image called NAME\n"
    "  --press KEY             press a key (a letter, a digit, Escape, Return, Space)\n"
    "  --open-panel NAME       show the object called NAME (a panel), even if hidden\n"
    "  --wait SECONDS          let the game run between actions\n"
    "  --autoplay              play the current level by dragging through each answer\n"
    "  --headless              no window, no picture (with --autoplay)\n"
    "  --demo                  show the renderer's demo scene\n"
    "  --no-video-ready        no rewarded video is ever ready (also QUILLORY_NO_VIDEO=1)\n"
    "  --skip-splash           start in the main menu\n"
    "  --data DIR              keep progress and settings in DIR\n"
    "  --assets DIR            read the packaged assets from DIR\n"
    "  --seed N                seed the random generator\n"
    "  --help                  this text\n"
    "Actions (--spell, --tap, --click, --press, --open-panel, --wait, --autoplay) run in the order given.\n";

struct Action {
  std::string kind;
  std::string value;
};

struct Args {
  std::optional<std::string> screenshot;
  double after = 2.0;
  std::optional<int> scene;
  std::optional<std::string> level;
  std::vector<Action> actions;
  bool autoplay = false;
  bool headless = false;
  bool demo = false;
  bool noVideo = false;
  bool skipSplash = false;
  std::string data;
  std::string assets;
  std::uint64_t seed = 0;
  bool help = false;
};

// The packaged assets without --assets: an installed program reads <prefix>/share/quillory, one in
// the build tree the build's assets folder beside it; the folder this build made is the last resort.
std::string DefaultAssets() {
  return engine::FindAssetsFolder({QUILLORY_INSTALLED_ASSETS, "../assets"}, "ab.db", QUILLORY_DEFAULT_ASSETS);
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
    } else if (flag == "--screenshot" || flag == "--after" || flag == "--scene" || flag == "--level" ||
               flag == "--data" || flag == "--assets" || flag == "--seed" || flag == "--spell" || flag == "--tap" ||
               flag == "--click" || flag == "--press" || flag == "--open-panel" || flag == "--wait") {
      auto v = value();
      if (!v) return std::nullopt;
      double n = 0;
      if (flag == "--screenshot") {
        a.screenshot = *v;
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

// "beginner:3" -> ("beginner", 3); categories may be shortened to their first letters.
bool ParseLevel(const std::string& text, std::string& category, int& number) {
  const auto colon = text.find(':');
  if (colon == std::string::npos) return false;
  std::string name = text.substr(0, colon);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  double n = 0;
  if (!ParseNumber(text.substr(colon + 1), n) || n != static_cast<int>(n)) return false;
  number = static_cast<int>(n);
  for (const char* c : {"beginner", "intermediate", "advanced"})
    if (!name.empty() && std::string(c).rfind(name, 0) == 0) {
      category = c;
      const int count = category == "beginner" ? 45 : category == "intermediate" ? 32 : 42;
      return number >= 1 && number <= count;
    }
  return false;
}

#if QUILLORY_HAVE_SDL
using engine::GameObject;
using engine::Vec2;
using engine::sdl::SdlPlatform;

void Walk(GameObject& o, const std::function<void(GameObject&)>& fn) {
  fn(o);
  for (const auto& c : o.Children()) Walk(*c, fn);
}

void ForEachObject(engine::Engine& e, const std::function<void(GameObject&)>& fn) {
  if (engine::Scene* s = e.ActiveScene())
    for (const auto& r : s->Roots()) Walk(*r, fn);
  for (const auto& r : e.PersistentScene().Roots()) Walk(*r, fn);
}

// The object of that name, shown ones first, else a hidden one.
GameObject* FindAny(engine::Engine& e, const std::string& name) {
  if (GameObject* o = e.Find(name)) return o;
  GameObject* found = nullptr;
  ForEachObject(e, [&](GameObject& o) {
    if (found == nullptr && o.Name() == name) found = &o;
  });
  return found;
}

std::optional<engine::Key> ParseKey(std::string k) {
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
  if (k.size() == 1 && std::isalpha(static_cast<unsigned char>(k[0]))) return engine::KeyForLetter(k[0]);
  if (k.size() == 1 && std::isdigit(static_cast<unsigned char>(k[0])))
    return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (k[0] - '0'));
  if (k == "escape" || k == "esc" || k == "back") return engine::Key::Escape;
  if (k == "return" || k == "enter") return engine::Key::Return;
  if (k == "space") return engine::Key::Space;
  if (k == "backspace") return engine::Key::Backspace;
  return std::nullopt;
}

#if QUILLORY_HAVE_WORDPLAY
// The shown letters of the wheel with the letter each carries.
std::vector<std::pair<char, GameObject*>> WheelLetters(engine::Engine& e) {
  std::vector<std::pair<char, GameObject*>> out;
  ForEachObject(e, [&](GameObject& o) {
    if (!o.ActiveInHierarchy() || o.GetComponent<trigger>() == nullptr) return;
    const engine::Text* label = o.GetComponentInChildren<engine::Text>();
    if (label != nullptr && !label->text.empty())
      out.push_back({static_cast<char>(std::toupper(static_cast<unsigned char>(label->text[0]))), &o});
  });
  return out;
}

// Drags through the wheel's letters in the word's order; false when a letter is not on the wheel.
bool Spell(SdlPlatform& p, const std::string& word) {
  engine::Engine& e = p.GetEngine();
  const engine::Camera* cam = e.MainCamera();
  if (cam == nullptr) {
    engine::Log::Warning("spell: there is no camera in this scene");
    return false;
  }
  auto letters = WheelLetters(e);
  std::vector<Vec2> path;
  std::vector<bool> used(letters.size(), false);
  for (char ch : word) {
    const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
    bool found = false;
    for (size_t i = 0; i < letters.size() && !found; ++i)
      if (!used[i] && letters[i].first == want) {
        used[i] = true;
        found = true;
        path.push_back(cam->WorldToScreenPoint(letters[i].second->GetTransform().Position()));
      }
    if (!found) {
      engine::Log::Warning(std::string("spell: the wheel has no free letter ") + want + " for " + word);
      return false;
    }
  }
  if (path.empty()) return false;
  // The press starts at the wheel's centre, as a finger coming onto the first letter; a leg that
  // would brush past another letter goes round by the centre.
  Vec2 centre(0, 0);
  for (const auto& l : letters) centre += cam->WorldToScreenPoint(l.second->GetTransform().Position());
  centre /= static_cast<float>(letters.size());
  std::vector<Vec2> route{centre, path.front()};
  auto brushes = [&](Vec2 a, Vec2 b) {
    for (const auto& l : letters) {
      const Vec2 c = cam->WorldToScreenPoint(l.second->GetTransform().Position());
      if (glm::length(c - a) < 1 || glm::length(c - b) < 1) continue;
      const Vec2 ab = b - a;
      const float t = std::clamp(glm::dot(c - a, ab) / std::max(1e-3f, glm::dot(ab, ab)), 0.0f, 1.0f);
      if (glm::length(a + ab * t - c) < 75) return true;
    }
    return false;
  };
  for (size_t i = 1; i < path.size(); ++i) {
    if (brushes(path[i - 1], path[i])) route.push_back(centre);
    route.push_back(path[i]);
  }
  p.Drag(route, 8);
  return true;
}

bool BoxFilled(const engine::ObjectRef& box, const engine::SpritePtr& filled) {
  GameObject* o = box.Get();
  if (o == nullptr) return false;
  const auto* img = o->GetComponent<engine::Image>();
  return img != nullptr && filled && img->sprite == filled;
}

// Spells every answer of the running level that is not on the grid yet.
void AutoplayLevel(SdlPlatform& p) {
  p.Advance(1.0);
  CharObject* co = CharObject::instance.Get();
  if (co == nullptr) {
    engine::Log::Warning("autoplay: no level is running");
    return;
  }
  for (const CharObject::Slot& slot : co->Slots()) {
    if (p.GetEngine().QuitRequested()) return;
    co = CharObject::instance.Get();
    if (co == nullptr) return;
    if (slot.answer == nullptr || slot.answer->empty() || slot.boxes == nullptr) continue;
    const bool done = !slot.boxes->empty() && std::all_of(slot.boxes->begin(), slot.boxes->end(), [&](const engine::ObjectRef& b) {
      return BoxFilled(b, co->emptybtn);
    });
    if (done) continue;
    engine::Log::Info("autoplay: " + *slot.answer);
    Spell(p, *slot.answer);
    p.Advance(0.7);
  }
}
#endif

// Runs one scripted action; false stops the run with an error.
bool RunAction(SdlPlatform& p, const Action& a) {
  engine::Engine& e = p.GetEngine();
  if (a.kind == "wait") {
    p.Advance(std::strtod(a.value.c_str(), nullptr));
  } else if (a.kind == "tap") {
    float x = 0, y = 0;
    if (std::sscanf(a.value.c_str(), "%f,%f", &x, &y) != 2) {
      std::fprintf(stderr, "quillory: --tap wants X,Y, not \"%s\"\n", a.value.c_str());
      return false;
    }
    p.Tap({x, y});
  } else if (a.kind == "click") {
    GameObject* o = e.Find(a.value);
    const auto* rect = o != nullptr ? o->GetComponent<engine::UIRect>() : nullptr;
    if (rect == nullptr) {
      engine::Log::Warning("click: nothing shown is called \"" + a.value + "\"");
      return true;
    }
    const auto box = rect->ScreenBox();
    p.Tap(box.min + box.size * 0.5f);
  } else if (a.kind == "press") {
    auto key = ParseKey(a.value);
    if (!key) {
      std::fprintf(stderr, "quillory: --press does not know the key \"%s\"\n", a.value.c_str());
      return false;
    }
    p.PressKey(*key);
  } else if (a.kind == "open-panel") {
    GameObject* o = FindAny(e, a.value);
    if (o == nullptr) {
      engine::Log::Warning("open-panel: there is no object called \"" + a.value + "\"");
      return true;
    }
    o->SetActive(true);
    for (GameObject* up = o->Parent(); up != nullptr; up = up->Parent()) up->SetActive(true);
    p.Step();
  } else if (a.kind == "autoplay") {
#if QUILLORY_HAVE_WORDPLAY
    AutoplayLevel(p);
#endif
  } else if (a.kind == "spell") {
#if QUILLORY_HAVE_WORDPLAY
    Spell(p, a.value);
#else
    engine::Log::Warning("spell: this build has no letter wheel");
#endif
  }
  p.Step();
  return true;
}

// Chooses the level the play scene opens with, as a level button of the main menu would.
void SelectLevel(const std::string& category, int number) {
#if QUILLORY_HAVE_SELECTION
  auto sel = std::make_shared<LevelsHandler::Selection>();
  sel->isbeginner = category == "beginner";
  sel->isinter = category == "intermediate";
  sel->isadvance = category == "advanced";
  LevelsHandler::instance = sel;
  if (sel->isbeginner) LevelsHandler::beginnerlvl = number;
  if (sel->isinter) LevelsHandler::interlvl = number;
  if (sel->isadvance) LevelsHandler::advancelvl = number;
#else
  (void)category;
  (void)number;
#endif
}

int RunSdl(const Args& args) {
  engine::sdl::SdlOptions o;
  o.assetsFolder = args.assets.empty() ? DefaultAssets() : args.assets;
  o.dataFolder = args.data;
  o.seed = args.seed;
  o.offscreen = args.screenshot.has_value();
  o.videoReady = !args.noVideo;
  o.openLinks = !o.offscreen;
  o.windowIcon = "icons/quillory-256.png";
  SdlPlatform p(o);
  if (!p.Ok()) {
    std::fprintf(stderr, "quillory: %s\n", p.Error().c_str());
    return 1;
  }
  engine::Engine& e = p.GetEngine();
  bool game = false;
#if QUILLORY_HAVE_GAME
  if (!args.demo) {
    scenes::RegisterGameScenes(e);
    game = true;
  }
#endif
  if (!game) scenes::RegisterDemoScene(e, 0);

  std::string category;
  int number = 0;
  if (args.level && !ParseLevel(*args.level, category, number)) {
    std::fprintf(stderr, "quillory: --level wants CATEGORY:N (beginner 1-45, intermediate 1-32, advanced 1-42), not \"%s\"\n",
                 args.level->c_str());
    return 2;
  }
  if (game && args.autoplay && category.empty()) {
    // The current level: the one after the saved progress of the first unfinished category.
    const struct { const char* name; const char* key; int count; } cats[] = {
        {"beginner", "beginnerlvls", 45}, {"intermediate", "interlvls", 32}, {"advanced", "advancelvls", 42}};
    for (const auto& c : cats) {
      const int done = e.Store().GetInt(c.key);
      if (done < c.count) {
        category = c.name;
        number = std::max(1, done + 1);
        break;
      }
    }
    if (category.empty()) {
      category = "advanced";
      number = 42;
    }
  }

  int start = args.scene.value_or(args.skipSplash ? 1 : 0);
  if (!category.empty()) start = 2;
  if (!game) start = 0;
  // The splash hosts the services that outlive every scene; it runs one frame before any jump.
  e.LoadSceneNow(0);
  if (start != 0) {
    p.Step();
    if (!category.empty()) SelectLevel(category, number);
    e.LoadSceneNow(start);
  }
  p.Step();

  for (const Action& a : args.actions)
    if (!RunAction(p, a)) return 2;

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
#if QUILLORY_HAVE_AUTOPLAY
  scenes::AutoplayOptions o;
  o.assetsFolder = args.assets.empty() ? DefaultAssets() : args.assets;
  o.dataFolder = args.data;
  if (o.dataFolder.empty()) {
    std::error_code ec;
    o.dataFolder = (std::filesystem::temp_directory_path(ec) / "quillory-autoplay").string();
  }
  if (args.seed != 0) o.seed = args.seed;
  return scenes::RunHeadlessAutoplay(o, std::cout);
#else
  (void)args;
  std::fprintf(stderr, "quillory: this build has no headless autoplay yet\n");
  return 1;
#endif
}

}  // namespace

int main(int argc, char** argv) {
  auto args = Parse(argc, argv);
  if (!args) return 2;
  if (args->help) {
    std::fputs(kUsage, stdout);
    return 0;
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
