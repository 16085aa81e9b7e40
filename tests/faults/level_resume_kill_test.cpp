// A game killed (SIGKILL) while a level is being played: every answer the level had accepted before
// the kill is back in its boxes when the level is opened again, whenever the kill lands.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <thread>

#include "faults/fault_fixture.h"
#include "faults/game_fixture.h"
#include "support/child_process.h"
#include "playscreen/level_resume.h"
#include "wordplay/char_object.h"

namespace {

using faults::Game;
using faults::TempFolder;

// The slot of the running level that holds the answer, or -1.
int SlotOf(const std::string& answer) {
  CharObject* word = CharObject::instance.Get();
  if (word == nullptr) return -1;
  auto slots = word->Slots();
  for (int k = 0; k < LevelResume::kSlots; ++k)
    if (*slots[static_cast<size_t>(k)].answer == answer) return k;
  return -1;
}

bool SlotShown(int k) {
  CharObject* word = CharObject::instance.Get();
  if (word == nullptr || k < 0) return false;
  const auto& boxes = *word->Slots()[static_cast<size_t>(k)].boxes;
  for (const engine::ObjectRef& b : boxes) {
    auto* label = b.Get() != nullptr ? b->Child(0)->GetComponent<engine::Text>() : nullptr;
    if (label == nullptr || label->text->empty()) return false;
  }
  return !boxes.empty();
}

TEST(LevelResumeKill, EveryAnswerAcceptedBeforeAKillIsBackWhenTheLevelIsOpenedAgain) {
  engine::Log::SetEcho(false);
  constexpr int kLevel = 45;  // six answers: five found before the kill at most
  std::mt19937 rng(std::random_device{}());
  constexpr int kRounds = 6;
  for (int round = 0; round < kRounds; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    TempFolder data("resume-kill-" + std::to_string(round));
    testsupport::ChildToKill child([&](int reports) {
      // A player finding every answer but the last, one after another; each slot is reported the
      // frame its boxes fill, and play goes straight on to the next word.
      engine::Log::SetEcho(false);
      Game game(QUILLORY_ASSETS_DIR, data.Path());
      game.OpenBeginner(kLevel);
      const auto answers = game.BeginnerAnswers(kLevel);
      for (size_t i = 0; i + 1 < answers.size(); ++i) {
        const int slot = SlotOf(answers[i]);
        if (!game.driver.Spell(answers[i], 0)) _exit(2);
        for (int f = 0; f < 10 && !SlotShown(slot); ++f) game.platform->Step(1);
        if (!testsupport::ChildToKill::Report(reports, slot)) _exit(1);
        // The first round runs no frame after the first answer: a save put off to a later frame is lost.
        if (round == 0) break;
      }
    });
    ASSERT_TRUE(child.Started());
    // The first round is killed the moment the first answer is reported; the others after a
    // random number of answers and a random few milliseconds more.
    const int target = round == 0 ? 1 : std::uniform_int_distribution<int>(1, 4)(rng);
    int reported = 0, slot = -1, accepted = 0;
    while (reported < target && child.Read(slot)) {
      ++reported;
      accepted |= 1 << slot;
    }
    if (round > 0) std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 20000)(rng)));
    ASSERT_TRUE(child.Kill()) << "the child ended on its own";
    while (child.Read(slot)) accepted |= 1 << slot;  // reported before the kill
    ASSERT_GE(reported, target);

    // The next launch opens the same level.
    Game game(QUILLORY_ASSETS_DIR, data.Path());
    game.OpenBeginner(kLevel);
    int shown = 0;
    for (int k = 0; k < LevelResume::kSlots; ++k)
      if (SlotShown(k)) shown |= 1 << k;
    EXPECT_EQ(shown & accepted, accepted) << "an accepted answer was lost";
    // Saved beyond those: at most the one word in flight when the kill came.
    LevelResume* resume = CharObject::instance ? CharObject::instance->Owner().GetComponent<LevelResume>() : nullptr;
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(resume->FoundSlots() & accepted, accepted);
    const int extra = resume->FoundSlots() & ~accepted;
    EXPECT_EQ(extra & (extra - 1), 0) << "answers the child never reached are shown";
  }
}

TEST(LevelResumeKill, EveryBonusWordListedBeforeAKillIsListedAgainInTheSameOrder) {
  engine::Log::SetEcho(false);
  // Beginner 3 (R, M, A): AM and ARM are answers (and listed), MA and MAR bonus words only.
  const std::vector<std::string> words = {"AM", "MA", "ARM", "MAR"};
  TempFolder data("resume-kill-bonus");
  testsupport::ChildToKill child([&](int reports) {
    engine::Log::SetEcho(false);
    Game game(QUILLORY_ASSETS_DIR, data.Path());
    game.OpenBeginner(3);
    for (const std::string& w : words) {
      if (!game.driver.Spell(w, 0)) _exit(2);
      CharObject* word = CharObject::instance.Get();
      const int listed = word != nullptr ? static_cast<int>(word->extrawords.size()) : -1;
      if (!testsupport::ChildToKill::Report(reports, listed)) _exit(1);
    }
  });
  ASSERT_TRUE(child.Started());
  int listed = 0, reports = 0;
  while (reports < static_cast<int>(words.size()) && child.Read(listed)) ++reports;
  ASSERT_TRUE(child.Kill()) << "the child ended on its own";
  ASSERT_EQ(reports, static_cast<int>(words.size()));
  ASSERT_GE(listed, 2) << "the child listed too little to show anything";

  Game game(QUILLORY_ASSETS_DIR, data.Path());
  game.OpenBeginner(3);
  CharObject* word = CharObject::instance.Get();
  ASSERT_NE(word, nullptr);
  EXPECT_EQ(static_cast<int>(word->extrawords.size()), listed);
  EXPECT_EQ(word->extrawordcnt, listed);
  EXPECT_EQ(word->extrawordtxt->text.Get(), CharObject::ExtraWordsText(word->extrawords));
}

}  // namespace
