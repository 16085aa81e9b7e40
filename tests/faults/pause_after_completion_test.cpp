// A level that stands complete schedules its completion panel again on every frame; with the game
// paused before the panel comes, none of those calls can come due, so they must not pile up.
#include <gtest/gtest.h>

#include "faults/fault_fixture.h"
#include "faults/game_fixture.h"
#include "platform/input.h"

namespace {

TEST(PauseAfterCompletion, PausingALevelThatStandsCompleteKeepsTheDelayedCallsBounded) {
  faults::TempFolder data("pause-after-completion");
  engine::LogCapture log;
  faults::Game game(QUILLORY_ASSETS_DIR, data.Path());
  game.OpenBeginner(1);
  for (const auto& word : game.BeginnerAnswers(1)) ASSERT_TRUE(game.driver.Spell(word)) << game.driver.LastError();
  ASSERT_TRUE(game.driver.WaitUntil([&] { return log.Count("completed") == 1; }, 1));

  game.platform->PressKey(engine::Key::P);  // pause before the completion panel shows
  ASSERT_EQ(game.E().Time().TimeScale(), 0.0);
  const std::size_t atPause = game.E().PendingCallCount();
  game.platform->Advance(60.0);  // a minute paused
  // Time stands still: every call scheduled meanwhile falls due on the same tick as the last one
  // scheduled before the pause, so there is nothing to gain from more than a few.
  EXPECT_LE(game.E().PendingCallCount(), atPause + 8)
      << "a minute paused left " << game.E().PendingCallCount() << " delayed calls pending (" << atPause
      << " at the pause)";

  const int diamonds = game.E().Store().GetInt("Diamonds");
  ASSERT_TRUE(game.driver.Tap("ResumeButton")) << game.driver.LastError();  // the panel shows, the reward comes once
  game.platform->Advance(6.0);
  EXPECT_TRUE(game.driver.IsShown("CompletePanel"));
  EXPECT_EQ(game.E().Store().GetInt("Diamonds"), diamonds + 30);
  EXPECT_LE(game.E().PendingCallCount(), static_cast<std::size_t>(game.platform->FramesIn(3.0)) + 8);
}

}  // namespace
