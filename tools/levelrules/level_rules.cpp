#include "level_rules.h"

#include <algorithm>
#include <map>
#include <queue>
#include <set>

namespace content {

namespace {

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
  if (a.cells.size() < 2) return -1;
  for (int dir = 0; dir < 2; ++dir) {
    bool ok = true;
    for (std::size_t k = 1; k < a.cells.size(); ++k) {
      const int dc = a.cells[k].col - a.cells[k - 1].col, dr = a.cells[k].row - a.cells[k - 1].row;
      if (!(dir == 0 ? (dc == 1 && dr == 0) : (dc == 0 && dr == 1))) ok = false;
    }
    if (ok) return dir;
  }
  return -1;
}

}  // namespace

std::vector<RuleFailure> CrosswordFailures(const LevelDefinition& level) {
  std::vector<RuleFailure> out;
  std::map<std::pair<int, int>, std::vector<int>> owners;  // box -> answers using it
  for (int i = 0; i < static_cast<int>(level.answers.size()); ++i) {
    const auto& a = level.answers[i];
    if (Direction(a) < 0) out.push_back({"crossword", a.word + " is not a straight line reading across or down"});
    for (const auto& c : a.cells) owners[{c.col, c.row}].push_back(i);
  }
  if (!out.empty() || owners.empty()) return out;

  int minCol = 1000, minRow = 1000, maxCol = -1, maxRow = -1;
  for (const auto& [cell, _] : owners) {
    minCol = std::min(minCol, cell.first), maxCol = std::max(maxCol, cell.first);
    minRow = std::min(minRow, cell.second), maxRow = std::max(maxRow, cell.second);
  }
  if (minCol != 0 || minRow != 0 || maxCol != level.cols - 1 || maxRow != level.rows - 1)
    out.push_back({"grid size", "the boxes span " + std::to_string(maxCol - minCol + 1) + "x" +
                                    std::to_string(maxRow - minRow + 1) + " from " + CellText(minCol, minRow) +
                                    ", the grid says " + std::to_string(level.cols) + "x" + std::to_string(level.rows)});
  if (level.cols > kMaxGridCols || level.rows > kMaxGridRows)
    out.push_back({"grid size", std::to_string(level.cols) + "x" + std::to_string(level.rows) + " does not fit the play area (at most " +
                                    std::to_string(kMaxGridCols) + "x" + std::to_string(kMaxGridRows) + ")"});

  // Crossings: at most two answers per box, one across and one down.
  for (const auto& [cell, users] : owners) {
    if (users.size() > 2)
      out.push_back({"crossing", "box " + CellText(cell.first, cell.second) + " is shared by " + std::to_string(users.size()) + " answers"});
    else if (users.size() == 2 && Direction(level.answers[users[0]]) == Direction(level.answers[users[1]]))
      out.push_back({"crossing", level.answers[users[0]].word + " and " + level.answers[users[1]].word +
                                     " overlap in the same direction at " + CellText(cell.first, cell.second)});
  }

  // Every maximal run of two or more boxes, across and down, is exactly one answer.
  auto occupied = [&](int c, int r) { return owners.count({c, r}) != 0; };
  for (int dir = 0; dir < 2; ++dir) {
    std::set<int> matched;
    const int outer = dir == 0 ? level.rows : level.cols, inner = dir == 0 ? level.cols : level.rows;
    for (int o = 0; o < outer; ++o) {
      int i = 0;
      while (i < inner) {
        auto at = [&](int k) { return dir == 0 ? occupied(k, o) : occupied(o, k); };
        if (!at(i)) { ++i; continue; }
        int start = i;
        while (i < inner && at(i)) ++i;
        const int length = i - start;
        if (length < 2) continue;
        const int startCol = dir == 0 ? start : o, startRow = dir == 0 ? o : start;
        int found = 0;
        for (int a = 0; a < static_cast<int>(level.answers.size()); ++a) {
          const auto& ans = level.answers[a];
          if (Direction(ans) == dir && ans.cells.front().col == startCol && ans.cells.front().row == startRow &&
              static_cast<int>(ans.cells.size()) == length) {
            ++found;
            matched.insert(a);
          }
        }
        if (found != 1)
          out.push_back({"crossword", std::string(dir == 0 ? "the run across" : "the run down") + " of " + std::to_string(length) +
                                          " boxes from " + CellText(startCol, startRow) + " is " +
                                          (found == 0 ? "no answer" : std::to_string(found) + " answers")});
      }
    }
    for (int a = 0; a < static_cast<int>(level.answers.size()); ++a)
      if (Direction(level.answers[a]) == dir && !matched.count(a))
        out.push_back({"crossword", level.answers[a].word + " is part of a longer run of boxes"});
  }

  // Every answer has a box of its own, so none fills without being found.
  for (const auto& a : level.answers) {
    bool own = std::any_of(a.cells.begin(), a.cells.end(), [&](const GridCell& c) { return owners[{c.col, c.row}].size() == 1; });
    if (!own) out.push_back({"own box", a.word + " has no box of its own"});
  }

  // Connected.
  std::set<std::pair<int, int>> seen;
  std::queue<std::pair<int, int>> todo;
  todo.push(owners.begin()->first);
  seen.insert(owners.begin()->first);
  while (!todo.empty()) {
    auto [c, r] = todo.front();
    todo.pop();
    const std::pair<int, int> next[] = {{c + 1, r}, {c - 1, r}, {c, r + 1}, {c, r - 1}};
    for (const auto& n : next)
      if (owners.count(n) && seen.insert(n).second) todo.push(n);
  }
  if (seen.size() != owners.size())
    out.push_back({"connected", std::to_string(owners.size() - seen.size()) + " of " + std::to_string(owners.size()) +
                                    " boxes are cut off from the rest"});
  return out;
}

