/*
 * Turns the JSON text of one level file into level definitions, checking each field and then the
 * answers against the wheel letters, the grid and one another. A problem inside a level is thrown
 * as a field path plus a message and caught in the loop over levels, so that level is dropped with
 * one error line while the rest are still read. Trouble with the text as a whole ends the read
 * early and is reported in the same error list. The slot functions near the end fix which slots
 * hold which word length, and the parser relies on them to match an answer to its slot.
 */
#include "scenes/level_file.h"

#include <map>
#include <nlohmann/json.hpp>
#include <set>

namespace content {

namespace {

using nlohmann::json;

// Thrown inside the parser only, caught per level: carries the field path and what is wrong.
struct LevelProblem {
  // Path inside the level, such as "answers[2].cells[0]"; the caller adds the file name and level
  // label in front.
  std::string field;
  std::string what;
};

// Being noreturn, it lets callers go straight on after a failed check: Member dereferences its
// iterator on the next line with no else branch.
[[noreturn]] void Fail(std::string field, std::string what) {
  throw LevelProblem{std::move(field), std::move(what)};
}

// The result refers into the parsed document, so it must not outlive it. The key is what is looked
// up; the field is the full path and serves only the message.
const json& Member(const json& object, const char* key, const std::string& field) {
  auto it = object.find(key);
  if (it == object.end()) Fail(field, "missing");
  return *it;
}

int IntegerMember(const json& object, const char* key, const std::string& field) {
  const json& value = Member(object, key, field);
  // Refuses 3.0 and "3" as well: only a JSON number written as an integer passes.
  if (!value.is_number_integer()) Fail(field, "not an integer");
  // Read wide so that 5000000000 meets the range test before the cast to int could cut it down.
  auto n = value.get<long long>();
  if (n < -1000000 || n > 1000000) Fail(field, "out of range");
  return static_cast<int>(n);
}

// A real calendar date written YYYY-MM-DD.
bool IsCalendarDate(const std::string& s) {
  if (s.size() != 10 || s[4] != '-' || s[7] != '-') return false;
  // With length and digits settled here, the stoi calls below cannot throw.
  for (std::size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (s[i] < '0' || s[i] > '9') return false;
  const int year = std::stoi(s.substr(0, 4)), month = std::stoi(s.substr(5, 2)), day = std::stoi(s.substr(8, 2));
  if (month < 1 || month > 12 || day < 1) return false;
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  // 2024-02-29 passes (28 + 1), 2023-02-29 does not; 1900 is no leap year, 2000 is. The month was
  // checked above, so the index stays in 0..11.
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

bool IsUpperAsciiWord(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (c < 'A' || c > 'Z') return false;
  return true;
}

// Stops at the first problem, so a bad level yields one error. Letters and grid size must be read
// before the answers, which are checked against both.
LevelDefinition ParseLevel(const json& node) {
  if (!node.is_object()) Fail("level", "not an object");
  LevelDefinition level;
  level.number = IntegerMember(node, "number", "number");
  if (level.number < 1) Fail("number", "must be 1 or more");
  if (auto date = node.find("date"); date != node.end()) {
    if (!date->is_string()) Fail("date", "not a string");
    level.date = date->get<std::string>();
    if (!IsCalendarDate(level.date)) Fail("date", "\"" + level.date + "\" is not a date YYYY-MM-DD");
  }

  const json& letters = Member(node, "letters", "letters");
  if (!letters.is_array() || letters.empty()) Fail("letters", "not a non-empty array");
  for (std::size_t i = 0; i < letters.size(); ++i) {
    const std::string field = "letters[" + std::to_string(i) + "]";
    if (!letters[i].is_string()) Fail(field, "not a string");
    auto letter = letters[i].get<std::string>();
    if (letter.size() != 1 || !IsUpperAsciiWord(letter)) Fail(field, "\"" + letter + "\" is not one upper-case letter A-Z");
    // Repeats are kept: a letter listed twice can be used twice in a word.
    level.letters.push_back(letter);
  }

  const json& grid = Member(node, "grid", "grid");
  if (!grid.is_object()) Fail("grid", "not an object");
  level.cols = IntegerMember(grid, "cols", "grid.cols");
  level.rows = IntegerMember(grid, "rows", "grid.rows");
  if (level.cols < 1 || level.cols > 10) Fail("grid.cols", std::to_string(level.cols) + " is outside 1..10");
  if (level.rows < 1 || level.rows > 10) Fail("grid.rows", std::to_string(level.rows) + " is outside 1..10");

  const json& answers = Member(node, "answers", "answers");
  if (!answers.is_array() || answers.empty()) Fail("answers", "not a non-empty array");
  std::set<int> slots;
  // The letter each (col, row) box has been given so far, across all answers of the level.
  std::map<std::pair<int, int>, char> boxLetters;
  for (std::size_t i = 0; i < answers.size(); ++i) {
    const std::string at = "answers[" + std::to_string(i) + "]";
    const json& a = answers[i];
    if (!a.is_object()) Fail(at, "not an object");
    LevelAnswer answer;
    const json& word = Member(a, "word", at + ".word");
    if (!word.is_string()) Fail(at + ".word", "not a string");
    answer.word = word.get<std::string>();
    if (!IsUpperAsciiWord(answer.word)) Fail(at + ".word", "\"" + answer.word + "\" is not an upper-case word A-Z");
    const int length = static_cast<int>(answer.word.size());
    if (length < 2 || length > 5) Fail(at + ".word", "\"" + answer.word + "\" has " + std::to_string(length) + " letters, answers have 2 to 5");

    answer.slot = IntegerMember(a, "slot", at + ".slot");
    // Tested before the length comparison, so a slot that does not exist is reported as such and
    // not as holding 0-letter words.
    if (SlotLength(answer.slot) == 0) Fail(at + ".slot", std::to_string(answer.slot) + " is outside 1..14");
    if (SlotLength(answer.slot) != length)
      Fail(at + ".slot", "slot " + std::to_string(answer.slot) + " holds " + std::to_string(SlotLength(answer.slot)) +
                             "-letter words, \"" + answer.word + "\" has " + std::to_string(length));
    if (!slots.insert(answer.slot).second) Fail(at + ".slot", "slot " + std::to_string(answer.slot) + " is used twice");

    const json& cells = Member(a, "cells", at + ".cells");
    if (!cells.is_array()) Fail(at + ".cells", "not an array");
    if (static_cast<int>(cells.size()) != length)
      Fail(at + ".cells", std::to_string(cells.size()) + " cells for a " + std::to_string(length) + "-letter word");
    for (std::size_t k = 0; k < cells.size(); ++k) {
      const std::string field = at + ".cells[" + std::to_string(k) + "]";
      const json& c = cells[k];
      // The size test must come before c[0] and c[1], which may not be read past the array's end.
      if (!c.is_array() || c.size() != 2 || !c[0].is_number_integer() || !c[1].is_number_integer())
        Fail(field, "not a [col,row] pair of integers");
      const long long col = c[0].get<long long>(), row = c[1].get<long long>();
      if (col < 0 || row < 0 || col >= level.cols || row >= level.rows)
        Fail(field, "box (" + std::to_string(col) + "," + std::to_string(row) + ") is outside the " +
                        std::to_string(level.cols) + "x" + std::to_string(level.rows) + " grid");
      GridCell cell{static_cast<int>(col), static_cast<int>(row)};
      // emplace leaves an existing letter in place. If CAT covers (0,0), (1,0), (2,0), then AT may
      // start at (1,0), where 'A' agrees, but TO may not.
      auto [it, fresh] = boxLetters.emplace(std::pair{cell.col, cell.row}, answer.word[k]);
      if (!fresh && it->second != answer.word[k])
        Fail(field, "box (" + std::to_string(col) + "," + std::to_string(row) + ") holds '" + std::string(1, it->second) +
                        "' in another answer, '" + std::string(1, answer.word[k]) + "' here");
      answer.cells.push_back(cell);
    }
    if (!IsSpellableFromWheel(answer.word, level.letters))
      Fail(at + ".word", "\"" + answer.word + "\" cannot be spelled from the wheel letters");
    level.answers.push_back(std::move(answer));
  }
  return level;
}

// Also has to work for a level that failed to parse, so it falls back to the zero-based index when
// no integer number is present.
std::string LevelLabel(const json& node, std::size_t index) {
  if (node.is_object()) {
    auto it = node.find("number");
    if (it != node.end() && it->is_number_integer()) return "level " + std::to_string(it->get<long long>());
  }
  return "level at index " + std::to_string(index);
}

}  // namespace

// Slots 1-4 hold 2 letters, 5-8 hold 3, 9-12 hold 4 and the rest 5; 0 means no such slot.
int SlotLength(int slot) {
  if (slot < 1 || slot > kSlotCount) return 0;
  if (slot <= 4) return 2;
  if (slot <= 8) return 3;
  if (slot <= 12) return 4;
  return 5;
}

// Must stay in step with SlotLength and SlotCountForLength: length 4 starts at 9 and has 4 slots,
// giving 9 to 12. 0 means no slot takes that length.
int FirstSlotForLength(int length) {
  switch (length) {
    case 2: return 1;
    case 3: return 5;
    case 4: return 9;
    case 5: return 13;
    default: return 0;
  }
}

int SlotCountForLength(int length) {
  if (length >= 2 && length <= 4) return 4;
  if (length == 5) return 2;
  return 0;
}

// Each wheel letter counts once per word: LEVEL needs two Ls and two Es, so the wheel L, E, V, E
// fails at the last L. Counts start afresh on every call, so answers do not compete for letters.
bool IsSpellableFromWheel(std::string_view word, const std::vector<std::string>& letters) {
  std::map<std::string, int> available;
  for (const auto& l : letters) ++available[l];
  for (char c : word) {
    auto it = available.find(std::string(1, c));
    if (it == available.end() || it->second == 0) return false;
    --it->second;
  }
  return true;
}

LevelFile ParseLevelFile(std::string_view text, std::string_view fileName) {
  LevelFile file;
  const std::string name(fileName);
  try {
    json root;
    try {
      root = json::parse(text.begin(), text.end());
    } catch (const json::parse_error& e) {
      file.errors.push_back(name + ": not valid JSON: " + e.what());
      return file;
    }
    if (!root.is_object()) {
      file.errors.push_back(name + ": the top level is not an object");
      return file;
    }
    auto category = root.find("category");
    if (category == root.end() || !category->is_string()) {
      // Recorded without returning, so the levels are still read and checked.
      file.errors.push_back(name + ": category: missing or not a string");
    } else {
      file.category = category->get<std::string>();
    }
    auto levels = root.find("levels");
    if (levels == root.end() || !levels->is_array()) {
      file.errors.push_back(name + ": levels: missing or not an array");
      return file;
    }
    std::set<int> numbers;
    for (std::size_t i = 0; i < levels->size(); ++i) {
      const json& node = (*levels)[i];
      try {
        LevelDefinition level = ParseLevel(node);
        // Numbers are claimed only by levels that parsed, so a malformed level 3 does not block a
        // sound one later; of two sound ones the first stays.
        if (!numbers.insert(level.number).second) Fail("number", "level number used twice in the file");
        file.levels.push_back(std::move(level));
      } catch (const LevelProblem& p) {
        // LevelProblem does not derive from std::exception, so it needs this handler of its own.
        file.errors.push_back(name + ": " + LevelLabel(node, i) + ": " + p.field + ": " + p.what);
      } catch (const std::exception& e) {
        file.errors.push_back(name + ": " + LevelLabel(node, i) + ": " + e.what());
      }
    }
  } catch (const std::exception& e) {
    file.errors.push_back(name + ": cannot be read: " + e.what());
  } catch (...) {
    file.errors.push_back(name + ": cannot be read");
  }
  return file;
}

}  // namespace content
