/*
 * Feeds JSON text to the level file parser and checks which levels it returns and which errors it
 * reports. Most tests start from one valid level and replace a piece of its text, so that a
 * failure can be tied to one field. The result is wrapped as a whole file before it is parsed. The
 * last tests turn to the spelling check on its own and to the level files that ship with the game.
 */
#include "scenes/level_file.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// A sound level; the malformed cases below each change one part of it.
const std::string kGoodLevel = R"({ "number": 7, "letters": ["Y","B","D","O"], "grid": {"cols": 3, "rows": 5},
  "answers": [
    {"word": "BY", "slot": 1, "cells": [[2,0],[2,1]]},
    {"word": "DO", "slot": 2, "cells": [[0,3],[1,3]]},
    {"word": "BOY", "slot": 5, "cells": [[0,1],[1,1],[2,1]]},
    {"word": "BODY", "slot": 9, "cells": [[0,1],[0,2],[0,3],[0,4]]} ] })";

// Several levels can be passed as one string if the caller puts commas between them. The category
// is fixed, so a test of another category writes its own wrapper.
std::string FileWith(const std::string& levels) { return R"({"category": "beginner", "levels": [)" + levels + "]}"; }

// Changes the first occurrence only. If the pattern is absent the test fails and the text comes
// back unchanged, so a case that no longer matches the good level cannot go unnoticed.
std::string Replace(std::string text, const std::string& from, const std::string& to) {
  auto at = text.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The level is valid because its crossings agree: BOY and BODY share B at (0,1), BY and BOY share
// Y at (2,1), and DO and BODY share D at (0,3). Keep this true when editing kGoodLevel.
TEST(LevelFile, ASoundLevelLoadsWithEveryField) {
  auto file = content::ParseLevelFile(FileWith(kGoodLevel), "beginner.json");
  ASSERT_TRUE(file.errors.empty()) << file.errors.front();
  EXPECT_EQ(file.category, "beginner");
  ASSERT_EQ(file.levels.size(), 1u);
  const auto& level = file.levels[0];
  EXPECT_EQ(level.number, 7);
  EXPECT_EQ(level.letters, (std::vector<std::string>{"Y", "B", "D", "O"}));
  EXPECT_EQ(level.cols, 3);
  EXPECT_EQ(level.rows, 5);
  ASSERT_EQ(level.answers.size(), 4u);
  EXPECT_EQ(level.answers[3].word, "BODY");
  EXPECT_EQ(level.answers[3].slot, 9);
  EXPECT_EQ(level.answers[3].cells, (std::vector<content::GridCell>{{0, 1}, {0, 2}, {0, 3}, {0, 4}}));
}

struct MalformedCase {
  const char* what;
  std::string from, to;
  std::string expectedError;
};

// A broken level yields exactly one error, even where the change upsets two rules: moving BOY from
// slot 5 to slot 9 also collides with BODY, but only the length is reported. Where crossing
// letters disagree, the later answer is blamed: OD puts O in (0,3), and BODY, which needs D there,
// gets the error at its cells[2].
TEST(LevelFile, AMalformedLevelIsReportedWithFileLevelAndFieldAndTheRestLoad) {
  const MalformedCase cases[] = {
      {"cells short", R"([[0,1],[1,1],[2,1]])", R"([[0,1],[1,1]])", "beginner.json: level 7: answers[2].cells: 2 cells for a 3-letter word"},
      {"slot of the wrong length", R"("slot": 5)", R"("slot": 9)", "level 7: answers[2].slot: slot 9 holds 4-letter words"},
      {"slot out of range", R"("slot": 5)", R"("slot": 15)", "level 7: answers[2].slot: 15 is outside 1..14"},
      {"slot used twice", R"("slot": 2)", R"("slot": 1)", "level 7: answers[1].slot: slot 1 is used twice"},
      {"cell outside the grid", "[0,4]]", "[0,5]]", "level 7: answers[3].cells[3]: box (0,5) is outside the 3x5 grid"},
      {"lower-case answer", R"("BOY")", R"("boy")", "level 7: answers[2].word: \"boy\" is not an upper-case word"},
      {"answer not spellable", R"("DO")", R"("DD")", "level 7: answers[1].word: \"DD\" cannot be spelled from the wheel"},
      {"answer too long", R"({"word": "BY", "slot": 1, "cells": [[2,0],[2,1]]})",
       R"({"word": "BODYBO", "slot": 13, "cells": [[2,0],[2,1]]})", "level 7: answers[0].word: \"BODYBO\" has 6 letters"},
      {"wheel letter of two characters", R"("Y","B")", R"("YB","B")", "level 7: letters[0]: \"YB\" is not one upper-case letter"},
      {"missing grid", R"("grid": {"cols": 3, "rows": 5},)", "", "level 7: grid: missing"},
      {"rows not a number", R"("rows": 5)", R"("rows": "5")", "level 7: grid.rows: not an integer"},
      {"cells not pairs", "[[2,0],[2,1]]", "[[2,0],[2]]", "level 7: answers[0].cells[1]: not a [col,row] pair"},
      {"crossing letters disagree", R"({"word": "DO", "slot": 2, "cells": [[0,3],[1,3]]})",
       R"({"word": "OD", "slot": 2, "cells": [[0,3],[1,3]]})", "level 7: answers[3].cells[2]: box (0,3) holds 'O' in another answer"},
      {"answers missing", R"("answers": [)", R"("answerz": [)", "level 7: answers: missing"},
      {"number missing", R"("number": 7,)", "", "level at index 0: number: missing"},
      {"a day that is not in its month", R"("number": 7,)", R"("number": 7, "date": "2027-02-29",)",
       "level 7: date: \"2027-02-29\" is not a date YYYY-MM-DD"},
      {"a date not written YYYY-MM-DD", R"("number": 7,)", R"("number": 7, "date": "2027-2-01",)", "level 7: date: \"2027-2-01\" is not a date"},
      {"a date that is a number", R"("number": 7,)", R"("number": 7, "date": 20270201,)", "level 7: date: not a string"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string broken = Replace(kGoodLevel, c.from, c.to);
    // The second level needs a number of its own, or it would be reported as a repeat of level 7.
    // Standing after the broken one, it shows that parsing goes on past an error.
    const std::string second = Replace(kGoodLevel, R"("number": 7)", R"("number": 8)");
    auto file = content::ParseLevelFile(FileWith(broken + "," + second), "beginner.json");
    ASSERT_EQ(file.errors.size(), 1u);
    EXPECT_NE(file.errors[0].find(c.expectedError), std::string::npos) << file.errors[0];
    ASSERT_EQ(file.levels.size(), 1u);
    EXPECT_EQ(file.levels[0].number, 8);
  }
}

// The date is optional and reads as an empty string when absent. 2028 is a leap year, so 29
// February is accepted here, while the same day in 2027 is refused above.
TEST(LevelFile, ADaysPuzzleCarriesItsDateAndACategoryLevelNone) {
  const std::string dated = Replace(kGoodLevel, R"("number": 7,)", R"("number": 7, "date": "2028-02-29",)");
  auto file = content::ParseLevelFile(R"({"category": "daily", "levels": [)" + dated + "]}", "daily.json");
  ASSERT_TRUE(file.errors.empty()) << file.errors.front();
  ASSERT_EQ(file.levels.size(), 1u);
  EXPECT_EQ(file.levels[0].date, "2028-02-29");
  EXPECT_EQ(content::ParseLevelFile(FileWith(kGoodLevel), "beginner.json").levels.at(0).date, "");
}

// Broken JSON and valid JSON of the wrong shape, such as the array [1,2,3], end the same way.
TEST(LevelFile, BadJsonIsOneClearErrorAndNoLevels) {
  for (const std::string& text : {std::string("{\"category\": \"beginner\", \"levels\": [ {"), std::string(""),
                                 std::string("[1,2,3]"), std::string("\xff\xfe")}) {
    auto file = content::ParseLevelFile(text, "advanced.json");
    EXPECT_TRUE(file.levels.empty());
    ASSERT_EQ(file.errors.size(), 1u);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(file.errors[0].rfind("advanced.json: ", 0), 0u) << file.errors[0];
  }
}

TEST(LevelFile, ARepeatedLevelNumberIsReportedAndTheFirstKept) {
  auto file = content::ParseLevelFile(FileWith(kGoodLevel + "," + kGoodLevel), "beginner.json");
  ASSERT_EQ(file.levels.size(), 1u);
  ASSERT_EQ(file.errors.size(), 1u);
  EXPECT_NE(file.errors[0].find("level 7: number: level number used twice"), std::string::npos);
}

// The wheel has two E's, two T's, one L and one R. LETTER uses up all six, TREE needs both E's,
// and LETS fails for want of an S.
TEST(LevelFile, SpellabilityCountsRepeatedWheelLetters) {
  const std::vector<std::string> wheel{"L", "E", "T", "T", "E", "R"};
  EXPECT_TRUE(content::IsSpellableFromWheel("LETTER", wheel));
  EXPECT_TRUE(content::IsSpellableFromWheel("TREE", wheel));
  EXPECT_FALSE(content::IsSpellableFromWheel("TEETER", wheel));  // three E's
  EXPECT_FALSE(content::IsSpellableFromWheel("LETS", wheel));
}

// The counts are exact, so adding or removing a shipped level means changing them here.
TEST(LevelFile, TheShippedLevelFilesLoadWithoutErrors) {
  const std::pair<const char*, std::size_t> files[] = {{"beginner", 45}, {"intermediate", 32}, {"advanced", 42}};
  for (const auto& [name, count] : files) {
    std::ifstream in(std::string(QUILLORY_ASSETS_DIR) + "/levels/" + name + ".json");
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    auto file = content::ParseLevelFile(text.str(), std::string(name) + ".json");
    EXPECT_TRUE(file.errors.empty()) << name << ": " << (file.errors.empty() ? "" : file.errors[0]);
    EXPECT_EQ(file.category, name);
    EXPECT_EQ(file.levels.size(), count);
  }
}

}  // namespace