std::string WordAroundWheel(const std::vector<std::string>& letters, const std::set<std::string>& dictionary) {
  const int n = static_cast<int>(letters.size());
  for (int dir : {1, -1})
    for (int start = 0; start < n; ++start) {
      std::string word;
      for (int len = 1; len <= n; ++len) {
        word += Lower(letters[((start + dir * (len - 1)) % n + n) % n]);
        if (len >= 3 && dictionary.count(word)) return word;
      }
    }
  return {};
}

std::string LetterSet(const LevelDefinition& level) {
  std::string set;
  for (const auto& l : level.letters) set += l;
  std::sort(set.begin(), set.end());
  return set;
}

int Difficulty(const LevelDefinition& level, const WordLists& lists) {
  // More answers, longer answers and rarer words make a level harder.
  int score = 0;
  for (const auto& a : level.answers) {
    auto it = lists.commonSize.find(Lower(a.word));
    const int size = it == lists.commonSize.end() ? 50 : it->second;
    score += 10 + static_cast<int>(a.word.size()) + (size <= 10 ? 0 : size <= 20 ? 2 : size <= 35 ? 4 : 6);
  }
  return score;
}

std::vector<RuleFailure> LevelFailures(const LevelDefinition& level, Category category, const WordLists& lists) {
  std::vector<RuleFailure> out;
  const CategoryRules& rules = RulesFor(category);
  const std::string cat = CategoryName(category);
  if (static_cast<int>(level.letters.size()) != rules.wheelSize)
    out.push_back({"wheel size", std::to_string(level.letters.size()) + " wheel letters, " + cat + " wheels have " +
                                     std::to_string(rules.wheelSize)});
  const int count = static_cast<int>(level.answers.size());
  if (count < rules.minAnswers || count > rules.maxAnswers)
    out.push_back({"answer count", std::to_string(count) + " answers, " + cat + " levels have " + std::to_string(rules.minAnswers) +
                                       " to " + std::to_string(rules.maxAnswers)});

  std::map<int, std::vector<int>> slotsByLength;
  std::set<std::string> seenWords;
  bool hasFive = false;
  for (const auto& a : level.answers) {
    const int len = static_cast<int>(a.word.size());
    slotsByLength[len].push_back(a.slot);
    if (len == 5) hasFive = true;
    if (!seenWords.insert(a.word).second) out.push_back({"repeated answer", a.word + " is an answer twice"});
    if (auto problem = lists.AnswerProblem(a.word, category); !problem.empty())
      out.push_back({"answer word", a.word + " is " + problem});
    if (!IsSpellableFromWheel(a.word, level.letters)) out.push_back({"spellable", a.word + " cannot be spelled from the wheel"});
  }
  for (auto& [len, slots] : slotsByLength) {
    if (static_cast<int>(slots.size()) > SlotCountForLength(len))
      out.push_back({"slot limit", std::to_string(slots.size()) + " answers of " + std::to_string(len) + " letters, at most " +
                                       std::to_string(SlotCountForLength(len))});
    std::sort(slots.begin(), slots.end());
    for (int k = 0; k < static_cast<int>(slots.size()); ++k)
      if (slots[k] != FirstSlotForLength(len) + k) {
        out.push_back({"slot order", std::to_string(len) + "-letter answers must fill slots from " +
                                         std::to_string(FirstSlotForLength(len)) + " in order"});
        break;
      }
  }
  if (rules.needsFiveLetterAnswer && !hasFive) out.push_back({"five-letter answer", cat + " levels need an answer of 5 letters"});

  // Every wheel button is needed: some answer uses each letter as often as the wheel holds it.
  std::map<char, int> wheel;
  for (const auto& l : level.letters)
    if (!l.empty()) ++wheel[l[0]];
  for (const auto& [letter, n] : wheel) {
    int most = 0;
    for (const auto& a : level.answers) most = std::max(most, static_cast<int>(std::count(a.word.begin(), a.word.end(), letter)));
    if (most < n)
      out.push_back({"wheel letter used", "the wheel holds " + std::to_string(n) + " x " + std::string(1, letter) +
                                              ", no answer uses " + (most == 0 ? "it" : std::to_string(n) + " of them")});
  }
  if (auto word = WordAroundWheel(level.letters, lists.dictionary); !word.empty())
    out.push_back({"wheel order", "the wheel spells \"" + Upper(word) + "\" around its circle"});

  for (auto& f : CrosswordFailures(level)) out.push_back(std::move(f));
  return out;
}

