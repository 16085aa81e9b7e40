// Fuzz target for the level-file loader: any bytes given as a level file must parse without a
// throw or a crash, and every level the loader accepts must be one the play scene can build
// safely (letters, grid bounds, slots, cells). An accepted file written back out must load again
// to the same levels with no error.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>

#include "scenes/level_file.h"

namespace {

// The abort is what makes an unmet check count, as the run ends with a crash on the very input
// that caused it. Since this never returns, callers need no exit of their own after it.
[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "level_file_fuzz: %s\n", what.c_str());
  std::abort();
}

// Judges one level by its own fields; a number used by two levels is for the caller to find. The
// first unmet check ends the run, so later checks may lean on earlier ones.
void CheckLevel(const content::LevelDefinition& level) {
  const std::string at = "level " + std::to_string(level.number) + ": ";
  if (level.number < 1) Broken(at + "accepted a number below 1");
  if (level.letters.empty()) Broken(at + "accepted an empty wheel");
  for (const auto& l : level.letters)
    if (l.size() != 1 || l[0] < 'A' || l[0] > 'Z') Broken(at + "accepted wheel letter \"" + l + "\"");
  if (level.cols < 1 || level.cols > 10 || level.rows < 1 || level.rows > 10) Broken(at + "accepted a grid outside 1..10");
  if (level.answers.empty()) Broken(at + "accepted a level without answers");
  std::set<int> slots;
  std::map<std::pair<int, int>, char> boxes;
  for (const auto& a : level.answers) {
    const int length = static_cast<int>(a.word.size());
    if (length < 2 || length > 5) Broken(at + "accepted answer \"" + a.word + "\" of length " + std::to_string(length));
    for (char c : a.word)
      if (c < 'A' || c > 'Z') Broken(at + "accepted answer \"" + a.word + "\" with a non-letter");
    if (content::SlotLength(a.slot) != length) Broken(at + "accepted slot " + std::to_string(a.slot) + " for \"" + a.word + "\"");
    if (!slots.insert(a.slot).second) Broken(at + "accepted slot " + std::to_string(a.slot) + " twice");
    // Must stay ahead of the loop below, which uses the cell index k to read a.word[k] as well.
    if (static_cast<int>(a.cells.size()) != length) Broken(at + "accepted a cell count unlike the word's length");
    for (std::size_t k = 0; k < a.cells.size(); ++k) {
      const auto& c = a.cells[k];
      if (c.col < 0 || c.row < 0 || c.col >= level.cols || c.row >= level.rows) Broken(at + "accepted a box outside the grid");
      // emplace keeps the first letter put in a box. With CAT along row 0 and APE down column 1,
      // box (1, 0) already holds A when APE reaches it: fresh is false, the letters agree and the
      // crossing stands. TOP in place of APE would bring T against A and fail.
      auto [it, fresh] = boxes.emplace(std::pair{c.col, c.row}, a.word[k]);
      if (!fresh && it->second != a.word[k]) Broken(at + "accepted a box holding two letters");
    }
    if (!content::IsSpellableFromWheel(a.word, level.letters)) Broken(at + "accepted \"" + a.word + "\" that the wheel cannot spell");
  }
}

// Holds the same fields that SameLevels and the category check compare. A field added to the level
// format needs a place here and there, or the round trip says nothing about it.
nlohmann::json Write(const content::LevelFile& file) {
  nlohmann::json levels = nlohmann::json::array();
  for (const auto& level : file.levels) {
    nlohmann::json answers = nlohmann::json::array();
    for (const auto& a : level.answers) {
      nlohmann::json cells = nlohmann::json::array();
      // Two integers in braces become a JSON array, so column 3, row 0 is written as [3,0]. The
      // pairs that start with a string, as in the next statement, become an object instead.
      for (const auto& c : a.cells) cells.push_back({c.col, c.row});
      answers.push_back({{"word", a.word}, {"slot", a.slot}, {"cells", cells}});
    }
    levels.push_back({{"number", level.number},
                      {"letters", level.letters},
                      {"grid", {{"cols", level.cols}, {"rows", level.rows}}},
                      {"answers", answers}});
  }
  return {{"category", file.category}, {"levels", levels}};
}

// Levels and answers are matched by index, so a change of order counts as a difference. Both sizes
// are compared before the loops that index b with a's positions.
bool SameLevels(const content::LevelFile& a, const content::LevelFile& b) {
  if (a.levels.size() != b.levels.size()) return false;
  for (std::size_t i = 0; i < a.levels.size(); ++i) {
    const auto &x = a.levels[i], &y = b.levels[i];
    if (x.number != y.number || x.letters != y.letters || x.cols != y.cols || x.rows != y.rows ||
        x.answers.size() != y.answers.size())
      return false;
    for (std::size_t k = 0; k < x.answers.size(); ++k)
      if (x.answers[k].word != y.answers[k].word || x.answers[k].slot != y.answers[k].slot ||
          x.answers[k].cells != y.answers[k].cells)
        return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const content::LevelFile file = content::ParseLevelFile(text, "fuzz.json");

  std::set<int> numbers;
  for (const auto& level : file.levels) {
    CheckLevel(level);
    if (!numbers.insert(level.number).second) Broken("accepted level number " + std::to_string(level.number) + " twice");
  }
  // Errors are allowed in this first parse and may stand beside accepted levels. rfind from
  // position 0 can match only at the start, so this is a prefix test.
  for (const auto& e : file.errors)
    if (e.rfind("fuzz.json: ", 0) != 0) Broken("an error line that does not name the file: " + e);

  // The category is free text that may hold any bytes; write it back only when it is valid UTF-8.
  std::string out;
  try {
    // dump() throws on a string that is not valid UTF-8; the input then counts as passed, its
    // levels having been checked above.
    out = Write(file).dump();
  } catch (const nlohmann::json::exception&) {
    return 0;
  }
  const content::LevelFile again = content::ParseLevelFile(out, "fuzz.json");
  // Stricter than the first parse: only accepted levels were written, so an error here means the
  // loader refuses what it took before.
  if (!again.errors.empty()) Broken("accepted levels written back do not load: " + again.errors.front());
  if (again.category != file.category || !SameLevels(file, again)) Broken("accepted levels written back load differently");
  return 0;
}
