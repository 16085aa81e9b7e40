/*
 * Plays levels through the game's own scenes on a headless platform and turns the outcome into
 * printed lines and an exit status. Each run launches on the splash, waits for the menu, then
 * alternates GameDriver taps with stepped time, reading results back from the store. A failure is
 * kept in the Reporter's flag: the loops stop on it, yet the closing summary is still printed and
 * the status becomes 1. The single-level run skips the menus by setting the selection itself.
 */
#include "scenes/autoplay.h"

#include <algorithm>
#include <iomanip>
#include <memory>
#include <optional>
#include <ostream>
#include <sstream>

#include "daily/daily_streak.h"
#include "platform/engine.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "playscreen/diamond_balance.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/level_choice.h"
#include "scenes/level_file.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"

namespace scenes {

// ------------------------------------------------------------------ the run

namespace {
constexpr double kScreenSettle = 1.6;  // a menu transition and its hide

// Prints the report's lines as they come and keeps them.
struct Reporter {
  // Both references point at the caller's objects, so the lines printed before an early stop are
  // already in the report.
  std::ostream& out;
  std::vector<std::string>& lines;
  bool failed = false;
  void Say(const std::string& line) {
    out << line << '\n';
    // Flushed line by line so that progress can be followed while a long run is still going.
    out.flush();
    lines.push_back(line);
  }
  // Only prints and sets the flag. The caller still has to leave its loop or return.
  void Fail(const std::string& what) {
    Say("autoplay stopped: " + what);
    failed = true;
  }
};

// The game launched headless on the splash, on `today` when one is given.
std::unique_ptr<engine::headless::HeadlessPlatform> Launch(const AutoplayOptions& options,
                                                           std::optional<engine::CalendarDate> today = {}) {
  auto p = std::make_unique<engine::headless::HeadlessPlatform>(
      engine::headless::Options{options.assetsFolder, options.dataFolder, options.seed, 1.0 / 60.0, options.echoLog,
                                options.echoProblems});
  // The fixed date is in place before the first scene loads, so no scene starts on the real date.
  if (today) p->GetEngine().SetDates(std::make_unique<engine::FixedDateService>(*today));
  RegisterGameScenes(p->GetEngine());
  p->GetEngine().LoadSceneNow(kSplashScene);
  return p;
}
}  // namespace

namespace {
// The summary lines, and the exit status: 0 only when every level was completed and the progress
// reached the disk.
template <class Say>
int Summary(engine::Engine& e, bool failed, AutoplayReport& report, const Say& say) {
  say("completed " + std::to_string(report.completed) + " of " + std::to_string(report.total) + " levels");
  for (const playscreen::Category* c : playscreen::kCategories) {
    const int v = e.Store().GetInt(c->progressKey);
    report.progress[c->progressKey] = v;
    say(std::string(c->progressKey) + " " + std::to_string(v));
  }
  report.diamonds = playscreen::DiamondBalance::Read(e.Store());
  say("Diamonds " + std::to_string(report.diamonds));
  // The flush result is part of the status: a run that completed every level still returns 1 when
  // the store could not be written.
  report.saved = e.Store().Flush();
  if (!report.saved) say("progress was not saved: " + e.Store().Path() + " could not be written (see the lines above)");
  return failed || report.completed != report.total || !report.saved ? 1 : 0;
}
}  // namespace

int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out) {
  AutoplayReport report;
  return RunHeadlessAutoplay(options, out, report);
}

