#include "scenes/autoplay.h"

#include <cctype>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/level_file.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"

namespace scenes {

// ------------------------------------------------------------------ driver

engine::GameObject* GameDriver::Shown(const std::string& name) const { return p_.GetEngine().Find(name); }

bool GameDriver::ScreenCentre(const std::string& name, engine::Vec2& out) const {
  engine::GameObject* o = Shown(name);
  auto* rect = o != nullptr ? o->GetComponent<engine::UIRect>() : nullptr;
  if (rect == nullptr) return false;
  const auto box = rect->ScreenBox();
  out = box.min + box.size * 0.5f;
  return true;
}

bool GameDriver::Tap(const std::string& name) {
  engine::GameObject* o = Shown(name);
  if (o == nullptr) {
    error_ = "\"" + name + "\" is not on screen";
    return false;
  }
  auto* button = o->GetComponent<engine::Button>();
  if (button == nullptr || !button->interactable) {
    error_ = "\"" + name + "\" cannot be pressed";
    return false;
  }
  engine::Vec2 at;
  if (!ScreenCentre(name, at)) {
    error_ = "\"" + name + "\" has no place on screen";
    return false;
  }
  p_.Tap(at);
  return true;
}

bool GameDriver::Spell(const std::string& word, int settleFrames) {
  std::vector<engine::GameObject*> letters = p_.GetEngine().FindAllWithTag("buttons");
  std::vector<bool> used(letters.size(), false);
  const engine::Vec2 centre(PlayLayout::kWheelCentreX, PlayLayout::kWheelCentreY);
  std::vector<engine::Vec2> path;
  for (char c : word) {
    const char want = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    bool found = false;
    for (size_t i = 0; i < letters.size() && !found; ++i) {
      if (used[i] || letters[i]->ChildCount() == 0) continue;
      const auto* label = letters[i]->Children()[0]->GetComponent<engine::Text>();
      if (label == nullptr || label->text.size() != 1 ||
          std::toupper(static_cast<unsigned char>(label->text[0])) != want)
        continue;
      used[i] = true;
      found = true;
      if (!path.empty()) path.push_back(centre);
      path.push_back(ScreenOf(*letters[i]));
    }
    if (!found) {
      error_ = std::string("the wheel has no free letter ") + want + " for " + word;
      return false;
    }
  }
  p_.Drag(path, framesPerLeg_);
  p_.Step(settleFrames);
  return true;
}

bool GameDriver::WaitUntil(const std::function<bool()>& condition, double maxSeconds) {
  const int frames = p_.FramesIn(maxSeconds);
  for (int i = 0; i < frames; ++i) {
    if (condition()) return true;
    p_.Step();
  }
  return condition();
}

int GameDriver::ActiveSceneNumber() const {
  const engine::Scene* s = p_.GetEngine().ActiveScene();
  return s != nullptr ? s->Number() : -1;
}

// ------------------------------------------------------------------ the run

namespace {
struct CategoryRun {
  const playscreen::Category* category;
  const char* button;  // on the category screen
  const char* prefix;  // of its level list's objects
  const char* file;    // its level file
};
const CategoryRun kRuns[] = {
    {&playscreen::kBeginner, menu_names::kBeginner, "Beginner", "levels/beginner.json"},
    {&playscreen::kIntermediate, menu_names::kIntermediate, "Intermediate", "levels/intermediate.json"},
    {&playscreen::kAdvanced, menu_names::kAdvanced, "Advanced", "levels/advanced.json"},
};
constexpr double kScreenSettle = 1.6;  // a menu transition and its hide
}  // namespace

int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out) {
  AutoplayReport report;
  return RunHeadlessAutoplay(options, out, report);
}

