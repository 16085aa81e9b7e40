#pragma once
// The level files of the play scene: one JSON file per category holding its levels' wheel
// letters, grid size and answers. Pure data, no engine dependency, so the content tools use it too.
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Number of answer slots of a level and the letter count each slot holds.
inline constexpr int kSlotCount = 14;
// Slots 1-4 hold two letters, 5-8 three, 9-12 four, 13-14 five; 0 for a number outside 1..14.
int SlotLength(int slot);
// First slot of the group that holds words of the given length (0 when no group does).
int FirstSlotForLength(int length);
// How many slots hold words of the given length (4, 4, 4, 2; 0 for other lengths).
int SlotCountForLength(int length);

// One box of the grid; row 0 is the top row.
struct GridCell {
  int col = 0;
  int row = 0;
  friend bool operator==(const GridCell&, const GridCell&) = default;
};

struct LevelAnswer {
  std::string word;              // upper case
  int slot = 0;                  // 1..14
  std::vector<GridCell> cells;   // one per letter, in letter order
};

struct LevelDefinition {
  int number = 0;
  std::string date;                  // "YYYY-MM-DD" for a day's puzzle, empty for a category level
  std::vector<std::string> letters;  // wheel letters in wheel order, one upper-case letter each
  int cols = 0;
  int rows = 0;
  std::vector<LevelAnswer> answers;
};

struct LevelFile {
  std::string category;
  std::vector<LevelDefinition> levels;  // the well-formed levels, in file order
  std::vector<std::string> errors;      // one line per problem: "file: level n: field: what"
};

// Parses a level file. Never throws: bad JSON gives one error and no levels; a malformed level
// is reported (file, level number, field) and skipped while the rest load.
LevelFile ParseLevelFile(std::string_view json, std::string_view fileName);

// True when the word can be spelled from the wheel, each wheel letter used at most once.
bool IsSpellableFromWheel(std::string_view word, const std::vector<std::string>& letters);

}  // namespace content
