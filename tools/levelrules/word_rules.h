#pragma once
// The word lists behind the dictionary and the levels, and the rules that pick answer words.
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

namespace content {

// Reads a list of lower-case words, one a line; blank lines and lines starting with '#' are skipped.
// nullopt when the file cannot be read.
std::optional<std::set<std::string>> LoadWordSet(const std::string& path);

// Two tiers of offensive stems. A word is blocked when it is a stem or one of its inflections
// (plural, -ed, -ing, -er, -y ..., with doubled final consonants and y->i), and, for tier 1,
// also a compound made of a dictionary word and such a form. Words on the allow-list never are.
class BlockList {
 public:
  BlockList() = default;
  BlockList(std::set<std::string> tier1, std::set<std::string> tier2, std::set<std::string> allowed);
  // 1 or 2 for a blocked word, 0 for a clean one. `dictionary` (optional) lets compounds be spotted.
  int Tier(std::string_view word, const std::set<std::string>* dictionary = nullptr) const;
  // Every tier-1 stem with each of its inflections, less the allowed words: the never-credited
  // words a wheel might spell (compounds aside, which need six letters or more).
  const std::vector<std::string>& Tier1Forms() const { return tier1Forms_; }

 private:
  bool MatchesStem(std::string_view word, const std::set<std::string>& stems) const;
  std::set<std::string> tier1_, tier2_, allowed_;
  std::vector<std::string> tier1Forms_;
};

// Daily: the day's puzzles of daily.json, one level per date (daily_rules.h).
enum class Category { Beginner, Intermediate, Advanced, Daily };
std::optional<Category> CategoryFromName(std::string_view name);
const char* CategoryName(Category category);

// What each category asks of its levels. Wheels grow through a category and never shrink.
struct CategoryRules {
  int levelCount;
  int minWheel, maxWheel;    // wheel letters
  int firstWheel;            // the wheel size of level 1
  int minAnswers, maxAnswers;
  int maxTwoLetterAnswers;   // per level; answers are otherwise three letters or more
  int commonSize;            // answers come from the common lists up to this size
};
const CategoryRules& RulesFor(Category category);

// How many answers a wheel of that many letters carries: a 3-letter wheel two or three, a
// 4-letter wheel three to seven, a 5-letter wheel four to ten (the slots hold at most ten
// answers of three letters and more). {0, 0} for other sizes.
std::pair<int, int> AnswerRangeForWheel(int wheelSize);

// Answers never asked by the levels although the dictionary credits them, with the kind that
// keeps each out ("drink", "insult", "crude", "one-country", "proper-noun", "abbreviation",
// "technical", "rare", "odd", "violence"; "not-beginner" keeps a word out of beginner levels only). Kept
// beside the level generator: "word kind" a line.
std::optional<std::map<std::string, std::string>> LoadAnswerKinds(const std::string& path,
                                                                   std::vector<std::string>& errors);
// The kinds that file may name, each with the words the checker uses for it.
const std::map<std::string, std::string>& AnswerKindNames();

// Every list in content/dictionary that the tools read.
struct WordLists {
  std::set<std::string> dictionary;        // words.txt: every accepted word
  std::map<std::string, int> commonSize;   // common.txt: word -> smallest common-list size holding it
  std::set<std::string> obscure;
  BlockList blocks;
  std::set<std::string> notWords;  // not-words.txt (optional): SCOWL entries refused on purpose
  std::map<std::string, std::string> answerKinds;  // levels-side refusals: word -> kind
  std::set<std::string> dailyKept;  // new answers of the day's puzzles read and kept (daily_rules.h)
  int contentVersion = 0;

  // Loads content/dictionary (the folder path). Errors go into `errors`.
  static std::optional<WordLists> Load(const std::string& folder, std::vector<std::string>& errors);
  // Load, then the levels-side refusal file (LoadAnswerKinds) into answerKinds.
  static std::optional<WordLists> Load(const std::string& folder, const std::string& answerKindsPath,
                                       std::vector<std::string>& errors);

  // Why a lower-case word may not be an answer of the category; empty when it may.
  std::string AnswerProblem(std::string_view word, Category category) const;
};

// Folds the accented Latin letters SCOWL uses to plain letters, keeping their case ("café" ->
// "cafe", "Æsop" -> "AEsop", "œuvre" -> "oeuvre"). Returns "" for text holding any other
// non-ASCII character.
std::string FoldAccents(std::string_view utf8);

// Lower-cases / upper-cases ASCII letters.
std::string Lower(std::string_view s);
std::string Upper(std::string_view s);

}  // namespace content