int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out, AutoplayReport& report) {
  auto say = [&](const std::string& line) {
    out << line << '\n';
    out.flush();
    report.lines.push_back(line);
  };
  engine::headless::HeadlessPlatform p(
      engine::headless::Options{options.assetsFolder, options.dataFolder, options.seed, 1.0 / 60.0, options.echoLog});
  engine::Engine& e = p.GetEngine();
  GameDriver d(p, options.framesPerLeg);
  RegisterGameScenes(e);
  e.LoadSceneNow(kSplashScene);

  bool failed = false;
  auto fail = [&](const std::string& what) {
    say("autoplay stopped: " + what);
    failed = true;
  };
  if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kMenuScene; }, 3)) fail("the menu did not open");
  p.Step(2);
  if (!failed && d.IsShown("RatePanel") && !d.Tap("LaterButton")) fail(d.LastError());

  for (const auto& c : kRuns) report.total += c.category->levels;

  bool onCategoryScreen = false;
  for (size_t ci = 0; ci < std::size(kRuns) && !failed; ++ci) {
    const CategoryRun& run = kRuns[ci];
    std::vector<content::LevelDefinition> levels;
    if (auto bytes = e.Files().ReadAsset(run.file)) {
      levels = content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), run.file).levels;
    }
    if (static_cast<int>(levels.size()) != run.category->levels) {
      fail(std::string(run.file) + " holds " + std::to_string(levels.size()) + " playable levels, not " +
           std::to_string(run.category->levels));
      break;
    }
    // To the category's level list through the menus.
    if (!onCategoryScreen) {
      if (!d.Tap(menu_names::kPlay)) { fail(d.LastError()); break; }
      p.Advance(kScreenSettle);
    }
    if (!d.Tap(run.button)) { fail(d.LastError()); break; }
    p.Advance(kScreenSettle);
    if (!d.Tap(std::string(run.prefix) + "Level1")) { fail(d.LastError()); break; }

    for (const content::LevelDefinition& level : levels) {
      if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kPlayScene; }, 5)) {
        fail("the play scene did not open for " + std::string(run.category->name) + " " + std::to_string(level.number));
        break;
      }
      p.Step(2);  // the level's behaviours start
      const double startedAt = e.Time().GameTime();
      const int diamondsBefore = e.Store().GetInt("Diamonds");
      int spelled = 0;
      for (const auto& answer : level.answers) {
        if (!d.Spell(answer.word)) break;
        ++spelled;
      }
      const bool done = d.WaitUntil(
          [&] { return d.IsShown("CompletePanel") && e.Store().GetInt("Diamonds") >= diamondsBefore + 30; }, 8);
      std::ostringstream line;
      line << run.category->name << ' ' << level.number << ": " << spelled << " answers spelled, " << std::fixed
           << std::setprecision(2) << e.Time().GameTime() - startedAt << " s";
      say(line.str());
      if (!done) {
        fail(std::string(run.category->name) + " " + std::to_string(level.number) + " did not complete" +
             (d.LastError().empty() ? "" : " (" + d.LastError() + ")"));
        break;
      }
      ++report.completed;
      if (!d.Tap(play_names::kNext)) { fail(d.LastError()); break; }
      p.Step();
    }
    if (failed) break;
    // After the last level next returns to the category's list; back leads to the category screen.
    if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kMenuScene && d.IsShown(std::string(run.prefix) + "LevelsPanel"); }, 3)) {
      fail(std::string("the ") + run.category->name + " level list did not come back");
      break;
    }
    p.Step(2);
    if (ci + 1 < std::size(kRuns)) {
      if (!d.Tap(std::string(run.prefix) + "BackButton")) { fail(d.LastError()); break; }
      p.Advance(kScreenSettle);
      onCategoryScreen = true;
    }
  }

  say("completed " + std::to_string(report.completed) + " of " + std::to_string(report.total) + " levels");
  for (const auto& c : kRuns) {
    const int v = e.Store().GetInt(c.category->progressKey);
    report.progress[c.category->progressKey] = v;
    say(std::string(c.category->progressKey) + " " + std::to_string(v));
  }
  report.diamonds = e.Store().GetInt("Diamonds");
  say("Diamonds " + std::to_string(report.diamonds));
  return failed || report.completed != report.total ? 1 : 0;
}

}  // namespace scenes
