#include "scenes/autoplay.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/level_file.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"

namespace scenes {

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
      const int spelled = d.PlayLevel();
      const bool done = d.WaitUntil(
          [&] { return d.IsShown("CompletePanel") && e.Store().GetInt("Diamonds") >= diamondsBefore + 30; }, 8);
      std::ostringstream line;
      line << run.category->name << ' ' << level.number << ": " << std::max(spelled, 0) << " answers spelled, " << std::fixed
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
