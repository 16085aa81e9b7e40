// Ask before erasing: the clear-data control asks first; Erase clears the store and says so,
// Keep changes nothing.
#include "support/game_fixture.h"
#include "menu/erase_prompt.h"
#include "playscreen/level_progress_view.h"
#include "menu/locked_level_answer.h"
#include "scenes/theme.h"

namespace {

class ErasePromptTest : public gametest::GameTest {
 protected:
  // The menu's settings with saved progress, diamonds, a setting and a level in play behind them.
  void OpenQuestion() {
    LaunchWith({{"Diamonds", 300}, {"beginnerlvls", 7}, {"AudioIsMuted", 1}, {"beginnerfound", (3 << 14) | 5}});
    ToMenu();
    Tap("SettingsButton");
    Advance(0.5);
    ASSERT_FALSE(Shown("EraseQuestionPanel"));
    Tap("ClearDataButton");
    ASSERT_TRUE(Shown("EraseQuestionPanel"));
    // Asking erases nothing.
    EXPECT_EQ(Store().GetInt("Diamonds"), 300);
    EXPECT_EQ(D().Shown("EraseQuestionPanel")->FindChild("Card")->FindChild("Title")->GetComponent<engine::Text>()->text,
              "Erase all progress, diamonds and settings?");
    EXPECT_TRUE(Shown("EraseButton"));
    EXPECT_TRUE(Shown("KeepButton"));
  }
  std::string BeginnerCount() {
    engine::GameObject* o = E().Find("LevelProgressView");
    return o != nullptr ? o->GetComponent<LevelProgressView>()->lists[0].count->text.Get() : "<no view>";
  }
};

TEST_F(ErasePromptTest, EraseClearsEveryEntryShowsProgressErasedForTwoSecondsAndTheCountsAtZero) {
  OpenQuestion();
  EXPECT_EQ(BeginnerCount(), "7 of 45 done");
  Tap("EraseButton");
  EXPECT_FALSE(Shown("EraseQuestionPanel"));
  for (const char* key : {"Diamonds", "beginnerlvls", "AudioIsMuted", "beginnerfound", "Played", "Rate"})
    EXPECT_FALSE(Store().HasKey(key)) << key;
  ASSERT_TRUE(Shown("ErasedNotice"));
  EXPECT_EQ(D().Shown("ErasedNotice")->FindChild("Text")->GetComponent<engine::Text>()->text, "Progress erased");
  EXPECT_EQ(BeginnerCount(), "0 of 45 done");
  EXPECT_TRUE(Shown("MusicSettingsPanel"));  // the screen under the question stays
  const int frames = FramesUntil([&] { return !Shown("ErasedNotice"); }, 3);
  EXPECT_NEAR(frames, platform->FramesIn(ErasePrompt::kNoticeSeconds), 2);
}

TEST_F(ErasePromptTest, AfterAnEraseTheListsLockEveryLevelTheProgressNoLongerOpensAtOnce) {
  OpenQuestion();
  Tap("EraseButton");
  Tap("MusicBackButton");
  Advance(1.6);
  Tap("PlayButton");
  Advance(1.6);
  Tap("BeginnerButton");
  Advance(1.6);
  for (int level : {1, 2, 8}) {
    SCOPED_TRACE(level);
    auto* button = E().Find("BeginnerLevel" + std::to_string(level))->GetComponent<engine::Button>();
    EXPECT_EQ(button->interactable.Get(), level == 1);
  }
  // A tap on level 2 plays nothing: no loading starts.
  engine::Vec2 at;
  ASSERT_TRUE(D().ScreenCentre("BeginnerLevel2", at));
  D().TapAt(at);
  Advance(3.5);
  EXPECT_EQ(Scene(), scenes::kMenuScene);
  EXPECT_FALSE(Shown("LoadingImage"));
}

// A tap on a locked level shakes it and says which level opens it; an open one says nothing.
TEST_F(ErasePromptTest, ALockedLevelAnswersATapWithAShakeAndTheLevelToFinishFirst) {
  LaunchWith({{"beginnerlvls", 3}});
  ToMenu();
  Tap("PlayButton");
  Advance(1.6);
  Tap("BeginnerButton");
  Advance(1.6);
  ASSERT_FALSE(Shown("LockedLevelNotice"));
  engine::GameObject* seven = E().Find("BeginnerLevel7");
  const engine::Vec3 rest = seven->GetTransform().LocalPosition();
  engine::Vec2 at;
  ASSERT_TRUE(D().ScreenCentre("BeginnerLevel7", at));
  D().TapAt(at);
  ASSERT_TRUE(Shown("LockedLevelNotice"));
  EXPECT_EQ(D().Shown("LockedLevelNotice")->FindChild("Text")->GetComponent<engine::Text>()->text, "Finish level 4 first");
  Advance(0.1);
  EXPECT_NE(seven->GetTransform().LocalPosition(), rest) << "the locked button does not shake";
  Advance(0.4);
  EXPECT_EQ(seven->GetTransform().LocalPosition(), rest);
  EXPECT_EQ(Scene(), scenes::kMenuScene);
  const int frames = FramesUntil([&] { return !Shown("LockedLevelNotice"); }, 3);
  EXPECT_NEAR(frames, platform->FramesIn(LockedLevelAnswer::kNoticeSeconds - 0.5), 2);
  // The next level to play is open: it loads and says nothing.
  Tap("BeginnerLevel4");
  EXPECT_FALSE(Shown("LockedLevelNotice"));
  EXPECT_TRUE(Shown("LoadingImage"));
}

// The settings are erased too: the look goes back to the plain one at once, the settings stay
// open over the menu built again, and the notice still says what happened.
TEST_F(ErasePromptTest, AnEraseTurnsOffTheLookAtOnceAndStillSaysSo) {
  LaunchWith({{"HighContrast", 1}, {"LargeText", 1}, {"beginnerlvls", 7}});
  ToMenu();
  ASSERT_TRUE(scenes::Theme::Get().CurrentLook().highContrast);
  Tap("SettingsButton");
  Advance(0.5);
  Tap("ClearDataButton");
  Tap("EraseButton");
  Advance(0.5);
  EXPECT_FALSE(scenes::Theme::Get().CurrentLook().highContrast);
  EXPECT_FALSE(scenes::Theme::Get().Large());
  EXPECT_TRUE(Shown("MusicSettingsPanel"));
  ASSERT_TRUE(Shown("ErasedNotice"));
  EXPECT_EQ(D().Shown("ErasedNotice")->FindChild("Text")->GetComponent<engine::Text>()->text, "Progress erased");
  EXPECT_EQ(BeginnerCount(), "0 of 45 done");
  const int frames = FramesUntil([&] { return !Shown("ErasedNotice"); }, 3);
  EXPECT_NEAR(frames, platform->FramesIn(ErasePrompt::kNoticeSeconds - 0.5), 3);
}

TEST_F(ErasePromptTest, KeepClosesTheQuestionAndChangesNothing) {
  OpenQuestion();
  const int writes = Store().WriteCount();
  Tap("KeepButton");
  EXPECT_FALSE(Shown("EraseQuestionPanel"));
  EXPECT_FALSE(Shown("ErasedNotice"));
  EXPECT_EQ(Store().WriteCount(), writes);
  EXPECT_EQ(Store().GetInt("Diamonds"), 300);
  EXPECT_EQ(Store().GetInt("beginnerlvls"), 7);
  EXPECT_EQ(Store().GetInt("AudioIsMuted"), 1);
  EXPECT_EQ(Store().GetInt("beginnerfound"), (3 << 14) | 5);
  EXPECT_EQ(BeginnerCount(), "7 of 45 done");
  EXPECT_TRUE(Shown("MusicSettingsPanel"));
}

}  // namespace
