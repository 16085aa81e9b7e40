// The day's rules on small fixtures of tools/levelcheck/fixtures (own word lists and calls).
#include "daily_rules.h"

#include <gtest/gtest.h>

#include <fstream>

#include "fixture_files.h"

namespace {

using levelfixtures::Fixture;
const std::string& kFixtures = levelfixtures::kFolder;

// Gives the fixture word lists with the fixture review already applied, as CheckGame needs them
// for daily files.
content::WordLists ReviewedLists() {
  std::vector<std::string> errors;
  auto lists = content::WordLists::Load(kFixtures + "/lists", kFixtures + "/lists/answer-kinds.txt", errors);
  auto review = content::LoadDailyReview(kFixtures + "/lists/daily-review.txt", errors);
  // EXPECT and not ASSERT, because ASSERT cannot be used in a function that returns a value. The
  // test below therefore has to guard the dereferences itself.
  EXPECT_TRUE(lists && review && errors.empty()) << (errors.empty() ? "" : errors.front());
  if (!lists || !review) return {};
  content::ApplyDailyReview(*review, *lists);
  return *lists;
}

std::string AllLines(const std::vector<std::string>& lines) {
  std::string out;
  for (const auto& l : lines) out += l + "\n";
  return out.empty() ? "(no failures)\n" : out;
}

// rfind with position 0 can match at the very start of the line alone, so the expected texts may
// stop before the end of a message.
bool HasLineStarting(const std::vector<std::string>& lines, const std::string& start) {
  for (const auto& l : lines)
    if (l.rfind(start, 0) == 0) return true;
  return false;
}

TEST(DailyRules, DatesCountDaysAcrossMonthYearAndLeapDayEnds) {
  struct Case {
    const char* date;
    const char* dayAfter;
    int weekday;  // 0 Monday
  };
  // 2028 is a leap year and 2029 is not, so the day after 28 February differs between them.
  const Case cases[] = {
      {"2026-12-01", "2026-12-02", 1}, {"2026-12-31", "2027-01-01", 3}, {"2028-02-28", "2028-02-29", 0},
      {"2028-02-29", "2028-03-01", 1}, {"2029-02-28", "2029-03-01", 2}, {"2029-12-31", "2030-01-01", 0},
  };
  for (const auto& c : cases) {
    const auto day = content::DayNumber(c.date);
    // ASSERT ends the test here, before an empty optional is dereferenced below.
    ASSERT_TRUE(day) << c.date;
    EXPECT_EQ(content::DateText(*day), c.date);
    EXPECT_EQ(content::DateText(*day + 1), c.dayAfter);
    EXPECT_EQ(content::Weekday(*day), c.weekday) << c.date;
  }
  // In order: no leap day in 2027, month 13, day 32, nine characters, no dashes, a letter for a
  // digit, and empty text.
  for (const char* bad : {"2027-02-29", "2026-13-01", "2026-12-32", "2026-1-01", "20261201", "2026-12-0x", ""})
    EXPECT_FALSE(content::DayNumber(bad)) << bad;
}

TEST(DailyRules, TheSoundDayKeepsEveryRule) {
  // The false turns off the check on how many levels each category file holds.
  const auto failures = content::CheckGame({{"daily-sound.json", Fixture("daily-sound.json")}}, ReviewedLists(), false);
  EXPECT_TRUE(failures.empty()) << AllLines(failures);
}

TEST(DailyRules, EachDailyRuleFailsOnTheBrokenFixture) {
  const auto failures = content::CheckGame({{"daily-broken.json", Fixture("daily-broken.json")}}, ReviewedLists(), false);
  // Level 2 breaks the Tuesday shape and the general daily wheel range at once, so its 3-letter
  // wheel gives two lines. Level 3 jumps from 1 to 7 December and reuses CAP and the wheel ACEP of
  // 30 November, 7 days earlier.
  const char* const expected[] = {
      "daily-broken.json: level 2 (2026-12-01): week shape: a Tuesday has a 5-letter wheel, not 3",
      "daily-broken.json: level 2 (2026-12-01): week shape: a Tuesday has 5 to 6 answers, not 2",
      "daily-broken.json: level 2 (2026-12-01): wheel size: 3 wheel letters, daily wheels have 4 to 5",
      "daily-broken.json: level 2 (2026-12-01): review: RAT is new to the game and not kept",
      "daily-broken.json: level 3 (2026-12-07): dates: follows 2026-12-01, the day after that is 2026-12-02",
      "daily-broken.json: level 3 (2026-12-07): answer rest: CAP was an answer on 2026-11-30, 7 days before; at least 30",
      "daily-broken.json: level 3 (2026-12-07): wheel rest: the wheel ACEP was the wheel of 2026-11-30, 7 days before; at least 365",
  };
  for (const char* line : expected) EXPECT_TRUE(HasLineStarting(failures, line)) << "missing: " << line << "\ngot:\n" << AllLines(failures);
  // Level 1 is sound, and ART was read and kept.
  EXPECT_FALSE(HasLineStarting(failures, "daily-broken.json: level 1 ")) << AllLines(failures);
  EXPECT_FALSE(HasLineStarting(failures, "daily-broken.json: level 2 (2026-12-01): review: ART")) << AllLines(failures);
}

TEST(DailyRules, AnAnswerOfTheCategoryLevelsNeedsNoReading) {
  // sound.json asks RAT, so the day's RAT is no new word.
  const auto failures = content::CheckGame(
      {{"sound.json", Fixture("sound.json")}, {"daily-broken.json", Fixture("daily-broken.json")}}, ReviewedLists(), false);
  // The prefix stops before the word, so a review line for any answer of level 2 would fail this.
  EXPECT_FALSE(HasLineStarting(failures, "daily-broken.json: level 2 (2026-12-01): review: ")) << AllLines(failures);
  // Shows that the daily file was still checked, so the missing review line above is not just the
  // result of a skipped file.
  EXPECT_TRUE(HasLineStarting(failures, "daily-broken.json: level 3 (2026-12-07): wheel rest: ")) << AllLines(failures);
}

TEST(DailyRules, AWordKeptOutIsRefusedAsAnAnswerAndABadCallIsAnError) {
  const auto lists = ReviewedLists();
  // The review's calls go into the shared refusals, so a word kept out of the daily puzzles is
  // refused for a beginner level too.
  EXPECT_EQ(lists.AnswerProblem("ace", content::Category::Beginner), "odd as an answer (levels-side refusal list)");

  const std::string path = ::testing::TempDir() + "daily-review-bad.txt";
  // The temporary stream is destroyed at the end of this statement, which writes out and closes
  // the file before it is read back.
  std::ofstream(path) << "# test\nart kept\nrat maybe\nart odd\n";
  std::vector<std::string> errors;
  // The review comes back in spite of the bad calls; the errors alone tell of them.
  ASSERT_TRUE(content::LoadDailyReview(path, errors));
  ASSERT_EQ(errors.size(), 2u);
  // The unknown call is found while reading and the clash over "art" after it, which fixes the
  // order. The "# test" line adds no error.
  EXPECT_NE(errors[0].find("\"rat maybe\""), std::string::npos) << errors[0];
  EXPECT_NE(errors[1].find("art is both kept and kept out"), std::string::npos) << errors[1];
}

}  // namespace
