// Hints paid in diamonds and rewarded videos asked for from the play screen.
#include "support/game_fixture.h"
#include "wordplay/word_motion.h"

namespace journey {

using gametest::GameTest;
namespace {

class Diamonds : public GameTest {
 protected:
  // Reinstall empties the data folder and builds a new platform, so each pass of a looping test
  // starts with this balance alone. Anything set on the platform, such as advert settings, has to
  // come after this call, or it is lost with the old one.
  void PlayFirstLevelWith(int diamonds) {
    Reinstall({{"Diamonds", diamonds}});
    ToMenu();
    OpenLevel("BeginnerButton", "BeginnerLevel1");
  }
};

TEST_F(Diamonds, AHintWithFiftyNineOpensThePlusDiamondPanelAndWithSixtyRevealsAWord) {
  struct Case {
    int balance;
    bool reveals;
    int after;
  };
  // 59 and 60 sit on either side of the price: 59 stays untouched and opens the panel, while 60 is
  // spent down to 0.
  for (const Case c : {Case{59, false, 59}, Case{60, true, 0}, Case{0, false, 0}}) {
    SCOPED_TRACE(c.balance);
    PlayFirstLevelWith(c.balance);
    EXPECT_EQ(TextOf("DiamondCount"), std::to_string(c.balance));
    Tap("hintbtn");
    Step(2);
    EXPECT_EQ(Store().GetInt("Diamonds"), c.after);
    EXPECT_EQ(TextOf("DiamondCount"), std::to_string(c.after));  // the display follows on the next frame
    EXPECT_EQ(Shown("PlusDiamondPanel"), !c.reveals);
    EXPECT_EQ(FilledBoxes() > 0, c.reveals);
  }
}

TEST_F(Diamonds, AFinishedVideoAddsSixtyEachTimeASkippedOrFailedOneNothing) {
  struct Case {
    engine::RewardedOutcome outcome;
    int watches;
    int gained;
  };
  for (const Case c : {Case{engine::RewardedOutcome::Finished, 2, 120}, Case{engine::RewardedOutcome::Skipped, 1, 0},
                       Case{engine::RewardedOutcome::Failed, 1, 0}}) {
    SCOPED_TRACE(engine::ToString(c.outcome));
    PlayFirstLevelWith(10);
    platform->GetAdverts().outcome = c.outcome;
    const bool pays = c.gained > 0;
    EXPECT_FALSE(Shown("DiamondGain"));
    for (int i = 0; i < c.watches; ++i) {
      // A paid video closes the panel, so the second pass has to open it again.
      if (!Shown("PlusDiamondPanel")) Tap("PlusDiamondButton");
      ASSERT_TRUE(Shown("PlusDiamondPanel"));
      Tap("WatchVideoButton");
      // For the finished case the second pass expects 10 + 120 * 1 / 2 = 70, the first video's pay
      // only.
      EXPECT_EQ(Store().GetInt("Diamonds"), 10 + c.gained * i / c.watches);  // nothing before the video ends
      Advance(1.0);
      // A paid video closes the panel and says what came by the balance, which counts up to it.
      EXPECT_EQ(Shown("PlusDiamondPanel"), !pays);
      EXPECT_EQ(Shown("DiamondGain"), pays);
      if (pays) {
        EXPECT_EQ(TextOf("DiamondGain"), "+60");
      }
    }
    EXPECT_EQ(platform->GetAdverts().Count("rewarded video"), c.watches);
    EXPECT_EQ(Store().GetInt("Diamonds"), 10 + c.gained);
    EXPECT_FALSE(Shown("NetworkErrorPanel"));
    // The notice has to run out before the label is read, since the shown balance is still
    // counting up until then.
    Advance(WordMotion::kRewardNoticeSeconds);
    EXPECT_FALSE(Shown("DiamondGain"));
    EXPECT_EQ(TextOf("DiamondCount"), std::to_string(10 + c.gained));
  }
}

TEST_F(Diamonds, WithNoVideoReadyTheNetworkErrorPanelReplacesThePlusDiamondPanelAndBackClosesIt) {
  PlayFirstLevelWith(0);
  platform->GetAdverts().videoReady = false;
  Tap("PlusDiamondButton");
  Tap("WatchVideoButton");
  EXPECT_TRUE(Shown("NetworkErrorPanel"));
  EXPECT_FALSE(Shown("PlusDiamondPanel"));
  Advance(2);
  EXPECT_EQ(Store().GetInt("Diamonds"), 0);
  Tap("NetworkErrorBackButton");
  EXPECT_TRUE(Shown("GamePlayPanel"));
  // At 60 frames a second this steps 179 frames, leaving the panel up for one last frame before
  // the 180th hides it.
  Step(platform->FramesIn(3.0) - 1);  // counted from the release frame
  EXPECT_TRUE(Shown("NetworkErrorPanel"));
  Step(1);
  EXPECT_FALSE(Shown("NetworkErrorPanel"));
}

TEST_F(Diamonds, AVideoThatEndsAfterThePlayScreenWasLeftGrantsNothing) {
  PlayFirstLevelWith(0);
  // Long enough for the restart below to come while the video is still running.
  platform->GetAdverts().videoSeconds = 2.0;
  Tap("PlusDiamondButton");
  Tap("WatchVideoButton");
  platform->PressKey(engine::Key::R);  // restart: a new controller that asked for nothing
  Advance(3);
  EXPECT_EQ(Store().GetInt("Diamonds"), 0);
  // Proves the video did end as finished, so the zero balance is not just a video still playing.
  EXPECT_TRUE(log.Contains("rewarded video: finished"));
}

}  // namespace
}  // namespace journey
