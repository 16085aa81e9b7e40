// The game's driver and the program's pieces built on it: spelling on the wheel, playing a level,
// the scripted actions, and the level the program opens.
#include <gtest/gtest.h>

#include "platform/input.h"
#include "scenes/level_choice.h"
#include "scenes/scripted_actions.h"
#include "support/game_fixture.h"

namespace {

using gametest::CatsLevel;
using gametest::GameFixture;
using gametest::GameTest;

// Every test here starts on the Cats level, whose wheel holds C, A, T and S once each and whose
// four answers fill the slots that GridFull looks at.
class Driver : public GameFixture {
 protected:
  void SetUp() override { StartLevel({CatsLevel()}); }
  bool GridFull() { return SlotFilled(1) && SlotFilled(5) && SlotFilled(6) && SlotFilled(9); }
};

// A word of n letters gives 2n - 1 points, with letters at the even places and the centre between
// them: CAT is C, centre, A, centre, T.
TEST_F(Driver, ThePathPressesOnTheFirstLetterAndGoesByTheWheelsCentreToEachNext) {
  const auto path = D().SpellPath("cat");  // any letter case
  ASSERT_TRUE(path) << D().LastError();
  const auto spots = LetterSpots();  // C A T S
  ASSERT_EQ(path->size(), 5u);
  EXPECT_EQ((*path)[0], spots[0]);
  EXPECT_EQ((*path)[2], spots[1]);
  EXPECT_EQ((*path)[4], spots[2]);
  // The letters sit evenly round the wheel, so the mean of their positions is its centre, within
  // rounding.
  const engine::Vec2 centre = (spots[0] + spots[1] + spots[2] + spots[3]) / 4.0f;
  EXPECT_LT(glm::length((*path)[1] - centre), 0.01f);
  EXPECT_EQ((*path)[1], (*path)[3]);
}

// A word is checked as a whole before the first press, so a refusal leaves no click sound and no
// checked word behind. In TACT the first T uses up the only one, and the second finds none free.
TEST_F(Driver, AWordTheWheelCannotSpellIsRefusedWithTheMissingLetterAndNothingIsPressed) {
  struct Case {
    const char* word;
    const char* error;
  };
  const Case cases[] = {{"CAB", "the wheel has no free letter B for CAB"},
                        {"TACT", "the wheel has no free letter T for TACT"},  // each letter once
                        {"", "no word to spell"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_FALSE(D().Spell(c.word));
    EXPECT_EQ(D().LastError(), c.error);
  }
  EXPECT_EQ(log.Count("checkonup"), 0);
  EXPECT_EQ(platform->CountSounds("wordclick"), 0);
}

// PlayLevel returns how many words it spelled: with CAT done, three of the four answers remain,
// and a second call finds none.
TEST_F(Driver, PlayingALevelSpellsOnlyTheAnswersNotYetOnTheGrid) {
  Spell("CAT");
  EXPECT_EQ(D().PlayLevel(), 3);
  EXPECT_TRUE(GridFull());
  EXPECT_EQ(D().PlayLevel(), 0);  // nothing left to spell
}

// The result -1 means there is no level to play, which keeps it apart from 0, where a level runs
// but has nothing left to spell.
TEST_F(GameTest, PlayingALevelWithNoLevelRunningSaysSo) {
  ToMenu();
  EXPECT_EQ(D().PlayLevel(), -1);
  EXPECT_EQ(D().LastError(), "no level is running");
}

TEST(ScriptedActions, KeysAreReadByNameInAnyCase) {
  // Several names may lead to one key, as Escape and back do, and an unknown or empty name gives
  // no key rather than a default.
  const std::pair<const char*, std::optional<engine::Key>> cases[] = {
      {"p", engine::Key::P},          {"S", engine::Key::S},           {"7", engine::Key::Num7},
      {"Escape", engine::Key::Escape}, {"back", engine::Key::Escape},   {"ENTER", engine::Key::Return},
      {"space", engine::Key::Space},   {"backspace", engine::Key::Backspace}, {"F1", std::nullopt},
      {"", std::nullopt}};
  for (const auto& [name, key] : cases) EXPECT_EQ(scenes::ParseKey(name), key) << name;
}

class Scripted : public GameTest {
 protected:
  // The program's start on a level: the splash one frame, the selection, the play scene.
  void StartOn(const std::string& level) {
    Step();
    auto choice = scenes::ParseLevelChoice(level);
    ASSERT_TRUE(choice);
    // The selection comes before the load because the play scene takes its level from it when it
    // starts.
    scenes::SelectLevel(*choice);
    E().LoadSceneNow(scenes::kPlayScene);
    Step();
  }
  bool Run(const std::string& kind, const std::string& value) {
    // Cleared so that a message left by an earlier action cannot be read as this one's.
    error.clear();
    return scenes::RunScriptedAction(D(), {kind, value}, error);
  }
  std::string error;
};

// An action returns false with a message in error when its kind or value cannot be read, and true
// with a log line when the value is readable but the scene lacks what it names.
TEST_F(Scripted, AValueThatCannotBeReadStopsTheScriptAndSomethingMissingIsLoggedAndSkipped) {
  StartOn("beginner:1");
  EXPECT_FALSE(Run("tap", "here"));
  EXPECT_EQ(error, "--tap wants X,Y, not \"here\"");
  EXPECT_FALSE(Run("press", "F1"));
  EXPECT_EQ(error, "--press does not know the key \"F1\"");
  EXPECT_FALSE(Run("dance", "1"));
  EXPECT_EQ(error, "there is no scripted action \"dance\"");

  EXPECT_TRUE(Run("click", "NoSuchButton"));
  EXPECT_TRUE(log.Contains("click: nothing shown is called \"NoSuchButton\""));
  EXPECT_TRUE(Run("open-panel", "NoSuchPanel"));
  EXPECT_TRUE(log.Contains("open-panel: there is no object called \"NoSuchPanel\""));
  EXPECT_TRUE(Run("spell", "QQQ"));
  EXPECT_TRUE(log.Contains("spell: the wheel has no free letter Q for QQQ"));
}

TEST_F(Scripted, TheAutoplayActionCompletesTheChosenLevelAndAHiddenPanelCanBeOpened) {
  StartOn("beginner:2");
  EXPECT_FALSE(Shown("ExtraWordsPanel"));
  ASSERT_TRUE(Run("open-panel", "ExtraWordsPanel"));
  EXPECT_TRUE(Shown("ExtraWordsPanel"));
  Named("ExtraWordsPanel")->SetActive(false);

  ASSERT_TRUE(Run("autoplay", ""));
  FramesUntil([&] { return Shown("CompletePanel"); }, 8);
  // The saved progress is the number of the finished level, so completing level 2 makes it 2.
  EXPECT_EQ(Store().GetInt("beginnerlvls"), 2);
}

// The category may be shortened and in any letter case, so Int means intermediate. Both ends of a
// range are allowed, while an empty category, a missing number or text after the number is
// refused.
TEST(LevelChoice, TheCommandLinesLevelIsACategoryOrItsFirstLettersAndANumberInsideIt) {
  struct Case {
    const char* text;
    const char* category;  // null: refused
    int number;
  };
  const Case cases[] = {
      {"beginner:3", "beginner", 3},      {"b:45", "beginner", 45},          {"Int:32", "intermediate", 32},
      {"ADVANCED:1", "advanced", 1},      {"advanced:43", nullptr, 0},       {"beginner:0", nullptr, 0},
      {"intermediate:33", nullptr, 0},    {"expert:1", nullptr, 0},          {"beginner", nullptr, 0},
      {":3", nullptr, 0},                 {"beginner:3x", nullptr, 0},       {"beginner:", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const auto choice = scenes::ParseLevelChoice(c.text);
    ASSERT_EQ(choice.has_value(), c.category != nullptr);
    if (!choice) continue;
    EXPECT_STREQ(choice->category->name, c.category);
    EXPECT_EQ(choice->number, c.number);
  }
  EXPECT_EQ(scenes::LevelRanges(), "beginner 1-45, intermediate 1-32, advanced 1-42");
}

// Progress p in the first category not yet finished gives level p + 1, so 12 leads to beginner 13.
// With everything finished the choice stays at the last advanced level, 42, and does not go on to
// 43.
TEST(LevelChoice, TheCurrentLevelFollowsTheFirstUnfinishedCategorysProgress) {
  struct Case {
    int beginner, inter, advanced;
    const char* category;
    int number;
  };
  const Case cases[] = {{0, 0, 0, "beginner", 1},      {12, 0, 0, "beginner", 13},  {45, 0, 0, "intermediate", 1},
                        {45, 32, 41, "advanced", 42}, {45, 32, 42, "advanced", 42}};
  for (const auto& c : cases) {
    auto store = engine::KeyValueStore::InMemory();
    store->SetInt("beginnerlvls", c.beginner);
    store->SetInt("interlvls", c.inter);
    store->SetInt("advancelvls", c.advanced);
    const auto choice = scenes::CurrentLevel(*store);
    EXPECT_STREQ(choice.category->name, c.category) << c.beginner << " " << c.inter << " " << c.advanced;
    EXPECT_EQ(choice.number, c.number);
  }
}

}  // namespace
