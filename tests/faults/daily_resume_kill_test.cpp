// A game killed (SIGKILL) while a daily puzzle is played: the answers found and the hint taken come
// back with the level, and a puzzle killed once done is neither lost nor paid a second time.
#include <gtest/gtest.h>
#include <unistd.h>

#include "daily/daily_play.h"
#include "daily/daily_selection.h"
#include "daily/daily_streak.h"
#include "faults/fault_fixture.h"
#include "faults/game_fixture.h"
#include "playscreen/level_resume.h"
#include "scenes/play_scene.h"
#include "support/child_process.h"
#include "support/daily_fixture.h"
#include "wordplay/char_object.h"

namespace {

using dailytest::Day;
using faults::TempFolder;

// The game on `today`, straight into that day's puzzle as the menu's button leaves the selection.
struct DailyGame : faults::Game {
  DailyGame(const std::string& assets, const std::string& data, const char* today) : Game(assets, data) {
    E().SetDates(std::make_unique<engine::FixedDateService>(Day(today)));
    daily::DailySelection::Choose(Day(today));
    E().LoadSceneNow(scenes::kPlayScene);
    platform->Step(2);
  }
  // The slots whose boxes show their letters.
  int ShownSlots() {
    CharObject* word = CharObject::instance.Get();
    int shown = 0;
    if (word == nullptr) return 0;
    auto slots = word->Slots();
    for (int k = 0; k < LevelResume::kSlots; ++k) {
      const auto& boxes = *slots[static_cast<size_t>(k)].boxes;
      bool all = !boxes.empty();
      for (const engine::ObjectRef& b : boxes)
        all = all && b.Get() != nullptr && !b->Child(0)->GetComponent<engine::Text>()->text->empty();
      if (all) shown |= 1 << k;
    }
    return shown;
  }
  std::vector<std::string> Answers() {
    std::vector<std::string> out;
    for (const CharObject::Slot& s : CharObject::instance->Slots())
      if (!s.answer->empty()) out.push_back(*s.answer);
    return out;
  }
};

// Runs `play` in a child that reports an int after each step and then waits to be killed; the
// parent kills it once `reports` have come and returns the last one.
int KillAfter(int reports, const std::function<void(int)>& play) {
  testsupport::ChildToKill child([&](int out) {
    engine::Log::SetEcho(false);
    play(out);
  });
  EXPECT_TRUE(child.Started());
  int value = 0, got = 0, next = 0;
  while (got < reports && child.Read(next)) {
    value = next;
    ++got;
  }
  EXPECT_TRUE(child.Kill()) << "the child ended on its own";
  EXPECT_EQ(got, reports);
  return value;
}

void Report(int out, int value) {
  if (!testsupport::ChildToKill::Report(out, value)) _exit(1);
}

TEST(DailyResumeKill, TheAnswersAndTheHintOfAKilledDailyPuzzleComeBackAndADoneOneIsPaidOnce) {
  engine::Log::SetEcho(false);
  TempFolder root("daily-kill");
  const std::string assets = dailytest::MakeDailyAssets(root.Path() + "/assets", Day("2026-12-01"), 20);
  const std::string data = root.Path() + "/data";

  // Killed half way: a hint, then every answer but the last, each saved the frame it shows.
  const int shownBeforeKill = KillAfter(1, [&](int out) {
    DailyGame game(assets, data, "2026-12-10");
    game.E().Store().SetInt("Diamonds", 60);
    game.driver.Tap("hintbtn");
    game.platform->Step(2);
    const auto answers = game.Answers();
    for (size_t i = 0; i + 1 < answers.size(); ++i)
      if (!game.driver.Spell(answers[i], 2)) _exit(2);
    Report(out, game.ShownSlots());
  });
  ASSERT_NE(shownBeforeKill, 0);
  {
    DailyGame game(assets, data, "2026-12-10");
    EXPECT_EQ(game.ShownSlots(), shownBeforeKill);
    auto* done = game.E().Find("DailyPuzzle")->GetComponent<daily::DailyCompletion>();
    EXPECT_EQ(done->Hints(), 1);
    EXPECT_GE(game.driver.PlayLevel(), 1);
    ASSERT_TRUE(game.driver.WaitUntil([&] { return game.driver.IsShown(scenes::play_names::kDailyCard); }, 5));
    EXPECT_EQ(game.E().Store().GetInt("Diamonds"), 25);
    ASSERT_TRUE(game.driver.Tap(scenes::play_names::kDailyShare));
    EXPECT_NE(game.platform->GetShell().clipboard.find(", 1 hint, streak 1"), std::string::npos)
        << game.platform->GetShell().clipboard;
  }

  // Killed in the three seconds between the last answer and the card: the day is done and paid.
  KillAfter(1, [&](int out) {
    DailyGame game(assets, data, "2026-12-11");
    game.driver.PlayLevel();
    game.platform->Step(2);
    Report(out, game.E().Store().GetInt("daily20261211"));
  });
  DailyGame game(assets, data, "2026-12-11");
  daily::DailyStreak streak(game.E().Store());
  EXPECT_EQ(streak.State(Day("2026-12-11")), daily::DayState::DoneOnDate);
  EXPECT_EQ(streak.CurrentStreak(Day("2026-12-11")), 2);
  EXPECT_EQ(game.E().Store().GetInt("Diamonds"), 50);
  EXPECT_EQ(game.ShownSlots(), 0) << "a finished puzzle is not resumed";
  game.driver.PlayLevel();
  ASSERT_TRUE(game.driver.WaitUntil([&] { return game.driver.IsShown(scenes::play_names::kDailyCard); }, 5));
  EXPECT_EQ(game.E().Store().GetInt("Diamonds"), 50) << "a date is paid once";
}

}  // namespace