int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out, AutoplayReport& report) {
  Reporter r{out, report.lines};
  auto say = [&](const std::string& line) { r.Say(line); };
  auto fail = [&](const std::string& what) { r.Fail(what); };
  // An alias of the reporter's flag, so the conditions below see a failure reported through the
  // lambda.
  bool& failed = r.failed;
  auto launch = Launch(options);
  engine::headless::HeadlessPlatform& p = *launch;
  engine::Engine& e = p.GetEngine();
  GameDriver d(p, options.framesPerLeg);
  if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kMenuScene; }, 3)) fail("the menu did not open");
  p.Step(2);
  // The panel is optional: when it is not shown the tap is skipped and nothing fails.
  if (!failed && d.IsShown("RatePanel") && !d.Tap("LaterButton")) fail(d.LastError());

  // One level, from the play scene opening to its reward; false when it did not complete.
  auto playLevel = [&](const playscreen::Category& category, int number) {
    if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kPlayScene; }, 5)) {
      fail("the play scene did not open for " + std::string(category.name) + " " + std::to_string(number));
      return false;
    }
    p.Step(2);  // the level's behaviours start
    const double startedAt = e.Time().GameTime();
    // Read before any answer is spelled, because completion is recognised by how far the balance
    // has grown since.
    const int diamondsBefore = playscreen::DiamondBalance::Read(e.Store());
    const int spelled = d.PlayLevel();
    // Both signs are needed: the panel is up and the balance has risen by at least 30. Starting
    // from 120, the wait ends only once 150 or more is read, so the run does not move on before
    // the reward is stored.
    const bool done = d.WaitUntil(
        [&] { return d.IsShown("CompletePanel") && playscreen::DiamondBalance::Read(e.Store()) >= diamondsBefore + 30; }, 8);
    std::ostringstream line;
    // A negative count from PlayLevel is printed as 0. The line is printed for a level that did
    // not complete too, ahead of the failure line.
    line << category.name << ' ' << number << ": " << std::max(spelled, 0) << " answers spelled, " << std::fixed
         << std::setprecision(2) << e.Time().GameTime() - startedAt << " s";
    say(line.str());
    if (!done) {
      fail(std::string(category.name) + " " + std::to_string(number) + " did not complete" +
           (d.LastError().empty() ? "" : " (" + d.LastError() + ")"));
      return false;
    }
    ++report.completed;
    return true;
  };

  if (options.level) {
    report.total = 1;
    if (!failed) {
      // The selection comes before the load because the play scene reads it to know which level to
      // build.
      SelectLevel(*options.level);
      e.LoadScene(kPlayScene);
      // The result can be dropped: the completed count and the failure flag carry it to Summary.
      playLevel(*options.level->category, options.level->number);
    }
    return Summary(e, failed, report, say);
  }

  // Summed before anything is played, so a run that stops early is still measured against all
  // levels.
  for (const playscreen::Category* c : playscreen::kCategories) report.total += c->levels;

  // False only for the first category, which is reached through the play button. Later ones start
  // from the category screen that the back button led to.
  bool onCategoryScreen = false;
  for (size_t ci = 0; ci < std::size(playscreen::kCategories) && !failed; ++ci) {
    const playscreen::Category& run = *playscreen::kCategories[ci];
    const LevelLibrary& library = LevelLibrary::Of(e);
    int playable = 0;
    // Counted before the category is entered: if 19 of 20 levels were playable, the run would stop
    // here with that count instead of failing somewhere in the middle.
    for (int number = 1; number <= run.levels; ++number) playable += library.Playable(run, number) ? 1 : 0;
    if (playable != run.levels) {
      fail(std::string(run.levelFile) + " holds " + std::to_string(playable) + " playable levels, not " +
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
    // Only level 1 is opened by its own button; the following levels are reached through next.
    if (!d.Tap(std::string(run.title) + "Level1")) { fail(d.LastError()); break; }

    for (int number = 1; number <= run.levels; ++number) {
      // This break leaves the inner loop alone; the check of failed after it ends the whole run.
      if (!playLevel(run, number)) break;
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
    // The last category has no successor, so the run ends on its level list.
    if (ci + 1 < std::size(playscreen::kCategories)) {
      if (!d.Tap(std::string(run.title) + "BackButton")) { fail(d.LastError()); break; }
      p.Advance(kScreenSettle);
      onCategoryScreen = true;
    }
  }

  return Summary(e, failed, report, say);
}

int RunHeadlessDailyAutoplay(const AutoplayOptions& options, engine::CalendarDate from, int days, std::ostream& out,
                             DailyAutoplayReport& report) {
  Reporter r{out, report.lines};
  auto say = [&](const std::string& line) { r.Say(line); };
  auto fail = [&](const std::string& what) { r.Fail(what); };
  bool& failed = r.failed;
  // The launch already stands on the first date, so setToday is needed only from the second day
  // on.
  auto launch = Launch(options, from);
  engine::headless::HeadlessPlatform& p = *launch;
  engine::Engine& e = p.GetEngine();
  auto setToday = [&](engine::CalendarDate d) { e.SetDates(std::make_unique<engine::FixedDateService>(d)); };
  GameDriver d(p, options.framesPerLeg);
  // Requires the daily button as well as the scene number, so the next tap has something to hit.
  auto inMenu = [&] { return d.ActiveSceneNumber() == kMenuScene && d.IsShown(menu_names::kDaily); };
  if (!d.WaitUntil(inMenu, 3)) fail("the menu did not open");
  for (int i = 0; i < days && !failed; ++i) {
    // Matches the date the game sees, since each finished day moves the service one day on. From
    // 10 March, i = 2 gives 12 March.
    const engine::CalendarDate date = from.AddDays(i);
    p.Step(2);
    // Checked on every day, because each return to the menu may bring the panel up.
    if (d.IsShown("RatePanel")) {
      if (!d.Tap("LaterButton")) { fail(d.LastError()); break; }
      d.WaitUntil([&] { return !d.IsShown("RatePanel"); }, 3);  // its veil takes presses until it goes
    }
    if (!d.Tap(menu_names::kDaily)) { fail(date.ToString() + ": " + d.LastError()); break; }
    if (!d.WaitUntil([&] { return d.ActiveSceneNumber() == kPlayScene; }, 5)) {
      fail("the play scene did not open for " + date.ToString());
      break;
    }
    p.Step(2);  // the level's behaviours start
    const double startedAt = e.Time().GameTime();
    // Taken before play so that the day's line can print the gain: 50 before and 80 after prints
    // +30.
    const int diamondsBefore = e.Store().GetInt("Diamonds");
    const int spelled = d.PlayLevel();
    const bool done = d.WaitUntil([&] { return d.IsShown(play_names::kDailyCard); }, 8);
    // Asked about the day just played, before the date service moves on.
    daily::DailyStreak streak(e.Store());
    std::ostringstream line;
    line << date.ToString() << ": " << std::max(spelled, 0) << " answers spelled, streak " << streak.CurrentStreak(date)
         << ", +" << e.Store().GetInt("Diamonds") - diamondsBefore << " diamonds, " << std::fixed << std::setprecision(2)
         << e.Time().GameTime() - startedAt << " s";
    say(line.str());
    if (!done) {
      fail(date.ToString() + " did not complete" + (d.LastError().empty() ? "" : " (" + d.LastError() + ")"));
      break;
    }
    ++report.completed;
    // The night passes while the card is up; the menu opens on the next day.
    setToday(date.AddDays(1));
    if (!d.Tap(play_names::kDailyMenu)) { fail(d.LastError()); break; }
    if (!d.WaitUntil(inMenu, 3)) { fail("the menu did not come back after " + date.ToString()); break; }
  }
  daily::DailyStreak streak(e.Store());
  // Asked about the last date of the run, not the service's date, which is one day further after a
  // full run: 7 days from 1 March ask about 7 March while the service stands on 8 March.
  report.streak = streak.CurrentStreak(from.AddDays(days - 1));
  report.best = streak.BestStreak();
  report.diamonds = e.Store().GetInt("Diamonds");
  say("completed " + std::to_string(report.completed) + " of " + std::to_string(days) + " daily puzzles");
  say("dailystreak " + std::to_string(report.streak));
  say("dailybest " + std::to_string(report.best));
  say("Diamonds " + std::to_string(report.diamonds));
  // An early stop leaves completed below days, so either test gives 1.
  return failed || report.completed != days ? 1 : 0;
}

}  // namespace scenes
