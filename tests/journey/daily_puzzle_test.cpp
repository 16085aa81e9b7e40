// The daily puzzle through the real menus: the button, the level alone under its own look, the
// completion card, the share text, the calendar, a file that gives no puzzle, and the headless run
// of many dates.
#include <regex>
#include <sstream>

#include "daily/daily_menu.h"
#include "daily/daily_streak.h"
#include "platform/render.h"
#include "scenes/autoplay.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"
#include "scenes/theme.h"
#include "support/daily_fixture.h"
#include "support/game_fixture.h"

namespace journey {

using dailytest::Day;
namespace {

// SetUp only prepares the folders and no game runs until a test calls LaunchOn. LaunchOn reads
// `data` and `assets` at that moment, so a test that wants other folders sets them first.
// Launching again with `data` unchanged opens the same store, which is how a test plays a second
// day or returns to the same one.
class DailyPuzzle : public gametest::GameFixture {
 protected:
  void SetUp() override {
    data = OwnFolder("daily-data");
    // Forty dates from December 1 reach January 9, 2027; the tests rely on both ends of that
    // range.
    assets = dailytest::MakeDailyAssets(OwnFolder("daily-assets"), Day("2026-12-01"), 40);
  }
  // A launch on `today`, through the splash to the menu.
  void LaunchOn(const char* today) {
    // The driver is built on a reference to the platform, so it goes first; the old platform must
    // be gone before the new one opens the same data folder.
    driver.reset();
    platform.reset();
    platform = std::make_unique<engine::headless::HeadlessPlatform>(
        engine::headless::Options{assets, data, 7, 1.0 / 60.0, false});
    // The fixed date has to be in place before the first scene loads, or the menu would come up
    // under another day.
    E().SetDates(std::make_unique<engine::FixedDateService>(Day(today)));
    driver = std::make_unique<scenes::GameDriver>(*platform);
    scenes::RegisterGameScenes(E());
    E().LoadSceneNow(scenes::kSplashScene);
    ToMenu();
    // Launches on one data folder add up, and a later one opens the rate prompt over the menu,
    // where it would be in the way of the taps that follow.
    if (Shown("RatePanel")) Tap("LaterButton");
  }
  // From the menu's loading screen into the play scene.
  void WaitForPlay() {
    // Covers the loading screen's wait, then a few frames for the scene change. A failed ASSERT in
    // this helper returns from the helper only; the calling test runs on.
    Advance(3.0);
    Step(3);
    ASSERT_EQ(Scene(), scenes::kPlayScene);
  }
  // Plays the running level to its end and waits for the daily card.
  void FinishAndWaitForCard() {
    // Both calls report failure as a negative number: a level that could not be played, or a card
    // that did not show within 5 s.
    ASSERT_GE(D().PlayLevel(), 0) << D().LastError();
    ASSERT_GE(FramesUntil([&] { return Shown(scenes::play_names::kDailyCard); }, 5), 0);
  }
  // Needs the DailyPuzzle object and its calendar component to exist, since neither pointer is
  // tested here.
  daily::DailyCalendar& Calendar() { return *Named("DailyPuzzle")->GetComponent<daily::DailyCalendar>(); }
  // Cells count from 0 but their objects are named from 1: December 1, 2026 is cell 1, so its
  // object is "Day2". A date with no cell gives null, which Usable accepts.
  engine::GameObject* Cell(const char* date) {
    const int cell = Calendar().CellOf(Day(date));
    return cell < 0 ? nullptr : D().Shown("Day" + std::to_string(cell + 1));
  }
  // A cell that is absent, has no button or has a disabled one is equally unusable, so a false
  // result does not tell which it was.
  bool Usable(engine::GameObject* o) {
    auto* b = o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
    return b != nullptr && b->interactable;
  }
  // Also false when the daily button itself is not shown, so the tests expecting false check the
  // button's date text as well.
  bool DailyTicked() {
    engine::GameObject* b = D().Shown(scenes::menu_names::kDaily);
    engine::GameObject* tick = b != nullptr ? b->FindChild("Tick") : nullptr;
    return tick != nullptr && tick->ActiveSelf();
  }
  std::string assets;
};

TEST_F(DailyPuzzle, TheButtonOpensTodaysLevelAloneAndItsCardShowsTheStreakAndGoesBackToTheMenu) {
  LaunchOn("2026-12-24");
  EXPECT_EQ(TextOf("Date"), "Thu, Dec 24");
  EXPECT_FALSE(DailyTicked());
  Tap(scenes::menu_names::kDaily);
  WaitForPlay();

  // The day's level alone, under the daily look, named by its date.
  for (const char* category : {"beginnerlevels", "interlevels", "advancedlevels"}) EXPECT_EQ(Named(category), nullptr);
  ASSERT_EQ(Named("dailylevels")->ChildCount(), 1);
  EXPECT_TRUE(Named("dailylevels")->Child(0)->ActiveSelf());
  EXPECT_TRUE(Shown("DailyLabel"));
  EXPECT_EQ(TextOf("LevelWord") + " " + TextOf("LevelTitle"), "Dec 24");
  EXPECT_EQ(Named("Background")->GetComponent<engine::SpriteRenderer>()->sprite.Get(),
            scenes::Theme::Get().Sprite("sky_daily"));

  // Counted now, while the play scene's slots exist, for the share text checked further down.
  // Slots with an empty answer are not words and are left out.
  int words = 0;
  for (const CharObject::Slot& slot : Word().Slots()) words += slot.answer->empty() ? 0 : 1;
  ASSERT_GE(D().PlayLevel(), 1);
  Step(2);
  // Recorded and paid the moment it is done; the card follows 3 s later, as any level's does.
  EXPECT_EQ(Store().GetInt("Diamonds"), 25);
  EXPECT_EQ(Store().GetInt("daily20261224"), 1);
  EXPECT_FALSE(Shown(scenes::play_names::kDailyCard));
  // 3 s at 60 frames a second is 180 frames; the margin of 3 takes in the two frames already
  // stepped since the level ended.
  const int frames = FramesUntil([&] { return Shown(scenes::play_names::kDailyCard); }, 5);
  EXPECT_NEAR(frames, 180, 3);
  EXPECT_EQ(TextOf("Title"), "Daily puzzle done");
  EXPECT_EQ(TextOf("Streak"), "1");
  EXPECT_EQ(TextOf("Best"), "Best streak: 1");
  EXPECT_EQ(TextOf("Reward"), "+25 diamonds");
  EXPECT_EQ(TextOf("Date"), "Thursday, December 24, 2026");
  EXPECT_FALSE(Shown(scenes::play_names::kNext));
  EXPECT_FALSE(Shown("CompletePanel"));
  // Long enough for an ordinary level's reward, due 1.1 s after its panel, to have arrived; it
  // would lift the balance above 25.
  Advance(2);
  EXPECT_EQ(Store().GetInt("Diamonds"), 25);  // no level reward besides

  Tap(scenes::play_names::kDailyShare);
  EXPECT_EQ(platform->GetShell().clipboard,
            "Quillory daily 2026-12-24: " + std::to_string(words) + " words, no hints, streak 1");

  Tap(scenes::play_names::kDailyMenu);
  ASSERT_GE(FramesUntil([&] { return Scene() == scenes::kMenuScene && Shown(scenes::menu_names::kDaily); }, 2), 0);
  Step(2);
  EXPECT_TRUE(DailyTicked());

  // A second launch the same day: still done, and playing it again pays nothing.
  LaunchOn("2026-12-24");
  EXPECT_TRUE(DailyTicked());
  Tap(scenes::menu_names::kDaily);
  WaitForPlay();
  FinishAndWaitForCard();
  EXPECT_EQ(TextOf("Reward"), "Already done: no new diamonds");
  EXPECT_EQ(Store().GetInt("Diamonds"), 25);
  EXPECT_EQ(TextOf("Streak"), "1");
}

TEST_F(DailyPuzzle, AHintTakenBeforeTheGameWasLeftIsStillInTheShareText) {
  data = OwnFolder("hint-data");
  LaunchOn("2026-12-05");
  // Exactly the price of one hint, so the balance of 0 below shows that the hint was taken and
  // paid for.
  Store().SetInt("Diamonds", 60);
  Tap(scenes::menu_names::kDaily);
  WaitForPlay();
  Tap("hintbtn");
  Step(2);
  EXPECT_EQ(Store().GetInt("Diamonds"), 0);
  // Leave for the menu, then come back to the same puzzle: the hint is remembered.
  Tap(scenes::play_names::kSettings);
  Advance(0.5);
  Tap("MenuButton");
  ASSERT_GE(FramesUntil([&] { return Scene() == scenes::kMenuScene && Shown(scenes::menu_names::kDaily); }, 2), 0);
  Tap(scenes::menu_names::kDaily);
  WaitForPlay();
  FinishAndWaitForCard();
  Tap(scenes::play_names::kDailyShare);
  // Only the end of the text is compared, because this test does not count the words. It also
  // fixes the singular "1 hint".
  EXPECT_NE(platform->GetShell().clipboard.find(", 1 hint, streak 1"), std::string::npos)
      << platform->GetShell().clipboard;
}

TEST_F(DailyPuzzle, AFileThatGivesNoPuzzleForTheDateSaysSoAndTheRestOfTheGamePlaysOn) {
  const std::string corrupt = "{\"category\": \"daily\", \"levels\": [ {\"date\": \"2026-12-24\", ";
  // Well-formed JSON, unlike the text above, which breaks off in the middle. The level fails on
  // its content: CAT needs C and T, and the wheel offers only A and B.
  const std::string badLevel =
      R"({"category":"daily","levels":[{"date":"2026-12-24","number":24,"letters":["A","B"],"grid":{"cols":3,"rows":3},)"
      R"("answers":[{"word":"CAT","slot":5,"cells":[[0,0],[1,0],[2,0]]}]}]})";
  struct Case {
    // Also part of both folder names, so each case needs its own text, fit for a path.
    const char* what;
    const std::string* text;
    bool withFile;
    const char* today;
  };
  // A null text with the file present keeps the generated puzzles; the third case fails by its
  // date alone, March 1 being past January 9.
  const Case cases[] = {{"no daily file", nullptr, false, "2026-12-24"},
                        {"a corrupt file", &corrupt, true, "2026-12-24"},
                        {"a date outside the file", nullptr, true, "2027-03-01"},
                        {"a level that cannot be played", &badLevel, true, "2026-12-24"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    assets = dailytest::MakeDailyAssets(OwnFolder(std::string("nopuzzle-") + c.what), Day("2026-12-01"), 40, 1, c.text,
                                        c.withFile);
    data = OwnFolder(std::string("nopuzzle-data-") + c.what);
    LaunchOn(c.today);
    EXPECT_EQ(TextOf("Date"), daily::DailyButton::kNoPuzzle);
    // The button opens the calendar instead, where today cannot be played.
    Tap(scenes::menu_names::kDaily);
    // Longer than the wait in WaitForPlay, so a level that had started to load would show up as a
    // change of scene.
    Advance(3.5);
    EXPECT_EQ(Scene(), scenes::kMenuScene);
    EXPECT_TRUE(Shown("DailyCalendarPanel"));
    EXPECT_FALSE(Usable(Cell(c.today)));
    Tap("DailyCalendarBackButton");
    Step();
    OpenLevel("BeginnerButton", "BeginnerLevel1");
    EXPECT_TRUE(Shown("beginner level 1"));
  }
}

TEST_F(DailyPuzzle, TheCalendarMarksTheMonthAndAMissedDayPlayedLateCountsButNotForTheStreak) {
  LaunchOn("2026-12-24");
  daily::DailyStreak streak(Store());
  // Recorded through DailyStreak, with the puzzle's date first and the day it was played second.
  // December 22 played on the 23rd is late and does not link the days around it, so the streak on
  // the 24th is 1, from the 23rd alone. Today's open puzzle does not break it.
  ASSERT_EQ(streak.Complete(Day("2026-12-20"), Day("2026-12-20"), nullptr).state, daily::DayState::DoneOnDate);
  ASSERT_EQ(streak.Complete(Day("2026-12-22"), Day("2026-12-23"), nullptr).state, daily::DayState::DoneLate);
  ASSERT_EQ(streak.Complete(Day("2026-12-23"), Day("2026-12-23"), nullptr).state, daily::DayState::DoneOnDate);
  Tap(scenes::menu_names::kDailyCalendar);
  Step();
  ASSERT_TRUE(Shown("DailyCalendarPanel"));
  EXPECT_EQ(TextOf("Month"), "December 2026");
  EXPECT_EQ(TextOf("Streak"), "Streak 1   Best 1");
  using M = daily::CalendarMark;
  const std::pair<const char*, M> marks[] = {{"2026-12-20", M::Done},    {"2026-12-21", M::Missed},
                                             {"2026-12-22", M::DoneLate}, {"2026-12-23", M::Done},
                                             {"2026-12-24", M::Today},   {"2026-12-25", M::Future}};
  for (const auto& [date, mark] : marks) EXPECT_EQ(Calendar().Mark(Calendar().CellOf(Day(date))), mark) << date;
  EXPECT_TRUE(Cell("2026-12-24")->FindChild("Today")->ActiveSelf());
  EXPECT_TRUE(Cell("2026-12-21")->FindChild("Missed")->ActiveSelf());
  EXPECT_TRUE(Cell("2026-12-22")->FindChild("Done")->ActiveSelf());
  EXPECT_FALSE(Usable(Cell("2026-12-25")));  // no future day
  EXPECT_TRUE(Usable(Cell("2026-12-01")));
  EXPECT_EQ(Calendar().CellOf(Day("2026-12-01")), 1);  // a Tuesday: Monday first
  // The month of today is the last one offered, although the file has puzzles up to January 9.
  EXPECT_FALSE(D().Tap("NextMonthButton"));
  Tap("PreviousMonthButton");
  EXPECT_EQ(TextOf("Month"), "November 2026");
  // The day before the file's first date: no puzzle, as opposed to a missed one.
  EXPECT_EQ(Calendar().Mark(Calendar().CellOf(Day("2026-11-30"))), M::NoPuzzle);
  // Back to December, the month whose cells the next lookup needs.
  Tap("NextMonthButton");

  // The missed day, played late.
  D().Tap("Day" + std::to_string(Calendar().CellOf(Day("2026-12-21")) + 1));
  WaitForPlay();
  EXPECT_EQ(TextOf("LevelWord") + " " + TextOf("LevelTitle"), "Dec 21");
  FinishAndWaitForCard();
  EXPECT_EQ(TextOf("Reward"), "Played late: done, but not in the streak");
  EXPECT_EQ(Store().GetInt("Diamonds"), 0);
  // 2 marks a day done late, where a day done on its date stores 1.
  EXPECT_EQ(Store().GetInt("daily20261221"), 2);
  EXPECT_EQ(daily::DailyStreak(Store()).CurrentStreak(Day("2026-12-24")), 1);

  // Thirty days back is one too many.
  LaunchOn("2027-01-05");
  Tap(scenes::menu_names::kDailyCalendar);
  Step();
  Tap("PreviousMonthButton");
  // From January 5, December 7 is 29 days back and December 6 is 30. Both are in the file, so only
  // their age tells them apart.
  EXPECT_TRUE(Usable(Cell("2026-12-07")));
  EXPECT_FALSE(Usable(Cell("2026-12-06")));
}

// Runs without the fixture, since the headless run builds its own game from the two folders.
TEST(DailyAutoplay, SixtyDatesPlayedEachOnItsDateKeepTheStreakAndPayTheWeeks) {
  engine::Log::SetEcho(false);
  const std::string root = gametest::TempFolder("daily-autoplay");
  const std::string assets = dailytest::MakeDailyAssets(root + "/assets", Day("2026-12-01"), 60);
  scenes::AutoplayOptions o;
  o.assetsFolder = assets;
  o.dataFolder = root + "/data";
  std::ostringstream out;
  scenes::DailyAutoplayReport report;
  EXPECT_EQ(scenes::RunHeadlessDailyAutoplay(o, Day("2026-12-01"), 60, out, report), 0) << out.str();
  // One line for each of the 60 dates, then four lines of summary.
  ASSERT_EQ(report.lines.size(), 64u) << out.str();
  const std::regex day(R"(\d{4}-\d\d-\d\d: \d+ answers spelled, streak \d+, \+\d+ diamonds, \d+\.\d\d s)");
  for (int i = 0; i < 60; ++i) EXPECT_TRUE(std::regex_match(report.lines[static_cast<size_t>(i)], day)) << report.lines[static_cast<size_t>(i)];
  EXPECT_EQ(report.lines.front().substr(0, 12), "2026-12-01: ");
  // Index 6 is the seventh day in a row: the daily 25 plus 100 for the full week.
  EXPECT_NE(report.lines[6].find("streak 7, +125 diamonds"), std::string::npos) << report.lines[6];
  EXPECT_EQ(report.lines[59].substr(0, 12), "2027-01-29: ");
  EXPECT_EQ(report.lines[60], "completed 60 of 60 daily puzzles");
  EXPECT_EQ(report.streak, 60);
  EXPECT_EQ(report.best, 60);
  // Sixty days hold eight full weeks, the last ending on day 56, so 1500 + 800 = 2300.
  EXPECT_EQ(report.diamonds, 60 * 25 + 8 * 100);
  std::filesystem::remove_all(root);
}

}  // namespace
}  // namespace journey
