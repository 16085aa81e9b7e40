// Generates the three level files from the word lists, and with --daily the day's puzzles
// (daily.json) beside them. Seeded and deterministic: the same lists and seed give the same files.
// Run by hand; the output is committed and the build only checks it.
//
//   levelgen [--lists content/dictionary] [--kinds tools/levelgen/answer-kinds.txt] [--out content/levels]
//            [--seed N] [--show] [--census]
//   levelgen --daily [--from 2026-12-01] [--to 2029-12-31] --review tools/levelgen/daily-review.txt
//            --scowl /usr/share/dict/scowl [--extend] [--unreviewed] [--list-new] [--show] ...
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

#include "daily_rules.h"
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

// The shapes (wheel letters, answers) of a category's levels in play order. Wheels grow; the
// answer count rises, stepping back now and then where the words get rarer, so that no more than
// five levels in a row share a shape.
struct Shape {
  int wheel, answers;
};
std::vector<Shape> PlanFor(Category category) {
  std::vector<Shape> plan;
  auto add = [&](int wheel, std::initializer_list<int> counts) {
    for (int c : counts) plan.push_back({wheel, c});
  };
  switch (category) {
    case Category::Beginner:
      add(3, {3, 3, 3, 3, 3});
      add(4, {3, 3, 3, 3, 3, 4, 4, 4, 4, 4, 5, 5, 5, 5, 5});
      add(5, {4, 4, 4, 4, 4, 5, 5, 5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8});
      break;
    case Category::Intermediate:
      add(4, {5, 5, 5, 5, 6, 6, 6});
      add(5, {5, 5, 5, 6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8, 9, 9, 8, 9, 9, 9, 9});
      break;
    case Category::Daily:  // planned day by day from the week's shape (DailyMaker)
      break;
    case Category::Advanced:
      add(5, {6, 6, 6, 6, 6, 7, 7, 7, 7, 7, 6, 7, 7, 7, 7, 7, 8, 8, 8, 8, 8,
              7, 8, 8, 8, 8, 8, 9, 9, 9, 9, 9, 8, 9, 9, 9, 9, 9, 10, 10, 10, 10});
      break;
  }
  return plan;
}

// How many answers of a level may be a word plus -S or -ES (stricter than the rule on answers
// that are another answer plus an ending, so that no level reads as a list of plurals).
constexpr int kMaxSEndings = 2;

// The largest wheel whose levels may have a two-letter answer.
constexpr std::size_t kMaxWheelForTwoLetters = 4;

// How many difficulty points above the easiest fitting level a pick may be.
constexpr int kScoreSlack = 6;

struct Generator {
  const content::WordLists& lists;
  Random random;
  std::map<std::string, int> uses;   // answer word -> levels using it so far
  std::set<std::string> letterSets;  // every letter set used so far
  std::vector<std::pair<std::string, std::set<std::string>>> made;  // letter set and answers of every level so far

  // Upper-case answer candidates of the category spellable from the letters, not yet used up.
  std::vector<std::string> Pool(const std::string& letters, Category category) const {
    std::vector<std::string> out;
    // Two-letter answers only where the rules allow them and the wheel is small: a 5-letter
    // wheel has answers enough of three letters and more.
    const bool twoLetter = content::RulesFor(category).maxTwoLetterAnswers > 0 && letters.size() <= kMaxWheelForTwoLetters;
    for (const auto& [word, size] : lists.commonSize) {
      if (word.size() < (twoLetter ? 2u : 3u) || word.size() > letters.size()) continue;
      const std::string up = content::Upper(word);
      if (!Spellable(up, letters)) continue;
      if (!lists.AnswerProblem(word, category).empty()) continue;
      auto it = uses.find(up);
      if (it != uses.end() && it->second >= content::kMaxAnswerUses) continue;
      out.push_back(up);
    }
    return out;
  }

  // Answers that are some dictionary word plus -S or -ES (plurals and third persons), whether
  // or not that word is an answer too: a level of them reads as a list of plurals.
  int SEndingCount(const std::vector<std::string>& words) const {
    int n = 0;
    for (const auto& w : words) {
      const std::string lower = content::Lower(w);
      if (lower.size() < 4 || lower.back() != 's') continue;
      const std::string stem = lower.substr(0, lower.size() - 1);
      if (lists.dictionary.count(stem) ||
          (stem.size() > 2 && stem.back() == 'e' && lists.dictionary.count(stem.substr(0, stem.size() - 1))))
        ++n;
    }
    return n;
  }

  static int InflectedCount(const std::vector<std::string>& words) {
    int n = 0;
    for (const auto& a : words)
      for (const auto& b : words)
        if (&a != &b && content::IsInflectionOf(a, b)) {
          ++n;
          break;
        }
    return n;
  }

