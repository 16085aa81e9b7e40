// Every player can play: the first level's guide, spelling by taps, and the switches of the
// settings panel kept across launches and reset by clearing saved data.
#include <gtest/gtest.h>

#include <sstream>

#include "effects/settings.h"
#include "support/game_fixture.h"
#include "platform/render.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "playscreen/first_level_guide.h"
#include "scenes/level_content.h"
#include "scenes/theme.h"
#include "wheel/mouse_drag.h"
#include "wordplay/char_object.h"
#include "scenes/level_choice.h"

namespace journey {
using gametest::GameTest;
namespace {

using settings::Setting;

class Accessibility : public GameTest {
 protected:
  void TearDown() override { scenes::Theme::Get().UseLook({}); }
  bool GuideShown() { return Shown("GuideHand") && Shown("GuideCaption"); }
  // Opens a level straight away, as its level button would after the loading wait.
  void Open(const std::string& category, int number) {
    scenes::SelectLevel({playscreen::CategoryNamed(category), number});
    E().LoadSceneNow(scenes::kPlayScene);
    Step(3);
  }
  std::string Caption(const std::string& button) {
    engine::GameObject* b = D().Shown(button);
    return b != nullptr ? b->Child(0)->GetComponent<engine::Text>()->text.Get() : "<no " + button + ">";
  }
  void SpellByTaps(const std::string& word, bool withCheck = false) {
    ASSERT_TRUE(D().SpellByTaps(word, withCheck)) << D().LastError();
  }
  void TapAt(engine::Vec2 at) { platform->Tap(at); }
  int Filled() {
    int n = 0;
    for (engine::GameObject* b : E().FindAllWithTag("lbboxes")) n += b->GetComponent<engine::Image>()->sprite == Gm().sp;
    return n;
  }
  // What a released word left behind: boxes, the bonus list, the message, the balance, the sounds.
  std::string State() {
    std::ostringstream out;
    for (engine::GameObject* b : E().FindAllWithTag("lbboxes"))
      out << b->Child(0)->GetComponent<engine::Text>()->text << (b->GetComponent<engine::Image>()->sprite == Gm().sp);
    CharObject& w = *CharObject::instance;
    out << "|" << w.currentword << "|" << w.wordlength << "|" << w.extrawordtxt->text << "|" << w.floatingerrortxt->text
        << "|" << Store().GetInt("Diamonds") << "|" << platform->CountSounds("boxfill") << platform->CountSounds("buzzer");
    return out.str();
  }
  void EraseEverything() {
    Tap("SettingsButton");
    Advance(0.5);
    Tap("ClearDataButton");
    Advance(0.5);
    Tap("EraseButton");
    Advance(1.0);
  }
};

TEST_F(Accessibility, TheGuideShowsOnTheFirstOpeningGoesAtThePressAndForGoodOnceAnAnswerIsFound) {
  LaunchWith({{"Rate", 0}});  // no rate prompt over the menu in the launches below
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  ASSERT_TRUE(GuideShown());
  auto* guide = E().Find("FirstLevelGuide")->GetComponent<FirstLevelGuide>();
  EXPECT_EQ(guide->caption->text, FirstLevelGuide::kDragCaption);
  // The hand travels along the answer, and round again.
  engine::GameObject* hand = D().Shown("GuideHand");
  std::vector<engine::Vec3> seen;
  for (int i = 0; i < 12; ++i) {
    seen.push_back(hand->GetTransform().LocalPosition());
    Advance(0.25);
  }
  EXPECT_NE(seen.front(), seen[3]);
  EXPECT_TRUE(GuideShown()) << "it loops until the first press";
  const std::string before = State();

  // A press on the wheel ends it for this visit; the press spells nothing, so it is not done yet.
  TapAt({scenes::PlayLayout::kWheelCentreX, scenes::PlayLayout::kWheelCentreY});
  Step(2);
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(Store().GetInt(FirstLevelGuide::kStoreKey), 0);
  Launch();
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  EXPECT_TRUE(GuideShown()) << "back until an answer is found";
  EXPECT_EQ(State(), before) << "the guide changes nothing the play keeps";

  Spell(Answers("beginner", 1).front());
  Step(2);
  EXPECT_FALSE(GuideShown());
  EXPECT_EQ(Store().GetInt(FirstLevelGuide::kStoreKey), 1);
  Launch();
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  EXPECT_FALSE(GuideShown()) << "never again after the first answer";
  EXPECT_EQ(E().Find("GuideHand"), nullptr);

  // Clearing saved data brings it back.
  platform->PressKey(engine::Key::M);
  Advance(1.0);
  Step(2);
  ASSERT_EQ(Scene(), scenes::kMenuScene);
  EraseEverything();
  EXPECT_EQ(Store().GetInt(FirstLevelGuide::kStoreKey), 0);
  Launch();
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  EXPECT_TRUE(GuideShown());
}

TEST_F(Accessibility, TheGuideOnlyOpensOnTheFirstBeginnerLevelAndSaysHowToTapWhenTappingIsOn) {
  LaunchWith({{"TapLetters", 1}});
  ToMenu();
  Open("beginner", 2);
  EXPECT_EQ(E().Find("FirstLevelGuide"), nullptr);
  Open("beginner", 1);
  ASSERT_TRUE(GuideShown());
  EXPECT_EQ(E().Find("FirstLevelGuide")->GetComponent<FirstLevelGuide>()->caption->text, FirstLevelGuide::kTapCaption);
}

TEST_F(Accessibility, AfterAShuffleTheGuidesHandGoesOverTheLettersWhereTheyNowStand) {
  LaunchWith({{"Rate", 0}});
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  ASSERT_TRUE(GuideShown());
  auto* guide = E().Find("FirstLevelGuide")->GetComponent<FirstLevelGuide>();
  engine::GameObject* hand = D().Shown("GuideHand");
  const std::string& answer = guide->answer;
  ASSERT_GE(answer.size(), 2u);
  // Where each wheel letter stands on screen, and which letter the fingertip rests on.
  auto spots = [&] {
    std::vector<std::pair<char, engine::Vec2>> out;
    for (engine::GameObject* l : E().FindAllWithTag("buttons"))
      if (l->ActiveInHierarchy() && l->ChildCount() > 0)
        out.emplace_back(l->Child(0)->GetComponent<engine::Text>()->text.Get().at(0),
                         E().MainCamera()->WorldToScreenPoint(l->GetTransform().Position()));
    return out;
  };
  auto letterUnder = [&](engine::Vec2 tip) {
    for (const auto& [c, at] : spots())
      if (glm::distance(at, tip) < 4.0f) return c;
    return '?';
  };
  // One loop of the hand: the letters it rests on, in order (a rest is two samples in one place).
  auto restsOfOneLoop = [&] {
    std::string rests;
    engine::Vec2 last(-1e6f, -1e6f), lastRest(-1e6f, -1e6f);
    for (int i = 0; i < 300 && rests.size() < answer.size(); ++i) {
      const engine::Vec3 p = hand->GetTransform().LocalPosition();
      const engine::Vec2 tip = engine::Vec2(p.x, p.y) + guide->tipOffset;
      if (glm::distance(tip, last) < 0.01f && glm::distance(tip, lastRest) > 4.0f) {
        rests += letterUnder(tip);
        lastRest = tip;
      }
      last = tip;
      Advance(1.0 / 60.0);
    }
    return rests;
  };
  // The loop ends with a long pause on its last letter and starts over with a jump to its first:
  // wait for the pause, then for the jump.
  auto fromTheStart = [&] {
    auto at = [&] { return hand->GetTransform().LocalPosition(); };
    int still = 0;
    for (int i = 0; i < 600 && still < 40; ++i) {
      const engine::Vec3 p = at();
      Advance(1.0 / 60.0);
      still = at() == p ? still + 1 : 0;
    }
    for (int i = 0; i < 120; ++i) {
      const engine::Vec3 p = at();
      Advance(1.0 / 60.0);
      if (at() != p) return;
    }
  };
  fromTheStart();
  EXPECT_EQ(restsOfOneLoop(), answer) << "before the shuffle";

  // Shuffle until the answer's first letter has moved: the old spot then holds another letter.
  const auto before = spots();
  auto spotOf = [](const std::vector<std::pair<char, engine::Vec2>>& all, char c) {
    for (const auto& [l, at] : all)
      if (l == c) return at;
    return engine::Vec2(0, 0);
  };
  bool moved = false;
  for (int tries = 0; tries < 8 && !moved; ++tries) {
    Tap("shufflebtn");
    Advance(1.5);  // the letters glide to their new spots
    moved = glm::distance(spotOf(before, answer.front()), spotOf(spots(), answer.front())) > 10.0f;
  }
  ASSERT_TRUE(moved) << "a shuffle moved the letters";
  EXPECT_TRUE(GuideShown()) << "pressing Shuffle is no try at spelling: the guide goes on";
  fromTheStart();
  EXPECT_EQ(restsOfOneLoop(), answer) << "after the shuffle the hand spells the answer on the letters' new spots";

  // A press on the wheel still ends it.
  TapAt({scenes::PlayLayout::kWheelCentreX, scenes::PlayLayout::kWheelCentreY});
  Step(2);
  EXPECT_FALSE(GuideShown());
}

TEST_F(Accessibility, EveryAnswerOfSeveralLevelsCanBeSpelledByTapsAndFinishesTheLevel) {
  LaunchWith({{"TapLetters", 1}});
  ToMenu();
  const std::pair<const char*, int> levels[] = {{"beginner", 1}, {"beginner", 7}, {"intermediate", 3}, {"advanced", 5}};
  for (const auto& [category, number] : levels) {
    Open(category, number);
    const auto answers = Answers(category, number);
    ASSERT_FALSE(answers.empty());
    for (size_t i = 0; i < answers.size(); ++i) {
      const int before = Filled();
      SpellByTaps(answers[i], i % 2 == 1);  // every other word sent with the check button
      EXPECT_GT(Filled(), before) << category << " " << number << ": " << answers[i];
      EXPECT_EQ(E().Find("Plane(Clone)"), nullptr) << "the links go with the sent word";
    }
    EXPECT_TRUE(D().WaitUntil([&] { return Shown("CompletePanel"); }, 6)) << category << " " << number;
  }
}

TEST_F(Accessibility, TappedLettersJoinTheWordWithTheirLinksAndTheFirstLetterOrAPressAnywhereElseGivesItUp) {
  LaunchWith({{"TapLetters", 1}});
  ToMenu();
  Open("beginner", 1);
  std::string word;
  for (const auto& a : Answers("beginner", 1)) word = a.size() > word.size() ? a : word;
  ASSERT_GE(word.size(), 3u);
  const std::vector<engine::Vec2> at = D().LetterPoints(word).value_or(std::vector<engine::Vec2>{});
  ASSERT_EQ(at.size(), word.size()) << D().LastError();
  // The link's alpha as drawn: the live one shows only while the button is down.
  auto linkAlpha = [&](const char* clone) {
    engine::GameObject* o = E().Find(clone);
    auto* mesh = o != nullptr ? o->GetComponent<engine::MeshRenderer>() : nullptr;
    return mesh != nullptr ? mesh->CurrentMaterial()->color->a : -1.0f;
  };
  for (int cancel = 0; cancel < 3; ++cancel) {
    SCOPED_TRACE(cancel);
    platform->ClearSounds();
    for (size_t i = 0; i < 3; ++i) TapAt(at[i]);
    Step();
    // A mouse moving with no button down draws no line after it; the links already made stay.
    E().QueueInput(engine::PointerMove{{40, 1100}});
    Step(2);
    EXPECT_EQ(linkAlpha("Plane 2(Clone)"), 0.0f);
    EXPECT_GT(linkAlpha("Plane(Clone)"), 0.5f);
    EXPECT_GT(linkAlpha("Plane 1(Clone)"), 0.5f);
    auto& word_play = *CharObject::instance;
    EXPECT_EQ(word_play.currentword, word.substr(0, 3));
    EXPECT_TRUE(Shown("spelledword"));
    EXPECT_TRUE(Shown("TapCheckButton"));
    // Drawn as in a drag: three joints, three segments, the live one the third.
    for (const char* clone : {"Plane(Clone)", "Plane 1(Clone)", "Plane 2(Clone)", "dot(Clone)", "dot 1(Clone)", "dot 2(Clone)"})
      EXPECT_NE(E().Find(clone), nullptr) << clone;
    EXPECT_TRUE(ClickControl::instance->isroped3);
    EXPECT_FALSE(ClickControl::instance->isroped2);
    TapAt(at[1]);  // a letter already in the word adds nothing
    Step();
    EXPECT_EQ(word_play.currentword, word.substr(0, 3));
    const int filled = Filled();
    if (cancel == 0) TapAt(at[0]);       // the first letter
    else if (cancel == 1) TapAt({360, 120});  // a spot of the wheel's area beside the letters
    else TapAt({360, 1000});             // the grid, outside the wheel
    Step(3);
    EXPECT_EQ(word_play.currentword, "");
    EXPECT_FALSE(ClickControl::instance->check);
    EXPECT_FALSE(ClickControl::instance->checkonup) << "nothing is handed to the word play";
    EXPECT_FALSE(Shown("spelledword"));
    EXPECT_FALSE(Shown("TapCheckButton"));
    EXPECT_FALSE(Shown("floatingerror")) << "a word given up is no miss";
    EXPECT_EQ(platform->CountSounds("buzzer"), 0);
    EXPECT_EQ(Filled(), filled);
    EXPECT_EQ(E().Find("Plane(Clone)"), nullptr);
    EXPECT_FALSE(MouseDrag::instance->Pinned());
  }
}

TEST_F(Accessibility, OneLetterTappedTwiceSendsNothingAndSoundsNoBuzzer) {
  LaunchWith({{"TapLetters", 1}});
  ToMenu();
  Open("beginner", 1);
  const std::vector<engine::Vec2> at = D().LetterPoints(Answers("beginner", 1).front()).value_or(std::vector<engine::Vec2>{});
  ASSERT_FALSE(at.empty()) << D().LastError();
  platform->ClearSounds();
  const int filled = Filled();
  TapAt(at[0]);
  Step();
  EXPECT_TRUE(Shown("TapCheckButton"));
  TapAt(at[0]);
  Step(3);
  EXPECT_EQ(platform->CountSounds("buzzer"), 0);
  EXPECT_FALSE(Shown("floatingerror")) << "a word given up is no miss";
  EXPECT_FALSE(ClickControl::instance->check);
  EXPECT_EQ(CharObject::instance->currentword, "");
  EXPECT_FALSE(Shown("TapCheckButton"));
  EXPECT_EQ(Filled(), filled);
}

TEST_F(Accessibility, AWordSpelledByTapsIsEvaluatedExactlyAsTheSameWordDragged) {
  // An answer, a real word that is no answer, letters that make no word, and one letter.
  const std::string answer = Answers("beginner", 1).front();
  std::vector<std::string> words{answer, answer, std::string(answer.rbegin(), answer.rend()), answer.substr(0, 2)};
  std::vector<std::string> after[2];
  for (int taps = 0; taps < 2; ++taps) {
    Reinstall({{"TapLetters", taps}, {"Diamonds", 100}});
    ToMenu();
    Open("beginner", 1);
    platform->ClearSounds();
    for (const std::string& w : words) {
      if (taps == 1) SpellByTaps(w);
      else Spell(w);
      Step(3);
      after[taps].push_back(State());
    }
  }
  EXPECT_EQ(after[0], after[1]);
}

TEST_F(Accessibility, WithTappingOffATapIsAPressAndReleaseOfOneLetter) {
  ToMenu();
  Open("beginner", 1);
  const std::vector<engine::Vec2> at = D().LetterPoints(Answers("beginner", 1).front()).value_or(std::vector<engine::Vec2>{});
  ASSERT_GE(at.size(), 2u) << D().LastError();
  TapAt(at[0]);
  TapAt(at[1]);
  Step(3);
  EXPECT_EQ(CharObject::instance->wordlength, 1) << "each tap was a word of its own";
  EXPECT_FALSE(Shown("TapCheckButton"));
}

TEST_F(Accessibility, EachSwitchIsSavedKeptAcrossALaunchAndResetByClearingSavedData) {
  const Setting all[] = {Setting::ReduceMotion, Setting::HighContrast, Setting::LargeText, Setting::TapLetters};
  ToMenu();
  Tap("SettingsButton");
  Advance(0.5);
  // Each switch shows its state as the sound switch does: the same look on, the same look off.
  auto look = [&](const std::string& button) { return D().Shown(button)->GetComponent<engine::Image>()->sprite.Get(); };
  for (Setting s : all) {
    const std::string key = settings::Describe(s).key;
    EXPECT_EQ(Caption(key + "Button"), std::string(settings::Describe(s).name) + ": off");
    Tap("MuteButton");
    EXPECT_EQ(look(key + "Button"), look("UnmuteButton")) << key << " off";
    Tap("UnmuteButton");
    EXPECT_TRUE(Shown(key + "Summary"));
    EXPECT_EQ(TextOf(key + "Summary"), settings::Describe(s).summary);
    Tap(key + "Button");
    Advance(1.0);  // a look switch builds the menu again and reopens the settings
    ASSERT_TRUE(Shown("MusicSettingsPanel")) << key;
    EXPECT_EQ(Store().GetInt(key), 1);
    EXPECT_EQ(Caption(key + "Button"), std::string(settings::Describe(s).name) + ": on");
    EXPECT_EQ(look(key + "Button"), look("MuteButton")) << key << " on";
  }
  Tap("MuteButton");
  Launch();
  ToMenu();
  EXPECT_TRUE(scenes::Theme::Get().CurrentLook().highContrast);
  EXPECT_TRUE(scenes::Theme::Get().CurrentLook().largeText);
  EXPECT_EQ(D().Shown("PlayButton")->Child(0)->GetComponent<engine::Text>()->fontSize,
            static_cast<int>(56 * scenes::Theme::kLargeTextScale + 0.5f));
  Tap("SettingsButton");
  Advance(0.5);
  for (Setting s : all)
    EXPECT_EQ(Caption(std::string(settings::Describe(s).key) + "Button"), std::string(settings::Describe(s).name) + ": on");
  EXPECT_TRUE(Shown("UnmuteButton"));
  // The same switches on the play screen's pause card.
  Tap("MusicBackButton");
  Advance(1.0);
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  Tap("SettingsButton");
  Advance(0.5);
  EXPECT_EQ(Caption("TapLettersButton"), "Tap letters: on");
  Tap("TapLettersButton");
  EXPECT_EQ(Store().GetInt("TapLetters"), 0);
  Tap("HighContrastButton");
  Advance(1.0);
  EXPECT_EQ(Scene(), scenes::kPlayScene);
  EXPECT_TRUE(Shown("SettingsPanel")) << "the pause card opens again over the rebuilt screen";
  EXPECT_FALSE(scenes::Theme::Get().CurrentLook().highContrast);
  EXPECT_EQ(Caption("HighContrastButton"), "High contrast: off");
  Tap("HighContrastButton");
  Advance(1.0);

  // Clear data resets every switch.
  platform->PressKey(engine::Key::M);
  Advance(1.0);
  Step(2);
  ASSERT_EQ(Scene(), scenes::kMenuScene);
  EraseEverything();
  for (Setting s : all) EXPECT_FALSE(settings::IsOn(Store(), s)) << settings::Describe(s).key;
  EXPECT_EQ(Store().GetInt("AudioIsMuted"), 0);
  Launch();
  ToMenu();
  EXPECT_FALSE(scenes::Theme::Get().CurrentLook().highContrast);
  Tap("SettingsButton");
  Advance(0.5);
  for (Setting s : all)
    EXPECT_EQ(Caption(std::string(settings::Describe(s).key) + "Button"), std::string(settings::Describe(s).name) + ": off");
}

}  // namespace
}  // namespace journey
