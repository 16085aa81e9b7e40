#include "scenes/autoplay.h"

#include <algorithm>
#include <iomanip>
#include <ostream>
#include <sstream>

#include "platform/engine.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "playscreen/diamond_balance.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/level_file.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"

namespace scenes {

// ------------------------------------------------------------------ the run

namespace {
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

  for (const playscreen::Category* c : playscreen::kCategories) report.total += c->levels;

  bool onCategoryScreen = false;
  for (size_t ci = 0; ci < std::size(playscreen::kCategories) && !failed; ++ci) {
    const playscreen::Category& run = *playscreen::kCategories[ci];
    std::vector<content::LevelDefinition> levels;
    if (auto bytes = e.Files().ReadAsset(run.levelFile)) {
      levels = content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), run.levelFile).levels;
    }
    if (static_cast<int>(levels.size()) != run.levels) {
      fail(std::string(run.levelFile) + " holds " + std::to_string(levels.size()) + " playable levels, not " +
           std::to_string(run.levels));
      break;
    }
    // To the category's level list through the menus.
    if (!onCategoryScreen) {
      if (!d.Tap(menu_names::kPlay)) { fail(d.LastError()); break; }
      p.Advance(kScreenSettle);
    }
    if (!d.Tap(run.categoryButton)) { fail(d.LastError()); break; }
    p.Advance(kScreenSettle);
    if (!d.Tap(std::string(run.title) + "Level1")) { fail(d.LastError()); break; }

    for (const content::LevelDefinition& level : levels) {
      if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kPlayScene; }, 5)) {
        fail("the play scene did not open for " + std::string(run.name) + " " + std::to_string(level.number));
        break;
      }
      p.Step(2);  // the level's behaviours start
      const double startedAt = e.Time().GameTime();
      const int diamondsBefore = playscreen::DiamondBalance::Read(e.Store());
      const int spelled = d.PlayLevel();
      const bool done = d.WaitUntil(
          [&] { return d.IsShown("CompletePanel") && playscreen::DiamondBalance::Read(e.Store()) >= diamondsBefore + 30; }, 8);
      std::ostringstream line;
      line << run.name << ' ' << level.number << ": " << std::max(spelled, 0) << " answers spelled, " << std::fixed
           << std::setprecision(2) << e.Time().GameTime() - startedAt << " s";
      say(line.str());
      if (!done) {
        fail(std::string(run.name) + " " + std::to_string(level.number) + " did not complete" +
             (d.LastError().empty() ? "" : " (" + d.LastError() + ")"));
        break;
      }
      ++report.completed;
      if (!d.Tap(play_names::kNext)) { fail(d.LastError()); break; }
      p.Step();
    }
    if (failed) break;
    // After the last level next returns to the category's list; back leads to the category screen.
    if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kMenuScene && d.IsShown(std::string(run.title) + "LevelsPanel"); }, 3)) {
      fail(std::string("the ") + run.name + " level list did not come back");
      break;
    }
    p.Step(2);
    if (ci + 1 < std::size(playscreen::kCategories)) {
      if (!d.Tap(std::string(run.title) + "BackButton")) { fail(d.LastError()); break; }
      p.Advance(kScreenSettle);
      onCategoryScreen = true;
    }
  }

  say("completed " + std::to_string(report.completed) + " of " + std::to_string(report.total) + " levels");
  for (const playscreen::Category* c : playscreen::kCategories) {
    const int v = e.Store().GetInt(c->progressKey);
    report.progress[c->progressKey] = v;
    say(std::string(c->progressKey) + " " + std::to_string(v));
  }
  report.diamonds = playscreen::DiamondBalance::Read(e.Store());
  say("Diamonds " + std::to_string(report.diamonds));
  return failed || report.completed != report.total ? 1 : 0;
}

}  // namespace scenes
