// Spelling words on the wheel and what the word play makes of them: filled boxes, the extra-word
// list, the not-correct feedback.
#include <gtest/gtest.h>

#include "dictionary/data_service.h"
#include "platform/database.h"
#include "support/game_fixture.h"

namespace {

using gametest::CatsLevel;
using gametest::GameFixture;

// Each test starts with the C A T S level switched on; a test that needs another grid calls
// StartLevel again itself.
class WordEvaluation : public GameFixture {
 protected:
  // The counter is static and outlives a fixture, so it is zeroed before the scene is built; a
  // count left by an earlier test would otherwise still be there when the level starts.
  void SetUp() override {
    CharObject::extrawordscntref = 0;
    StartLevel({CatsLevel()});
  }
};

// One answer of the level: its slot counts from 1, and correctLine is the log line that ends in
// the word's length, "Correct 2" for AT.
struct AnswerCase {
  std::string word;
  int slot;
  const char* correctLine;
};

// All four answers are spelled in one scene, so boxes stay filled from case to case. When CAST
// comes last, CAT and ACT have already filled its boxes (0,0) and (0,1), yet its slot still counts
// as unfilled because (0,2) and (0,3) are empty.
TEST_F(WordEvaluation, SpellingAnAnswerFillsItsBoxesWithLettersFilledSpriteWhiteTintAndSound) {
  const AnswerCase cases[] = {{"AT", 1, "Correct 2"}, {"CAT", 5, "Correct 3"}, {"ACT", 6, "Correct 3"},
                              {"CAST", 9, "Correct 4"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    EXPECT_FALSE(SlotFilled(c.slot));
    // Sounds and log lines add up over the loop, so each case compares with its own starting
    // counts. CAT and ACT both log "Correct 3", which makes that count 1 before ACT and 2 after
    // it.
    const int fills = platform->CountSounds("boxfill");
    const int lines = log.Count(c.correctLine);
    Spell(c.word);
    EXPECT_EQ(Word().currentword, c.word);
    EXPECT_EQ(SlotText(c.slot), c.word);
    EXPECT_TRUE(SlotFilled(c.slot));
    for (const auto& b : *Word().Slots()[static_cast<size_t>(c.slot - 1)].boxes)
      EXPECT_EQ(b->GetComponent<engine::Image>()->color, (engine::Color{255, 255, 255, 255}));
    EXPECT_EQ(platform->CountSounds("boxfill"), fills + 1);
    EXPECT_EQ(log.Count(c.correctLine), lines + 1);
    EXPECT_EQ(platform->CountSounds("buzzer"), 0);
  }
  EXPECT_EQ(platform->GetShell().vibrations, 0);
  // The road of one word, in the log: the release is handed over, looked up, judged.
  EXPECT_GE(log.Count("checkonup"), 4);
  EXPECT_TRUE(log.Contains("Final PATH: "));
  EXPECT_GE(log.Count("txt: \nCAST", true), 1);
}

TEST_F(WordEvaluation, AnExtraWordIsListedAndCountedOnceAndAnAnswerSpelledAgainRefills) {
  Spell("SAT");
  EXPECT_EQ(Word().extrawordtxt->text, "\n 1:SAT");
  EXPECT_EQ(Word().extrawordcnt, 1);
  EXPECT_EQ(platform->CountSounds("boxfill"), 0);

  Spell("SAT");
  EXPECT_EQ(Word().extrawordtxt->text, "\n 1:SAT");
  EXPECT_EQ(Word().extrawordcnt, 1);
  EXPECT_TRUE(Word().alreadyhere);

  // An answer differs from the other slots of its group, so it is listed too, once.
  Spell("CAT");
  // The repeated answer plays the fill sound again, giving 2 in all, but the list gains only one
  // CAT line.
  Spell("CAT");
  EXPECT_EQ(Word().extrawordtxt->text, "\n 1:SAT\n 2:CAT");
  EXPECT_EQ(platform->CountSounds("boxfill"), 2);
  EXPECT_EQ(SlotText(5), "CAT");
  EXPECT_EQ(platform->CountSounds("buzzer"), 0);
}

// Longer words come first on purpose: CAT is part of CATS, and AT of both. A check that merely
// searched the list's text for the new word would stop at one entry instead of three.
TEST_F(WordEvaluation, AWordInsideALongerListedWordIsADifferentWordAndIsListed) {
  Spell("CATS");  // a dictionary word, no answer
  Spell("CAT");
  Spell("AT");
  EXPECT_EQ(Word().extrawordtxt->text, "\n 1:CATS\n 2:CAT\n 3:AT");
  EXPECT_EQ(Word().extrawordcnt, 3);
}

// Wheel S T R E A M: STREAM is a dictionary word longer than any slot group.
content::LevelDefinition StreamLevel() {
  content::LevelDefinition d;
  d.number = 1;
  d.letters = {"S", "T", "R", "E", "A", "M"};
  d.cols = 4;
  d.rows = 1;
  // The only answer takes slot 9 and the whole single row, so STREAM has no boxes it could fill.
  d.answers = {{"STAR", 9, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}};
  return d;
}

TEST_F(WordEvaluation, AWordLongerThanEverySlotIsListedAndAnnouncedLikeAnyExtraWord) {
  StartLevel({StreamLevel()});
  // The label must be hooked up after StartLevel, since Manager() returns the current scene's
  // manager. It starts inactive so that finding it active later shows the word play switched it
  // on.
  engine::GameObject& anim = platform->GetEngine().ActiveScene()->CreateObject("announcement");
  Manager().extrawordanimtxt = &anim.AddComponent<engine::Text>();
  anim.SetActive(false);

  Spell("STREAM");
  EXPECT_EQ(Word().extrawordtxt->text, "\n 1:STREAM");
  EXPECT_EQ(Word().extrawordcnt, 1);
  EXPECT_TRUE(anim.ActiveSelf());
  EXPECT_EQ(Manager().extrawordanimtxt->text, "STREAM");
  EXPECT_EQ(platform->CountSounds("buzzer"), 0);

  // Found again it is not listed twice; a six-letter non-word is refused as any other.
  Spell("STREAM");
  Spell("TREAMS");
  EXPECT_EQ(Word().extrawordtxt->text, "\n 1:STREAM");
  EXPECT_TRUE(Word().alreadyhere);
  EXPECT_EQ(platform->CountSounds("buzzer"), 1);
  // A shorter word keeps the slot groups' rule: the answer fills its boxes and is listed too.
  Spell("STAR");
  EXPECT_EQ(SlotText(9), "STAR");
  EXPECT_EQ(Word().extrawordtxt->text, "\n 1:STREAM\n 2:STAR");
}

// What a run of words should cause in a freshly started level; lookedUp tells whether the log
// shows "checkonup".
struct FeedbackCase {
  const char* name;
  std::vector<std::string> words;  // spelled in turn; "" is a press between letters
  int buzzers;
  int vibrations;
  bool lookedUp;
};

TEST_F(WordEvaluation, TooShortAndUnfoundWordsDrawTheBuzzerMessageAndVibration) {
  const FeedbackCase cases[] = {
      {"a single letter", {"C"}, 1, 1, false},
      {"a press between the letters", {""}, 1, 1, false},
      {"an unfound word as the level's first word", {"TCA"}, 1, 1, true},
      {"two unfound words in a row", {"TCA", "STCA"}, 2, 2, true},
      {"a found word", {"SAT"}, 0, 0, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A restart for each case brings the sound and vibration counts back to zero, so the expected
    // numbers are per case and not running totals.
    StartLevel({CatsLevel()});
    engine::LogCapture caseLog;
    for (const auto& w : c.words) {
      // An empty word has no letters to make a path from, so the press is made by a direct tap.
      if (w.empty()) {
        // The wheel's centre lies in the touch area and touches no letter.
        platform->Tap({scenes::PlayLayout::kWheelCentreX, scenes::PlayLayout::kWheelCentreY});
        platform->Step();
      } else {
        Spell(w);
      }
    }
    EXPECT_EQ(platform->CountSounds("buzzer"), c.buzzers);
    EXPECT_EQ(platform->GetShell().vibrations, c.vibrations);
    // One letter is refused before any lookup, while a longer word such as TCA is looked up first
    // and then refused.
    EXPECT_EQ(caseLog.Count("checkonup") > 0, c.lookedUp);
    if (c.buzzers > 0) {
      EXPECT_TRUE(Word().floatingerrortxtgbt->ActiveSelf());
      EXPECT_EQ(Word().floatingerrortxt->text, "Please match exact letters to complete the word!");
      EXPECT_EQ(Word().DebugText->text, "");
    } else {
      EXPECT_FALSE(Word().floatingerrortxtgbt->ActiveSelf());
    }
  }
}

// The checks fix the fade's timing: nearly opaque right after the word, partly faded 0.3 s later,
// and hidden by 0.7 s (0.3 + 0.4).
TEST_F(WordEvaluation, TheFloatingMessageShowsAtFullStrengthThenFadesOutAndHides) {
  Spell("TCA");
  engine::Text& label = *Word().floatingerrortxt.Get();
  EXPECT_GT(label.color->a, 0.9f);
  platform->Advance(0.3);
  EXPECT_GT(label.color->a, 0.1f);
  EXPECT_LT(label.color->a, 0.9f);
  EXPECT_TRUE(Word().floatingerrortxtgbt->ActiveSelf());
  platform->Advance(0.4);
  EXPECT_FALSE(Word().floatingerrortxtgbt->ActiveSelf());
}

TEST_F(WordEvaluation, TheSpelledWordDisplayFollowsThePressAndShowsTheWord) {
  engine::GameObject& display = *Word().spelledword.Get();
  EXPECT_FALSE(display.ActiveSelf());
  const auto path = PathFor("CAT");
  // The pointer is driven by hand because Spell also releases, and the display has to be checked
  // while the press is held.
  platform->PointerDown(path[0]);
  platform->Step(2);
  EXPECT_TRUE(display.ActiveSelf());
  platform->PointerMove(path[1]);
  platform->Step(3);
  EXPECT_EQ(display.Child(0)->GetComponent<engine::Text>()->text, "CA");
  platform->PointerUp(path[1]);
  platform->Step(2);
  EXPECT_FALSE(display.ActiveSelf());
  // Hiding the display does not clear its label, so the last letters remain readable after the
  // release.
  EXPECT_EQ(display.Child(0)->GetComponent<engine::Text>()->text, "CA");
}

TEST_F(WordEvaluation, AFocusChangeWhileIdleDoesNothing) {
  Spell("CAT");
  // Counts are taken after CAT has been judged, so a focus change that judged the idle word again
  // would raise them.
  const int fills = platform->CountSounds("boxfill");
  const int evaluations = log.Count("checkonup");
  platform->SetFocus(false);
  platform->Step(2);
  platform->SetFocus(true);
  platform->Step(2);
  EXPECT_EQ(platform->CountSounds("boxfill"), fills);
  EXPECT_EQ(log.Count("checkonup"), evaluations);
  EXPECT_EQ(platform->CountSounds("buzzer"), 0);
  EXPECT_EQ(platform->GetShell().vibrations, 0);
}

TEST_F(WordEvaluation, AFocusChangeMidDragEndsThePressAndTheReleaseAddsNothing) {
  const auto path = PathFor("CAT");
  platform->PointerDown(path[0]);
  platform->Step();
  // Four steps of a quarter of the way carry the pointer from C onto A, so A is picked up by a
  // drag as in real play.
  for (int f = 1; f <= 4; ++f) {
    platform->PointerMove(path[0] + (path[1] - path[0]) * (f / 4.0f));
    platform->Step();
  }
  // A tenth of the way towards T leaves A behind without reaching T, so the press holds just CA
  // when focus goes.
  platform->PointerMove(path[1] + (path[2] - path[1]) * 0.1f);
  platform->Step();
  platform->SetFocus(false);
  platform->Step(2);
  EXPECT_FALSE(Wheel().check);
  EXPECT_EQ(Word().currentword, "CA");
  EXPECT_EQ(CountObjectsNamed("Plane"), 0);
  EXPECT_EQ(Word().extrawordtxt->text, "");  // CA is no word
  EXPECT_EQ(platform->CountSounds("buzzer"), 1);
  // The finger comes back and lifts: that press was already ended.
  platform->SetFocus(true);
  // Passing over T and lifting there would make CAT and a second "checkonup" if the press were
  // still alive.
  platform->PointerMove(path[2]);
  platform->Step(2);
  platform->PointerUp(path[2]);
  platform->Step(2);
  EXPECT_EQ(Word().currentword, "CA");
  EXPECT_EQ(log.Count("checkonup"), 1);
  EXPECT_EQ(platform->GetShell().vibrations, 1);
}

TEST(WordEvaluationWithoutDictionary, AWordIsNotFoundWhenTheDictionaryLacksItsTableAndNothingCrashes) {
  // TestBody is pure virtual in gtest's Test, so a fixture used as a plain object has to define
  // it. SetUp does not run for `t`, which leaves time to prepare the assets folder before the
  // first level starts.
  struct Fixture : GameFixture {
    void TestBody() override {}
  } t;
  // A packaged dictionary that opens but has no table `words`.
  const std::string assets = t.OwnFolder("assets-no-words");
  {
    // The inner block ends the Database object's life before the level starts and the game turns
    // to the same file.
    engine::Database db(assets + "/ab.db", engine::OpenFlags::ReadWrite | engine::OpenFlags::Create);
    ASSERT_TRUE(db.Execute("CREATE TABLE entries (Id INTEGER PRIMARY KEY, word TEXT)"));
  }
  DataService::ForgetPackagedVersions();
  t.StartLevel({CatsLevel()}, 1, assets);
  t.Spell("CAT");
  // The failed query ends like an unfound word: empty boxes, one buzzer, one vibration and nothing
  // listed.
  EXPECT_EQ(t.SlotText(5), "");
  EXPECT_EQ(t.platform->CountSounds("buzzer"), 1);
  EXPECT_EQ(t.platform->GetShell().vibrations, 1);
  EXPECT_EQ(t.Word().extrawordcnt, 0);
  // The call is static and not tied to `t`, so it is repeated here to keep this dictionary from
  // affecting later tests.
  DataService::ForgetPackagedVersions();
}

}  // namespace
