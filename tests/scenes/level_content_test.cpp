// The play scene's level content: malformed levels are rejected by name and field while the rest
// load, and every shipped level can be played to a full grid through the real wheel geometry.
#include <gtest/gtest.h>

#include "playscreen/categories.h"
#include "support/game_fixture.h"

namespace {

using gametest::CatsLevel;

// The lambdas assigned to spoil capture nothing, which is what lets them convert to a plain
// function pointer. Each one edits a level in place.
struct MalformedCase {
  const char* name;
  void (*spoil)(content::LevelDefinition&);
  const char* message;  // part of the error line after "beginner level 2: "
};

// Each case damages only level 2 of three, so the test sees both the report and the untouched
// neighbours. The wheel C A T S has a single A, for example, so the answer AA needs one more than
// there is and must be refused.
TEST(LevelContent, AMalformedLevelIsRejectedByNameAndFieldAndTheOthersStillLoad) {
  const MalformedCase cases[] = {
      {"answer longer than its group", [](content::LevelDefinition& d) { d.answers[1].word = "CATS"; },
       "answers[1].word: CATS has 4 letters but slot 5 holds 3"},
      {"box array shorter than its answer", [](content::LevelDefinition& d) { d.answers[3].cells.pop_back(); },
       "answers[3].cells: 3 boxes for the 4 letters of CAST"},
      {"answer not spellable from the wheel", [](content::LevelDefinition& d) { d.answers[0].word = "AA"; },
       "answers[0].word: AA cannot be spelled from the wheel C A T S"},
      {"crossing answers disagree on a box", [](content::LevelDefinition& d) { d.answers[2].word = "TCA"; },
       "answers[3].cells[1]: box (0,1) holds A in CAST but T in TCA"},
      {"slot outside 1..14", [](content::LevelDefinition& d) { d.answers[0].slot = 15; },
       "answers[0].slot: 15 is not a slot 1..14"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    content::LevelDefinition bad = CatsLevel(2);
    c.spoil(bad);
    // The Test class of gtest leaves TestBody pure virtual. This empty override lets the fixture
    // be created by hand, so each case gets a fresh game within one TEST.
    struct Fixture : gametest::GameFixture {
      void TestBody() override {}
    } t;
    // Must exist before StartLevel, because the error lines are logged while the levels load.
    engine::LogCapture caseLog;
    t.StartLevel({CatsLevel(1), bad, CatsLevel(3)}, 3);
    const std::string expected = std::string("beginner level 2: ") + c.message;
    bool named = false;
    // A find result of 0 means the error starts with the expected text, so the category and level
    // number have to lead it. One match among the errors is enough.
    for (const auto& e : t.content->errors) named = named || e.find(expected) == 0;
    EXPECT_TRUE(named) << "errors: " << (t.content->errors.empty() ? "none" : t.content->errors.front());
    EXPECT_TRUE(caseLog.Contains(expected));
    EXPECT_TRUE(t.Level(2).rejected);
    EXPECT_FALSE(t.Level(1).rejected);
    // Child n - 1 is still level n; the chosen level 3 plays.
    engine::GameObject& container = *t.content->containers.at("beginner").Get();
    ASSERT_EQ(container.ChildCount(), 3);
    EXPECT_EQ(container.Child(2), t.Level(3).root.Get());
    // Playing a word in level 3 shows that the rejected level before it does no harm to the game.
    t.Spell("CAT");
    EXPECT_EQ(t.SlotText(5), "CAT");
  }
}

// Every answer of every shipped level, spelled by dragging across the real wheel, fills the grid.
TEST(ShippedLevels, EveryAnswerOfEveryLevelCanBeSpelledByDraggingAndFillsEveryBox) {
  struct Fixture : gametest::GameFixture {
    void TestBody() override {}
  } t;
  scenes::WordplayTestSceneOptions options;
  t.StartScene(options);
  ASSERT_TRUE(t.content->errors.empty()) << t.content->errors.front();
  engine::Engine& eng = t.platform->GetEngine();
  int played = 0;
  int scene = 10;
  for (const playscreen::Category* c : playscreen::kCategories) {
    const playscreen::Category& category = *c;
    std::vector<const scenes::BuiltLevel*> levels;
    for (const auto& l : t.content->levels)
      if (l.category == category.name) levels.push_back(&l);
    EXPECT_FALSE(levels.empty()) << category.name;
    for (const scenes::BuiltLevel* built : levels) {
      SCOPED_TRACE(std::string(category.name) + " level " + std::to_string(built->number));
      scenes::WordplayTestSceneOptions o;
      o.category = category.name;
      o.level = built->number;
      t.content = scenes::RegisterWordplayTestScene(eng, scene, o);
      eng.LoadSceneNow(scene++);
      t.platform->Step();
      const scenes::BuiltLevel& level = *t.content->Find(category.name, built->number);
      ASSERT_FALSE(level.rejected);
      CharObject& word = t.Word();
      // Slots this level does not use have an empty answer and are skipped.
      std::vector<std::string> answers;
      for (const auto& slot : word.Slots())
        if (!slot.answer->empty()) answers.push_back(*slot.answer);
      ASSERT_FALSE(answers.empty());
      // Turns a word into the screen points of its letters, using each wheel letter at most once.
      // On a wheel L E T T E R, TREE takes indexes 2, 5, 1 and 4, as the second E moves on to the
      // next free one. A letter with no free match adds no point.
      auto path = [&](const std::string& w) {
        std::vector<engine::Vec2> points;
        std::vector<bool> used(level.letters.size(), false);
        for (char c : w)
          for (size_t k = 0; k < level.letters.size(); ++k)
            if (!used[k] && level.letters[k] == std::string(1, c)) {
              used[k] = true;
              points.push_back(scenes::ScreenOf(*level.letterObjects[k].Get()));
              break;
            }
        return points;
      };
      for (const auto& a : answers) {
        t.platform->Drag(path(a), 3);
        t.platform->Step();
        EXPECT_EQ(word.currentword, a);
      }
      // Looked at only after the last answer, since a box may be filled by any of them.
      auto boxes = eng.FindAllWithTag("lbboxes");
      ASSERT_FALSE(boxes.empty());
      for (engine::GameObject* b : boxes) {
        EXPECT_EQ(b->GetComponent<engine::Image>()->sprite, t.Manager().sp) << b->Name();
        EXPECT_FALSE(b->Child(0)->GetComponent<engine::Text>()->text->empty()) << b->Name();
      }
      EXPECT_EQ(t.platform->CountSounds("buzzer"), 0);
      ++played;
    }
  }
  // The total of 119 catches levels missing from the content, for which the loops alone would
  // simply play fewer.
  EXPECT_EQ(played, 45 + 32 + 42);
}

}  // namespace