  // One attempt at a crossword of `target` answers: a whole-wheel word first, then the others.
  Board Build(std::vector<std::string> pool, int target, std::size_t wheelSize, int maxTwo) {
    random.Shuffle(pool);
    // The whole-wheel word first, then the longest: they give the others something to cross.
    std::stable_sort(pool.begin(), pool.end(), [](const std::string& a, const std::string& b) { return a.size() > b.size(); });
    Board board;
    std::map<int, int> perLength;
    std::vector<std::string> words;
    for (std::size_t i = 0; i < pool.size() && static_cast<int>(board.Placed().size()) < target; ++i) {
      const std::string& word = pool[i];
      const int len = static_cast<int>(word.size());
      if (perLength[len] >= (len == 2 ? maxTwo : content::SlotCountForLength(len))) continue;
      if (board.Placed().empty()) {
        if (word.size() != wheelSize) break;
        board.Place(Placement{word, 0, 0, random.Below(2)});
        ++perLength[len];
        words.push_back(word);
        continue;
      }
      words.push_back(word);
      if (InflectedCount(words) > content::kMaxInflectedAnswers || SEndingCount(words) > kMaxSEndings) {
        words.pop_back();
        continue;
      }
      std::vector<Placement> options;
      for (const auto& p : board.Crossings(word)) {
        auto [w, h] = board.SizeWith(p);
        if (w <= content::kMaxGridCols && h <= content::kMaxGridRows) options.push_back(p);
      }
      if (options.empty()) {
        words.pop_back();
        continue;
      }
      board.Place(options[random.Below(static_cast<int>(options.size()))]);
      ++perLength[len];
    }
    return board;
  }

  // Puts the letters in a wheel order that spells no word of 3+ letters around the circle.
  bool OrderWheel(std::vector<std::string>& letters) {
    for (int attempt = 0; attempt < 60; ++attempt) {
      random.Shuffle(letters);
      if (letters.size() < 4 || content::WordAroundWheel(letters, lists.dictionary).empty()) return true;
    }
    return false;
  }

  // True when the level keeps the rules across levels with every level made so far.
  bool FitsWithOthers(const LevelDefinition& level) const {
    std::set<std::string> answers;
    for (const auto& a : level.answers) answers.insert(a.word);
    for (const auto& [letters, others] : made) {
      int shared = 0;
      for (const auto& w : answers) shared += static_cast<int>(others.count(w));
      if (shared > content::kMaxSharedAnswers) return false;
    }
    return true;
  }

  std::optional<LevelDefinition> MakeLevel(const std::string& letters, Category category, int target) {
    return MakeLevelFrom(Pool(letters, category), letters, category, target);
  }

  // The same from answer candidates already chosen.
  std::optional<LevelDefinition> MakeLevelFrom(const std::vector<std::string>& pool, const std::string& letters,
                                               Category category, int target, int attempts = 30) {
    const auto& rules = content::RulesFor(category);
    if (static_cast<int>(pool.size()) < target) return std::nullopt;
    std::optional<LevelDefinition> best;
    int bestArea = 1 << 20;
    for (int attempt = 0; attempt < attempts; ++attempt) {
      Board board = Build(pool, target, letters.size(), rules.maxTwoLetterAnswers);
      if (static_cast<int>(board.Placed().size()) != target) continue;
      LevelDefinition level = board.ToLevel();
      for (char c : letters) level.letters.push_back(std::string(1, c));
      if (!OrderWheel(level.letters)) return std::nullopt;
      if (!content::LevelFailures(level, category, lists).empty() || !FitsWithOthers(level)) continue;
      if (level.cols * level.rows < bestArea) {
        bestArea = level.cols * level.rows;
        best = level;
      }
      if (attempt >= 8) break;
    }
    return best;
  }

