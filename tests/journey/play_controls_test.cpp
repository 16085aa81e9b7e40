// The play screen's pause, resume, restart, menu, shortcuts, overlay panels and back button.
#include <algorithm>

#include "support/game_fixture.h"

#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/time.h"
#include "scenes/level_choice.h"

namespace journey {

using gametest::GameTest;
namespace {

class PlayControls : public GameTest {
 protected:
  // The play scene on a level, selected as the menu would select it.
  void PlayDirect(int beginnerLevel) {
    ToMenu();
    scenes::SelectLevel({&playscreen::kBeginner, beginnerLevel});
    E().LoadSceneNow(scenes::kPlayScene);
    Step(2);
  }
  engine::AudioSource& Music() { return *E().Find("AudioManager")->GetComponent<engine::AudioSource>(); }
  std::string LastTrigger(engine::GameObject* o) {
    auto* a = o != nullptr ? o->GetComponent<engine::Animator>() : nullptr;
    return a != nullptr ? a->LastTrigger() : "<none>";
  }
};

TEST_F(PlayControls, PauseHoldsTheCompletionTimersAndTheMusicUntilResume) {
  PlayDirect(1);
  ASSERT_TRUE(Music().IsPlaying());
  const std::string last = SpellAllButLast("beginner", 1);
  Spell(last, 0);
  ASSERT_LE(FramesUntil([&] { return log.Count("completed") == 1; }, 0.1), 3);
  Advance(1.0);
  const int interstitials = platform->GetAdverts().Count("interstitial");
  Tap("PauseButton");  // the press and the release frame: 2 more frames of the 2 s
  EXPECT_EQ(E().Time().TimeScale(), 0);
  EXPECT_TRUE(Music().IsPaused());
  EXPECT_EQ(platform->GetAdverts().Count("interstitial"), interstitials + 1);
  EXPECT_FALSE(Shown("SettingsPanel"));  // pausing shows no panel
  Advance(10);
  EXPECT_EQ(platform->CountSounds("levelcomplete"), 0);
  EXPECT_FALSE(Shown("CompletePanel"));
  EXPECT_EQ(Store().GetInt("Diamonds"), 0);
  Tap("ResumeButton");
  EXPECT_EQ(E().Time().TimeScale(), 1);
  EXPECT_FALSE(Music().IsPaused());
  // The 2 s, 3 s and 4.1 s marks move by the time spent paused.
  const int toSound = FramesUntil([&] { return platform->CountSounds("levelcomplete") == 1; }, 2);
  EXPECT_NEAR(toSound, 60 - 3, 2);
  EXPECT_FALSE(Shown("CompletePanel"));
  Advance(1.0);
  EXPECT_TRUE(Shown("CompletePanel"));
  Advance(1.2);
  EXPECT_EQ(Store().GetInt("Diamonds"), 30);
}

TEST_F(PlayControls, WhilePausedAVeilSaysSoTheWheelTakesNoPressAndAWordHalfSpelledIsGivenUp) {
  PlayDirect(1);
  const std::string answer = Answers("beginner", 1).front();
  ASSERT_FALSE(Shown("PauseVeil"));
  platform->PressKey(engine::Key::P);
  Step();
  ASSERT_TRUE(Shown("PauseVeil"));
  EXPECT_EQ(TextOf("Caption"), "Paused");
  // A drag across an answer under the veil spells nothing.
  D().Spell(answer);
  Step(2);
  EXPECT_EQ(FilledBoxes(), 0);
  EXPECT_FALSE(ClickControl::instance->check);
  EXPECT_TRUE(CharObject::instance->currentword.empty());
  // The veil's Resume button resumes, and the veil goes.
  Tap("PauseResumeButton");
  Step();
  EXPECT_EQ(E().Time().TimeScale(), 1);
  EXPECT_FALSE(Shown("PauseVeil"));
  Spell(answer);
  EXPECT_GT(FilledBoxes(), 0);

  // A pause in the middle of a drag gives the word up: the release judges nothing.
  const auto points = D().LetterPoints(Answers("beginner", 1)[1]).value_or(std::vector<engine::Vec2>{});
  ASSERT_GE(points.size(), 2u);
  const int filled = FilledBoxes();
  E().QueueInput(engine::PointerDown{points[0]});
  Step();
  E().QueueInput(engine::PointerMove{points[1]});
  Step(2);
  ASSERT_TRUE(ClickControl::instance->check);
  platform->PressKey(engine::Key::P);
  Step();
  EXPECT_FALSE(ClickControl::instance->check);
  E().QueueInput(engine::PointerUp{points[1]});
  Step(2);
  EXPECT_FALSE(ClickControl::instance->checkonup);
  EXPECT_EQ(FilledBoxes(), filled);
  EXPECT_EQ(E().Find("Plane(Clone)"), nullptr);
  // The bar's Resume works as ever.
  Tap("ResumeButton");
  EXPECT_FALSE(Shown("PauseVeil"));
}

TEST_F(PlayControls, BackClosesEveryShownOverlayPanelAfterThreeSecondsAndLeavesTheRestAlone) {
  PlayDirect(1);
  Tap("SettingsButton");
  Gm().OnPlusdiamondbtn();  // a hint the balance cannot pay, over the settings
  ASSERT_TRUE(Shown("SettingsPanel"));
  ASSERT_TRUE(Shown("PlusDiamondPanel"));
  const int clicks = platform->CountSounds("click");
  Tap("PlusDiamondBackButton");
  EXPECT_EQ(platform->CountSounds("click"), clicks + 1);
  EXPECT_TRUE(Shown("GamePlayPanel"));
  engine::GameObject* sett = E().Find("SettingsPanel");
  EXPECT_EQ(LastTrigger(sett), "slideverse");
  EXPECT_EQ(LastTrigger(sett->Child(0)), "slideverse");
  for (int i = 0; i < 4; ++i) EXPECT_EQ(LastTrigger(sett->Child(0)->Child(i)), "slideverse") << i;
  EXPECT_EQ(LastTrigger(E().Find("PlusDiamondPanel")), "slideverse");
  EXPECT_EQ(LastTrigger(E().Find("LikeDislikePanel")), "<none>");  // hidden: found nowhere
  Step(platform->FramesIn(3.0) - 1);
  EXPECT_TRUE(Shown("SettingsPanel"));
  EXPECT_TRUE(Shown("PlusDiamondPanel"));
  Step(1);
  EXPECT_FALSE(Shown("SettingsPanel"));
  EXPECT_FALSE(Shown("PlusDiamondPanel"));

  // With nothing open, back plays its click and changes nothing.
  Gm().OnBackbtn();
  EXPECT_EQ(platform->CountSounds("click"), clicks + 2);
  EXPECT_EQ(Gm().RunningRoutineCount(), 0);
}

TEST_F(PlayControls, APanelReopenedWhileItsHideIsPendingIsHiddenWhenThatHideFallsDue) {
  PlayDirect(1);
  Tap("BonusWordsButton");
  ASSERT_TRUE(Shown("ExtraWordsPanel"));
  Tap("ExtraWordsBackButton");
  Advance(1.0);
  Gm().OnExtraWordsPanel();
  EXPECT_TRUE(Shown("ExtraWordsPanel"));
  Advance(2.0);
  EXPECT_FALSE(Shown("ExtraWordsPanel"));
}

TEST_F(PlayControls, BackWhilePausedKeepsThePanelUntilThreeSecondsOfGameTimeAfterResume) {
  PlayDirect(1);
  Tap("LikePromptButton");
  Tap("LikeBackButton");
  platform->PressKey(engine::Key::P);
  Advance(10);
  EXPECT_TRUE(Shown("LikeDislikePanel"));
  EXPECT_TRUE(Shown("GamePlayPanel"));
  platform->PressKey(engine::Key::C);
  Advance(2.5);
  EXPECT_TRUE(Shown("LikeDislikePanel"));
  Advance(0.6);
  EXPECT_FALSE(Shown("LikeDislikePanel"));
}

TEST_F(PlayControls, TheShortcutKeysPauseResumeRestartGoToTheMenuAndClick) {
  PlayDirect(3);
  const int clicks = platform->CountSounds("click");
  platform->PressKey(engine::Key::S);
  EXPECT_EQ(platform->CountSounds("click"), clicks + 1);
  EXPECT_EQ(Scene(), scenes::kPlayScene);

  platform->PressKey(engine::Key::P);
  EXPECT_EQ(E().Time().TimeScale(), 0);
  platform->PressKey(engine::Key::C);
  EXPECT_EQ(E().Time().TimeScale(), 1);

  platform->PressKey(engine::Key::P);
  const engine::Ref<GameManager> before = GameManager::instance;
  platform->PressKey(engine::Key::R);
  Step(1);
  EXPECT_EQ(Scene(), scenes::kPlayScene);
  EXPECT_FALSE(before.Valid());  // the scene was loaded afresh
  EXPECT_TRUE(GameManager::instance.Valid());
  EXPECT_EQ(E().Time().TimeScale(), 1);
  EXPECT_EQ(LevelsHandler::beginnerlvl, 3);
  EXPECT_EQ(TextOf("LevelTitle"), "3");

  platform->PressKey(engine::Key::M);
  EXPECT_EQ(Scene(), scenes::kMenuScene);
  Step(1);
  EXPECT_TRUE(Shown("MainPanel"));
  EXPECT_FALSE(LevelsHandler::instance->isbeginner);  // the new menu's selection is clear
  EXPECT_EQ(LevelsHandler::beginnerlvl, 3);            // the number stays until the next choice
}

TEST_F(PlayControls, TheEscapeKeyDoesNothingOnThePlayScreen) {
  PlayDirect(1);
  platform->PressKey(engine::Key::Escape);
  Step(2);
  EXPECT_EQ(Scene(), scenes::kPlayScene);
  EXPECT_TRUE(Shown("GamePlayPanel"));
  EXPECT_FALSE(Shown("SettingsPanel"));
}

TEST_F(PlayControls, AnExtraWordIsAnnouncedForOnePointOneSecondsAndListedOnTheBonusPanel) {
  PlayDirect(1);
  // Spelling one answer also lists it as a bonus word against another slot of its length.
  const auto answers = Answers("beginner", 1);
  ASSERT_GE(answers.size(), 2u);
  ASSERT_TRUE(std::any_of(answers.begin() + 1, answers.end(), [&](const std::string& a) { return a.size() == answers[0].size(); }))
      << "beginner 1 has no second answer of " << answers[0].size() << " letters";
  Spell(answers[0], 0);
  const int frames = FramesUntil([&] { return Shown("ExtraWordAnnouncement"); }, 0.2);
  ASSERT_GE(frames, 0);
  EXPECT_EQ(TextOf("ExtraWordAnnouncement"), answers[0]);
  Step(platform->FramesIn(1.1) - 1);
  EXPECT_TRUE(Shown("ExtraWordAnnouncement"));
  Step(1);
  EXPECT_FALSE(Shown("ExtraWordAnnouncement"));
  Tap("BonusWordsButton");
  Step(1);
  EXPECT_EQ(D().Shown("BonusWord1")->Child(0)->GetComponent<engine::Text>()->text, answers[0]) << "the first chip";
}

}  // namespace
}  // namespace journey