std::vector<std::string> CheckGame(const std::vector<std::pair<std::string, LevelFile>>& files, const WordLists& lists,
                                   bool checkCategorySizes) {
  std::vector<std::string> out;
  std::map<std::string, std::string> letterSets;  // letter set -> where first seen
  std::map<std::string, std::vector<std::string>> uses;
  for (const auto& [name, file] : files) {
    for (const auto& e : file.errors) out.push_back(e);
    auto category = CategoryFromName(file.category);
    if (!category) {
      out.push_back(name + ": category: \"" + file.category + "\" is not beginner, intermediate or advanced");
      continue;
    }
    const CategoryRules& rules = RulesFor(*category);
    if (checkCategorySizes && (static_cast<int>(file.levels.size()) != rules.levelCount || !file.errors.empty()))
      out.push_back(name + ": category size: " + std::to_string(file.levels.size()) + " well-formed levels, " + file.category +
                    " has " + std::to_string(rules.levelCount));
    int previousDifficulty = -1;
    for (std::size_t i = 0; i < file.levels.size(); ++i) {
      const auto& level = file.levels[i];
      const std::string where = name + ": level " + std::to_string(level.number) + ": ";
      if (level.number != static_cast<int>(i) + 1)
        out.push_back(where + "numbering: found at position " + std::to_string(i + 1));
      for (const auto& f : LevelFailures(level, *category, lists)) out.push_back(where + f.rule + ": " + f.detail);
      const int difficulty = Difficulty(level, lists);
      if (difficulty < previousDifficulty)
        out.push_back(where + "rising difficulty: score " + std::to_string(difficulty) + " after " + std::to_string(previousDifficulty));
      previousDifficulty = difficulty;
      auto [it, fresh] = letterSets.emplace(LetterSet(level), where.substr(0, where.size() - 2));
      if (!fresh) out.push_back(where + "letter set: " + it->first + " repeats " + it->second);
      for (const auto& a : level.answers) uses[a.word].push_back(where.substr(0, where.size() - 2));
    }
  }
  for (const auto& [word, places] : uses)
    if (static_cast<int>(places.size()) > kMaxAnswerUses)
      out.push_back(places[kMaxAnswerUses] + ": answer reuse: " + word + " is an answer of " + std::to_string(places.size()) +
                    " levels, at most " + std::to_string(kMaxAnswerUses));
  return out;
}

}  // namespace content