  // Letter sets to build levels from: the letters of the whole-wheel answers of that length.
  std::vector<std::string> LetterSources(Category category, int wheelSize) {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& [word, size] : lists.commonSize) {
      if (static_cast<int>(word.size()) != wheelSize || !lists.AnswerProblem(word, category).empty()) continue;
      const std::string set = Sorted(content::Upper(word));
      if (seen.insert(set).second) out.push_back(set);
    }
    random.Shuffle(out);
    return out;
  }

  // How many letter sets can make a level of each shape, before any level is chosen: the figures
  // a category's plan is drawn up from.
  void Census(Category category) {
    const auto& rules = content::RulesFor(category);
    for (int w = rules.minWheel; w <= rules.maxWheel; ++w) {
      auto sources = LetterSources(category, w);
      const auto [lo, hi] = content::AnswerRangeForWheel(w);
      std::cout << "census: " << content::CategoryName(category) << " " << w << "-letter wheels (" << sources.size()
                << " letter sets):";
      for (int n = std::max(lo, rules.minAnswers); n <= std::min(hi, rules.maxAnswers); ++n) {
        int feasible = 0;
        for (const auto& set : sources) feasible += MakeLevel(set, category, n) ? 1 : 0;
        std::cout << " " << n << " answers: " << feasible;
      }
      std::cout << "\n";
    }
  }

  // Dictionary words of three letters or more the wheel spells that are no answer: the level's
  // bonus words.
  std::vector<std::string> BonusWords(const LevelDefinition& level) const {
    std::set<std::string> answers;
    for (const auto& a : level.answers) answers.insert(a.word);
    std::string letters;
    for (const auto& l : level.letters) letters += l;
    std::vector<std::string> out;
    for (const auto& word : lists.dictionary) {
      if (word.size() < 3 || word.size() > letters.size()) continue;
      const std::string up = content::Upper(word);
      if (!answers.count(up) && Spellable(up, letters)) out.push_back(up);
    }
    return out;
  }

  // The rarity points of a level's answers (as Difficulty counts them), per answer.
  double MeanRarity(const LevelDefinition& level) const {
    int points = 0;
    for (const auto& a : level.answers) points += content::RarityPoints(a.word, lists);
    return level.answers.empty() ? 0 : static_cast<double>(points) / static_cast<double>(level.answers.size());
  }

  // The mean rarity level i of a category aims at: from the most common words up to about half
  // the category's rarest.
  static double RarityAim(Category category, std::size_t i, std::size_t count) {
    const double top = content::RarityPointsForSize(content::RulesFor(category).commonSize);
    return count > 1 ? 0.5 * top * static_cast<double>(i) / static_cast<double>(count - 1) : 0;
  }

  std::vector<LevelDefinition> MakeCategory(Category category) {
    const auto plan = PlanFor(category);
    if (static_cast<int>(plan.size()) != content::RulesFor(category).levelCount)
      std::cerr << "levelgen: the plan of " << content::CategoryName(category) << " has " << plan.size() << " levels\n";
    std::map<int, std::vector<std::string>> sources;
    for (int w = content::RulesFor(category).minWheel; w <= content::RulesFor(category).maxWheel; ++w)
      sources[w] = LetterSources(category, w);
    std::vector<LevelDefinition> levels;
    int previous = -1;
    int run = 0;
    Shape last{0, 0};
    for (std::size_t i = 0; i < plan.size(); ++i) {
      // Candidates of the planned shape from fresh letter sets. When none is hard enough, one
      // answer more (or, failing that, fewer) is tried, keeping to the shape-run limit.
      std::optional<LevelDefinition> pick;
      int pickScore = 0;
      std::size_t tried = 0;
      for (int delta : {0, 1, -1, 2}) {
        const Shape shape{plan[i].wheel, plan[i].answers + delta};
        const auto [lo, hi] = content::AnswerRangeForWheel(shape.wheel);
        const auto& rules = content::RulesFor(category);
        if (shape.answers < std::max(lo, rules.minAnswers) || shape.answers > std::min(hi, rules.maxAnswers)) continue;
        if (shape.wheel == last.wheel && shape.answers == last.answers && run >= content::kMaxShapeRun) continue;
        auto& from = sources[shape.wheel];
        random.Shuffle(from);
        std::vector<LevelDefinition> options;
        for (std::size_t k = 0; k < from.size() && options.size() < 40; ++k) {
          if (letterSets.count(from[k])) continue;
          if (auto level = MakeLevel(from[k], category, shape.answers)) options.push_back(std::move(*level));
        }
        tried += options.size();
        // Among those no easier than the level before and at most a few points harder than the
        // easiest of them: the one whose words are nearest the rarity this point of the category
        // aims at (common words first, rarer ones later). The cap keeps the climb slow enough
        // for the last, fullest levels.
        int easiest = -1;
        for (auto& o : options)
          if (const int score = content::Difficulty(o, lists); score >= previous && (easiest < 0 || score < easiest)) easiest = score;
        const double aim = RarityAim(category, i, plan.size());
        double pickCost = 0;
        for (auto& o : options) {
          const int score = content::Difficulty(o, lists);
          if (score < previous || score > easiest + kScoreSlack) continue;
          if (i == 0 && BonusWords(o).empty()) continue;  // the first level shows a bonus word too
          const double cost = std::abs(MeanRarity(o) - aim) * 4 + (score - easiest);
          if (!pick || cost < pickCost) pick = o, pickScore = score, pickCost = cost;
        }
        if (pick) break;
      }
      if (!pick) {
        std::cerr << "levelgen: no " << plan[i].wheel << "-letter level near " << plan[i].answers << " answers for "
                  << content::CategoryName(category) << " level " << i + 1 << " (" << tried << " tried, score >= "
                  << previous << ")\n";
        break;
      }
      const Shape got{static_cast<int>(pick->letters.size()), static_cast<int>(pick->answers.size())};
      run = got.wheel == last.wheel && got.answers == last.answers ? run + 1 : 1;
      last = got;
      LevelDefinition level = *pick;
      previous = pickScore;
      level.number = static_cast<int>(i) + 1;
      letterSets.insert(content::LetterSet(level));
      std::set<std::string> answers;
      for (const auto& a : level.answers) ++uses[a.word], answers.insert(a.word);
      made.emplace_back(content::LetterSet(level), std::move(answers));
      levels.push_back(std::move(level));
    }
    return levels;
  }
};

// Puts new levels in place of chosen ones of the committed files and keeps every other level as
// it is: a replacement has the old level's wheel size, fits between its neighbours' scores and
// keeps the rules across levels with all the kept ones.
struct Redo {
  Generator& generator;

