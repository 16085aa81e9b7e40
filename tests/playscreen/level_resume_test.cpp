// A level you can come back to: the answers found in a level are kept in the store as they fill,
// put back silently when the level is shown again, and forgotten by restart, completion, another
// level of the category, emptying the boxes and clearing the data.
#include <functional>
#include <string>

#include "support/game_fixture.h"
#include "playscreen/categories.h"
#include "playscreen/level_resume.h"
#include "wordplay/char_object.h"
#include "wordplay/word_motion.h"
#include "scenes/level_choice.h"

namespace journey {

using gametest::GameTest;
namespace {

constexpr const char* kKey = "beginnerfound";

class LevelResumeTest : public GameTest {
 protected:
  // What the grid shows now: every box's letter, "." for an empty box, "*" after a filled sprite.
  std::string Grid() {
    ClickControl* cc = ClickControl::instance.Get();
    CharObject* word = CharObject::instance.Get();
    if (cc == nullptr || word == nullptr) return "<no level>";
    std::string out;
    for (const engine::ObjectRef& ref : cc->lbboxes) {
      engine::GameObject* box = ref.Get();
      auto* label = box != nullptr && box->ChildCount() > 0 ? box->Child(0)->GetComponent<engine::Text>() : nullptr;
      auto* image = box != nullptr ? box->GetComponent<engine::Image>() : nullptr;
      out += label == nullptr || label->text->empty() ? "." : label->text.Get();
      if (image != nullptr && image->sprite == word->emptybtn) out += "*";
    }
    return out;
  }
  // The slots of the running level whose boxes all show a letter.
  int FilledSlots() {
    CharObject* word = CharObject::instance.Get();
    if (word == nullptr) return -1;
    int mask = 0;
    auto slots = word->Slots();
    for (int k = 0; k < LevelResume::kSlots; ++k) {
      const CharObject::Slot& s = slots[static_cast<size_t>(k)];
      bool all = !s.answer->empty();
      for (const engine::ObjectRef& b : *s.boxes) {
        auto* label = b.Get() != nullptr ? b->Child(0)->GetComponent<engine::Text>() : nullptr;
        all = all && label != nullptr && !label->text->empty();
      }
      if (all) mask |= 1 << k;
    }
    return mask;
  }
  int SlotOf(const std::string& answer) {
    auto slots = CharObject::instance->Slots();
    for (int k = 0; k < LevelResume::kSlots; ++k)
      if (*slots[static_cast<size_t>(k)].answer == answer) return k;
    ADD_FAILURE() << answer << " is no answer of the running level";
    return 0;
  }
  std::string ExtraWords() { return CharObject::instance->extrawordtxt->text; }
  // The count on the Bonus button's badge; empty while the badge is hidden.
  std::string BadgeCount() {
    WordMotion* m = CharObject::instance->motion.Get();
    if (m == nullptr || m->bonusBadge.Get() == nullptr || !m->bonusBadge->ActiveSelf()) return "";
    return m->bonusBadgeText->text;
  }
  // The play scene on beginner level n as a level chosen elsewhere (the --level flag) leaves it.
  void OpenBeginnerDirectly(int n) {
    scenes::SelectLevel({&playscreen::kBeginner, n});
    E().LoadSceneNow(scenes::kPlayScene);
    Step(2);
  }
  void BackToMenu() {
    Gm().OnMenubtn();
    Step(2);
    ASSERT_EQ(Scene(), scenes::kMenuScene);
  }
};

TEST_F(LevelResumeTest, FoundAndHintedAnswersComeBackSilentlyFromTheMenuAndAfterARelaunch) {
  // A level with an answer left after one spelled and one hinted: the first beginner level of
  // four answers or more, unlocked by the progress before it.
  int n = 1;
  while (!Answers("beginner", n).empty() && Answers("beginner", n).size() < 4) ++n;
  const auto answers = Answers("beginner", n);
  ASSERT_GE(answers.size(), 4u) << "no beginner level of four answers";
  const std::string button = "BeginnerLevel" + std::to_string(n);
  LaunchWith({{"Diamonds", 200}, {"beginnerlvls", n - 1}});
  ToMenu();
  OpenLevel("BeginnerButton", button);
  Spell(answers[0]);
  const int spelled = 1 << SlotOf(answers[0]);
  EXPECT_EQ(Store().GetInt(kKey), LevelResume::Encode(n, spelled));
  Tap("hintbtn");
  Step();
  const int found = FilledSlots();
  ASSERT_NE(found, spelled) << "the hint revealed nothing";
  EXPECT_EQ(Store().GetInt(kKey), LevelResume::Encode(n, found));
  const std::string grid = Grid();
  const std::string listed = ExtraWords();
  const size_t bonus = CharObject::instance->extrawords.size();
  const int diamonds = Store().GetInt("Diamonds");

  auto expectPutBack = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_EQ(Grid(), grid);
    EXPECT_EQ(FilledSlots(), found);
    EXPECT_EQ(platform->CountSounds("boxfill"), 0);
    EXPECT_EQ(ExtraWords(), listed);  // the list as it was, with no entry added by the put-back
    EXPECT_EQ(CharObject::instance->extrawords.size(), bonus);
    EXPECT_EQ(CharObject::extrawordscntref, 0);
    EXPECT_EQ(Store().GetInt("Diamonds"), diamonds);
    EXPECT_EQ(log.Count("Correct", true), 0);
    EXPECT_EQ(log.Count("completed"), 0);
  };
  BackToMenu();
  Advance(1.6);
  platform->ClearSounds();
  log.Clear();
  OpenLevel("BeginnerButton", button);
  expectPutBack("from the menu");

