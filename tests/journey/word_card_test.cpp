// The word card: a found answer's box opens the word, its part of speech and its meaning; a box
// of an answer not found yet opens nothing; the card changes nothing in the level.
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "wordplay/char_object.h"
#include "wordplay/word_card.h"

namespace journey {

using gametest::GameTest;
namespace {

// Drives the word card by tapping on the first beginner level and reads the result back from the
// panel's labelled children. FirstAnswerAndBox takes a word and the name of its first box from the
// level file itself, so the tests follow the level data instead of fixed words. A test spells that
// word, taps its box or its bonus chip, and reads the card with CardText. The last test skips the
// taps and hands words straight to the card.
class WordCardTest : public GameTest {
 protected:
  // The first answer of beginner level 1 and the name of its first box.
  std::pair<std::string, std::string> FirstAnswerAndBox() {
    auto bytes = E().Files().ReadAsset("levels/beginner.json");
    EXPECT_TRUE(bytes.has_value());
    auto file = content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), "beginner");
    EXPECT_FALSE(file.levels.empty());
    const auto& answer = file.levels.front().answers.front();
    const auto& cell = answer.cells.front();
    return {answer.word, "box " + std::to_string(cell.col) + "," + std::to_string(cell.row)};
  }
  // Looks only at the panel's direct children. A hidden card or an absent label gives a marker in
  // angle brackets, so a failed comparison says which of the two happened.
  std::string CardText(const char* label) {
    engine::GameObject* panel = driver->Shown("WordCardPanel");
    if (panel == nullptr) return "<card not shown>";
    for (const auto& child : panel->Children())
      if (child->Name() == label) return child->GetComponent<engine::Text>()->text;
    return "<no " + std::string(label) + ">";
  }
};

TEST_F(WordCardTest, AFoundAnswersBoxOpensItsMeaningAndAnUnfoundOneOpensNothing) {
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  const auto [answer, box] = FirstAnswerAndBox();
  Tap(box);
  Step(3);
  EXPECT_FALSE(Shown("WordCardPanel")) << "the answer is not found yet";

  Spell(answer);
  Step(5);
  const std::string listed = CharObject::instance->extrawordtxt->text;
  const int diamonds = Store().GetInt("diamonds");
  Tap(box);
  Step(3);
  // Stops the test if the card is hidden, because CardText would then return a non-empty marker
  // that passes the non-empty and length checks below.
  ASSERT_TRUE(Shown("WordCardPanel"));
  EXPECT_EQ(CardText("Word"), answer);
  EXPECT_FALSE(CardText("PartOfSpeech").empty());
  EXPECT_NE(CardText("Meaning"), WordCard::kNoMeaning);
  EXPECT_GT(CardText("Meaning").size(), 3u);

  Tap("WordCardCloseButton");
  Step(3);
  EXPECT_FALSE(Shown("WordCardPanel"));
  EXPECT_EQ(CharObject::instance->extrawordtxt->text, listed);
  EXPECT_EQ(Store().GetInt("diamonds"), diamonds);
}

TEST_F(WordCardTest, AWordOnTheBonusListOpensItsCardFromItsChip) {
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  const auto [answer, box] = FirstAnswerAndBox();
  Spell(answer);
  Step(5);
  const auto& listed = CharObject::instance->extrawords;
  ASSERT_FALSE(listed.empty()) << "a found answer is listed too";
  Tap("BonusWordsButton");
  Advance(0.5);
  // Chips are numbered from 1, so with one listed word BonusWord2 is the first name that must not
  // be shown.
  EXPECT_FALSE(Shown("BonusWord" + std::to_string(listed.size() + 1))) << "one chip per listed word";
  Tap("BonusWord1");
  Step(3);
  ASSERT_TRUE(Shown("WordCardPanel"));
  EXPECT_EQ(CardText("Word"), listed.front());
  EXPECT_NE(CardText("Meaning"), WordCard::kNoMeaning);
}

TEST_F(WordCardTest, AWordWithNoStoredMeaningSaysSo) {
  ToMenu();
  OpenLevel("BeginnerButton", "BeginnerLevel1");
  engine::GameObject* cardObject = E().Find("WordCard");
  ASSERT_NE(cardObject, nullptr);
  // Awkward input for the lookup: a nonsense word, an empty one, quotes, 500 letters and a
  // two-byte UTF-8 character.
  const std::string words[] = {"zzzzq", "", "it's \"odd\"", std::string(500, 'x'), "caf\xc3\xa9"};
  for (const std::string& word : words) {
    cardObject->GetComponent<WordCard>()->Show(word);
    Step();
    EXPECT_EQ(CardText("Meaning"), WordCard::kNoMeaning) << word.substr(0, 12);
  }
}

}  // namespace
}  // namespace journey