  void Keep(const LevelDefinition& level) {
    std::set<std::string> answers;
    for (const auto& a : level.answers) ++generator.uses[a.word], answers.insert(a.word);
    generator.letterSets.insert(content::LetterSet(level));
    generator.made.emplace_back(content::LetterSet(level), std::move(answers));
  }

  // `low` and `high` bound the score (high < 0: no level after it).
  std::optional<LevelDefinition> Replacement(const LevelDefinition& old, Category category, int low, int high,
                                             std::size_t index, std::size_t count) {
    const int wheel = static_cast<int>(old.letters.size());
    const int oldScore = content::Difficulty(old, generator.lists);
    auto sources = generator.LetterSources(category, wheel);
    const double aim = Generator::RarityAim(category, index, count);
    constexpr int kEnough = 40;  // fitting candidates to choose among
    for (int delta : {0, 1, -1}) {
      std::optional<LevelDefinition> pick;
      double pickCost = 0;
      int fitting = 0;
      for (const auto& set : sources) {
        if (generator.letterSets.count(set)) continue;
        auto level = generator.MakeLevel(set, category, static_cast<int>(old.answers.size()) + delta);
        if (!level) continue;
        const int score = content::Difficulty(*level, generator.lists);
        if (score < low || (high >= 0 && score > high)) continue;
        if (index == 0 && generator.BonusWords(*level).empty()) continue;
        const double cost = std::abs(score - oldScore) + std::abs(generator.MeanRarity(*level) - aim) * 4;
        if (!pick || cost < pickCost) pick = std::move(level), pickCost = cost;
        if (++fitting >= kEnough) break;
      }
      if (pick) return pick;
    }
    return std::nullopt;
  }
};

// The day's puzzles, one per date: each weekday's shape, answers drawn from the shipped answers
// and the new words the reading kept, rested 30 days; wheels rested a year and never able to
// spell a word the game refuses without a reason, or one it never credits.
struct DailyMaker {
  // Random crosswords tried per wheel: a day's wheels are scarcer than a category's.
  static constexpr int kDailyAttempts = 80;
  // Levels made for a day before the cheapest is chosen.
  static constexpr int kDailyOptions = 1;
  // Days taken apart and made again at most, for the days the first pass cannot make.
  static constexpr int kRepairRounds = 400;
  Generator& generator;
  const std::set<std::string>& pool;             // upper-case words a day may ask
  const content::SpellingReference* reference;   // SCOWL's words the dictionary refuses, or null
  std::map<std::string, std::set<int>> answerDays, wheelDays;  // the days each answer and wheel is used
  std::map<std::string, std::vector<std::string>> candidates;  // letter set -> pool words it spells, rarest last
  std::map<std::string, bool> clean;
  std::map<std::string, int> demand;

  // Letter sets of the pool's words of that length, each a possible whole-wheel answer.
  std::vector<std::string> Sources(int wheel, int commonSize) const {
    std::vector<std::string> out;
    std::set<std::string> seen;
    for (const auto& word : pool) {
      if (static_cast<int>(word.size()) != wheel || CommonSize(word) > commonSize) continue;
      const std::string set = Sorted(word);
      if (seen.insert(set).second) out.push_back(set);
    }
    return out;
  }

  int CommonSize(const std::string& upper) const {
    auto it = generator.lists.commonSize.find(content::Lower(upper));
    return it == generator.lists.commonSize.end() ? 1000 : it->second;
  }

  // No word the wheel spells is refused without a policy reason, or never credited.
  bool Clean(const std::string& set) {
    auto it = clean.find(set);
    if (it != clean.end()) return it->second;
    LevelDefinition level;
    for (char c : set) level.letters.push_back(std::string(1, c));
    bool ok = content::NeverCreditedSpellable(level.letters, generator.lists).empty();
    if (reference)
      for (const auto& refused : content::RefusedSpellable(level, *reference))
        if (refused.reason.empty() || refused.reason.rfind("never credited", 0) == 0) ok = false;
    return clean[set] = ok;
  }

  const std::vector<std::string>& Candidates(const std::string& set) {
    auto it = candidates.find(set);
    if (it != candidates.end()) return it->second;
    std::vector<std::string> words;
    for (const auto& word : pool)
      if (word.size() >= 3 && word.size() <= set.size() && Spellable(word, set)) words.push_back(word);
    return candidates[set] = words;
  }

  // True when one of `days` lies less than `rest` days from `day`, before or after it.
  static bool Resting(const std::map<std::string, std::set<int>>& used, const std::string& key, int day, int rest) {
    auto it = used.find(key);
    if (it == used.end()) return false;
    auto next = it->second.lower_bound(day - rest + 1);
    return next != it->second.end() && *next < day + rest;
  }

  // The answer counts to try for a weekday, the planned one first.
  static std::vector<int> Targets(int weekday) {
    switch (weekday) {
      case 0: return {4, 3};
      case 1: return {5, 6};
      case 2: return {6, 5, 7};
      case 3: return {7, 6};
      case 4: return {7, 8, 6};
      case 5: return {8, 9, 7};
      default: return {9, 10, 8};
    }
  }

