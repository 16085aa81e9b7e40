#pragma once
// The rules every shipped level keeps: the category's shape, common answers, a strict crossword
// that fits the play area, and the game-wide rules (sizes, rising difficulty, no repeats).
#include <string>
#include <vector>

#include "scenes/level_file.h"
#include "word_rules.h"

namespace content {

// The grid sits in the top of the 720x1280 portrait screen, an area of about 680 x 560 pixels;
// with boxes of at least 70 pixels that allows 8 columns and 7 rows.
inline constexpr int kMaxGridCols = 8;
inline constexpr int kMaxGridRows = 7;
// How many levels of the whole game may use the same answer word.
inline constexpr int kMaxAnswerUses = 3;

// One broken rule: the rule's short name and what is wrong.
struct RuleFailure {
  std::string rule;
  std::string detail;
};

// Strict crossword: straight answers reading across or down, every run of two or more boxes is
// exactly one answer, crossings at right angles, connected, every answer with a box of its own,
// and the grid size is the boxes' bounding box within the play-area limits.
std::vector<RuleFailure> CrosswordFailures(const LevelDefinition& level);

// The dictionary word of 3+ letters that the wheel spells around its circle (either way), or "".
std::string WordAroundWheel(const std::vector<std::string>& letters, const std::set<std::string>& dictionary);

// Sorted upper-case letters of the wheel: the level's letter set.
std::string LetterSet(const LevelDefinition& level);

// A level's difficulty score; levels of a category are ordered by it, never falling.
int Difficulty(const LevelDefinition& level, const WordLists& lists);

// Every rule of one level of the category.
std::vector<RuleFailure> LevelFailures(const LevelDefinition& level, Category category, const WordLists& lists);

// The whole game's check: per file and level, plus the rules across levels. Each line names the
// file, the level and the rule: "beginner.json: level 7: crossword: ...".
std::vector<std::string> CheckGame(const std::vector<std::pair<std::string, LevelFile>>& files, const WordLists& lists,
                                   bool checkCategorySizes = true);

}  // namespace content
