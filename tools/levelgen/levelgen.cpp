// Generates the three level files from the word lists. Seeded and deterministic: the same lists
// and seed give the same files. Run by hand; the output is committed and the build only checks it.
//
//   levelgen [--lists content/dictionary] [--out content/levels] [--seed N] [--show]
#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "level_rules.h"
#include "scenes/level_file.h"
#include "word_rules.h"

namespace {

using content::Category;
using content::GridCell;
using content::LevelAnswer;
using content::LevelDefinition;

class Random {
 public:
  explicit Random(std::uint64_t seed) : engine_(seed) {}
  // Uniform in [0, n); modulo bias is irrelevant here and keeps the output the same everywhere.
  int Below(int n) { return n <= 1 ? 0 : static_cast<int>(engine_() % static_cast<std::uint64_t>(n)); }
  template <typename T>
  void Shuffle(std::vector<T>& v) {
    for (int i = static_cast<int>(v.size()) - 1; i > 0; --i) std::swap(v[i], v[Below(i + 1)]);
  }

 private:
  std::mt19937_64 engine_;
};

std::string Sorted(std::string s) {
  std::sort(s.begin(), s.end());
  return s;
}

bool Spellable(const std::string& word, const std::string& letters) {
  std::map<char, int> have;
  for (char c : letters) ++have[c];
  for (char c : word)
    if (--have[c] < 0) return false;
  return true;
}

// A crossword under construction on an open canvas; coordinates may go negative.
struct Placement {
  std::string word;
  int col, row, dir;  // dir 0 across, 1 down
};

class Board {
 public:
  bool CanPlace(const Placement& p, bool first) const {
    const int dc = p.dir == 0 ? 1 : 0, dr = p.dir == 0 ? 0 : 1;
    const int n = static_cast<int>(p.word.size());
    if (Occupied(p.col - dc, p.row - dr) || Occupied(p.col + dc * n, p.row + dr * n)) return false;
    int crossings = 0;
    for (int k = 0; k < n; ++k) {
      const int c = p.col + dc * k, r = p.row + dr * k;
      auto it = cells_.find({c, r});
      if (it != cells_.end()) {
        if (it->second.letter != p.word[k] || it->second.used[p.dir]) return false;
        ++crossings;
      } else if (Occupied(c + dr, r + dc) || Occupied(c - dr, r - dc)) {
        return false;  // would touch a neighbour side by side and make a run that is no answer
      }
    }
    if (!first && crossings == 0) return false;
    if (crossings == n) return false;  // needs a box of its own
    return true;
  }

  void Place(const Placement& p) {
    const int dc = p.dir == 0 ? 1 : 0, dr = p.dir == 0 ? 0 : 1;
    for (int k = 0; k < static_cast<int>(p.word.size()); ++k) {
      auto& cell = cells_[{p.col + dc * k, p.row + dr * k}];
      cell.letter = p.word[k];
      cell.used[p.dir] = true;
    }
    placed_.push_back(p);
  }

  // Bounding box if p were added.
  std::pair<int, int> SizeWith(const Placement& p) const {
    int minC = p.col, minR = p.row;
    int maxC = p.col + (p.dir == 0 ? static_cast<int>(p.word.size()) - 1 : 0);
    int maxR = p.row + (p.dir == 1 ? static_cast<int>(p.word.size()) - 1 : 0);
    for (const auto& [cell, _] : cells_) {
      minC = std::min(minC, cell.first), maxC = std::max(maxC, cell.first);
      minR = std::min(minR, cell.second), maxR = std::max(maxR, cell.second);
    }
    return {maxC - minC + 1, maxR - minR + 1};
  }

  // Every way the word crosses a letter already on the board.
  std::vector<Placement> Crossings(const std::string& word) const {
    std::vector<Placement> out;
    for (const auto& [cell, info] : cells_)
      for (int k = 0; k < static_cast<int>(word.size()); ++k) {
        if (word[k] != info.letter) continue;
        for (int dir = 0; dir < 2; ++dir) {
          if (info.used[dir]) continue;
          Placement p{word, cell.first - (dir == 0 ? k : 0), cell.second - (dir == 1 ? k : 0), dir};
          if (CanPlace(p, false)) out.push_back(p);
        }
      }
    return out;
  }

  const std::vector<Placement>& Placed() const { return placed_; }

  LevelDefinition ToLevel() const {
    int minC = 1000, minR = 1000, maxC = -1000, maxR = -1000;
    for (const auto& [cell, _] : cells_) {
      minC = std::min(minC, cell.first), maxC = std::max(maxC, cell.first);
      minR = std::min(minR, cell.second), maxR = std::max(maxR, cell.second);
    }
    LevelDefinition level;
    level.cols = maxC - minC + 1;
    level.rows = maxR - minR + 1;
    std::map<int, int> nextSlot;
    std::vector<Placement> sorted = placed_;
    // Shorter words take the earlier slots; within a length, reading order of the grid.
    std::sort(sorted.begin(), sorted.end(), [](const Placement& a, const Placement& b) {
      if (a.word.size() != b.word.size()) return a.word.size() < b.word.size();
      if (a.row != b.row) return a.row < b.row;
      if (a.col != b.col) return a.col < b.col;
      return a.dir < b.dir;
    });
    for (const auto& p : sorted) {
      const int len = static_cast<int>(p.word.size());
      if (!nextSlot.count(len)) nextSlot[len] = content::FirstSlotForLength(len);
      LevelAnswer a;
      a.word = p.word;
      a.slot = nextSlot[len]++;
      for (int k = 0; k < len; ++k)
        a.cells.push_back(GridCell{p.col - minC + (p.dir == 0 ? k : 0), p.row - minR + (p.dir == 1 ? k : 0)});
      level.answers.push_back(std::move(a));
    }
    return level;
  }