  // How many wheels of the weekday's size can spell the word: a word many wheels need is
  // dear to rest, one few wheels spell is cheap.
  int Demand(const std::string& word) {
    if (demand.empty())
      for (int wheel : {4, 5})
        for (const auto& set : Sources(wheel, 1000))
          for (const auto& w : Candidates(set)) ++demand[w];
    return demand[word];
  }

  // Of the first few levels of the planned size that the free wheels make, the one whose
  // answers the other days need least.
  std::optional<LevelDefinition> MakeDay(int day) {
    const int weekday = content::Weekday(day);
    const auto& shape = content::WeekShape()[weekday];
    // The poorest wheels that still make the day first (random among equals): the richest are
    // kept for the weekend's many answers.
    auto sources = Sources(shape.wheel, shape.commonSize);
    generator.random.Shuffle(sources);
    std::stable_sort(sources.begin(), sources.end(), [&](const std::string& a, const std::string& b) {
      return Candidates(a).size() < Candidates(b).size();
    });
    for (int target : Targets(weekday)) {
      std::optional<LevelDefinition> best;
      int bestCost = 0, found = 0;
      for (const auto& set : sources) {
        if (found >= kDailyOptions) break;
        if (Resting(wheelDays, set, day, content::kWheelRestDays)) continue;
        std::vector<std::string> words;
        for (const auto& w : Candidates(set))
          if (CommonSize(w) <= shape.commonSize && !Resting(answerDays, w, day, content::kAnswerRestDays)) words.push_back(w);
        if (static_cast<int>(words.size()) < target || !Clean(set)) continue;
        auto level = generator.MakeLevelFrom(words, set, Category::Daily, target, kDailyAttempts);
        if (!level) continue;
        ++found;
        int cost = 0;
        for (const auto& a : level->answers) cost += Demand(a.word);
        if (!best || cost < bestCost) best = std::move(level), bestCost = cost;
      }
      if (!best) continue;
      best->date = content::DateText(day);
      for (const auto& a : best->answers) answerDays[a.word].insert(day);
      wheelDays[content::LetterSet(*best)].insert(day);
      return best;
    }
    return std::nullopt;
  }

  // The days whose answers keep the day from its likeliest wheel: of the free wheels with words
  // enough once those days are taken apart, the one that needs fewest days taken apart (random
  // among equals).
  std::set<int> Blockers(int day) {
    const auto& shape = content::WeekShape()[content::Weekday(day)];
    auto sources = Sources(shape.wheel, shape.commonSize);
    generator.random.Shuffle(sources);
    const int target = Targets(content::Weekday(day)).back() + 1;  // a little room for the crossword
    std::optional<std::set<int>> best;
    for (const auto& set : sources) {
      if (Resting(wheelDays, set, day, content::kWheelRestDays) || !Clean(set)) continue;
      int words = 0;
      std::set<int> blockers;
      for (const auto& w : Candidates(set)) {
        if (CommonSize(w) > shape.commonSize) continue;
        ++words;
        auto used = answerDays.find(w);
        if (used == answerDays.end()) continue;
        for (auto d = used->second.lower_bound(day - content::kAnswerRestDays + 1);
             d != used->second.end() && *d < day + content::kAnswerRestDays; ++d)
          blockers.insert(*d);
      }
      if (words >= target && (!best || blockers.size() < best->size())) best = std::move(blockers);
    }
    return best ? *best : std::set<int>{};
  }

  void Unmake(const LevelDefinition& level, int day) {
    for (const auto& a : level.answers) answerDays[a.word].erase(day);
    wheelDays[content::LetterSet(level)].erase(day);
  }

