// The main menu's screens, back navigation, Escape, the rate prompt over launches, clearing data,
// the mute switch across launches and the share text.
#include "support/game_fixture.h"

#include "effects/lightanim.h"
#include "platform/animator.h"
#include "menu/main_menu.h"
#include "platform/audio.h"
#include "scenes/level_choice.h"

namespace journey {

using gametest::GameTest;
namespace {

using MenuFlow = GameTest;

bool Usable(engine::GameObject* o) {
  auto* b = o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
  return b != nullptr && b->interactable;
}

TEST_F(MenuFlow, ScreensSlideAwayAndBackButtonsWaitUntilTheirScreenHasSettled) {
  ToMenu();
  Tap("PlayButton");
  EXPECT_TRUE(Shown("CategoriesPanel"));
  EXPECT_FALSE(Shown("TitleGlow"));  // the main screen's outside part goes at once
  EXPECT_EQ(E().Find("MainPanel")->Child(6)->GetComponent<engine::Animator>()->LastTrigger(), "slideverse");
  EXPECT_FALSE(Usable(D().Shown("CategoriesBackButton")));
  Advance(1.45);
  EXPECT_TRUE(Shown("MainPanel"));
  EXPECT_FALSE(Usable(D().Shown("CategoriesBackButton")));
  Advance(0.1);
  EXPECT_FALSE(Shown("MainPanel"));
  EXPECT_TRUE(Usable(D().Shown("CategoriesBackButton")));

  // Back within the 1.5 s of opening a list: both rows run, main is shown, both screens go.
  Tap("AdvancedButton");
  Advance(0.5);
  ASSERT_TRUE(Shown("CategoriesPanel"));
  ASSERT_TRUE(Shown("AdvancedLevelsPanel"));
  const int clicks = platform->CountSounds("click");
  E().Find("MainMenu")->GetComponent<MainMenu>()->OnBackbtn();
  EXPECT_EQ(platform->CountSounds("click"), clicks + 1);
  EXPECT_TRUE(Shown("MainPanel"));
  EXPECT_TRUE(Shown("TitleGlow"));
  Advance(1.6);
  EXPECT_FALSE(Shown("CategoriesPanel"));
  EXPECT_FALSE(Shown("AdvancedLevelsPanel"));
  EXPECT_TRUE(Shown("MainPanel"));
  // Both back buttons were made unusable again.
  auto* menu = E().Find("MainMenu")->GetComponent<MainMenu>();
  EXPECT_FALSE(Usable(menu->categoriespanel->Child(3)));
  EXPECT_FALSE(Usable(menu->advancedlvlpanel->Child(1)));
}

// The title glow pulses between transparent and half opaque for as long as the menu lives: after
// every way of leaving the main screen and coming back, and while a screen lies over it.
TEST_F(MenuFlow, TheTitleGlowKeepsPulsingAfterPlayAndBackAndAcrossTheOtherScreens) {
  ToMenu();
  lightanim* glow = E().Find("TitleGlow")->GetComponent<lightanim>();
  ASSERT_NE(glow, nullptr);
  const engine::Ref<lightanim> ref(glow);
  // Over 8 s (more than the 7.5 s cycle) the opacity reaches both ends, with one fade running.
  auto expectPulse = [&](const std::string& when) {
    SCOPED_TRACE(when);
    ASSERT_TRUE(ref.Valid());
    ASSERT_TRUE(Shown("TitleGlow"));
    float low = 1, high = 0;
    for (int f = 0; f < 8 * 60; ++f) {
      Step();
      const float a = glow->img->color->a;
      low = std::min(low, a);
      high = std::max(high, a);
      ASSERT_EQ(glow->RunningRoutineCount(), 1) << "frame " << f;
    }
    EXPECT_LT(low, 0.01f);
    EXPECT_GT(high, 0.49f);
  };
  struct Visit {
    const char* name;
    std::vector<const char*> taps;  // each tap is followed by 1.6 s, long enough for the slides
    bool glowShownMeanwhile;        // the glow stays up while the visited screen is open
  };
  const Visit visits[] = {
      {"play, then back at once", {"PlayButton", "CategoriesBackButton"}, false},
      {"a level list and back twice", {"PlayButton", "BeginnerButton", "BeginnerBackButton", "CategoriesBackButton"}, false},
      {"settings", {"SettingsButton", "MusicBackButton"}, true},
      {"more games", {"MoreGamesButton", "MoreAppsBackButton"}, true},
      {"the quit prompt", {"QuitButton", "NoQuitButton"}, true},
  };
  Advance(0.1);  // early in the first fade-in, where the glow is nearly invisible
  for (const auto& v : visits) {
    SCOPED_TRACE(v.name);
    for (size_t k = 0; k < v.taps.size(); ++k) {
      Tap(v.taps[k]);
      if (k + 1 < v.taps.size()) {
        EXPECT_EQ(Shown("TitleGlow"), v.glowShownMeanwhile) << "after " << v.taps[k];
      }
      Advance(1.6);
    }
    EXPECT_TRUE(Shown("MainPanel"));
    expectPulse(std::string("after ") + v.name);
  }
}

TEST_F(MenuFlow, HoldingEscapeKeepsTheQuitPromptUpAndYesEndsTheGame) {
  ToMenu();
  E().QueueInput(engine::KeyDown{engine::Key::Escape});
  Step();
  EXPECT_TRUE(Shown("QuitPanel"));
  Tap("NoQuitButton");  // hidden at once, shown again the next frame while the key is held
  EXPECT_TRUE(Shown("QuitPanel"));
  E().QueueInput(engine::KeyUp{engine::Key::Escape});
  Step();
  Tap("NoQuitButton");
  Step(2);
  EXPECT_FALSE(Shown("QuitPanel"));
  Tap("QuitButton");
  EXPECT_TRUE(Shown("QuitPanel"));
  Tap("YesQuitButton");
  EXPECT_EQ(platform->GetShell().quits, 1);
}

TEST_F(MenuFlow, TheRatePromptComesOnTheThirdLaunchOnceAndThreeLaunchesAfterLater) {
  // Launches 1 and 2: no prompt.
  for (int launch = 1; launch <= 2; ++launch) {
    if (launch > 1) Launch();
    ToMenu();
    Step(1);
    EXPECT_FALSE(Shown("RatePanel")) << launch;
  }
  Launch();
  ToMenu();
  Step(1);
  ASSERT_TRUE(Shown("RatePanel"));
  Tap("LaterButton");
  EXPECT_EQ(Store().GetInt("Played"), 0);
  Advance(1.6);
  EXPECT_FALSE(Shown("RatePanel"));
  // Back to the menu in the same launch: not offered again.
  scenes::SelectLevel({&playscreen::kBeginner, 1});
  E().LoadSceneNow(scenes::kPlayScene);
  Step(2);
  platform->PressKey(engine::Key::M);
  Step(2);
  ASSERT_EQ(Scene(), scenes::kMenuScene);
  EXPECT_FALSE(Shown("RatePanel"));
  // Three launches later it is back; "no thanks" ends it for good.
  for (int launch = 1; launch <= 3; ++launch) {
    Launch();
    ToMenu();
    Step(1);
    EXPECT_EQ(Shown("RatePanel"), launch == 3) << launch;
  }
  Tap("NoThanksButton");
  EXPECT_EQ(Store().GetInt("Rate"), 0);
  for (int launch = 1; launch <= 3; ++launch) {
    Launch();
    ToMenu();
    Step(1);
    EXPECT_FALSE(Shown("RatePanel"));
  }
}

TEST_F(MenuFlow, RateNowOpensTheStorePageAndStopsTheOffers) {
  LaunchWith({{"Rate", 1}, {"Played", 2}});
  ToMenu();
  Step(1);
  ASSERT_TRUE(Shown("RatePanel"));
  Tap("RateButton");
  ASSERT_EQ(platform->GetShell().links.size(), 1u);
  EXPECT_EQ(platform->GetShell().links[0].rfind("https://", 0), 0u);
  EXPECT_NE(platform->GetShell().links[0].find("/store/apps/details?id="), std::string::npos);
  EXPECT_EQ(Store().GetInt("Rate"), 0);
}

TEST_F(MenuFlow, ClearDataErasesEveryEntryAndTheNextPlayScreenShowsNoDiamonds) {
  LaunchWith({{"Diamonds", 500}, {"beginnerlvls", 9}, {"AudioIsMuted", 1}});
  ToMenu();
  Tap("SettingsButton");
  ASSERT_TRUE(Shown("MusicSettingsPanel"));
  const int clicks = platform->CountSounds("click");
  Tap("ClearDataButton");
  Tap("EraseButton");  // the control asks first
  EXPECT_EQ(platform->CountSounds("click"), clicks);  // no click for clearing
  for (const char* key : {"Diamonds", "beginnerlvls", "AudioIsMuted", "Rate", "Played"})
    EXPECT_FALSE(Store().HasKey(key)) << key;
  EXPECT_TRUE(Shown("MusicSettingsPanel"));  // nothing on screen changes
  EXPECT_EQ(E().Audio().ListenerVolume(), 0);  // the volume stays until a switch starts again
  Tap("MusicBackButton");
  Advance(1.6);
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  EXPECT_EQ(TextOf("DiamondCount"), "0");
  EXPECT_EQ(E().Audio().ListenerVolume(), 1);  // the play screen's switch found no entry: sound on
}

TEST_F(MenuFlow, MutingIsRememberedAcrossLaunchesAndScenes) {
  ToMenu();
  Tap("SettingsButton");
  Tap("MuteButton");
  EXPECT_EQ(Store().GetInt("AudioIsMuted"), 1);
  EXPECT_EQ(E().Audio().ListenerVolume(), 0);
  EXPECT_TRUE(Shown("UnmuteButton"));
  EXPECT_FALSE(Shown("MuteButton"));

  Launch();
  EXPECT_EQ(E().Audio().ListenerVolume(), 1);  // a new engine starts loud until a switch starts
  ToMenu();
  EXPECT_EQ(E().Audio().ListenerVolume(), 0);
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  platform->ClearSounds();
  Tap("SettingsButton");
  ASSERT_EQ(platform->CountSounds("click"), 1);
  EXPECT_EQ(platform->Sounds().back().listenerVolume, 0);  // played, but nobody heard it
  EXPECT_TRUE(Shown("UnmuteButton"));
  EXPECT_FALSE(Shown("MuteButton"));
  Tap("UnmuteButton");
  EXPECT_EQ(platform->CountSounds("click"), 1);  // the switch plays no click
  EXPECT_EQ(Store().GetInt("AudioIsMuted"), 0);
  EXPECT_EQ(E().Audio().ListenerVolume(), 1);
  Tap("SettingsBackButton");
  EXPECT_EQ(platform->Sounds().back().listenerVolume, 1);
}

TEST_F(MenuFlow, ShareHandsTheInvitationToTheShareSheetThroughTheBridge) {
  ToMenu();
  Tap("ShareButton");
  const auto& calls = platform->GetBridge().Calls();
  ASSERT_FALSE(calls.empty());
  const std::string link = platform->GetShell().clipboard.substr(platform->GetShell().clipboard.rfind('\n') + 1);
  EXPECT_EQ(platform->GetShell().clipboard,
            "Hi!\nCome and play the challenging word puzzle game with super fun and enjoy.\nGet it on Google Play:\n" + link);
  EXPECT_EQ(link.rfind("https://", 0), 0u);
  EXPECT_NE(link.find("/store/apps/details?id="), std::string::npos);
  std::string all;
  for (const auto& c : calls) all += c + "\n";
  EXPECT_EQ(all.find("new android.content.Intent()"), 0u) << all;
  EXPECT_NE(all.find("setAction(\"android.intent.action.SEND\")"), std::string::npos) << all;
  EXPECT_NE(all.find("setType(\"text/plain\")"), std::string::npos) << all;
  EXPECT_NE(all.find("putExtra(\"android.intent.extra.SUBJECT\", \"Quillory\")"), std::string::npos) << all;
  EXPECT_NE(all.find("createChooser("), std::string::npos) << all;
  EXPECT_NE(all.find("Share Via"), std::string::npos) << all;
  EXPECT_NE(all.find(".startActivity("), std::string::npos) << all;
  EXPECT_EQ(platform->CountSounds("click"), 0);
}

}  // namespace
}  // namespace journey
