// The play screen's motion only presents: a found word's letters fly into their boxes and land,
// a bonus word reaches the badge, a miss shakes the capsule and comes back to rest, a finished
// grid waves back into place; and every state change happens on the same frame with motion on
// or off.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <sstream>

#include "dictionary/data_service.h"
#include "support/game_fixture.h"
#include "platform/ui.h"
#include "wordplay/char_object.h"
#include "wordplay/word_motion.h"

namespace journey {

using gametest::GameTest;
namespace {

// Plays the first beginner level frame by frame and separates what is drawn from what the game
// records. Boxes, Letter and Flyers sample the drawn side: letter alpha, box scale and position,
// and the flying clones. State condenses the recorded side into one line per frame, which lets two
// runs be compared index by index. OpenFirstLevel comes first in each test here, because State and
// BonusWord read CharObject::instance. Most checks follow one pattern: spell a word, step while
// sampling, then let time pass and check that everything is back at rest.
class MotionTest : public GameTest {
 protected:
  // The switch goes into the store before the launch, so it is already set when the play screen
  // starts.
  void OpenFirstLevel(bool reduceMotion) {
    LaunchWith({{"ReduceMotion", reduceMotion ? 1 : 0}});
    ToMenu();
    OpenLevel("BeginnerButton", "BeginnerLevel1");
  }
  std::vector<engine::GameObject*> Boxes() { return E().FindAllWithTag("lbboxes"); }
  static engine::Text* Letter(engine::GameObject* box) { return box->Child(0)->GetComponent<engine::Text>(); }
  // A clone marked for destruction can still be among the children, so it is left out and counts
  // as landed. With no MotionLayer the count is 0.
  int Flyers() {
    int n = 0;
    if (engine::GameObject* layer = E().Find("MotionLayer"))
      for (const auto& c : layer->Children()) n += c->Name() == "FlyingLetter(Clone)" && !c->PendingDestroy();
    return n;
  }
  // What the word play's state is this frame, as one line: boxes, lists, balance, sounds.
  std::string State() {
    // Alpha, scale and position are left out on purpose: they differ between motion on and off,
    // and would make the two runs unequal.
    std::ostringstream out;
    for (engine::GameObject* b : Boxes()) {
      // Each box adds its letter and a mark, so a box reading A with the Gm().sp sprite gives
      // "A*", and an empty box without it gives ".".
      out << Letter(b)->text << (b->GetComponent<engine::Image>()->sprite == Gm().sp ? "*" : ".");
    }
    CharObject& word = *CharObject::instance;
    out << "|" << word.currentword << "|" << word.extrawordtxt->text << "|" << Store().GetInt("Diamonds") << "|"
        << platform->CountSounds("boxfill") << platform->CountSounds("buzzer") << "|" << Shown("CompletePanel");
    return out.str();
  }
  // A word the wheel can spell that the dictionary holds and the level does not ask for.
  std::string BonusWord() {
    CharObject& word = *CharObject::instance;
    std::vector<std::string> answers;
    for (const auto& slot : word.Slots()) answers.push_back(*slot.answer);
    const auto all = Answers("beginner", 1);
    std::string wheelLetters;
    // Keeps the longest answer, the first one on a tie, as the set of letters to arrange.
    for (const auto& a : all) wheelLetters = a.size() > wheelLetters.size() ? a : wheelLetters;
    // next_permutation stops after the last arrangement in order, so only a sorted start visits
    // all of them. Repeated letters give no repeated arrangements.
    std::sort(wheelLetters.begin(), wheelLetters.end());
    DataService dictionary("ab.db", E().Files());
    std::string candidate = wheelLetters;
    do {
      // Tries every prefix of at least three letters, so shorter words are found too: the
      // arrangement ABLE tests ABL and then ABLE. The first hit is returned, which gives the same
      // word for the same level and dictionary.
      for (size_t n = 3; n <= candidate.size(); ++n) {
        const std::string w = candidate.substr(0, n);
        if (std::find(answers.begin(), answers.end(), w) != answers.end()) continue;
        if (!dictionary.GetWords(w).ToList().empty()) return w;
      }
    } while (std::next_permutation(candidate.begin(), candidate.end()));
    // Empty means that no such word exists; callers must check for it before spelling.
    return "";
  }
};

TEST_F(MotionTest, AFoundWordsLettersFlyInOneAfterAnotherAndLandInTheirBoxes) {
  OpenFirstLevel(false);
  const auto answers = Answers("beginner", 1);
  ASSERT_FALSE(answers.empty());
  const std::string longest = *std::max_element(answers.begin(), answers.end(),
                                                [](const auto& a, const auto& b) { return a.size() < b.size(); });
  ASSERT_TRUE(driver->Spell(longest, 0)) << driver->LastError();
  Step();
  // The state is there at once; the letters are on their way.
  int hidden = 0;
  // A letter in flight already has its text in the box but alpha 0. Empty boxes are skipped, so
  // only the new word's boxes count.
  for (engine::GameObject* b : Boxes()) hidden += !Letter(b)->text->empty() && Letter(b)->color->a == 0;
  EXPECT_EQ(hidden, static_cast<int>(longest.size()));
  EXPECT_EQ(Flyers(), static_cast<int>(longest.size()));
  // They land one at a time, each on a later frame than the one before.
  std::vector<int> landings;
  // Records the number still flying after each drop, and gives up after 60 frames if some letter
  // never lands.
  for (int frame = 0, last = Flyers(); frame < 60 && last > 0; ++frame) {
    Step();
    const int now = Flyers();
    if (now < last) landings.push_back(now);
    last = now;
  }
  // A four-letter word must give 3, 2, 1, 0. Two letters landing on one frame would skip a number,
  // as in 3, 1, 0, and fail.
  std::vector<int> oneByOne;
  for (int n = static_cast<int>(longest.size()) - 1; n >= 0; --n) oneByOne.push_back(n);
  EXPECT_EQ(landings, oneByOne);
  Advance(0.3);  // the last box's pop
  for (engine::GameObject* b : Boxes()) {
    EXPECT_FLOAT_EQ(Letter(b)->color->a, 1.0f) << b->Name();
    EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().x, 1.0f) << "each box has popped back";
  }
}

TEST_F(MotionTest, AnAnswerFoundAgainFlashesItsBoxesAndNoLetterFlies) {
  OpenFirstLevel(false);
  const std::string answer = Answers("beginner", 1).front();
  ASSERT_TRUE(driver->Spell(answer, 0)) << driver->LastError();
  Advance(2);  // landed and settled
  ASSERT_EQ(Flyers(), 0);
  ASSERT_TRUE(driver->Spell(answer, 0)) << driver->LastError();
  // Holds each box's peak scale over all 40 frames, because the flash has ended by the time it is
  // checked.
  std::map<engine::GameObject*, float> largest;
  for (int frame = 0; frame < 40; ++frame) {
    Step();
    EXPECT_EQ(Flyers(), 0) << "frame " << frame;
    for (engine::GameObject* b : Boxes()) {
      EXPECT_FLOAT_EQ(Letter(b)->color->a, 1.0f) << "a shown letter stays shown";
      largest[b] = std::max(largest[b], b->GetTransform().LocalScale().x);
    }
  }
  int flashed = 0;
  // A resting box has scale 1, so a peak above 1.05 means that it flashed. The count must match
  // the answer's length, so no other box may join in.
  for (const auto& [box, scale] : largest) flashed += scale > 1.05f;
  EXPECT_EQ(flashed, static_cast<int>(answer.size()));
  for (engine::GameObject* b : Boxes()) EXPECT_FLOAT_EQ(b->GetTransform().LocalScale().x, 1.0f) << b->Name();
}

TEST_F(MotionTest, EveryStateChangeOfAWholeLevelHappensOnTheSameFrameWithMotionOnAndOff) {
  std::vector<std::vector<std::string>> runs;
  for (bool reduce : {false, true}) {
    // Both runs must begin from the same state, since State includes the balance and the word
    // list.
    Reinstall();
    OpenFirstLevel(reduce);
    EXPECT_EQ(E().ReduceMotion(), reduce);
    std::vector<std::string> frames;
    const std::string bonus = BonusWord();
    // Takes one snapshot after each step. Both runs spell the same words with the same waits, so
    // index i is the same moment in each.
    auto watch = [&](int n) {
      for (int i = 0; i < n; ++i) {
        Step();
        frames.push_back(State());
      }
    };
    if (!bonus.empty()) {
      ASSERT_TRUE(driver->Spell(bonus, 0)) << driver->LastError();
      watch(40);
    }
    for (const auto& a : Answers("beginner", 1)) {
      ASSERT_TRUE(driver->Spell(a, 0)) << driver->LastError();
      watch(40);
    }
    watch(300);  // through the completion, its panel and the reward
    runs.push_back(frames);
  }
  // Must hold before the loop, which indexes both runs by the length of the first.
  ASSERT_EQ(runs[0].size(), runs[1].size());
  // Stops at the first differing frame, the one that shows where the runs part.
  for (size_t i = 0; i < runs[0].size(); ++i) ASSERT_EQ(runs[0][i], runs[1][i]) << "frame " << i;
}

TEST_F(MotionTest, ReduceMotionLandsEveryLetterOnTheNextFrame) {
  OpenFirstLevel(true);
  ASSERT_TRUE(driver->Spell(Answers("beginner", 1).front(), 0)) << driver->LastError();
  Step(2);
  EXPECT_EQ(Flyers(), 0);
  for (engine::GameObject* b : Boxes()) EXPECT_FLOAT_EQ(Letter(b)->color->a, 1.0f);
}

TEST_F(MotionTest, ABonusWordReachesTheBadgeAndAMissShakesTheCapsuleBackToRest) {
  OpenFirstLevel(false);
  const std::string bonus = BonusWord();
  ASSERT_FALSE(bonus.empty()) << "no bonus word on this wheel";
  engine::GameObject* badge = E().Find("Badge");
  EXPECT_EQ(badge, nullptr) << "no badge before a bonus word";
  Spell(bonus);
  Advance(1.0);
  badge = E().Find("Badge");
  ASSERT_NE(badge, nullptr);
  EXPECT_EQ(badge->Child(0)->GetComponent<engine::Text>()->text, std::to_string(CharObject::instance->extrawordcnt));

  engine::GameObject* capsule = CharObject::instance->spelledword.Get();
  ASSERT_NE(capsule, nullptr);
  const engine::Vec3 rest = capsule->GetTransform().Position();
  std::string miss;
  // Takes the last two letters of the longest answer in reverse order: CARD becomes DRAC and gives
  // DR. The wheel can spell them, and the buzzer count below confirms that they were refused.
  for (const auto& a : Answers("beginner", 1)) miss = a.size() > miss.size() ? a : miss;
  std::reverse(miss.begin(), miss.end());
  const int buzzes = platform->CountSounds("buzzer");
  Spell(miss.substr(0, 2), 0);
  Step(3);
  ASSERT_EQ(platform->CountSounds("buzzer"), buzzes + 1) << miss.substr(0, 2) << " was taken as a word";
  // The capsule hides as the press ends (as always); its copy shakes where it stood, then goes.
  engine::GameObject* ghost = E().Find("spelledword(Clone)");
  ASSERT_NE(ghost, nullptr);
  // The shake is sideways only: x has left the resting place while y is exactly the same.
  EXPECT_NE(ghost->GetTransform().Position().x, rest.x) << "shaking";
  EXPECT_EQ(ghost->GetTransform().Position().y, rest.y);
  EXPECT_EQ(ghost->Child(0)->GetComponent<engine::Text>()->text, miss.substr(0, 2));
  Advance(0.6);
  EXPECT_EQ(E().Find("spelledword(Clone)"), nullptr);
  EXPECT_EQ(capsule->GetTransform().Position(), rest) << "the capsule itself never moves";
}

TEST_F(MotionTest, AFinishedGridWavesAndEveryBoxComesBackToItsPlace) {
  OpenFirstLevel(false);
  // Resting places are matched to boxes by index, which relies on Boxes returning the same order
  // on each call.
  std::vector<engine::Vec3> rests;
  for (engine::GameObject* b : Boxes()) rests.push_back(b->GetTransform().LocalPosition());
  for (const auto& a : Answers("beginner", 1)) Spell(a);
  bool moved = false;
  for (int i = 0; i < 90; ++i) {
    Step();
    const auto boxes = Boxes();
    // Once set, moved stays true, so a single displaced box on any of the 90 frames is enough.
    for (size_t k = 0; k < boxes.size(); ++k) moved = moved || boxes[k]->GetTransform().LocalPosition() != rests[k];
  }
  EXPECT_TRUE(moved) << "the grid waves";
  Advance(2.0);
  const auto boxes = Boxes();
  for (size_t k = 0; k < boxes.size(); ++k) EXPECT_EQ(boxes[k]->GetTransform().LocalPosition(), rests[k]) << k;

  // The reward lands: the balance counts up over the shown one, which comes back with the total.
  const int before = Store().GetInt("Diamonds");
  engine::Text* shown = E().Find("DiamondCount")->GetComponent<engine::Text>();
  bool counted = false;
  for (int i = 0; i < 360 && !counted; ++i) {
    Step();
    // Both must hold on one frame: the count-up exists and the real balance is hidden beneath it,
    // so two numbers are not drawn over each other.
    counted = E().Find("DiamondCountUp") != nullptr && shown->color->a == 0;
  }
  EXPECT_TRUE(counted) << "a count-up over the balance";
  EXPECT_GT(Store().GetInt("Diamonds"), before);
  Advance(1.5);
  EXPECT_EQ(E().Find("DiamondCountUp"), nullptr);
  EXPECT_FLOAT_EQ(shown->color->a, 1.0f);
  EXPECT_EQ(shown->text, std::to_string(Store().GetInt("Diamonds")));
}

}  // namespace
}  // namespace journey

namespace journey {
namespace {

TEST_F(GameTest, TheReduceMotionSwitchIsSavedAppliedAtOnceAndKeptAcrossALaunch) {
  ToMenu();
  Tap("SettingsButton");
  Advance(1.0);
  // Finds the button again on each call, so it reads the caption as it is now.
  auto caption = [&] { return D().Shown("ReduceMotionButton")->Child(0)->GetComponent<engine::Text>()->text; };
  EXPECT_EQ(caption(), "Reduce motion: off");
  Tap("ReduceMotionButton");
  Step();
  EXPECT_EQ(caption(), "Reduce motion: on");
  EXPECT_TRUE(E().ReduceMotion());
  EXPECT_EQ(Store().GetInt("ReduceMotion"), 1);
  // Launches again without planting any values, so the setting has to come from what the tap
  // saved.
  Launch();
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  EXPECT_TRUE(E().ReduceMotion()) << "read again when the play screen starts";
}

}  // namespace
}  // namespace journey