  // Mondays first, whose few 4-letter wheels are the scarcest, then the weekend's many answers
  // and back through the week; the rests hold both ways, so the order of making is free. A day
  // that cannot be made takes apart the days that hold its likeliest wheel's words, and is made
  // before them again.
  std::vector<LevelDefinition> Make(int firstDay, int lastDay) {
    static constexpr int kPriority[7] = {0, 3, 6, 5, 4, 2, 1};  // by weekday: Monday, Sunday, Saturday, Tuesday ...
    std::vector<std::optional<LevelDefinition>> days(static_cast<std::size_t>(lastDay - firstDay + 1));
    auto at = [&](int day) -> std::optional<LevelDefinition>& { return days[static_cast<std::size_t>(day - firstDay)]; };
    std::vector<int> order;
    for (int day = firstDay; day <= lastDay; ++day) order.push_back(day);
    std::stable_sort(order.begin(), order.end(),
                     [](int a, int b) { return kPriority[content::Weekday(a)] < kPriority[content::Weekday(b)]; });
    std::vector<int> failed;
    for (int day : order)
      if (!(at(day) = MakeDay(day))) failed.push_back(day);
    for (int round = 0; round < kRepairRounds && !failed.empty(); ++round) {
      const int day = failed.back();
      failed.pop_back();
      std::vector<int> apart;
      for (int other : Blockers(day))
        if (other >= firstDay && other <= lastDay && at(other)) {
          Unmake(*at(other), other);
          at(other).reset();
          apart.push_back(other);
        }
      std::stable_sort(apart.begin(), apart.end(),
                       [](int a, int b) { return kPriority[content::Weekday(a)] < kPriority[content::Weekday(b)]; });
      apart.insert(apart.begin(), day);
      for (int again : apart)
        if (!(at(again) = MakeDay(again))) failed.insert(failed.begin(), again);
    }
    for (int day : failed)
      std::cerr << "levelgen: no " << content::WeekShape()[content::Weekday(day)].name << " puzzle for " << content::DateText(day) << "\n";
    std::vector<LevelDefinition> levels;
    if (!failed.empty()) return levels;
    for (auto& day : days) {
      day->number = static_cast<int>(levels.size()) + 1;
      levels.push_back(std::move(*day));
    }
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

// The day's file: one level a line, keys as in the category files, no spaces (it ships in the
// browser build too).
std::string WriteDailyFile(const std::vector<LevelDefinition>& levels) {
  std::ostringstream out;
  out << "{\"category\":\"daily\",\"levels\":[\n";
  for (std::size_t i = 0; i < levels.size(); ++i) {
    const auto& level = levels[i];
    out << "{\"date\":" << Quote(level.date) << ",\"number\":" << level.number << ",\"letters\":[";
    for (std::size_t k = 0; k < level.letters.size(); ++k) out << (k ? "," : "") << Quote(level.letters[k]);
    out << "],\"grid\":{\"cols\":" << level.cols << ",\"rows\":" << level.rows << "},\"answers\":[";
    for (std::size_t a = 0; a < level.answers.size(); ++a) {
      const auto& answer = level.answers[a];
      out << (a ? "," : "") << "{\"word\":" << Quote(answer.word) << ",\"slot\":" << answer.slot << ",\"cells\":[";
      for (std::size_t k = 0; k < answer.cells.size(); ++k)
        out << (k ? "," : "") << "[" << answer.cells[k].col << "," << answer.cells[k].row << "]";
      out << "]}";
    }
    out << "]}" << (i + 1 < levels.size() ? "," : "") << "\n";
  }
  out << "]}\n";
  return out.str();
}

void Show(const LevelDefinition& level, Category category, int difficulty) {
  std::vector<std::string> rows(level.rows, std::string(level.cols, '.'));
  for (const auto& a : level.answers)
    for (std::size_t k = 0; k < a.cells.size(); ++k) rows[a.cells[k].row][a.cells[k].col] = a.word[k];
  std::cout << content::CategoryName(category) << " " << level.number << "  score " << difficulty << "  wheel ";
  for (const auto& l : level.letters) std::cout << l;
  std::cout << "  answers";
  for (const auto& a : level.answers) std::cout << " " << a.word;
  std::cout << "\n";
  for (const auto& r : rows) std::cout << "    " << r << "\n";
}

// Draws the chosen levels of the committed files again and writes the files back; 0 when every
// chosen level was replaced and the whole game keeps the rules.
int RedoLevels(Generator& generator, const std::string& folder, const std::map<std::string, std::set<int>>& redo, bool show) {
  std::vector<std::pair<std::string, content::LevelFile>> files;
  for (Category category : {Category::Beginner, Category::Intermediate, Category::Advanced}) {
    const std::string name = std::string(content::CategoryName(category)) + ".json";
    std::ifstream in(folder + "/" + name, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    files.emplace_back(name, content::ParseLevelFile(text.str(), name));
    if (!in || !files.back().second.errors.empty()) {
      std::cerr << "levelgen: " << folder << "/" << name << " cannot be read as a level file\n";
      return 1;
    }
  }
  Redo redoer{generator};
  auto chosen = [&](const content::LevelFile& file, const LevelDefinition& level) {
    auto it = redo.find(file.category);
    return it != redo.end() && it->second.count(level.number);
  };
  for (const auto& [name, file] : files)
    for (const auto& level : file.levels)
      if (!chosen(file, level)) redoer.Keep(level);
  bool replacedAll = true;
  for (auto& [name, file] : files) {
    const Category category = *content::CategoryFromName(file.category);
    auto& levels = file.levels;
    bool changed = false;
    for (std::size_t i = 0; i < levels.size(); ++i) {
      if (!chosen(file, levels[i])) continue;
      const int low = i == 0 ? 0 : content::Difficulty(levels[i - 1], generator.lists);
      int high = -1;
      for (std::size_t k = i + 1; k < levels.size() && high < 0; ++k)
        if (!chosen(file, levels[k])) high = content::Difficulty(levels[k], generator.lists);
      auto level = redoer.Replacement(levels[i], category, low, high, i, levels.size());
      if (!level) {
        std::cerr << "levelgen: no level fits in place of " << name << " level " << levels[i].number << "\n";
        replacedAll = false;
        continue;
      }
      level->number = levels[i].number;
      redoer.Keep(*level);
      levels[i] = std::move(*level);
      changed = true;
      if (show) Show(levels[i], category, content::Difficulty(levels[i], generator.lists));
    }
    if (changed) std::ofstream(folder + "/" + name) << WriteFile(category, levels);
  }
  auto failures = content::CheckGame(files, generator.lists);
  for (const auto& f : failures) std::cerr << f << "\n";
  std::cout << "levelgen: levels drawn again, " << failures.size() << " rule failures\n";
  return replacedAll && failures.empty() ? 0 : 1;
}

struct DailyOptions {
  std::string from = "2026-12-01", to = "2029-12-31";
  std::string reviewPath, scowlFolder;
  bool unreviewed = false, listNew = false, show = false;
  bool extend = false;  // keep the days of the committed daily.json and add days after its last
};

std::optional<content::LevelFile> ReadLevelFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream text;
  text << in.rdbuf();
  return content::ParseLevelFile(text.str(), std::filesystem::path(path).filename().string());
}

// Writes daily.json beside the category files (read from the same folder) and checks all four.
int RunDaily(content::WordLists lists, std::uint64_t seed, const std::string& folder, const DailyOptions& options) {
  std::vector<std::string> errors;
  if (!options.reviewPath.empty()) {
    auto review = content::LoadDailyReview(options.reviewPath, errors);
    if (!review || !errors.empty()) {
      for (const auto& e : errors) std::cerr << e << "\n";
      return 1;
    }
    content::ApplyDailyReview(*review, lists);
  }
  std::vector<std::pair<std::string, content::LevelFile>> files;
  std::set<std::string> shipped;
  for (const char* name : {"beginner.json", "intermediate.json", "advanced.json"}) {
    auto file = ReadLevelFile(folder + "/" + name);
    if (!file) {
      std::cerr << "levelgen: " << folder << "/" << name << " cannot be read\n";
      return 1;
    }
    for (const auto& level : file->levels)
      for (const auto& a : level.answers) shipped.insert(a.word);
    files.emplace_back(name, std::move(*file));
  }
  // The answers a day may ask: the shipped ones, the new words the reading kept and, before
  // the reading (--unreviewed), any common word, so that the words to read can be listed.
  std::set<std::string> pool;
  auto consider = [&](const std::string& lower) {
    if (lower.size() >= 3 && lower.size() <= 5 && lists.AnswerProblem(lower, Category::Daily).empty())
      pool.insert(content::Upper(lower));
  };
  for (const auto& word : shipped) consider(content::Lower(word));
  for (const auto& word : lists.dailyKept) consider(word);
  if (options.unreviewed)
    for (const auto& [word, size] : lists.commonSize) consider(word);

  std::optional<content::SpellingReference> reference;
  if (!options.scowlFolder.empty()) {
    reference = content::LoadSpellingReference(options.scowlFolder, 60, 95,
                                               {"english", "american", "british", "variant_1", "british_variant_1"}, lists, 5,
                                               {}, errors);
    if (!reference) {
      for (const auto& e : errors) std::cerr << e << "\n";
      return 1;
    }
  }
  Generator generator{lists, Random(seed), {}, {}, {}};
  DailyMaker maker{generator, pool, reference ? &*reference : nullptr, {}, {}, {}, {}, {}};
  // --extend: the committed days stay as they are, and their answers and wheels rest as if just
  // made; the new days start the day after the last.
  std::vector<LevelDefinition> kept;
  auto first = content::DayNumber(options.from);
  const auto last = content::DayNumber(options.to);
  if (options.extend) {
    auto committed = ReadLevelFile(folder + "/daily.json");
    if (!committed || !committed->errors.empty() || committed->levels.empty()) {
      std::cerr << "levelgen: --extend needs a sound " << folder << "/daily.json\n";
      return 1;
    }
    kept = committed->levels;
    for (const auto& level : kept) {
      const int day = content::DayNumber(level.date).value_or(0);
      for (const auto& a : level.answers) maker.answerDays[a.word].insert(day);
      maker.wheelDays[content::LetterSet(level)].insert(day);
    }
    first = content::DayNumber(kept.back().date).value_or(0) + 1;
  }
  if (!first || !last || *last < *first) {
    std::cerr << "levelgen: --from and --to must be dates YYYY-MM-DD, in order (with --extend, --to after the file's last day)\n";
    return 2;
  }
  auto levels = maker.Make(*first, *last);
  for (auto& level : levels) level.number += static_cast<int>(kept.size());
  if (!levels.empty()) levels.insert(levels.begin(), kept.begin(), kept.end());
  if (options.show)
    for (const auto& l : levels) {
      std::cout << l.date << " " << content::WeekShape()[content::Weekday(*content::DayNumber(l.date))].name << "  ";
      Show(l, Category::Daily, content::Difficulty(l, lists));
    }
  const std::string text = WriteDailyFile(levels);
  std::filesystem::create_directories(folder);
  std::ofstream(folder + "/daily.json") << text;
  files.emplace_back("daily.json", content::ParseLevelFile(text, "daily.json"));

  std::set<std::string> fresh;
  for (const auto& level : levels)
    for (const auto& a : level.answers)
      if (!shipped.count(a.word)) fresh.insert(a.word);
  if (options.listNew)
    for (const auto& w : fresh) std::cout << "new: " << content::Lower(w) << "\n";
  auto failures = content::CheckGame(files, lists, true, reference ? &*reference : nullptr);
  for (const auto& f : failures) std::cerr << f << "\n";
  std::cout << "levelgen: seed " << seed << ", " << levels.size() << " days from " << options.from << ", " << fresh.size()
            << " answers new to the game, " << failures.size() << " rule failures\n";
  return levels.size() == kept.size() + static_cast<std::size_t>(*last - *first + 1) && failures.empty() ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::string listsFolder = "content/dictionary", outFolder = "content/levels", kindsPath = "tools/levelgen/answer-kinds.txt";
  std::uint64_t seed = 20240601;
  bool show = false, census = false, daily = false;
  std::map<std::string, std::set<int>> redo;  // category name -> level numbers to draw again
  DailyOptions dailyOptions;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--daily") daily = true;
    else if (arg == "--from" && i + 1 < argc) dailyOptions.from = argv[++i];
    else if (arg == "--to" && i + 1 < argc) dailyOptions.to = argv[++i];
    else if (arg == "--review" && i + 1 < argc) dailyOptions.reviewPath = argv[++i];
    else if (arg == "--scowl" && i + 1 < argc) dailyOptions.scowlFolder = argv[++i];
    else if (arg == "--unreviewed") dailyOptions.unreviewed = true;
    else if (arg == "--list-new") dailyOptions.listNew = true;
    else if (arg == "--extend") dailyOptions.extend = true;
    else if (arg == "--lists" && i + 1 < argc) listsFolder = argv[++i];
    else if (arg == "--out" && i + 1 < argc) outFolder = argv[++i];
    else if (arg == "--kinds" && i + 1 < argc) kindsPath = argv[++i];
    else if (arg == "--seed" && i + 1 < argc) seed = std::stoull(argv[++i]);
    else if (arg == "--show") show = true;
    else if (arg == "--census") census = true;
    else if (arg == "--redo" && i + 1 < argc) {
      // "beginner:23,27": draw those levels again, keep the rest of the committed files.
      std::string request = argv[++i];
      const auto colon = request.find(':');
      if (colon == std::string::npos || !content::CategoryFromName(request.substr(0, colon))) {
        std::cerr << "levelgen: --redo takes CATEGORY:N,N..., not " << request << "\n";
        return 2;
      }
      std::stringstream numbers(request.substr(colon + 1));
      for (std::string n; std::getline(numbers, n, ',');) redo[request.substr(0, colon)].insert(std::atoi(n.c_str()));
    } else {
      std::cerr << "usage: levelgen [--lists DIR] [--kinds FILE] [--out DIR] [--seed N] [--show] [--census]"
                   " [--redo CATEGORY:N,N...]\n"
                   "       levelgen --daily [--from YYYY-MM-DD] [--to YYYY-MM-DD] [--review FILE] [--scowl DIR]"
                   " [--extend] [--unreviewed] [--list-new] [--lists DIR] [--kinds FILE] [--out DIR] [--seed N] [--show]\n";
      return 2;
    }
  }
  std::vector<std::string> errors;
  auto lists = content::WordLists::Load(listsFolder, kindsPath, errors);
  if (!lists) {
    for (const auto& e : errors) std::cerr << e << "\n";
    return 1;
  }
  if (daily) {
    dailyOptions.show = show;
    return RunDaily(*lists, seed, outFolder, dailyOptions);
  }
  Generator generator{*lists, Random(seed), {}, {}, {}};
  if (census) {
    for (Category category : {Category::Beginner, Category::Intermediate, Category::Advanced}) generator.Census(category);
    return 0;
  }
  if (!redo.empty()) return RedoLevels(generator, outFolder, redo, show);
  std::vector<std::pair<std::string, content::LevelFile>> files;
  bool complete = true;
  for (Category category : {Category::Beginner, Category::Intermediate, Category::Advanced}) {
    // A category whose last levels cannot climb any further is drawn again (the random draws go
    // on, so each attempt differs), from the state before it.
    std::vector<LevelDefinition> levels;
    for (int attempt = 0; attempt < 6; ++attempt) {
      const auto uses = generator.uses;
      const auto letterSets = generator.letterSets;
      const auto made = generator.made;
      levels = generator.MakeCategory(category);
      if (static_cast<int>(levels.size()) == content::RulesFor(category).levelCount) break;
      generator.uses = uses, generator.letterSets = letterSets, generator.made = made;
      std::cerr << "levelgen: drawing " << content::CategoryName(category) << " again\n";
    }
    if (static_cast<int>(levels.size()) != content::RulesFor(category).levelCount) complete = false;
    if (show)
      for (const auto& l : levels) Show(l, category, content::Difficulty(l, *lists));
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
