// Launch, level selection, completion and advance, played through the real scenes.
#include <tuple>

#include "support/game_fixture.h"
#include "menu/main_menu.h"

namespace journey {

using gametest::GameTest;
namespace {

using LevelFlow = GameTest;

TEST_F(LevelFlow, AFreshInstallShowsTheSplashForOneSecondThenTheMenuWithOnlyLevelOneOfEachListUsable) {
  // The splash starts on the first frame; one second later the menu loads.
  Step(60);
  EXPECT_EQ(Scene(), scenes::kSplashScene);
  Step(1);
  EXPECT_EQ(Scene(), scenes::kMenuScene);
  Step(1);
  EXPECT_TRUE(Shown("MainPanel"));
  EXPECT_FALSE(Shown("RatePanel"));  // first launch
  EXPECT_EQ(Store().GetInt("Played"), 1);
  EXPECT_EQ(Store().GetInt("Rate"), 1);
  EXPECT_EQ(platform->GetAdverts().Count("banner"), 1);
  for (const char* list : {"Beginner", "Intermediate", "Advanced"}) {
    auto* one = D().Shown(std::string(list) + "Levels");  // hidden list: not found
    EXPECT_EQ(one, nullptr);
  }
  // A list's buttons are made when it is first shown; each then has only level one usable.
  engine::GameObject* handler = E().Find("LevelsHandler");
  ASSERT_NE(handler, nullptr);
  auto* lh = handler->GetComponent<LevelsHandler>();
  ASSERT_NE(MainMenu::instance.Get(), nullptr);
  MainMenu& menu = *MainMenu::instance.Get();
  const std::tuple<engine::ObjectRef*, engine::ObjectRef*, int> lists[] = {
      {&menu.beginnerlvlpanel, &lh->beginnerlevels, 45},
      {&menu.intermediatelvlpanel, &lh->interlevels, 32},
      {&menu.advancedlvlpanel, &lh->advancelevels, 42}};
  for (const auto& [panel, container, count] : lists) {
    EXPECT_EQ(container->Get(), nullptr);
    ASSERT_NE(panel->Get(), nullptr);
    (*panel)->SetActive(true);
    ASSERT_NE(container->Get(), nullptr);
    ASSERT_EQ((*container)->ChildCount(), count);
    for (int k = 0; k < count; ++k)
      EXPECT_EQ((*container)->Child(k)->GetComponent<engine::Button>()->interactable, k == 0) << k;
  }
}

TEST_F(LevelFlow, ALevelButtonShowsLoadingAtOnceAndOpensTheLevelAfterThreeSecondsWithItsTitle) {
  ToMenu();
  Tap("PlayButton");
  Advance(1.6);
  Tap("BeginnerButton");
  Advance(1.6);
  const int interstitials = platform->GetAdverts().Count("interstitial");
  Tap("BeginnerLevel1");
  EXPECT_TRUE(Shown("LoadingImage"));
  EXPECT_EQ(TextOf("LoadingText"), "Loading...");
  EXPECT_EQ(platform->GetAdverts().Count("interstitial"), interstitials + 1);
  // The release frame starts the wait; the load starts 3 s later and is done a frame after.
  Step(platform->FramesIn(3.0));
  EXPECT_EQ(Scene(), scenes::kMenuScene);
  Step(1);
  ASSERT_EQ(Scene(), scenes::kPlayScene);
  Step(1);
  EXPECT_EQ(TextOf("LevelTitle"), "1");
  EXPECT_TRUE(log.Contains("wooo: 1"));
  EXPECT_TRUE(Shown("BeginnerLabel"));
  EXPECT_FALSE(Shown("IntermediateLabel"));
  // Exactly level 1 of the beginner container is switched on.
  engine::GameObject* check = E().Find("LevelCheck");
  ASSERT_NE(check, nullptr);
  auto* lc = check->GetComponent<LevelCheck>();
  int shown = 0;
  for (const engine::ObjectRef* c : {&lc->beg_levels, &lc->inter_levels, &lc->adv_levels})
    for (int i = 0; i < (*c)->ChildCount(); ++i) shown += (*c)->Child(i)->ActiveSelf() ? 1 : 0;
  EXPECT_EQ(shown, 1);
  EXPECT_TRUE(lc->beg_levels->Child(0)->ActiveSelf());
}

TEST_F(LevelFlow, SpellingEveryAnswerCompletesTheLevelWithSoundPanelAndRewardOnTime) {
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  const std::string last = SpellAllButLast("beginner", 1);
  EXPECT_EQ(log.Count("completed"), 0);
  Spell(last, 0);
  // Detection comes in the frame that fills the last box or the next.
  ASSERT_LE(FramesUntil([&] { return log.Count("completed") == 1; }, 0.1), 3);
  const int sounds = platform->CountSounds("levelcomplete");
  EXPECT_EQ(sounds, 0);
  EXPECT_EQ(Store().GetInt("beginnerlvls"), 1);  // saved at detection

  auto framesFromDetection = [&](std::function<bool()> c) { return FramesUntil(std::move(c), 6); };
  int elapsed = framesFromDetection([&] { return platform->CountSounds("levelcomplete") == 1; });
  EXPECT_EQ(elapsed, 120);  // 2 s
  elapsed += framesFromDetection([&] { return Shown("CompletePanel"); });
  EXPECT_EQ(elapsed, 180);  // 3 s
  EXPECT_EQ(TextOf("Caption"), "Completed Level:\t1");
  EXPECT_TRUE(Shown("CoinsAnimation"));
  EXPECT_EQ(platform->GetAdverts().Count("level complete"), 1);
  EXPECT_EQ(Store().GetInt("Diamonds"), 0);
  elapsed += framesFromDetection([&] { return Store().GetInt("Diamonds") == 30; });
  EXPECT_EQ(elapsed, 246);  // 4.1 s
  EXPECT_FALSE(Shown("CoinsAnimation"));

  // The panel keeps being shown again; nothing more is granted, detected or played.
  Advance(8);
  EXPECT_EQ(Store().GetInt("Diamonds"), 30);
  EXPECT_EQ(log.Count("completed"), 1);
  EXPECT_EQ(platform->CountSounds("levelcomplete"), 1);
  EXPECT_EQ(platform->GetAdverts().Count("level complete"), 1);
}

TEST_F(LevelFlow, NextOpensTheFollowingLevelAndLevelsReturnsToTheListWithItUnlocked) {
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  for (const auto& w : Answers("beginner", 1)) Spell(w);
  Advance(4.5);
  Tap("NextButton");
  Step(2);
  ASSERT_EQ(Scene(), scenes::kPlayScene);
  EXPECT_EQ(TextOf("LevelTitle"), "2");
  EXPECT_EQ(LevelsHandler::beginnerlvl, 2);
  EXPECT_FALSE(Shown("CompletePanel"));  // a fresh controller

  for (const auto& w : Answers("beginner", 2)) Spell(w);
  Advance(4.5);
  EXPECT_EQ(Store().GetInt("Diamonds"), 60);
  Tap("LevelsButton");
  Step(2);
  ASSERT_EQ(Scene(), scenes::kMenuScene);
  EXPECT_TRUE(Shown("BeginnerLevelsPanel"));
  EXPECT_FALSE(Shown("MainPanel"));
  EXPECT_FALSE(GameManager::beg_levels);  // consumed
  auto* lh = E().Find("LevelsHandler")->GetComponent<LevelsHandler>();
  for (int k = 0; k < 5; ++k)
    EXPECT_EQ(lh->beginnerlevels->Child(k)->GetComponent<engine::Button>()->interactable, k <= 2) << k;
  // The list's back button works at once and leads to the category screen.
  Tap("BeginnerBackButton");
  EXPECT_TRUE(Shown("CategoriesPanel"));
  Advance(1.6);
  EXPECT_FALSE(Shown("BeginnerLevelsPanel"));
}

TEST_F(LevelFlow, TheLastLevelOfACategoryReturnsToItsListAndAReplayKeepsTheHigherProgress) {
  LaunchWith({{"interlvls", 31}});
  ToMenu();
  OpenLevel("IntermediateButton", "IntermediateLevel32");
  for (const auto& w : Answers("intermediate", 32)) Spell(w);
  Advance(4.5);
  EXPECT_EQ(Store().GetInt("interlvls"), 32);
  Tap("NextButton");
  EXPECT_EQ(log.Count("Inter Levels Completed!"), 1);
  Step(2);
  ASSERT_EQ(Scene(), scenes::kMenuScene);
  EXPECT_TRUE(Shown("IntermediateLevelsPanel"));

  // Replaying level 3 leaves the progress at 32 and still pays the reward.
  Tap("IntermediateLevel3");
  Advance(3.1);
  ASSERT_EQ(Scene(), scenes::kPlayScene);
  for (const auto& w : Answers("intermediate", 3)) Spell(w);
  Advance(4.5);
  EXPECT_EQ(Store().GetInt("interlvls"), 32);
  EXPECT_EQ(Store().GetInt("Diamonds"), 60);
}

TEST_F(LevelFlow, ALevelButtonOfAnotherCategoryDuringTheWaitSelectsThatCategoryAlone) {
  ToMenu();
  Tap("PlayButton");
  Advance(1.6);
  Tap("BeginnerButton");
  Advance(1.6);
  Tap("BeginnerLevel1");
  // Another list's button pressed during the wait (as the handler's level buttons would).
  auto* lh = E().Find("LevelsHandler")->GetComponent<LevelsHandler>();
  lh->AdvanceLevelsInput(1);
  EXPECT_FALSE(LevelsHandler::instance->isbeginner);
  EXPECT_TRUE(LevelsHandler::instance->isadvance);
  Advance(3.1);
  ASSERT_EQ(Scene(), scenes::kPlayScene);
  auto* lc = E().Find("LevelCheck")->GetComponent<LevelCheck>();
  EXPECT_FALSE(lc->beg_levels->Child(0)->ActiveSelf());
  EXPECT_TRUE(lc->adv_levels->Child(0)->ActiveSelf());
  EXPECT_EQ(log.Count("wooo: ", true), 0);
}

}  // namespace
}  // namespace journey