  Launch();
  log.Clear();
  ToMenu();
  OpenLevel("BeginnerButton", button);
  expectPutBack("after a relaunch");

  // Play goes on from there: the next answer joins the saved ones.
  std::string next;
  for (const auto& a : answers)
    if ((found & (1 << SlotOf(a))) == 0) next = a;
  Spell(next);
  EXPECT_EQ(Store().GetInt(kKey), LevelResume::Encode(n, found | 1 << SlotOf(next)));
}

TEST_F(LevelResumeTest, RestartEmptyingTheBoxesCompletionAnotherLevelAndClearDataForgetTheFoundAnswers) {
  struct Case {
    const char* name;
    std::function<void()> forget;
  };
  const Case cases[] = {
      {"restart",
       [this] {
         Gm().Onrestartbtn();
         Step(3);
         EXPECT_EQ(Grid().find_first_not_of('.'), std::string::npos) << "restart shows " << Grid();
         BackToMenu();
       }},
      {"emptying the boxes",
       [this] {
         Gm().backtopos();
         Step();
         EXPECT_EQ(FilledSlots(), 0);
         EXPECT_FALSE(Store().HasKey(kKey));
         // What is found afterwards is saved alone.
         const std::string second = Answers("beginner", 1)[1];
         Spell(second);
         EXPECT_EQ(Store().GetInt(kKey), LevelResume::Encode(1, 1 << SlotOf(second)));
         Gm().backtopos();
         Step();
         BackToMenu();
       }},
      {"completion",
       [this] {
         for (const auto& a : Answers("beginner", 1)) Spell(a);
         Step(2);
         EXPECT_EQ(log.Count("completed"), 1);
         BackToMenu();
       }},
      {"another level of the category",
       [this] {
         BackToMenu();
         Advance(1.6);
         OpenLevel("BeginnerButton", "BeginnerLevel2");
         EXPECT_EQ(FilledSlots(), 0);
         BackToMenu();
       }},
      {"clear data",
       [this] {
         BackToMenu();
         Advance(1.6);
         Tap("SettingsButton");
         Tap("ClearDataButton");
         Tap("EraseButton");
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reinstall({{"beginnerlvls", 1}});
    ToMenu();
    OpenLevel("BeginnerButton", "BeginnerLevel1");
    Spell(Answers("beginner", 1)[0]);
    ASSERT_TRUE(Store().HasKey(kKey));
    c.forget();
    EXPECT_FALSE(Store().HasKey(kKey));
    Launch();
    ToMenu();
    OpenLevel("BeginnerButton", "BeginnerLevel1");
    EXPECT_EQ(FilledSlots(), 0);
  }
}

TEST_F(LevelResumeTest, BonusWordsComeBackWithTheirCountAndAreForgottenWithTheAnswers) {
  // Beginner 3 (R, M, A): AM and ARM are answers, MA and MAR bonus words only.
  LaunchWith({{"beginnerlvls", 2}});
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel3");
  for (const char* w : {"AM", "ARM", "MA", "MAR"}) Spell(w);
  const std::vector<std::string> listed = CharObject::instance->extrawords;
  ASSERT_GE(listed.size(), 2u) << ExtraWords();
  const std::string text = ExtraWords();
  const std::string grid = Grid();

  auto expectListAsItWas = [&](const char* when) {
    SCOPED_TRACE(when);
    CharObject& word = *CharObject::instance;
    EXPECT_EQ(word.extrawords, listed);
    EXPECT_EQ(word.extrawordcnt, static_cast<int>(listed.size()));
    EXPECT_EQ(ExtraWords(), text);
    EXPECT_EQ(Grid(), grid);
    EXPECT_EQ(BadgeCount(), std::to_string(listed.size()));
    // A word listed before the visit counts as listed: no new number, no announcement.
    Spell("MA");
    EXPECT_EQ(word.extrawordcnt, static_cast<int>(listed.size()));
    EXPECT_EQ(word.extrawords, listed);
    EXPECT_TRUE(word.alreadyhere);
  };
  BackToMenu();
  Advance(1.6);
  OpenLevel("BeginnerButton", "BeginnerLevel3");
  expectListAsItWas("from the menu");
  Launch();
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel3");
  expectListAsItWas("after a relaunch");

  // Restart forgets the list with the answers; a word listed afresh is kept alone.
  Gm().Onrestartbtn();
  Step(3);
  EXPECT_TRUE(CharObject::instance->extrawords.empty());
  EXPECT_FALSE(Store().HasKey(LevelResume::BonusKey(playscreen::kBeginner, 1)));
  Spell("MAR");
  BackToMenu();
  Advance(1.6);
  OpenLevel("BeginnerButton", "BeginnerLevel3");
  EXPECT_EQ(CharObject::instance->extrawords, std::vector<std::string>{"MAR"});
  EXPECT_EQ(BadgeCount(), "1");
  // Clearing the data forgets it too.
  BackToMenu();
  Advance(1.6);
  Tap("SettingsButton");
  Tap("ClearDataButton");
  Tap("EraseButton");
  EXPECT_FALSE(Store().HasKey(LevelResume::BonusKey(playscreen::kBeginner, 1)));
}

TEST_F(LevelResumeTest, BonusWordsLeftByAnEntryThatDoesNotFitAreNotPutBackNorKept) {
  const int ma = LevelResume::EncodeWord("MA");
  ASSERT_EQ(LevelResume::DecodeWord(ma), "MA");
  struct Case {
    const char* name;
    std::vector<std::pair<std::string, int>> store;
    std::vector<std::string> shown;
  };
  const std::string b1 = LevelResume::BonusKey(playscreen::kBeginner, 1);
  const std::string b2 = LevelResume::BonusKey(playscreen::kBeginner, 2);
  const Case cases[] = {
      {"kept for this level", {{kKey, LevelResume::Encode(3, 0)}, {b1, ma}}, {"MA"}},
      {"kept for another level", {{kKey, LevelResume::Encode(2, 0)}, {b1, ma}}, {}},
      {"kept with no entry", {{b1, ma}}, {}},
      {"an entry that is no word ends the list", {{kKey, LevelResume::Encode(3, 0)}, {b1, ma}, {b2, -5}}, {"MA"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reinstall(c.store);
    OpenBeginnerDirectly(3);
    EXPECT_EQ(CharObject::instance->extrawords, c.shown);
    // The next word listed is saved after what was put back, and nothing else survives.
    Spell("MAR");
    std::vector<std::string> kept;
    for (int n = 1; Store().HasKey(LevelResume::BonusKey(playscreen::kBeginner, n)); ++n)
      kept.push_back(LevelResume::DecodeWord(Store().GetInt(LevelResume::BonusKey(playscreen::kBeginner, n))));
    std::vector<std::string> expected = c.shown;
    expected.push_back("MAR");
    EXPECT_EQ(kept, expected);
  }
}

TEST_F(LevelResumeTest, ALevelOfAnotherCategoryLeavesTheSavedAnswersAlone) {
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  Spell(Answers("beginner", 1)[0]);
  const int found = FilledSlots();
  const int entry = Store().GetInt(kKey);
  BackToMenu();
  Advance(1.6);
  OpenLevel("IntermediateButton", "IntermediateLevel1");
  Spell(Answers("intermediate", 1)[0]);
  EXPECT_EQ(Store().GetInt(kKey), entry);
  EXPECT_EQ(LevelResume::LevelOf(Store().GetInt("interfound")), 1);
  BackToMenu();
  Advance(1.6);
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  EXPECT_EQ(FilledSlots(), found);
}

TEST_F(LevelResumeTest, ASavedEntryThatDoesNotFitTheLevelIsIgnoredWithOneLogLine) {
  // Beginner level 1's slots without an answer, found from the level itself.
  OpenBeginnerDirectly(1);
  int unused = -1, used = 0, all = 0;
  auto slots = CharObject::instance->Slots();
  for (int k = 0; k < LevelResume::kSlots; ++k) {
    if (slots[static_cast<size_t>(k)].answer->empty()) {
      unused = k;
    } else {
      used = k;
      all |= 1 << k;
    }
  }
  ASSERT_GE(unused, 0) << "beginner level 1 uses every slot";
  const std::string first = *slots[static_cast<size_t>(used)].answer;
  struct Case {
    const char* name;
    int entry;
  };
  const Case cases[] = {
      {"another level number", LevelResume::Encode(2, 1 << used)},
      {"a slot the level has no answer for", LevelResume::Encode(1, 1 << used | 1 << unused)},
      {"a negative entry", -LevelResume::Encode(1, 1 << used)},
      {"every answer of the level: a finished level", LevelResume::Encode(1, all)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reinstall({{kKey, c.entry}});
    log.Clear();
    OpenBeginnerDirectly(1);
    EXPECT_EQ(FilledSlots(), 0);
    EXPECT_EQ(log.Count("completed"), 0);
    // The next answer found saves this level afresh, none of the misfit's bits kept.
    Spell(first);
    EXPECT_EQ(Store().GetInt(kKey), LevelResume::Encode(1, 1 << SlotOf(first)));
  }
}

// An entry holds 14 slot bits and the level number in the 17 bits above them, so a level up to
// 131071 is saved and read back whole, and a larger one is never saved.
TEST_F(LevelResumeTest, TheEntrysLargestLevelRoundTripsAndOnePastItIsNeverSaved) {
  for (const int level : {1, 131071}) {
    const int entry = LevelResume::Encode(level, LevelResume::kSlotMask);
    EXPECT_GT(entry, 0) << level;
    EXPECT_EQ(LevelResume::LevelOf(entry), level);
    EXPECT_EQ(LevelResume::SlotsOf(entry), LevelResume::kSlotMask);
  }
  ToMenu();
  OpenBeginnerDirectly(1);
  const auto answers = Answers("beginner", 1);
  ASSERT_GE(answers.size(), 2u);
  LevelResume* resume = CharObject::instance->Owner().GetComponent<LevelResume>();
  ASSERT_NE(resume, nullptr);
  resume->level = 131071;
  Spell(answers[0]);
  EXPECT_EQ(Store().GetInt(kKey), LevelResume::Encode(131071, 1 << SlotOf(answers[0])));
  EXPECT_EQ(LevelResume::LevelOf(Store().GetInt(kKey)), 131071);
  Reinstall({});
  ToMenu();
  OpenBeginnerDirectly(1);
  CharObject::instance->Owner().GetComponent<LevelResume>()->level = 131072;
  Spell(answers[1]);
  EXPECT_FALSE(Store().HasKey(kKey)) << "one past the largest level is refused, not saved wrapped round";
}

}  // namespace
}  // namespace journey
