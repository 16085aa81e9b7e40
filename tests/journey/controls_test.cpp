// The controls as the README's table gives them, pressed screen by screen: what each listed key
// does, and that every other key and the secondary mouse button do nothing.
#include "support/game_fixture.h"

#include "platform/audio.h"
#include "platform/time.h"
#include "scenes/level_choice.h"

namespace journey {

using gametest::GameTest;
namespace {

using engine::Key;

class Controls : public GameTest {
 protected:
  // What a key could change: the scene, the clock's speed, the shown screens, sounds, the stored
  // sound setting and the listener volume.
  std::string Fingerprint() {
    std::string out = "scene " + std::to_string(Scene()) + " speed " + std::to_string(E().Time().TimeScale()) +
                      " sounds " + std::to_string(platform->Sounds().size()) + " muted " +
                      std::to_string(Store().GetInt("AudioIsMuted", -1)) + " volume " +
                      std::to_string(E().Audio().ListenerVolume()) + " shown";
    for (const char* name : {"MainPanel", "CategoriesPanel", "BeginnerLevelsPanel", "MusicSettingsPanel",
                             "MoreAppsPanel", "QuitPanel", "RatePanel", "LoadingImage", "GamePlayPanel",
                             "ExtraWordsPanel", "LikeDislikePanel", "SettingsPanel", "PlusDiamondPanel",
                             "NetworkErrorPanel", "CompletePanel"})
      if (Shown(name)) out += std::string(" ") + name;
    return out;
  }
  void PlayDirect(int beginnerLevel) {
    ToMenu();
    scenes::SelectLevel({&playscreen::kBeginner, beginnerLevel});
    E().LoadSceneNow(scenes::kPlayScene);
    Step(2);
  }
  // Every key the engine knows but these.
  static std::vector<Key> KeysBut(std::initializer_list<Key> listed) {
    std::vector<Key> out;
    for (int k = static_cast<int>(Key::Escape); k < static_cast<int>(Key::Count); ++k)
      if (std::find(listed.begin(), listed.end(), static_cast<Key>(k)) == listed.end()) out.push_back(static_cast<Key>(k));
    return out;
  }
  // Presses each key in turn and expects the fingerprint to stay as it was.
  void ExpectNothingFrom(const std::vector<Key>& keys) {
    const std::string before = Fingerprint();
    for (Key k : keys) {
      platform->PressKey(k);
      EXPECT_EQ(Fingerprint(), before) << "key " << static_cast<int>(k);
    }
  }
  void OpenLevelButPressEscapeWhileLoading() {
    Tap("PlayButton");
    Advance(1.6);
    Tap("BeginnerButton");
    Advance(1.6);
    Tap("BeginnerLevel1");
    Advance(0.5);
    platform->PressKey(Key::Escape);
    EXPECT_TRUE(Shown("LoadingImage"));
    EXPECT_TRUE(Shown("QuitPanel"));
    // The loading screen is drawn after (over) the prompt.
    EXPECT_GT(E().Find("LoadingImage")->SiblingIndex(), E().Find("QuitPanel")->SiblingIndex());
    Advance(3.0);
    Step(3);
    EXPECT_EQ(Scene(), scenes::kPlayScene);
    EXPECT_EQ(platform->GetShell().quits, 0);
  }
  void RightClick(const std::string& name) {
    engine::Vec2 c;
    ASSERT_TRUE(D().ScreenCentre(name, c)) << name;
    E().QueueInput(engine::PointerDown{c, 1});
    Step();
    E().QueueInput(engine::PointerUp{c, 1});
    Step();
  }
};

TEST_F(Controls, OnTheSplashNoKeyDoesAnythingAndTheMenuFollowsAfterOneSecond) {
  Step();
  for (Key k : KeysBut({})) E().QueueInput(engine::KeyDown{k});
  Step();
  for (Key k : KeysBut({})) E().QueueInput(engine::KeyUp{k});
  Step();
  EXPECT_EQ(Scene(), scenes::kSplashScene);
  EXPECT_EQ(platform->GetShell().quits, 0);
  ToMenu();
  EXPECT_TRUE(Shown("MainPanel"));
  EXPECT_FALSE(Shown("QuitPanel"));
}

TEST_F(Controls, InTheMenuEscapeOpensTheQuitPromptOverEveryScreenAndNothingElseAnswers) {
  struct Screen {
    const char* name;
    std::vector<const char*> taps;  // from the main screen, each followed by 1.6 s
    const char* stays;              // the screen still shown under the prompt
    const char* button;             // a button on it, for the right mouse button
  };
  const Screen screens[] = {
      {"main", {}, "MainPanel", "PlayButton"},
      {"categories", {"PlayButton"}, "CategoriesPanel", "BeginnerButton"},
      {"a level list", {"PlayButton", "BeginnerButton"}, "BeginnerLevelsPanel", "BeginnerLevel1"},
      {"settings", {"SettingsButton"}, "MusicSettingsPanel", "MuteButton"},
      {"more games", {"MoreGamesButton"}, "MoreAppsPanel", "MoreAppsBackButton"},
  };
  for (const auto& s : screens) {
    SCOPED_TRACE(s.name);
    Store().SetInt("Rate", 0);  // no rate prompt over the screens
    Launch();
    ToMenu();
    for (const char* t : s.taps) {
      Tap(t);
      Advance(1.6);
    }
    ASSERT_TRUE(Shown(s.stays));
    ExpectNothingFrom(KeysBut({Key::Escape}));
    const std::string before = Fingerprint();
    RightClick(s.button);
    EXPECT_EQ(Fingerprint(), before);
    platform->PressKey(Key::Escape);
    EXPECT_TRUE(Shown("QuitPanel"));
    EXPECT_TRUE(Shown(s.stays));  // over the screen, which stays as it was
    EXPECT_EQ(Scene(), scenes::kMenuScene);
  }
  // Over the rate prompt of the third launch as well.
  LaunchWith({{"Rate", 1}, {"Played", 2}});
  ToMenu();
  ASSERT_TRUE(Shown("RatePanel"));
  platform->PressKey(Key::Escape);
  EXPECT_TRUE(Shown("QuitPanel"));
  EXPECT_TRUE(Shown("RatePanel"));
  // During the loading wait the prompt opens under the loading screen, and the level still opens.
  // The rate prompt lies over the quit prompt; putting it off closes both.
  Tap("LaterButton");
  Advance(1.6);
  OpenLevelButPressEscapeWhileLoading();
}

TEST_F(Controls, OnThePlayScreenSOnlyClicksEscapeDoesNothingAndNoOtherKeyOrRightClickAnswers) {
  PlayDirect(1);
  // S: a click, and the sound stays as it was.
  const int clicks = platform->CountSounds("click");
  const float volume = E().Audio().ListenerVolume();
  platform->PressKey(Key::S);
  EXPECT_EQ(platform->CountSounds("click"), clicks + 1);
  EXPECT_EQ(E().Audio().ListenerVolume(), volume);
  EXPECT_EQ(Store().GetInt("AudioIsMuted", -1), -1);
  // Every key but the five shortcuts, including Escape, with a panel open and without.
  ExpectNothingFrom(KeysBut({Key::P, Key::C, Key::R, Key::M, Key::S}));
  Tap("SettingsButton");
  ExpectNothingFrom(KeysBut({Key::P, Key::C, Key::R, Key::M, Key::S}));
  // The right button presses no button and spells nothing.
  Tap("SettingsBackButton");
  Advance(3.1);
  const std::string before = Fingerprint();
  RightClick("PlusDiamondButton");
  EXPECT_EQ(Fingerprint(), before);
}

TEST_F(Controls, OnThePlayScreenTheShortcutsWorkWhilePausedAndWithAPanelOpen) {
  PlayDirect(2);
  Tap("SettingsButton");
  platform->PressKey(Key::P);
  EXPECT_EQ(E().Time().TimeScale(), 0);
  EXPECT_TRUE(Shown("SettingsPanel"));  // pausing shows or hides no panel
  platform->PressKey(Key::C);
  EXPECT_EQ(E().Time().TimeScale(), 1);
  platform->PressKey(Key::P);
  platform->PressKey(Key::M);  // the menu from a paused game: its timers run again there
  Step();
  EXPECT_EQ(Scene(), scenes::kMenuScene);
  EXPECT_EQ(E().Time().TimeScale(), 1);
}

}  // namespace
}  // namespace journey
