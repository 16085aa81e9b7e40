#pragma once
// The rules every shipped level keeps: the category's shape, common answers, a strict crossword
// that fits the play area, and the game-wide rules (sizes, rising difficulty, no repeats).
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "scenes/level_file.h"
#include "word_rules.h"

namespace content {

// The grid sits in the top of the 720x1280 portrait screen, an area of about 680 x 560 pixels;
// with boxes of at least 70 pixels that allows 8 columns and 7 rows.
inline constexpr int kMaxGridCols = 8;
inline constexpr int kMaxGridRows = 7;
// How many levels of the whole game may use the same answer word.
inline constexpr int kMaxAnswerUses = 2;
// How many answers two levels may have in common.
inline constexpr int kMaxSharedAnswers = 2;
// How many answers of a level may be another of its answers plus -S, -ES, -ED or -ING.
inline constexpr int kMaxInflectedAnswers = 2;
// How many levels in a row may have the same shape (wheel size and answer count).
inline constexpr int kMaxShapeRun = 5;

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

// How rare an answer is: 0, 2, 4 or 6 points for the common-list sizes 10, 20, 35 and 40 (a word
// of no common list counts as the rarest).
int RarityPointsForSize(int commonSize);
int RarityPoints(std::string_view word, const WordLists& lists);

// A level's difficulty score; levels of a category are ordered by it, never falling. A wheel
// letter counts for more than any answer, then each answer by its length and rarity.
int Difficulty(const LevelDefinition& level, const WordLists& lists);

// True when `word` is `base` plus -S, -ES, -ED or -ING (with a final e dropped or a final
// consonant doubled: BAKE/BAKED/BAKING, HOP/HOPPED).
bool IsInflectionOf(std::string_view word, std::string_view base);
// The answers of the level that are another of its answers plus an inflection.
std::vector<std::string> InflectedAnswers(const LevelDefinition& level);

// The words SCOWL knows that the dictionary may not accept, with the policy's reason for each
// (empty: no reason, a fault of the dictionary). Read from SCOWL's files by LoadSpellingReference.
using SpellingReference = std::map<std::string, std::string>;
// Reads every `<spelling>-<category>.<size>` file under `scowlFolder`, folds accents to a-z and
// keeps the words of 2 to `maxLength` letters of sizes up to `maxScowlSize` that `lists.dictionary`
// lacks, each with its reason:
// never credited (block list), rare (above `acceptedSize`), another spelling, an abbreviation,
// a proper name ..., or "" when SCOWL files it as an accepted word the dictionary still lacks.
// Only words some wheel of `levels` can spell are kept (all words when `levels` is empty).
std::optional<SpellingReference> LoadSpellingReference(const std::string& scowlFolder, int acceptedSize, int maxScowlSize,
                                                       const std::vector<std::string>& acceptedSpellings,
                                                       const WordLists& lists, int maxLength,
                                                       const std::vector<LevelDefinition>& levels,
                                                       std::vector<std::string>& errors);

// One word a level's wheel can spell that the dictionary refuses.
struct RefusedWord {
  std::string word;    // upper case
  std::string reason;  // empty when no policy explains it
};
std::vector<RefusedWord> RefusedSpellable(const LevelDefinition& level, const SpellingReference& reference);

// The never-credited words (upper case) the wheel can spell: refused by the game, but a child
// would still see them spelled out on the wheel.
std::vector<std::string> NeverCreditedSpellable(const std::vector<std::string>& letters, const WordLists& lists);

// Every rule of one level of the category.
std::vector<RuleFailure> LevelFailures(const LevelDefinition& level, Category category, const WordLists& lists);

// The whole game's check: per file and level, plus the rules across levels. Each line names the
// file, the level and the rule: "beginner.json: level 7: crossword: ...".
// With a spelling reference, every refused word a wheel can spell must have a policy reason.
std::vector<std::string> CheckGame(const std::vector<std::pair<std::string, LevelFile>>& files, const WordLists& lists,
                                   bool checkCategorySizes = true, const SpellingReference* reference = nullptr);

}  // namespace content
