// The level rules on small fixtures: one sound game, and for every rule a fixture that breaks it.
// The fixtures carry their own word lists and a few SCOWL-style files, so the shipped dictionary
// can change without touching them.
#include <gtest/gtest.h>

#include <fstream>

#include "fixture_files.h"
#include "level_rules.h"
#include "word_rules.h"

namespace {

using levelfixtures::Fixture;
// Root of the fixture tree. Lookups below append to it: "/lists" holds the word lists with the
// answer kinds inside, and "/scowl" holds the SCOWL-style files. It is a reference to the constant
// in levelfixtures, not a copy.
const std::string& kFixtures = levelfixtures::kFolder;

// Uses EXPECT_TRUE because gtest's ASSERT macros only work in functions returning void. When
// loading fails, the first error is reported and empty lists are returned, so the test goes on
// without dereferencing an empty result.
content::WordLists FixtureLists() {
  std::vector<std::string> errors;
  auto lists = content::WordLists::Load(kFixtures + "/lists", kFixtures + "/lists/answer-kinds.txt", errors);
  EXPECT_TRUE(lists) << (errors.empty() ? "" : errors.front());
  return lists ? *lists : content::WordLists{};
}

// Sizes up to 60 count as accepted and sizes up to 95 are read, so a size 80 word is kept and gets
// the "rare" reason. Words longer than 5 letters are dropped. The empty level list keeps every
// word instead of only those some wheel can spell, so one reference serves all fixtures.
content::SpellingReference FixtureReference(const content::WordLists& lists) {
  std::vector<std::string> errors;
  auto reference = content::LoadSpellingReference(kFixtures + "/scowl", 60, 95, {"english"}, lists, 5, {}, errors);
  EXPECT_TRUE(reference) << (errors.empty() ? "" : errors.front());
  return reference ? *reference : content::SpellingReference{};
}

// `name` is both the fixture to load and the prefix of each failure line, which is why expected
// lines start with the file name. Category sizes are not checked, since a fixture holds only a few
// levels.
std::vector<std::string> Check(const std::string& name) {
  const auto lists = FixtureLists();
  const auto reference = FixtureReference(lists);
  return content::CheckGame({{name, Fixture(name)}}, lists, false, &reference);
}

// The placeholder keeps a failed expectation readable when the check returned nothing.
std::string AllLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out.empty() ? "(no failures)\n" : out;
}

TEST(LevelRules, TheSoundFixtureKeepsEveryRule) {
  const auto failures = Check("sound.json");
  EXPECT_TRUE(failures.empty()) << AllLines(failures);
}