 private:
  struct Cell {
    char letter = 0;
    bool used[2] = {false, false};
  };
  bool Occupied(int c, int r) const { return cells_.count({c, r}) != 0; }
  std::map<std::pair<int, int>, Cell> cells_;
  std::vector<Placement> placed_;
};

struct Generator {
  const content::WordLists& lists;
  Random random;
  std::map<std::string, int> uses;   // answer word -> levels using it so far
  std::set<std::string> letterSets;  // every letter set used so far

  // Upper-case answer candidates of the category spellable from the letters, not yet used up.
  std::vector<std::string> Pool(const std::string& letters, Category category) const {
    std::vector<std::string> out;
    for (const auto& [word, size] : lists.commonSize) {
      if (word.size() < 2 || word.size() > 5) continue;
      const std::string up = content::Upper(word);
      if (!Spellable(up, letters)) continue;
      if (!lists.AnswerProblem(word, category).empty()) continue;
      auto it = uses.find(up);
      if (it != uses.end() && it->second >= content::kMaxAnswerUses) continue;
      out.push_back(up);
    }
    return out;
  }

  // One attempt at a crossword of about `target` answers from the pool.
  Board Build(std::vector<std::string> pool, int target, const content::CategoryRules& rules) {
    random.Shuffle(pool);
    // Longest words first: they give the others something to cross.
    std::stable_sort(pool.begin(), pool.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    Board board;
    std::map<int, int> perLength;
    for (std::size_t i = 0; i < pool.size() && static_cast<int>(board.Placed().size()) < target; ++i) {
      const std::string& word = pool[i];
      const int len = static_cast<int>(word.size());
      if (perLength[len] >= content::SlotCountForLength(len)) continue;
      if (board.Placed().empty()) {
        board.Place(Placement{word, 0, 0, random.Below(2)});
        ++perLength[len];
        continue;
      }
      std::vector<Placement> options;
      for (const auto& p : board.Crossings(word)) {
        auto [w, h] = board.SizeWith(p);
        if (w <= content::kMaxGridCols && h <= content::kMaxGridRows) options.push_back(p);
      }
      if (options.empty()) continue;
      board.Place(options[random.Below(static_cast<int>(options.size()))]);
      ++perLength[len];
    }
    (void)rules;
    return board;
  }

  // Puts the letters in a wheel order that spells no word of 3+ letters around the circle.
  bool OrderWheel(std::vector<std::string>& letters) {
    for (int attempt = 0; attempt < 200; ++attempt) {
      random.Shuffle(letters);
      if (content::WordAroundWheel(letters, lists.dictionary).empty()) return true;
    }
    return false;
  }

  std::optional<LevelDefinition> MakeLevel(const std::string& letters, Category category, int target) {
    const auto& rules = content::RulesFor(category);
    auto pool = Pool(letters, category);
    if (static_cast<int>(pool.size()) < rules.minAnswers) return std::nullopt;
    std::optional<LevelDefinition> best;
    int bestScore = -1;
    for (int attempt = 0; attempt < 120; ++attempt) {
      Board board = Build(pool, target, rules);
      LevelDefinition level = board.ToLevel();
      for (char c : letters) level.letters.push_back(std::string(1, c));
      if (!OrderWheel(level.letters)) return std::nullopt;
      if (!content::LevelFailures(level, category, lists).empty()) continue;
      // Closest to the target count, then the most compact grid.
      const int count = static_cast<int>(level.answers.size());
      const int score = 1000 - 100 * std::abs(count - target) - level.cols * level.rows;
      if (score > bestScore) {
        bestScore = score;
        best = level;
      }
      if (count == target && attempt > 20) break;
    }
    return best;
  }

  // Letter sets to build levels from: the letters of common words of the wheel's length.
  std::vector<std::string> LetterSources(Category category) {
    const auto& rules = content::RulesFor(category);
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& [word, size] : lists.commonSize) {
      if (static_cast<int>(word.size()) != rules.wheelSize || size > rules.commonSize) continue;
      if (lists.blocks.Tier(word, &lists.dictionary) != 0 || lists.obscure.count(word)) continue;
      const std::string set = Sorted(content::Upper(word));
      if (seen.insert(set).second) out.push_back(set);
    }
    random.Shuffle(out);
    return out;
  }

