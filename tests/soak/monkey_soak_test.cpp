// Monkey soak: half an hour of simulated play on the headless backend, driven by a seeded random
// monkey across all three scenes (presses, drags across the wheel, releases, button taps, keys,
// focus changes, scene loads, advert outcomes), with the game's invariants checked every frame.
//   QUILLORY_SOAK_SEED      the monkey's seed (default fixed, so CI runs the same soak)
//   QUILLORY_SOAK_MINUTES   simulated minutes (default 30)
//   QUILLORY_SOAK_FPS       frames per simulated second (default 60; the game's own step)
// A failure prints the seed, the frame and the monkey's last moves, so the run can be replayed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_platform.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/level_file.h"
#include "scenes/level_choice.h"

namespace {

using engine::Vec2;

std::uint64_t EnvNumber(const char* name, std::uint64_t fallback) {
  const char* v = std::getenv(name);
  if (v == nullptr || *v == '\0') return fallback;
  return std::strtoull(v, nullptr, 0);
}

// Limits the soak holds the game to.
constexpr int kMaxSegments = 6;
constexpr int kMaxJoints = 6;
// Beyond the largest freshly built scene: room for the clones of a drag, floating messages and the
// objects of panels shown at once; a leak of one object per action would pass it within minutes.
constexpr std::size_t kObjectHeadroom = 400;
// The play screen schedules one more "OnCompleteLvl" 3 s ahead on every frame while a level stands
// complete, so three seconds of frames are pending then, by design; beyond that, a few.
constexpr double kCompletionRepeatSeconds = 3.0;
constexpr std::size_t kOtherPendingCalls = 64;

const char* const kProgressKeys[] = {"beginnerlvls", "interlvls", "advancelvls"};
// The button that clears the data: Erase, in the question the clear-data control asks.
const char* const kClearButton = "EraseButton";

struct Counts {
  int segments = 0;
  int joints = 0;
};

bool IsClone(const std::string& name, const char* prefix) {
  static const std::string suffix = "(Clone)";
  return name.rfind(prefix, 0) == 0 && name.size() >= suffix.size() &&
         name.compare(name.size() - suffix.size(), suffix.size(), suffix) == 0;
}

Counts CountClones(engine::Engine& e) {
  Counts c;
  auto count = [&c](engine::Scene* scene) {
    if (scene == nullptr) return;
    for (const auto& root : scene->Roots()) {
      if (root->PendingDestroy()) continue;
      if (IsClone(root->Name(), "Plane")) ++c.segments;
      if (IsClone(root->Name(), "dot")) ++c.joints;
    }
  };
  count(e.ActiveScene());
  count(&e.PersistentScene());
  return c;
}

// An interactable button on screen, and where it is.
struct ShownButton {
  std::string name;
  engine::UIRect::Box box;
};

void CollectButtons(engine::GameObject& o, std::vector<ShownButton>& out) {
  if (!o.ActiveInHierarchy() || o.PendingDestroy()) return;
  if (auto* b = o.GetComponent<engine::Button>(); b != nullptr && b->interactable)
    if (auto* rect = o.GetComponent<engine::UIRect>()) out.push_back({o.Name(), rect->ScreenBox()});
  for (const auto& child : o.Children())
    if (child) CollectButtons(*child, out);
}

std::vector<ShownButton> Buttons(engine::Engine& e) {
  std::vector<ShownButton> out;
  for (engine::Scene* scene : {e.ActiveScene(), &e.PersistentScene()})
    if (scene != nullptr)
      for (const auto& root : scene->Roots()) CollectButtons(*root, out);
  return out;
}

class Monkey {
 public:
  Monkey(std::uint64_t seed, double frameStep, const std::string& data)
      : seed_(seed), rng_(seed),
        maxPendingCalls_(static_cast<std::size_t>(kCompletionRepeatSeconds / frameStep + 0.5) + kOtherPendingCalls),
        platform_(std::make_unique<engine::headless::HeadlessPlatform>(
            engine::headless::Options{QUILLORY_ASSETS_DIR, data, seed, frameStep, false})) {
    scenes::RegisterGameScenes(E());
    // The object count of each scene as freshly built bounds the counts during the soak.
    SelectAnyLevel();
    for (int scene : {scenes::kPlayScene, scenes::kMenuScene, scenes::kSplashScene}) {
      E().LoadSceneNow(scene);
      baseline_ = std::max(baseline_, E().LiveObjectCount());
    }
    scenes::RegisterGameScenes(E());  // a fresh launch, now on the splash
  }

