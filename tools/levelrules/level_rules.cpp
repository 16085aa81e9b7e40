/*
 * Checks letter-wheel crossword levels, first one by one and then against each other.
 * LevelFailures gathers the rules a single level can break, the grid rules of CrosswordFailures
 * among them, and CheckGame adds the rules across levels and files. Daily files wait until the
 * other files are done, because CheckDaily needs their answers. LoadSpellingReference separately
 * builds a map from words the dictionary lacks to the reason, where an empty reason means the word
 * looks lost by mistake. Rule failures are returned as data, so one run shows many problems
 * together.
 */
#include "level_rules.h"

#include "daily_rules.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <queue>
#include <set>

namespace content {

namespace {

// Column 2, row 3 gives "(2,3)".
std::string CellText(int col, int row) {
  std::string text = std::to_string(col);
  text.insert(0, 1, '(');
  text += ',';
  text += std::to_string(row);
  text += ')';
  return text;
}

// 0 across, 1 down, -1 not a straight line of neighbouring boxes.
int Direction(const LevelAnswer& a) {
  // A single box has no direction. Without this test the empty inner loop would call it across.
  if (a.cells.size() < 2) return -1;
  for (int dir = 0; dir < 2; ++dir) {
    bool ok = true;
    for (std::size_t k = 1; k < a.cells.size(); ++k) {
      const int dc = a.cells[k].col - a.cells[k - 1].col, dr = a.cells[k].row - a.cells[k - 1].row;
      // Each step must be exactly one box right or one box down, so gaps, diagonals and words
      // running backwards give -1.
      if (!(dir == 0 ? (dc == 1 && dr == 0) : (dc == 0 && dr == 1))) ok = false;
    }
    if (ok) return dir;
  }
  return -1;
}

}  // namespace

// Works from a map of occupied boxes to the answers on them. Shape errors end the check early; the
// later rules are all run and their failures added together.
std::vector<RuleFailure> CrosswordFailures(const LevelDefinition& level) {
  std::vector<RuleFailure> out;
  std::map<std::pair<int, int>, std::vector<int>> owners;  // box -> answers using it
  for (int i = 0; i < static_cast<int>(level.answers.size()); ++i) {
    const auto& a = level.answers[i];
    if (Direction(a) < 0) out.push_back({"crossword", a.word + " is not a straight line reading across or down"});
    for (const auto& c : a.cells) owners[{c.col, c.row}].push_back(i);
  }
  // The code below needs a direction for each answer and at least one box: it reads the first cell
  // of an answer and starts the search from the first owner.
  if (!out.empty() || owners.empty()) return out;

  int minCol = 1000, minRow = 1000, maxCol = -1, maxRow = -1;
  for (const auto& [cell, _] : owners) {
    minCol = std::min(minCol, cell.first), maxCol = std::max(maxCol, cell.first);
    minRow = std::min(minRow, cell.second), maxRow = std::max(maxRow, cell.second);
  }
  // The boxes must reach all four edges of the stated grid. With 4 columns they have to span
  // columns 0 to 3, with no empty column left at either side.
  if (minCol != 0 || minRow != 0 || maxCol != level.cols - 1 || maxRow != level.rows - 1)
    out.push_back({"grid size", "the boxes span " + std::to_string(maxCol - minCol + 1) + "x" +
                                    std::to_string(maxRow - minRow + 1) + " from " + CellText(minCol, minRow) +
                                    ", the grid says " + std::to_string(level.cols) + "x" + std::to_string(level.rows)});
  if (level.cols > kMaxGridCols || level.rows > kMaxGridRows)
    out.push_back({"grid size", std::to_string(level.cols) + "x" + std::to_string(level.rows) + " does not fit the play area (at most " +
                                    std::to_string(kMaxGridCols) + "x" + std::to_string(kMaxGridRows) + ")"});

  // Crossings: at most two answers per box, one across and one down.
  for (const auto& [cell, users] : owners) {
    // Among three answers on one box at least two must run the same way, so the count alone is
    // enough to fail it.
    if (users.size() > 2)
      out.push_back({"crossing", "box " + CellText(cell.first, cell.second) + " is shared by " + std::to_string(users.size()) + " answers"});
    else if (users.size() == 2 && Direction(level.answers[users[0]]) == Direction(level.answers[users[1]]))
      out.push_back({"crossing", level.answers[users[0]].word + " and " + level.answers[users[1]].word +
                                     " overlap in the same direction at " + CellText(cell.first, cell.second)});
  }

  // Every maximal run of two or more boxes, across and down, is exactly one answer.
  auto occupied = [&](int c, int r) { return owners.count({c, r}) != 0; };
  // For across, o is a row and i walks its columns; for down, o is a column and i walks its rows.
  // One loop thus serves both directions.
  for (int dir = 0; dir < 2; ++dir) {
    // Collects the answers that fill a whole run in this direction, for the check after the scan.
    std::set<int> matched;
    const int outer = dir == 0 ? level.rows : level.cols, inner = dir == 0 ? level.cols : level.rows;
    for (int o = 0; o < outer; ++o) {
      int i = 0;
      while (i < inner) {
        auto at = [&](int k) { return dir == 0 ? occupied(k, o) : occupied(o, k); };
        if (!at(i)) { ++i; continue; }
        // The next loop leaves i just past the run. Boxes at 0, 1, 3, 4 and 5 give a run of 2 from
        // 0 and a run of 3 from 3.
        int start = i;
        while (i < inner && at(i)) ++i;
        const int length = i - start;
        // A lone box in this direction belongs to a word running the other way and needs no answer
        // here.
        if (length < 2) continue;
        const int startCol = dir == 0 ? start : o, startRow = dir == 0 ? o : start;
        int found = 0;
        // Start, direction and length are compared, not letters. Two answers laid on the same
        // boxes are both found and fail the test for exactly one.
        for (int a = 0; a < static_cast<int>(level.answers.size()); ++a) {
          const auto& ans = level.answers[a];
          if (Direction(ans) == dir && ans.cells.front().col == startCol && ans.cells.front().row == startRow &&
              static_cast<int>(ans.cells.size()) == length) {
            ++found;
            matched.insert(a);
          }
        }
        // Zero happens when words lie side by side and their neighbouring boxes form a run nobody
        // meant as a word.
        if (found != 1)
          out.push_back({"crossword", std::string(dir == 0 ? "the run across" : "the run down") + " of " + std::to_string(length) +
                                          " boxes from " + CellText(startCol, startRow) + " is " +
                                          (found == 0 ? "no answer" : std::to_string(found) + " answers")});
      }
    }
    // An answer CAT inside a run of four boxes matches no run. It is named here, and the run
    // itself was reported above as no answer.
    for (int a = 0; a < static_cast<int>(level.answers.size()); ++a)
      if (Direction(level.answers[a]) == dir && !matched.count(a))
        out.push_back({"crossword", level.answers[a].word + " is part of a longer run of boxes"});
  }

  // Every answer has a box of its own, so none fills without being found.
  for (const auto& a : level.answers) {
    // The lookup with [] adds no boxes, since each cell of each answer was entered at the top.
    bool own = std::any_of(a.cells.begin(), a.cells.end(), [&](const GridCell& c) { return owners[{c.col, c.row}].size() == 1; });
    if (!own) out.push_back({"own box", a.word + " has no box of its own"});
  }

  // Connected.
  std::set<std::pair<int, int>> seen;
  // A flood fill from any one box. A box is marked as seen when it is queued, so it is not queued
  // twice.
  std::queue<std::pair<int, int>> todo;
  todo.push(owners.begin()->first);
  seen.insert(owners.begin()->first);
  while (!todo.empty()) {
    auto [c, r] = todo.front();
    todo.pop();
    // Neighbours may lie outside the grid; the lookup in owners drops them.
    const std::pair<int, int> next[] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
    for (const auto& n : next)
      if (owners.count(n) && seen.insert(n).second) todo.push(n);
  }
  // Boxes the fill did not reach make up the difference between the two sizes.
  if (seen.size() != owners.size())
    out.push_back({"connected", std::to_string(owners.size() - seen.size()) + " of " + std::to_string(owners.size()) +
                                    " boxes are cut off from the rest"});
  return out;
}

// Tries both directions and each start, and returns the first dictionary word of three or more
// letters, in lower case, or an empty string if there is none.
std::string WordAroundWheel(const std::vector<std::string>& letters, const std::set<std::string>& dictionary) {
  const int n = static_cast<int>(letters.size());
  for (int dir : {1, -1})
    for (int start = 0; start < n; ++start) {
      std::string word;
      for (int len = 1; len <= n; ++len) {
        // The second "+ n" and "% n" are for walking backwards: with 5 letters, start 0 and the
        // second letter, -1 % 5 is -1, which becomes 4, the last letter.
        word += Lower(letters[((start + dir * (len - 1)) % n + n) % n]);
        if (len >= 3 && dictionary.count(word)) return word;
      }
    }
  return {};
}

// Sorting makes the order on the wheel irrelevant while repeated letters stay, so P, A, C, E gives
// ACEP. The result serves as the key for repeated wheels here and in the daily rules.
std::string LetterSet(const LevelDefinition& level) {
  std::string set;
  for (const auto& l : level.letters) set += l;
  std::sort(set.begin(), set.end());
  return set;
}

// Size 10 costs 0 points, 20 costs 2, 35 costs 4 and anything above 6.
int RarityPointsForSize(int commonSize) { return commonSize <= 10 ? 0 : commonSize <= 20 ? 2 : commonSize <= 35 ? 4 : 6; }

int RarityPoints(std::string_view word, const WordLists& lists) {
  auto it = lists.commonSize.find(Lower(word));
  // A word on none of the common lists is treated as size 50 and so gets the full 6 points.
  return RarityPointsForSize(it == lists.commonSize.end() ? 50 : it->second);
}

int Difficulty(const LevelDefinition& level, const WordLists& lists) {
  // A 4-letter wheel with answers of 3, 3 and 4 letters, all of size 10 or below, scores 200 + 9 +
  // 9 + 10 = 228. One more wheel letter adds 50, so the wheel weighs far more than a single
  // answer.
  int score = 50 * static_cast<int>(level.letters.size());
  for (const auto& a : level.answers) score += 6 + static_cast<int>(a.word.size()) + RarityPoints(a.word, lists);
  return score;
}

bool IsInflectionOf(std::string_view word, std::string_view base) {
  // The last letter of the base is left out of the comparison because BAKE loses its E in BAKING.
  // The empty test comes first, as size() - 1 and back() need a letter.
  if (base.empty() || word.size() <= base.size() || word.substr(0, base.size() - 1) != base.substr(0, base.size() - 1))
    return false;
  const std::string w(word), b(base);
  // The endings are upper case, so both words must be too.
  for (const char* ending : {"S", "ES", "ED", "ING"}) {
    if (w == b + ending) return true;
    if (w == b + b.back() + ending) return true;  // HOP -> HOPPED
  }
  if (b.back() == 'E' && (w == b + "D" || w == b.substr(0, b.size() - 1) + "ING")) return true;  // BAKE -> BAKED, BAKING
  return false;
}

// Gives pairs as "HOP/HOPPED", the base first.
std::vector<std::string> InflectedAnswers(const LevelDefinition& level) {
  std::vector<std::string> out;
  for (const auto& a : level.answers)
    for (const auto& b : level.answers)
      if (&a != &b && IsInflectionOf(a.word, b.word)) {
        out.push_back(b.word + "/" + a.word);
        // One base is enough: an answer is listed once even if two others could be its base, so
        // the size of the result is a number of answers.
        break;
      }
  return out;
}

namespace {

// Later code uses c - 'a' as an index into 26 counts, so a word has to pass this test before it
// gets there.
bool AllLowerLetters(const std::string& w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// What SCOWL says of one word the dictionary lacks.
struct ScowlRecord {
  // In both size fields 0 means the word was not found in such files.
  int acceptedWordSize = 0;                // smallest size in an accepted spelling's -words files
  int otherWordSize = 0;                   // smallest size in another spelling's -words files
  std::string otherSpelling;
  std::set<std::string> otherCategories;   // abbreviations, proper-names, upper ...
};

// Joins the reasons in the order of the table. Categories that are not in the table add nothing,
// and if none is known the general text is used.
std::string CategoryReason(const std::set<std::string>& categories) {
  static const std::pair<const char*, const char*> kNames[] = {
      {"abbreviations", "an abbreviation"}, {"proper-names", "a proper name"}, {"upper", "written with capitals"},
      {"contractions", "a contraction"},    {"roman-numerals", "a roman numeral"}, {"hacker", "computer slang"}};
  std::string out;
  for (const auto& [category, name] : kNames)
    if (categories.count(category)) out += std::string(out.empty() ? "" : ", ") + name;
  return out.empty() ? "not a word in SCOWL's word lists" : out;
}

}  // namespace

// Reads the lists into one record per word, then gives each record a single reason. Returns
// nullopt, with a line in errors, when the folder is missing or no list in it could be opened.
std::optional<SpellingReference> LoadSpellingReference(const std::string& scowlFolder, int acceptedSize, int maxScowlSize,
                                                       const std::vector<std::string>& acceptedSpellings,
                                                       const WordLists& lists, int maxLength,
                                                       const std::vector<LevelDefinition>& levels,
                                                       std::vector<std::string>& errors) {
  namespace fs = std::filesystem;
  // With an error code these calls do not throw when the folder cannot be opened. A failed
  // directory_iterator is simply at its end, and the count of files read then reports it.
  std::error_code ec;
  if (!fs::is_directory(scowlFolder, ec)) {
    errors.push_back(scowlFolder + ": not a folder of SCOWL lists");
    return std::nullopt;
  }
  const std::set<std::string> accepted(acceptedSpellings.begin(), acceptedSpellings.end());
  std::vector<std::array<int, 26>> wheels;
  for (const auto& level : levels) {
    // Counts per letter, A at index 0. Anything but a single capital letter is left out of the
    // count.
    std::array<int, 26> counts{};
    for (const auto& l : level.letters)
      if (l.size() == 1 && l[0] >= 'A' && l[0] <= 'Z') ++counts[l[0] - 'A'];
    wheels.push_back(counts);
  }
  // Keeps the reference down to words that matter, those at least one level's wheel can spell.
  // With no levels given, no word is filtered out.
  auto spellableSomewhere = [&](const std::string& word) {
    if (wheels.empty()) return true;
    for (const auto& wheel : wheels) {
      // A fresh copy for each wheel, since trying the word uses the letters up.
      auto left = wheel;
      bool ok = true;
      for (char c : word)
        if (--left[c - 'a'] < 0) {
          ok = false;
          break;
        }
      if (ok) return true;
    }
    return false;
  };
  std::map<std::string, ScowlRecord> records;
  int filesRead = 0;
  for (const auto& entry : fs::directory_iterator(scowlFolder, ec)) {
    const std::string name = entry.path().filename().string();
    const auto dot = name.rfind('.');
    const auto dash = name.find('-');
    // "english-words.35" has its dash at 7 and its dot at 13, which gives spelling "english",
    // category "words" and size 35. The first dash is taken, so "english-proper-names.50" keeps
    // "proper-names" whole.
    if (dot == std::string::npos || dash == std::string::npos || dash > dot) continue;
    // atoi gives 0 when no number follows the dot, and the next line drops such files.
    const int size = std::atoi(name.c_str() + dot + 1);
    if (size <= 0 || size > maxScowlSize) continue;
    const std::string spelling = name.substr(0, dash), category = name.substr(dash + 1, dot - dash - 1);
    std::ifstream in(entry.path());
    if (in) ++filesRead;
    std::string line;
    while (std::getline(in, line)) {
      // getline leaves the carriage return of Windows line ends, which would make each word fail
      // the letter test.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      std::string word = Lower(FoldAccents(line));
      // The order matters: spellableSomewhere indexes by letter and must not see a word that
      // failed AllLowerLetters. Being the slowest test, it also comes last.
      if (!AllLowerLetters(word) || word.size() < 2 || static_cast<int>(word.size()) > maxLength || lists.dictionary.count(word) ||
          !spellableSomewhere(word))
        continue;
      ScowlRecord& r = records[word];
      // One word may appear in many files, so its record collects all categories besides the
      // smallest sizes.
      if (category != "words") {
        r.otherCategories.insert(category);
      } else if (accepted.count(spelling)) {
        // Folder entries come in no fixed order, so the smallest size is found by comparing. Seen
        // first at 50 and then at 35, a word ends at 35.
        if (r.acceptedWordSize == 0 || size < r.acceptedWordSize) r.acceptedWordSize = size;
      } else if (r.otherWordSize == 0 || size < r.otherWordSize) {
        r.otherWordSize = size;
        r.otherSpelling = spelling;
      }
    }
  }
  if (filesRead == 0) {
    errors.push_back(scowlFolder + ": no SCOWL word lists found");
    return std::nullopt;
  }
  SpellingReference reference;
  // The first branch that fits decides, so the order of the tests is the order of importance. A
  // blocked word is called blocked even if it is rare as well.
  for (const auto& [word, r] : records) {
    std::string reason;
    // The length test leaves a singular of at least two letters, the shortest that is recorded.
    const bool plural = word.size() > 2 && word.back() == 's';
    // Records hold words the dictionary lacks, so a singular that is in the dictionary is not
    // found here.
    const auto singular = plural ? records.find(word.substr(0, word.size() - 1)) : records.end();
    if (lists.blocks.Tier(word, &lists.dictionary) == 1) {
      reason = "never credited (block list)";
    } else if (lists.notWords.count(word)) {
      reason = "not a word (letter name or plural, not-words.txt)";
    } else if (r.acceptedWordSize > acceptedSize) {
      reason = "rare (SCOWL size " + std::to_string(r.acceptedWordSize) + ", above " + std::to_string(acceptedSize) + ")";
    } else if (r.acceptedWordSize > 0 && word.size() == 2) {
      // The size is within the accepted limit here, because the branch before took the larger
      // ones.
      reason = "two-letter word not on the two-letter list";
    } else if (r.acceptedWordSize > 0 && singular != records.end() && singular->second.acceptedWordSize == 0 &&
               !singular->second.otherCategories.empty()) {
      reason = "plural of an abbreviation (" + singular->first + ")";
    } else if (r.acceptedWordSize > 0) {
      // The empty reason is a signal: CheckGame and CheckDaily report words that have it and pass
      // over the rest.
      reason = "";  // an accepted word the dictionary lost
    } else if (r.otherWordSize > 0) {
      reason = "another spelling (" + r.otherSpelling + ", SCOWL size " + std::to_string(r.otherWordSize) + ")";
    } else {
      reason = CategoryReason(r.otherCategories);
    }
    reference[word] = reason;
  }
  return reference;
}

// Compares letter counts, so a word needing two of a letter asks for two of them on the wheel. The
// words come back in upper case.
std::vector<RefusedWord> RefusedSpellable(const LevelDefinition& level, const SpellingReference& reference) {
  int wheel[26] = {};
  for (const auto& l : level.letters)
    if (l.size() == 1 && l[0] >= 'A' && l[0] <= 'Z') ++wheel[l[0] - 'A'];
  std::vector<RefusedWord> out;
  for (const auto& [word, reason] : reference) {
    // A word longer than the wheel cannot be spelled, so the copy and the count are skipped.
    if (word.size() > level.letters.size()) continue;
    int left[26];
    std::copy(std::begin(wheel), std::end(wheel), left);
    bool ok = true;
    for (char c : word)
      if (--left[c - 'a'] < 0) {
        ok = false;
        break;
      }
    if (ok) out.push_back({Upper(word), reason});
  }
  return out;
}

// The same count as in RefusedSpellable, but over the forms of the block list, whatever the
// dictionary says about them.
std::vector<std::string> NeverCreditedSpellable(const std::vector<std::string>& letters, const WordLists& lists) {
  int wheel[26] = {};
  for (const auto& l : letters)
    if (l.size() == 1 && l[0] >= 'A' && l[0] <= 'Z') ++wheel[l[0] - 'A'];
  std::vector<std::string> out;
  for (const auto& form : lists.blocks.Tier1Forms()) {
    if (form.size() < 2 || form.size() > letters.size()) continue;
    int left[26];
    std::copy(std::begin(wheel), std::end(wheel), left);
    bool ok = true;
    // The forms were not filtered for a to z, so the range is tested before the letter is used as
    // an index. Another character makes the form unspellable.
    for (char c : form)
      if (c < 'a' || c > 'z' || --left[c - 'a'] < 0) {
        ok = false;
        break;
      }
    if (ok) out.push_back(Upper(form));
  }
  return out;
}

// Runs each group of rules even when an earlier one failed, so a single fault may give several
// lines. Nothing here depends on other levels.
std::vector<RuleFailure> LevelFailures(const LevelDefinition& level, Category category, const WordLists& lists) {
  std::vector<RuleFailure> out;
  const CategoryRules& rules = RulesFor(category);
  const std::string cat = CategoryName(category);
  const int wheelSize = static_cast<int>(level.letters.size());
  if (wheelSize < rules.minWheel || wheelSize > rules.maxWheel)
    out.push_back({"wheel size", std::to_string(wheelSize) + " wheel letters, " + cat + " wheels have " +
                                     std::to_string(rules.minWheel) +
                                     (rules.maxWheel == rules.minWheel ? "" : " to " + std::to_string(rules.maxWheel))});
  const int count = static_cast<int>(level.answers.size());
  const auto [wheelMin, wheelMax] = AnswerRangeForWheel(wheelSize);
  // Both ranges must hold, so the narrower bound wins at each end. If a category allowed 3 to 8
  // answers and the wheel 4 to 6, the level would need 4 to 6.
  const int lo = std::max(rules.minAnswers, wheelMin), hi = std::min(rules.maxAnswers, wheelMax);
  if (count < lo || count > hi)
    out.push_back({"answer count", std::to_string(count) + " answers, " + cat + " levels with " + std::to_string(wheelSize) +
                                       "-letter wheels have " + std::to_string(lo) + " to " + std::to_string(hi)});

  std::map<int, std::vector<int>> slotsByLength;
  std::set<std::string> seenWords;
  bool wholeWheel = false;
  int twoLetter = 0;
  for (const auto& a : level.answers) {
    const int len = static_cast<int>(a.word.size());
    slotsByLength[len].push_back(a.slot);
    // A word as long as the wheel that can be spelled from it has to use each button once, so no
    // separate count is needed.
    if (len == wheelSize && IsSpellableFromWheel(a.word, level.letters)) wholeWheel = true;
    if (len < 3) ++twoLetter;
    if (!seenWords.insert(a.word).second) out.push_back({"repeated answer", a.word + " is an answer twice"});
    if (auto problem = lists.AnswerProblem(a.word, category); !problem.empty())
      out.push_back({"answer word", a.word + " is " + problem});
    if (!IsSpellableFromWheel(a.word, level.letters)) out.push_back({"spellable", a.word + " cannot be spelled from the wheel"});
  }
  if (twoLetter > rules.maxTwoLetterAnswers)
    out.push_back({"short answers", std::to_string(twoLetter) + " two-letter answers, " + cat + " levels have at most " +
                                        std::to_string(rules.maxTwoLetterAnswers)});
  if (!wholeWheel) out.push_back({"whole wheel", "no answer uses every letter of the wheel"});
  if (auto inflected = InflectedAnswers(level); static_cast<int>(inflected.size()) > kMaxInflectedAnswers) {
    std::string list;
    for (const auto& pair : inflected) list += (list.empty() ? "" : ", ") + pair;
    out.push_back({"inflections", std::to_string(inflected.size()) + " answers are another answer plus an ending (" + list +
                                      "), at most " + std::to_string(kMaxInflectedAnswers)});
  }
  // The slots are taken by plain reference because they are sorted in place below.
  for (auto& [len, slots] : slotsByLength) {
    if (static_cast<int>(slots.size()) > SlotCountForLength(len))
      out.push_back({"slot limit", std::to_string(slots.size()) + " answers of " + std::to_string(len) + " letters, at most " +
                                       std::to_string(SlotCountForLength(len))});
    std::sort(slots.begin(), slots.end());
    // Once sorted, slot k must be the first slot plus k, which catches a wrong start, a gap and a
    // double. If the first slot were 4, then 6, 4, 5 would pass, while 4, 6 would fail at k = 1.
    // The break keeps it to one line per length.
    for (int k = 0; k < static_cast<int>(slots.size()); ++k)
      if (slots[k] != FirstSlotForLength(len) + k) {
        out.push_back({"slot order", std::to_string(len) + "-letter answers must fill slots from " +
                                         std::to_string(FirstSlotForLength(len)) + " in order"});
        break;
      }
  }

  // Every wheel button is needed: some answer uses each letter as often as the wheel holds it.
  std::map<char, int> wheel;
  for (const auto& l : level.letters)
    if (!l.empty()) ++wheel[l[0]];
  for (const auto& [letter, n] : wheel) {
    int most = 0;
    // Takes the highest count within a single answer, not the sum. For a wheel with two Es, TREE
    // is enough, but BET and TEN with one E each are not.
    for (const auto& a : level.answers) most = std::max(most, static_cast<int>(std::count(a.word.begin(), a.word.end(), letter)));
    if (most < n)
      out.push_back({"wheel letter used", "the wheel holds " + std::to_string(n) + " x " + std::string(1, letter) +
                                              ", no answer uses " + (most == 0 ? "it" : std::to_string(n) + " of them")});
  }
  // Three letters sit around a circle one way only, so a 3-letter wheel always reads its word.
  if (wheelSize >= 4)
    if (auto word = WordAroundWheel(level.letters, lists.dictionary); !word.empty())
      out.push_back({"wheel order", "the wheel spells \"" + Upper(word) + "\" around its circle"});

  for (const auto& word : NeverCreditedSpellable(level.letters, lists))
    out.push_back({"never credited", "the wheel spells " + word + ", which the game never credits"});

  // The failures are moved out of the temporary result, which is not used again.
  for (auto& f : CrosswordFailures(level)) out.push_back(std::move(f));
  return out;
}

namespace {

// A level as the rules across levels see it.
struct Placed {
  std::string where;  // "beginner.json: level 3"
  // Sorted by LetterSet, which OneLetterMore relies on.
  std::string letters;
  // A set keeps the words in order, as set_intersection requires.
  std::set<std::string> answers;
};

// True when `bigger` is `smaller` plus exactly one letter (both sorted letter sets).
bool OneLetterMore(const std::string& bigger, const std::string& smaller) {
  if (bigger.size() != smaller.size() + 1) return false;
  // std::includes respects repeats. ACEPR contains ACEP, but ACEPR does not contain ACEE, as it
  // has one E.
  return std::includes(bigger.begin(), bigger.end(), smaller.begin(), smaller.end());
}

std::string Joined(const std::vector<std::string>& words) {
  std::string out;
  for (const auto& w : words) out += (out.empty() ? "" : ", ") + w;
  return out;
}

}  // namespace

// Goes through the files in the order given. Letter sets, answer uses and placed levels are kept
// across files, while numbering, difficulty and shape runs start again with each file.
std::vector<std::string> CheckGame(const std::vector<std::pair<std::string, LevelFile>>& files, const WordLists& lists,
                                   bool checkCategorySizes, const SpellingReference* reference) {
  std::vector<std::string> out;
  std::map<std::string, std::string> letterSets;  // letter set -> where first seen
  std::map<std::string, std::vector<std::string>> uses;
  std::vector<Placed> placed;
  // The pointers lead into the caller's files, which outlive this function's run.
  std::vector<const std::pair<std::string, LevelFile>*> dailyFiles;  // checked against the others' answers below
  for (const auto& named : files) {
    const auto& [name, file] = named;
    // Parse errors are passed on as they are, even for a file whose category turns out to be
    // unknown.
    for (const auto& e : file.errors) out.push_back(e);
    auto category = CategoryFromName(file.category);
    if (!category) {
      out.push_back(name + ": category: \"" + file.category + "\" is not beginner, intermediate, advanced or daily");
      continue;
    }
    // Daily levels are put aside before the shared records are touched, so they count neither as
    // answer uses nor as repeated letter sets.
    if (*category == Category::Daily) {
      dailyFiles.push_back(&named);
      continue;
    }
    const CategoryRules& rules = RulesFor(*category);
    // Malformed levels are not in file.levels, so a file with parse errors fails here even if the
    // count happens to be right.
    if (checkCategorySizes && (static_cast<int>(file.levels.size()) != rules.levelCount || !file.errors.empty()))
      out.push_back(name + ": category size: " + std::to_string(file.levels.size()) + " well-formed levels, " + file.category +
                    " has " + std::to_string(rules.levelCount));
    // These starting values let the first level of a file pass: no difficulty is below -1 and no
    // wheel is smaller than 0.
    int previousDifficulty = -1, previousWheel = 0, run = 0;
    std::pair<int, int> previousShape{-1, -1};
    for (std::size_t i = 0; i < file.levels.size(); ++i) {
      const auto& level = file.levels[i];
      const std::string here = name + ": level " + std::to_string(level.number);
      const std::string where = here + ": ";
      const int wheelSize = static_cast<int>(level.letters.size());
      if (level.number != static_cast<int>(i) + 1)
        out.push_back(where + "numbering: found at position " + std::to_string(i + 1));
      if (level.number == 1 && wheelSize != rules.firstWheel)
        out.push_back(where + "first level: " + file.category + " starts with a " + std::to_string(rules.firstWheel) +
                      "-letter wheel, not " + std::to_string(wheelSize));
      for (const auto& f : LevelFailures(level, *category, lists)) out.push_back(where + f.rule + ": " + f.detail);
      const int difficulty = Difficulty(level, lists);
      // A smaller wheel is reported instead of the score, since losing a letter usually lowers the
      // score as well.
      if (wheelSize < previousWheel)
        out.push_back(where + "rising difficulty: a " + std::to_string(wheelSize) + "-letter wheel after a " +
                      std::to_string(previousWheel) + "-letter one");
      else if (difficulty < previousDifficulty)
        out.push_back(where + "rising difficulty: score " + std::to_string(difficulty) + " after " + std::to_string(previousDifficulty));
      previousDifficulty = difficulty;
      // The largest wheel so far is kept, not the last one. After wheels of 5, 4 and 4 letters
      // both smaller ones are reported.
      previousWheel = std::max(previousWheel, wheelSize);
      const std::pair<int, int> shape{wheelSize, static_cast<int>(level.answers.size())};
      run = shape == previousShape ? run + 1 : 1;
      previousShape = shape;
      // Equality reports a long run once, at the first level past the limit, and stays silent for
      // the levels after it.
      if (run == kMaxShapeRun + 1)
        out.push_back(where + "shape run: " + std::to_string(run) + " levels in a row have " + std::to_string(shape.first) +
                      "-letter wheels and " + std::to_string(shape.second) + " answers, at most " + std::to_string(kMaxShapeRun));
      // emplace keeps the first entry, so a third level with the same letters is also reported
      // against the first.
      auto [it, fresh] = letterSets.emplace(LetterSet(level), here);
      if (!fresh) out.push_back(where + "letter set: " + it->first + " repeats " + it->second);
      for (const auto& a : level.answers) uses[a.word].push_back(here);
      if (reference)
        for (const auto& refused : RefusedSpellable(level, *reference))
          if (refused.reason.empty())
            out.push_back(where + "refused spellable: the wheel spells " + refused.word +
                          ", an accepted-size SCOWL word the dictionary lacks");

      Placed mine{here, LetterSet(level), {}};
      for (const auto& a : level.answers) mine.answers.insert(a.word);
      // The level joins the list after this loop, so it is not compared with itself and each pair
      // is looked at once. The list spans all category files read so far.
      for (const auto& other : placed) {
        std::vector<std::string> shared;
        std::set_intersection(mine.answers.begin(), mine.answers.end(), other.answers.begin(), other.answers.end(),
                              std::back_inserter(shared));
        if (static_cast<int>(shared.size()) > kMaxSharedAnswers)
          out.push_back(where + "shared answers: " + Joined(shared) + " are answers of " + other.where + " too, at most " +
                        std::to_string(kMaxSharedAnswers) + " in common");
        // Tried both ways round, because either level of the pair may have the larger wheel.
        if (shared.size() >= 3 && (OneLetterMore(mine.letters, other.letters) || OneLetterMore(other.letters, mine.letters)))
          out.push_back(where + "near wheel: the wheel " + mine.letters + " is the wheel " + other.letters + " of " + other.where +
                        " give or take one letter, and they share " + std::to_string(shared.size()) + " answers");
      }
      placed.push_back(std::move(mine));
    }
  }
  // Places are in reading order, so index kMaxAnswerUses is the first use over the limit. With a
  // limit of 2 that would be index 2, the third use, and the line is put on that level.
  for (const auto& [word, places] : uses)
    if (static_cast<int>(places.size()) > kMaxAnswerUses)
      out.push_back(places[kMaxAnswerUses] + ": answer reuse: " + word + " is an answer of " + std::to_string(places.size()) +
                    " levels, at most " + std::to_string(kMaxAnswerUses));
  // Built after the loop over all files, so a daily file listed before the category files still
  // sees all their answers.
  std::set<std::string> shippedAnswers;
  for (const auto& [word, places] : uses) shippedAnswers.insert(word);
  for (const auto* daily : dailyFiles)
    for (auto& line : CheckDaily(daily->first, daily->second, lists, shippedAnswers, reference)) out.push_back(std::move(line));
  return out;
}

}  // namespace content