  std::vector<LevelDefinition> MakeCategory(Category category) {
    const auto& rules = content::RulesFor(category);
    auto sources = LetterSources(category);
    std::vector<LevelDefinition> levels;
    std::size_t next = 0;
    for (int i = 0; i < rules.levelCount; ++i) {
      // The answer count rises through the category.
      const int target = rules.minAnswers + ((rules.maxAnswers - rules.minAnswers) * i + rules.levelCount / 2) / rules.levelCount;
      std::optional<LevelDefinition> level;
      for (int tries = 0; !level && next < sources.size() && tries < 400; ++tries) {
        const std::string set = sources[next++];
        if (letterSets.count(set)) continue;
        level = MakeLevel(set, category, target);
      }
      if (!level) {
        std::cerr << "levelgen: ran out of letter sets for " << content::CategoryName(category) << " level " << i + 1 << "\n";
        break;
      }
      letterSets.insert(content::LetterSet(*level));
      for (const auto& a : level->answers) ++uses[a.word];
      levels.push_back(std::move(*level));
    }
    std::stable_sort(levels.begin(), levels.end(), [&](const LevelDefinition& a, const LevelDefinition& b) {
      return content::Difficulty(a, lists) < content::Difficulty(b, lists);
    });
    for (std::size_t i = 0; i < levels.size(); ++i) levels[i].number = static_cast<int>(i) + 1;
    return levels;
  }
};

std::string Quote(const std::string& s) { return "\"" + s + "\""; }

std::string WriteFile(Category category, const std::vector<LevelDefinition>& levels) {
  std::ostringstream out;
  out << "{ \"category\": " << Quote(content::CategoryName(category)) << ",\n  \"levels\": [\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& level = levels[i];
    out << "    { \"number\": " << level.number << ",\n      \"letters\": [";
    for (std::size_t k = 0; k < level.letters.size(); ++k) out << (k ? "," : "") << Quote(level.letters[k]);
    out << "],\n      \"grid\": {\"cols\": " << level.cols << ", \"rows\": " << level.rows << "},\n      \"answers\": [\n";
    for (std::size_t a = 0; a < level.answers.size(); ++a) {
      const auto& answer = level.answers[a];
      out << "        {\"word\": " << Quote(answer.word) << ", \"slot\": " << answer.slot << ", \"cells\": [";
      for (std::size_t k = 0; k < answer.cells.size(); ++k)
        out << (k ? "," : "") << "[" << answer.cells[k].col << "," << answer.cells[k].row << "]";
      out << "]}" << (a + 1 < level.answers.size() ? "," : "") << "\n";
    }
    out << "      ] }" << (i + 1 < levels.size() ? "," : "") << "\n";
  }
  out << "  ] }\n";
  return out.str();
}

void Show(const LevelDefinition& level, Category category) {
  std::vector<std::string> rows(level.rows, std::string(level.cols, '.'));
  for (const auto& a : level.answers)
    for (std::size_t k = 0; k < a.cells.size(); ++k) rows[a.cells[k].row][a.cells[k].col] = a.word[k];
  std::cout << content::CategoryName(category) << " " << level.number << "  wheel ";
  for (const auto& l : level.letters) std::cout << l;
  std::cout << "  answers";
  for (const auto& a : level.answers) std::cout << " " << a.word;
  std::cout << "\n";
  for (const auto& r : rows) std::cout << "    " << r << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  std::string listsFolder = "content/dictionary", outFolder = "content/levels";
  std::uint64_t seed = 20240601;
  bool show = false;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--lists" && i + 1 < argc) listsFolder = argv[++i];
    else if (arg == "--out" && i + 1 < argc) outFolder = argv[++i];
    else if (arg == "--seed" && i + 1 < argc) seed = std::stoull(argv[++i]);
    else if (arg == "--show") show = true;
    else {
      std::cerr << "usage: levelgen [--lists DIR] [--out DIR] [--seed N] [--show]\n";
      return 2;
    }
  }
  std::vector<std::string> errors;
  auto lists = content::WordLists::Load(listsFolder, errors);
  if (!lists) {
    for (const auto& e : errors) std::cerr << e << "\n";
    return 1;
  }
  Generator generator{*lists, Random(seed), {}, {}};
  std::vector<std::pair<std::string, content::LevelFile>> files;
  bool complete = true;
  for (Category category : {Category::Beginner, Category::Intermediate, Category::Advanced}) {
    auto levels = generator.MakeCategory(category);
    if (static_cast<int>(levels.size()) != content::RulesFor(category).levelCount) complete = false;
    if (show)
      for (const auto& l : levels) Show(l, category);
    const std::string name = std::string(content::CategoryName(category)) + ".json";
    const std::string text = WriteFile(category, levels);
    std::filesystem::create_directories(outFolder);
    std::ofstream(outFolder + "/" + name) << text;
    files.emplace_back(name, content::ParseLevelFile(text, name));
  }
  auto failures = content::CheckGame(files, *lists);
  for (const auto& f : failures) std::cerr << f << "\n";
  std::cout << "levelgen: seed " << seed << ", " << failures.size() << " rule failures\n";
  return complete && failures.empty() ? 0 : 1;
}