TEST(LevelRules, EachBrokenFixtureIsRejectedNamingTheLevelAndTheRule) {
  struct Case {
    const char* fixture;
    const char* line;  // the start of one failure line
  };
  // The numbers follow the limits in level_rules.h: ART in 3 levels exceeds kMaxAnswerUses (2),
  // and 6 equal shapes exceed kMaxShapeRun (5). Changing a limit, the scoring or a message's
  // wording means changing these rows too. A fixture that breaks several rules has one row for
  // each.
  const Case cases[] = {
      {"wheel-size.json", "wheel-size.json: level 1: wheel size: 4 wheel letters, advanced wheels have 5"},
      {"first-level.json", "first-level.json: level 1: first level: beginner starts with a 3-letter wheel, not 4"},
      {"answer-count.json", "answer-count.json: level 1: answer count: 1 answers, beginner levels with 3-letter wheels have 2 to 3"},
      {"whole-wheel.json", "whole-wheel.json: level 2: whole wheel: no answer uses every letter of the wheel"},
      {"short-answers.json", "short-answers.json: level 1: short answers: 2 two-letter answers, beginner levels have at most 1"},
      {"short-answers-intermediate.json",
       "short-answers-intermediate.json: level 1: short answers: 1 two-letter answers, intermediate levels have at most 0"},
      {"answer-word.json", "answer-word.json: level 1: answer word: ALE is on the tier-2 block list"},
      {"answer-word.json", "answer-word.json: level 1: answer word: LEA is on the obscure-word list"},
      {"answer-word.json", "answer-word.json: level 2: answer word: PEA is odd as an answer (levels-side refusal list)"},
      {"answer-word.json", "answer-word.json: level 3: answer word: TSAR is not common enough for beginner"},
      {"answer-word.json", "answer-word.json: level 4: answer word: TAE is not in the dictionary"},
      {"inflections.json", "inflections.json: level 1: inflections: 3 answers are another answer plus an ending"},
      {"across-levels.json", "across-levels.json: level 3: answer reuse: ART is an answer of 3 levels, at most 2"},
      {"across-levels.json", "across-levels.json: level 2: shared answers: ART, RAT, TAR are answers of across-levels.json: level 1"},
      {"across-levels.json", "across-levels.json: level 2: near wheel: the wheel ARST is the wheel ART of across-levels.json: level 1"},
      {"across-levels.json", "across-levels.json: level 4: rising difficulty: a 3-letter wheel after a 4-letter one"},
      {"across-levels.json", "across-levels.json: level 5: letter set: ACT repeats across-levels.json: level 4"},
      {"rising-score.json", "rising-score.json: level 2: rising difficulty: score 168 after 177"},
      {"shape-run.json", "shape-run.json: level 6: shape run: 6 levels in a row have 3-letter wheels and 2 answers, at most 5"},
      {"refused.json", "refused.json: level 1: refused spellable: the wheel spells WON, an accepted-size SCOWL word"},
      {"never-credited.json", "never-credited.json: level 1: never credited: the wheel spells TAC, which the game never credits"},
      {"grid.json", "grid.json: level 1: connected: 3 of 6 boxes are cut off from the rest"},
      {"grid.json", "grid.json: level 2: wheel letter used: the wheel holds 2 x T, no answer uses 2 of them"},
      {"grid.json", "grid.json: level 3: wheel order: the wheel spells \"PACE\" around its circle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fixture);
    const auto failures = Check(c.fixture);
    bool found = false;
    // rfind from position 0 can only match at the start, so this is a prefix test. Text after the
    // expected part, and other failures of the same fixture, are allowed.
    for (const auto& f : failures) found = found || f.rfind(c.line, 0) == 0;
    EXPECT_TRUE(found) << "missing: " << c.line << "\ngot:\n" << AllLines(failures);
  }
}

TEST(LevelRules, RefusedSpellableWordsCarryThePolicysReason) {
  const auto lists = FixtureLists();
  const auto reference = FixtureReference(lists);
  struct Case {
    std::vector<std::string> wheel;
    std::string word, reason;  // reason "" : no policy explains the refusal
  };
  // Each wheel spells exactly one refused word. TRA has size 80, between the accepted 60 and the
  // maximum 95, so it is rare; WON has no reason, which is the case CheckGame reports as "refused
  // spellable".
  const Case cases[] = {
      {{"A", "R", "T"}, "TRA", "rare (SCOWL size 80, above 60)"},
      {{"P", "A", "E", "C"}, "PAC", "an abbreviation"},
      {{"C", "A", "T"}, "TAC", "never credited (block list)"},
      {{"O", "W", "N"}, "WON", ""},
  };
  for (const auto& c : cases) {
    content::LevelDefinition level;
    level.letters = c.wheel;
    const auto refused = content::RefusedSpellable(level, reference);
    // Must be an ASSERT, as the next lines index element 0.
    ASSERT_EQ(refused.size(), 1u) << c.word;
    EXPECT_EQ(refused[0].word, c.word);
    EXPECT_EQ(refused[0].reason, c.reason) << c.word;
  }
}

TEST(LevelRules, InflectionsAreTheEndingsSEsEdAndIng) {
  struct Case {
    const char *word, *base;
    bool inflected;
  };
  // The true rows cover a plain ending, a dropped final e (BAKE, BAKING) and a doubled consonant
  // (HOP, HOPPED). The false rows show that a shared beginning is not enough (TEAR, EATEN) and
  // that a word is no inflection of itself.
  const Case cases[] = {
      {"ARTS", "ART", true},   {"BOXES", "BOX", true},  {"BAKED", "BAKE", true}, {"BAKING", "BAKE", true},
      {"HOPPED", "HOP", true}, {"RATED", "RATE", true}, {"STAR", "ART", false},  {"TEAR", "TEA", false},
      {"EATEN", "EAT", false}, {"ART", "ART", false},
  };
  for (const auto& c : cases) EXPECT_EQ(content::IsInflectionOf(c.word, c.base), c.inflected) << c.word << " / " << c.base;
}

TEST(LevelRules, ALevelsSideRefusalFileWithAnUnknownKindIsAnError) {
  const std::string path = ::testing::TempDir() + "answer-kinds-bad.txt";
  // The temporary stream closes at the end of this statement, so the text is on disk before
  // LoadAnswerKinds reads it.
  std::ofstream(path) << "# test\nart drink\nrat flavour\n";
  std::vector<std::string> errors;
  auto kinds = content::LoadAnswerKinds(path, errors);
  // An unknown kind does not fail the load: the bad line is skipped with one error quoting it, and
  // the good entry stays.
  ASSERT_TRUE(kinds);
  EXPECT_EQ(kinds->count("art"), 1u);
  EXPECT_EQ(kinds->count("rat"), 0u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("rat flavour"), std::string::npos);
}

}  // namespace