  engine::Engine& E() { return platform_->GetEngine(); }
  engine::headless::HeadlessPlatform& P() { return *platform_; }

  // One frame: maybe a move, then the frame, then the checks. False once a check has failed.
  bool Frame() {
    Act();
    P().Step(1);
    ++frame_;
    return Check();
  }

  std::string Report() const {
    std::ostringstream s;
    s << "seed " << seed_ << " (QUILLORY_SOAK_SEED=" << seed_ << "), frame " << frame_ << ", simulated "
      << static_cast<double>(frame_) * P_const().GetOptions().frameStep << " s; last moves:";
    for (const auto& m : recent_) s << "\n  " << m;
    return s.str();
  }

  std::uint64_t Frames() const { return frame_; }
  std::size_t MaxObjects() const { return maxObjects_; }
  std::size_t MaxPending() const { return maxPending_; }
  int MaxSegments() const { return maxSegments_; }
  int Evaluations() const { return releasesOnWheel_; }
  int SceneLoads() const { return sceneLoads_; }
  int Clears() const { return clears_; }
  const std::vector<std::string>& Failures() const { return failures_; }

 private:
  const engine::headless::HeadlessPlatform& P_const() const { return *platform_; }

  double Uniform() { return std::uniform_real_distribution<double>(0, 1)(rng_); }
  int Below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng_); }
  Vec2 AnyPoint() {
    return {static_cast<float>(std::uniform_real_distribution<double>(-20, 740)(rng_)),
            static_cast<float>(std::uniform_real_distribution<double>(-20, 1300)(rng_))};
  }
  void Note(const std::string& what) {
    std::ostringstream s;
    s << "frame " << frame_ << " scene " << SceneNumber() << ": " << what;
    recent_.push_back(s.str());
    if (recent_.size() > 24) recent_.pop_front();
  }
  int SceneNumber() { return E().ActiveScene() ? E().ActiveScene()->Number() : -1; }
  std::string At(Vec2 p) {
    std::string at = "(";  // appended: GCC 12 -O3 warns falsely (-Wrestrict) on "(" + to_string(...)
    at += std::to_string(static_cast<int>(p.x)) + "," + std::to_string(static_cast<int>(p.y)) + ")";
    return at;
  }

  // The clear-data control is avoided by random presses; it is pressed on purpose now and then
  // and the progress baseline starts again from the wiped store.
  bool OnClearButton(Vec2 p) {
    for (const auto& b : Buttons(E()))
      if (b.name == kClearButton && b.box.Contains(p)) return true;
    return false;
  }

  std::vector<Vec2> Letters() {
    std::vector<Vec2> out;
    if (SceneNumber() != scenes::kPlayScene) return out;
    for (engine::GameObject* letter : E().FindAllWithTag("buttons")) out.push_back(scenes::ScreenOf(*letter));
    return out;
  }

  void Press(Vec2 p, const std::string& why) {
    if (OnClearButton(p)) return;
    P().PointerDown(p);
    pressed_ = true;
    pressedFrames_ = 0;
    pressedOnWheel_ = why == "letter";
    Note("press " + why + " " + At(p));
  }

  void Act() {
    if (!script_.empty()) {  // a scripted move runs one step a frame, checked like any other frame
      auto step = std::move(script_.front());
      script_.pop_front();
      step();
      return;
    }
    if (focusLostFrames_ > 0) {
      if (--focusLostFrames_ == 0) {
        P().SetFocus(true);
        Note("focus back");
      }
      return;
    }
    if (pressed_) {
      ++pressedFrames_;
      if (Uniform() < 0.08 || pressedFrames_ > 120) {
        const Vec2 at = dragTarget_;
        P().PointerUp(at);
        pressed_ = false;
        if (pressedOnWheel_) ++releasesOnWheel_;
        Note("release " + At(at));
        return;
      }
      // Drag: head for a letter (or anywhere), a few frames a leg.
      if (legFrames_ <= 0) {
        auto letters = Letters();
        legFrom_ = dragTarget_;
        dragTarget_ = !letters.empty() && Uniform() < 0.85 ? letters[static_cast<std::size_t>(Below(static_cast<int>(letters.size())))] : AnyPoint();
        legFrames_ = 1 + Below(6);
        legLength_ = legFrames_;
      }
      const float t = 1.0f - static_cast<float>(--legFrames_) / static_cast<float>(legLength_);
      const Vec2 at = legFrom_ + (dragTarget_ - legFrom_) * t;
      P().PointerMove(at);
      if (at.x == dragTarget_.x && at.y == dragTarget_.y) legFrom_ = at;
      return;
    }

    const double r = Uniform();
    if (r < 0.05) {  // press on a letter of the wheel, or near it
      auto letters = Letters();
      if (letters.empty()) return;
      dragTarget_ = legFrom_ = letters[static_cast<std::size_t>(Below(static_cast<int>(letters.size())))];
      legFrames_ = 0;
      Press(dragTarget_, "letter");
    } else if (r < 0.08) {  // tap a button that can be pressed
      auto buttons = Buttons(E());
      if (buttons.empty()) return;
      const auto& b = buttons[static_cast<std::size_t>(Below(static_cast<int>(buttons.size())))];
      if (b.name == kClearButton) {
        if (Uniform() < 0.3) ClearOnPurpose(b);
        return;
      }
      dragTarget_ = legFrom_ = b.box.min + b.box.size * 0.5f;
      legFrames_ = 1 << 20;  // hold still until released
      legLength_ = legFrames_;
      Press(dragTarget_, "button " + b.name);
    } else if (r < 0.09) {  // a press anywhere
      dragTarget_ = legFrom_ = AnyPoint();
      legFrames_ = 0;
      Press(dragTarget_, "anywhere");
    } else if (r < 0.0925) {  // the keys the screens listen to, and a stray one
      static const engine::Key keys[] = {engine::Key::P, engine::Key::C, engine::Key::R, engine::Key::M,
                                         engine::Key::S, engine::Key::Escape, engine::Key::Space};
      const engine::Key k = keys[Below(static_cast<int>(std::size(keys)))];
      Note("key " + std::to_string(static_cast<int>(k)));
      E().QueueInput(engine::KeyDown{k});
      script_.push_back([this, k] { E().QueueInput(engine::KeyUp{k}); });
    } else if (r < 0.0935) {  // the game loses focus for a while
      P().SetFocus(false);
      focusLostFrames_ = 1 + Below(90);
      Note("focus lost for " + std::to_string(focusLostFrames_) + " frames");
    } else if (r < 0.0940) {  // the advert service changes its mind
      auto& ads = P().GetAdverts();
      ads.videoReady = Uniform() < 0.7;
      const int o = Below(3);
      ads.outcome = o == 0 ? engine::RewardedOutcome::Finished : o == 1 ? engine::RewardedOutcome::Skipped
                                                                         : engine::RewardedOutcome::Failed;
      Note("adverts: ready " + std::to_string(ads.videoReady) + ", outcome " + std::to_string(o));
    } else if (r < 0.105) {  // spell one of the shown level's answers, as a player who knows it
      SpellAnAnswer();
    } else if (r < 0.1055) {  // a scene load from outside the buttons, with some level selected
      const int scene = Below(3);
      const int category = SelectAnyLevel();
      E().LoadScene(scene);
      ++sceneLoads_;
      Note("load scene " + std::to_string(scene) + " category " + std::to_string(category));
    }
  }

  // The answers of the level the play scene shows, from the shipped level files.
  std::vector<std::string> ShownAnswers() {
    if (SceneNumber() != scenes::kPlayScene || !LevelsHandler::instance) return {};
    const auto& sel = *LevelsHandler::instance;
    const int category = sel.isbeginner ? 0 : sel.isinter ? 1 : sel.isadvance ? 2 : -1;
    if (category < 0) return {};
    const int number = category == 0 ? LevelsHandler::beginnerlvl : category == 1 ? LevelsHandler::interlvl : LevelsHandler::advancelvl;
    if (answers_.empty()) {
      answers_.resize(3);
      const char* files[] = {"levels/beginner.json", "levels/intermediate.json", "levels/advanced.json"};
      for (int c = 0; c < 3; ++c)
        if (auto bytes = E().Files().ReadAsset(files[c]))
          for (const auto& level : content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), files[c]).levels)
            for (const auto& a : level.answers) answers_[static_cast<std::size_t>(c)][level.number].push_back(a.word);
    }
    auto it = answers_[static_cast<std::size_t>(category)].find(number);
    return it == answers_[static_cast<std::size_t>(category)].end() ? std::vector<std::string>{} : it->second;
  }

  // Drags through the letters of one answer along the game driver's path, three frames a leg, as
  // scripted moves between the monkey's own.
  // Now and then it plays the whole level: every answer, one after another.
  void SpellAnAnswer() {
    const auto answers = ShownAnswers();
    if (answers.empty()) return;
    if (Uniform() < 0.4) {
      for (const auto& word : answers) SpellWord(word);
      return;
    }
    SpellWord(answers[static_cast<std::size_t>(Below(static_cast<int>(answers.size())))]);
  }

  void SpellWord(const std::string& word) {
    // The game driver's path; no path when the wheel is not the level's (a panel over it, or
    // another level).
    auto spelled = scenes::GameDriver(P()).SpellPath(word);
    if (!spelled) return;
    const std::vector<Vec2> path = std::move(*spelled);
    const Vec2 first = path.front();
    script_.push_back([this, word, first] {
      Note("spell " + word);
      P().PointerDown(first);
    });
    for (std::size_t i = 1; i < path.size(); ++i)
      for (int k = 1; k <= 3; ++k) {
        const Vec2 at = path[i - 1] + (path[i] - path[i - 1]) * (static_cast<float>(k) / 3.0f);
        script_.push_back([this, at] { P().PointerMove(at); });
      }
    const Vec2 last = path.back();
    script_.push_back([this, last] {
      P().PointerUp(last);
      ++releasesOnWheel_;
      ++spelled_;
    });
    script_.push_back([] {});  // the word play evaluates on its next frame step
  }

  // A selection as the menu's level buttons make it; returns the category.
  int SelectAnyLevel() {
    const int category = Below(3);
    // Only levels the menu would offer: up to one past the saved progress.
    int number[3];
    for (const playscreen::Category* c : playscreen::kCategories)
      number[c->index] = 1 + Below(std::min(c->levels, E().Store().GetInt(c->progressKey) + 1));
    const playscreen::Category& chosen = *playscreen::kCategories[category];
    scenes::SelectLevel({&chosen, number[category]});
    return category;
  }

  void ClearOnPurpose(const ShownButton& b) {
    const Vec2 at = b.box.min + b.box.size * 0.5f;
    Note("tap " + std::string(kClearButton) + " on purpose");
    P().PointerDown(at);
    script_.push_back([this, at] {
      P().PointerUp(at);
      ++clears_;
      clearedAt_ = frame_ + 1;  // the release is seen in the coming frame
    });
  }

  bool Fail(const std::string& what) {
    failures_.push_back(what + "\n" + Report());
    return false;
  }

  bool Check() {
    engine::Engine& e = E();
    if (const int scene = SceneNumber(); scene >= 0 && scene < 3) visited_[scene] = true;
    const Counts c = CountClones(e);
    maxSegments_ = std::max(maxSegments_, c.segments);
    if (c.segments > kMaxSegments) return Fail(std::to_string(c.segments) + " link segments \"Plane*(Clone)\" at once");
    if (c.joints > kMaxJoints) return Fail(std::to_string(c.joints) + " joints \"dot*(Clone)\" at once");

    engine::KeyValueStore& store = e.Store();
    if (store.GetInt("Diamonds") < 0) return Fail("the balance fell to " + std::to_string(store.GetInt("Diamonds")));
    const bool justCleared = clearedAt_ != 0 && frame_ - clearedAt_ <= 2;
    for (std::size_t k = 0; k < std::size(kProgressKeys); ++k) {
      const int now = store.GetInt(kProgressKeys[k]);
      if (now < progress_[k]) {
        if (!(justCleared && !store.HasKey(kProgressKeys[k])))
          return Fail(std::string(kProgressKeys[k]) + " fell from " + std::to_string(progress_[k]) + " to " + std::to_string(now));
      }
      progress_[k] = now;
      bestProgress_ = std::max(bestProgress_, now);
    }

    // Object and call counts: bounded by the largest scene as freshly built plus headroom; while a
    // scene load is under way the old and the new scene may both be alive.
    const std::size_t objects = e.LiveObjectCount();
    const std::size_t everything = engine::LiveGameObjectCount(e);
    maxObjects_ = std::max(maxObjects_, everything);
    if (objects > baseline_ + kObjectHeadroom)
      return Fail(std::to_string(objects) + " live objects in the running scenes (largest fresh scene " + std::to_string(baseline_) + ")");
    if (everything > 2 * baseline_ + kObjectHeadroom)
      return Fail(std::to_string(everything) + " game objects alive in the process (largest fresh scene " + std::to_string(baseline_) + ")");
    const std::size_t pending = e.PendingCallCount();
    maxPending_ = std::max(maxPending_, pending);
    if (pending > maxPendingCalls_) return Fail(std::to_string(pending) + " pending delayed calls");
    return true;
  }

  std::uint64_t seed_;
  std::mt19937_64 rng_;
  std::size_t maxPendingCalls_;
  std::unique_ptr<engine::headless::HeadlessPlatform> platform_;
  std::uint64_t frame_ = 0;
  std::deque<std::string> recent_;
  std::vector<std::string> failures_;

  bool pressed_ = false;
  bool pressedOnWheel_ = false;
  int pressedFrames_ = 0;
  Vec2 dragTarget_{360, 640};
  Vec2 legFrom_{360, 640};
  int legFrames_ = 0;
  int legLength_ = 1;
  int focusLostFrames_ = 0;

  int progress_[3] = {0, 0, 0};
  std::uint64_t clearedAt_ = 0;
  std::size_t baseline_ = 0;
  std::size_t maxObjects_ = 0;
  std::size_t maxPending_ = 0;
  int maxSegments_ = 0;
  int releasesOnWheel_ = 0;
  int sceneLoads_ = 0;
  int clears_ = 0;
  int spelled_ = 0;
  bool visited_[3] = {false, false, false};
  std::deque<std::function<void()>> script_;
  std::vector<std::map<int, std::vector<std::string>>> answers_;  // per category: level -> answers

 public:
  int Spelled() const { return spelled_; }
  bool VisitedEveryScene() const { return visited_[0] && visited_[1] && visited_[2]; }
  int MaxProgress() const { return std::max({progress_[0], progress_[1], progress_[2], bestProgress_}); }
  int bestProgress_ = 0;
};

