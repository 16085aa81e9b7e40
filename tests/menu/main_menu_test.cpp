// The main menu's rules on the real menu scene: guards, pending hides, stopping, the launch step.
#include "support/game_fixture.h"

#include "menu/advert_host.h"
#include "menu/main_menu.h"
#include "scenes/level_choice.h"

namespace {

class MainMenuTest : public gametest::GameTest {
 protected:
  MainMenu& Menu() { return *E().Find("MainMenu")->GetComponent<MainMenu>(); }
};

TEST_F(MainMenuTest, ATouchDuringTheSplashChangesNothingAndTheAdvertHostOutlivesLoadsAlone) {
  platform->Tap({360, 640});
  Advance(0.5);
  EXPECT_EQ(Scene(), scenes::kSplashScene);
  ToMenu();
  ASSERT_NE(E().Find("AdvertHost"), nullptr);
  EXPECT_EQ(E().PersistentScene().Roots().size(), 1u);
  // Loading the splash again: its copy of the host removes itself and counts no launch.
  E().LoadSceneNow(scenes::kSplashScene);
  Step(2);
  int hosts = 0;
  for (const auto& r : E().PersistentScene().Roots()) hosts += r->GetComponent<AdvertHost>() != nullptr ? 1 : 0;
  for (const auto& r : E().ActiveScene()->Roots())
    hosts += r->GetComponent<AdvertHost>() != nullptr && !r->PendingDestroy() ? 1 : 0;
  EXPECT_EQ(hosts, 1);
  EXPECT_EQ(Store().GetInt("Played"), 1);
}

TEST_F(MainMenuTest, PlayOnAHiddenMainScreenOnlyClicksAndHidesTheOutsidePart) {
  ToMenu();
  Menu().mainpanel->SetActive(false);
  const int clicks = platform->CountSounds("click");
  Menu().OnPlay();
  EXPECT_EQ(platform->CountSounds("click"), clicks + 1);
  EXPECT_FALSE(Shown("TitleGlow"));
  EXPECT_FALSE(Shown("CategoriesPanel"));
  EXPECT_EQ(Menu().RunningRoutineCount(), 0);
  Menu().OnBeginnerCateg();  // the category screen is not up: nothing opens
  EXPECT_FALSE(Shown("BeginnerLevelsPanel"));
}

TEST_F(MainMenuTest, AScreenShownAgainBeforeItsPendingHideIsStillHiddenWhenTheHideEnds) {
  ToMenu();
  Tap("PlayButton");
  Advance(1.6);
  Tap("CategoriesBackButton");
  Advance(0.5);
  Menu().OnPlay();  // the category screen is shown again while its hide is pending
  EXPECT_TRUE(Shown("CategoriesPanel"));
  Advance(1.0);
  EXPECT_FALSE(Shown("CategoriesPanel"));
}

TEST_F(MainMenuTest, StoppingTheRoutinesHidesEveryScreenButTheRatePrompt) {
  LaunchWith({{"Rate", 1}, {"Played", 2}});
  ToMenu();
  Step(1);
  ASSERT_TRUE(Shown("RatePanel"));
  Menu().OnPlay();  // the prompt lies over the play button, so straight to the operation
  ASSERT_TRUE(Shown("CategoriesPanel"));
  ASSERT_GT(Menu().RunningRoutineCount(), 0);
  Menu().stopcourotines();
  EXPECT_EQ(Menu().RunningRoutineCount(), 0);
  for (const char* panel : {"MainPanel", "CategoriesPanel", "QuitPanel"}) EXPECT_FALSE(Shown(panel)) << panel;
  EXPECT_TRUE(Shown("RatePanel"));
  Advance(2);
  // The back button's delayed unlock was stopped with the rest.
  EXPECT_FALSE(Menu().categoriespanel->Child(3)->GetComponent<engine::Button>()->interactable);
}

TEST_F(MainMenuTest, AfterClearingDataNoRatePromptComesUntilTheNextLaunchCreatesTheEntry) {
  LaunchWith({{"Rate", 1}, {"Played", 5}});
  ToMenu();
  Menu().OnClear();
  EXPECT_FALSE(Store().HasKey("Rate"));
  // Back from the play screen in the same launch.
  scenes::SelectLevel({});  // no level chosen
  E().LoadSceneNow(scenes::kMenuScene);
  Step(2);
  EXPECT_FALSE(Shown("RatePanel"));
  Launch();
  ToMenu();
  EXPECT_EQ(Store().GetInt("Rate"), 1);
  EXPECT_EQ(Store().GetInt("Played"), 1);
}

TEST_F(MainMenuTest, MusicSettingsAndMoreGamesOpenOverTheMainScreenAndBackSlidesThemAway) {
  ToMenu();
  Tap("MoreGamesButton");
  ASSERT_TRUE(Shown("MoreAppsPanel"));
  const int clicks = platform->CountSounds("click");
  Tap("StoreButton");
  EXPECT_EQ(platform->CountSounds("click"), clicks);  // links play no click
  ASSERT_EQ(platform->GetShell().links.size(), 1u);
  EXPECT_NE(platform->GetShell().links[0].find("/store/apps/developer?id="), std::string::npos);
  Tap("MoreAppsBackButton");
  EXPECT_TRUE(Shown("MainPanel"));
  Advance(1.6);
  EXPECT_FALSE(Shown("MoreAppsPanel"));
  Tap("SettingsButton");
  Tap("MusicBackButton");
  Advance(1.6);
  EXPECT_FALSE(Shown("MusicSettingsPanel"));
  // Its back button still works the next time.
  Tap("SettingsButton");
  Tap("MusicBackButton");
  Advance(1.6);
  EXPECT_FALSE(Shown("MusicSettingsPanel"));
  Tap("LikeButton");
  EXPECT_NE(platform->GetShell().links.back().find("/store/apps/details?id="), std::string::npos);
}

}  // namespace