TEST(MonkeySoak, HalfAnHourOfRandomPlayKeepsEveryInvariantOnEveryFrame) {
  const std::uint64_t seed = EnvNumber("QUILLORY_SOAK_SEED", 20240611);
  const double minutes = static_cast<double>(EnvNumber("QUILLORY_SOAK_MINUTES", 30));
  const double fps = static_cast<double>(EnvNumber("QUILLORY_SOAK_FPS", 60));
  const auto data = std::filesystem::temp_directory_path() / "quillory-tests" / ("soak-" + std::to_string(seed));
  std::filesystem::remove_all(data);
  std::filesystem::create_directories(data);

  engine::LogCapture log;  // keeps the game's lines off the test output
  const auto started = std::chrono::steady_clock::now();
  Monkey monkey(seed, 1.0 / fps, data.string());
  const auto frames = static_cast<std::uint64_t>(minutes * 60.0 * fps);
  while (monkey.Frames() < frames) {
    if (!monkey.Frame()) break;
    if (log.Lines().size() > 20000) log.Clear();
  }
  const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

  for (const auto& f : monkey.Failures()) ADD_FAILURE() << f;
  std::printf("soak: seed %llu, %llu frames (%.1f simulated minutes at %.0f fps) in %.1f s; %d wheel releases, "
              "%d answers spelled, best progress %d, %d outside scene loads, %d clears; peak %zu objects, %zu pending calls, %d segments\n",
              static_cast<unsigned long long>(seed), static_cast<unsigned long long>(monkey.Frames()),
              static_cast<double>(monkey.Frames()) / fps / 60.0, fps, wall, monkey.Evaluations(), monkey.Spelled(), monkey.MaxProgress(), monkey.SceneLoads(),
              monkey.Clears(), monkey.MaxObjects(), monkey.MaxPending(), monkey.MaxSegments());
  // The monkey must have played: words spelled on the wheel and every scene visited.
  EXPECT_GT(monkey.Evaluations(), 50) << "seed " << seed;
  EXPECT_GT(monkey.MaxSegments(), 1) << "no drag ever linked two letters; seed " << seed;
  if (minutes >= 30) {
    EXPECT_GT(monkey.MaxProgress(), 0) << "no level was ever completed; seed " << seed;
    EXPECT_TRUE(monkey.VisitedEveryScene()) << "the monkey did not reach all three scenes; seed " << seed;
  }
  std::filesystem::remove_all(data);
}

}  // namespace
