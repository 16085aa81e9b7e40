/*
 * Loads the plain-text word lists into sets and maps, and answers from them whether a word is
 * blocked and whether it may be an answer in a category. WordLists::Load reads the files through
 * LoadWordSet, builds the BlockList and gathers problems in the caller's errors vector.
 * AnswerProblem then lower-cases a word and passes it through the lists in turn, taking the size
 * limit from RulesFor. Blocking works by spelling out the forms of each stem and comparing them
 * with the word, so the lists hold stems rather than every inflection.
 */
#include "word_rules.h"

#include <fstream>

namespace content {

std::string Lower(std::string_view s) {
  std::string out(s);
  // Comparing with A to Z instead of calling tolower keeps the result independent of the locale
  // and leaves the bytes of multi-byte UTF-8 characters unchanged.
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

std::string Upper(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return out;
}

std::string FoldAccents(std::string_view utf8) {
  // U+00C0..U+00FF, the second byte after 0xC3 minus 0x80; '?' marks characters left unfolded.
  static const char* const kLatin1[64] = {
      "A", "A", "A", "A", "A", "A", "AE", "C", "E", "E", "E", "E", "I", "I", "I", "I",
      "D", "N", "O", "O", "O", "O", "O", "?", "O", "U", "U", "U", "U", "Y", "?", "ss",
      "a", "a", "a", "a", "a", "a", "ae", "c", "e", "e", "e", "e", "i", "i", "i", "i",
      "d", "n", "o", "o", "o", "o", "o", "?", "o", "u", "u", "u", "u", "y", "?", "y"};
  std::string out;
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    const auto c = static_cast<unsigned char>(utf8[i]);
    if (c < 0x80) {
      out += static_cast<char>(c);
      continue;
    }
    // A lead byte at the very end has no second byte to read, so the whole text is refused.
    if (i + 1 >= utf8.size()) return {};
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    // "é" is C3 A9: A9 minus 80 is 29 hex, entry 41, which is "e". The range test on next keeps
    // the index within the 64 entries.
    if (c == 0xC3 && next >= 0x80 && next <= 0xBF && kLatin1[next - 0x80][0] != '?') out += kLatin1[next - 0x80];
    else if (c == 0xC5 && next == 0x93) out += "oe";  // œ
    else if (c == 0xC5 && next == 0x92) out += "OE";
    else return {};
    // Each character folded here took two bytes; the loop's own step covers only the first.
    ++i;
  }
  return out;
}

// Trailing blanks and carriage returns are trimmed, so files with Windows line endings load the
// same. Leading blanks and letter case are kept, '#' counts only in the first column, and repeated
// lines collapse into one.
std::optional<std::set<std::string>> LoadWordSet(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::set<std::string> words;
  std::string line;
  while (std::getline(in, line)) {
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ' || line.back() == '\t')) line.pop_back();
    if (line.empty() || line[0] == '#') continue;
    words.insert(line);
  }
  return words;
}

namespace {
// Endings that make an inflection or a plain derivation of a stem.
const char* const kEndings[] = {"", "s", "es", "ed", "d", "ing", "er", "ers", "y", "ier", "iest", "ies",
                                "ish", "in", "ings"};

// Every spelling of the stem with each ending.
std::vector<std::string> Forms(std::string_view stem) {
  // A stem gives 15 plain spellings and 14 doubled ones, plus 12 more when it ends in y or e. Many
  // are not real words, which does no harm as they are only compared with candidates.
  std::vector<std::string> out;
  for (const char* e : kEndings) {
    const std::string ending(e);
    out.push_back(std::string(stem) + ending);
    // Doubled final consonant: "slut" -> "slutty", "fag" -> "faggot" is its own stem.
    if (!ending.empty() && !stem.empty()) out.push_back(std::string(stem) + stem.back() + ending);
    // Final y to i: "titty" -> "titties"; final e dropped: "whore" -> "whoring".
    const bool vowelEnding = !ending.empty() && std::string_view("aeiouy").find(ending[0]) != std::string_view::npos;
    // "bake" with "ing" gives "baking", and "puppy" with "es" gives "puppies". The size test stops
    // a one-letter stem from shrinking to nothing.
    if (vowelEnding && stem.size() > 1 && (stem.back() == 'y' || stem.back() == 'e'))
      out.push_back(std::string(stem.substr(0, stem.size() - 1)) + (stem.back() == 'y' ? "i" : "") + ending);
  }
  return out;
}

// No form is shorter than its stem, because a dropped last letter is always replaced by at least
// one letter of an ending. The empty-stem test must come first, or size() - 1 would wrap round.
bool IsForm(std::string_view word, std::string_view stem) {
  // Every form keeps the stem but for its last letter: most stems are ruled out here.
  if (stem.empty() || word.size() < stem.size() || word.substr(0, stem.size() - 1) != stem.substr(0, stem.size() - 1)) return false;
  for (const auto& form : Forms(stem))
    if (word == form) return true;
  return false;
}
}  // namespace

BlockList::BlockList(std::set<std::string> tier1, std::set<std::string> tier2, std::set<std::string> allowed)
    : tier1_(std::move(tier1)), tier2_(std::move(tier2)), allowed_(std::move(allowed)) {
  // Different stems can share a form, so the set removes duplicates and leaves tier1Forms_ sorted.
  // The loop reads the members, since the parameters have already been moved from.
  std::set<std::string> forms;
  for (const auto& stem : tier1_)
    for (auto& form : Forms(stem))
      if (!allowed_.count(form)) forms.insert(std::move(form));
  tier1Forms_.assign(forms.begin(), forms.end());
}

bool BlockList::MatchesStem(std::string_view word, const std::set<std::string>& stems) const {
  for (const auto& stem : stems)
    if (IsForm(word, stem)) return true;
  return false;
}

// The order decides the result: the allow-list, matched on the whole word, overrides both tiers,
// and a tier-1 stem or compound is reported before tier 2 is tried.
int BlockList::Tier(std::string_view word, const std::set<std::string>* dictionary) const {
  const std::string w = Lower(word);
  if (allowed_.count(w)) return 0;
  if (MatchesStem(w, tier1_)) return 1;
  if (dictionary) {
    // Compounds: "bullshit", "shithead". Both halves must be real, the other half 3+ letters.
    for (std::size_t split = 3; split + 3 <= w.size(); ++split) {
      // An eight-letter word is cut after letters 3, 4 and 5. A word under six letters never
      // enters the loop.
      const std::string head = w.substr(0, split), tail = w.substr(split);
      if ((dictionary->count(head) && MatchesStem(tail, tier1_)) || (dictionary->count(tail) && MatchesStem(head, tier1_)))
        return 1;
    }
  }
  if (MatchesStem(w, tier2_)) return 2;
  return 0;
}

std::optional<Category> CategoryFromName(std::string_view name) {
  if (name == "beginner") return Category::Beginner;
  if (name == "intermediate") return Category::Intermediate;
  if (name == "advanced") return Category::Advanced;
  if (name == "daily") return Category::Daily;
  return std::nullopt;
}

const char* CategoryName(Category category) {
  switch (category) {
    case Category::Beginner: return "beginner";
    case Category::Intermediate: return "intermediate";
    case Category::Advanced: return "advanced";
    case Category::Daily: return "daily";
  }
  return "?";
}

const CategoryRules& RulesFor(Category category) {
  // Values follow the field order of CategoryRules: 45 levels, wheels of 3 to 5 letters starting
  // at 3, 2 to 8 answers, one two-letter answer at most, common size up to 20.
  static const CategoryRules beginner{45, 3, 5, 3, 2, 8, 1, 20};
  static const CategoryRules intermediate{32, 4, 5, 4, 5, 9, 0, 35};
  static const CategoryRules advanced{42, 5, 5, 5, 6, 10, 0, 40};
  // Any number of days; each weekday's own shape and word commonness (up to the 40 of a
  // Sunday) is checked by the day's rules.
  static const CategoryRules daily{0, 4, 5, 4, 3, 10, 0, 40};
  switch (category) {
    case Category::Beginner: return beginner;
    case Category::Intermediate: return intermediate;
    case Category::Advanced: return advanced;
    case Category::Daily: return daily;
  }
  return beginner;
}

std::pair<int, int> AnswerRangeForWheel(int wheelSize) {
  switch (wheelSize) {
    case 3: return {2, 3};
    case 4: return {3, 7};
    case 5: return {4, 10};
    default: return {0, 0};
  }
}

// The key is the spelling used in the refusal file; the value is the wording AnswerProblem puts in
// its message.
const std::map<std::string, std::string>& AnswerKindNames() {
  static const std::map<std::string, std::string> names{
      {"drink", "a drink word"},
      {"insult", "an insult"},
      {"crude", "a crude double meaning"},
      {"one-country", "one country's usage"},
      {"proper-noun", "a proper-noun look"},
      {"abbreviation", "an abbreviation look"},
      {"technical", "technical"},
      {"rare", "rare"},
      {"odd", "odd as an answer"},
      {"violence", "a weapon or death word"},
      {"not-beginner", "too abstract for beginner"},
  };
  return names;
}

std::optional<std::map<std::string, std::string>> LoadAnswerKinds(const std::string& path,
                                                                   std::vector<std::string>& errors) {
  auto lines = LoadWordSet(path);
  if (!lines) {
    errors.push_back(path + ": cannot be read");
    return std::nullopt;
  }
  std::map<std::string, std::string> kinds;
  for (const auto& line : *lines) {
    const auto space = line.find(' ');
    const std::string word = line.substr(0, space);
    // Without the npos test, space + 1 would wrap to 0 and take the whole line as the kind. An
    // empty kind is unknown, so a line with no space is reported below.
    std::string kind = space == std::string::npos ? "" : line.substr(space + 1);
    if (auto hash = kind.find(" #"); hash != std::string::npos) kind.erase(hash);
    if (!AnswerKindNames().count(kind)) {
      errors.push_back(path + ": line \"" + line + "\" is not \"word kind\" with a known kind");
      continue;
    }
    // Only known kinds get this far, which AnswerProblem relies on when it calls at(). Lines
    // arrive sorted, so of "port drink" and "port odd" the second one stays.
    kinds[Lower(word)] = kind;
  }
  return kinds;
}

std::optional<WordLists> WordLists::Load(const std::string& folder, const std::string& answerKindsPath,
                                         std::vector<std::string>& errors) {
  // Both loads run before either result is tested, so one run reports the problems of both. A line
  // with an unknown kind adds an error but does not by itself make the result nullopt.
  auto lists = Load(folder, errors);
  auto kinds = LoadAnswerKinds(answerKindsPath, errors);
  if (!lists || !kinds) return std::nullopt;
  lists->answerKinds = std::move(*kinds);
  return lists;
}

std::optional<WordLists> WordLists::Load(const std::string& folder, std::vector<std::string>& errors) {
  WordLists lists;
  // Returns an empty set after a failure so that loading carries on and every unreadable list is
  // reported together.
  auto need = [&](const char* name) -> std::set<std::string> {
    auto set = LoadWordSet(folder + "/" + name);
    if (!set) {
      errors.push_back(folder + "/" + name + ": cannot be read");
      return {};
    }
    return *set;
  };
  lists.dictionary = need("words.txt");
  lists.obscure = need("obscure-words.txt");
  if (auto notWords = LoadWordSet(folder + "/not-words.txt")) lists.notWords = std::move(*notWords);
  // C++ does not fix the order in which these three arguments are evaluated, so their error
  // messages may come in any order.
  lists.blocks = BlockList(need("blocked-tier1.txt"), need("blocked-tier2.txt"), need("blocked-allow.txt"));
  for (const auto& line : need("common.txt")) {
    auto space = line.find(' ');
    if (space == std::string::npos) {
      errors.push_back(folder + "/common.txt: line \"" + line + "\" is not \"word size\"");
      continue;
    }
    lists.commonSize[line.substr(0, space)] = std::stoi(line.substr(space + 1));
  }
  std::ifstream version(folder + "/content-version.txt");
  std::string line;
  // The last line that is neither empty nor a comment wins. atoi gives 0 for text that is not a
  // number, and a missing file leaves 0, so the test below catches both.
  while (std::getline(version, line))
    if (!line.empty() && line[0] != '#') lists.contentVersion = std::atoi(line.c_str());
  if (lists.contentVersion <= 0) errors.push_back(folder + "/content-version.txt: no positive version number");
  // This looks at the whole vector, so errors already in it when the call is made also give
  // nullopt.
  if (!errors.empty()) return std::nullopt;
  return lists;
}

// The first check that fails supplies the reason, so a word that is both blocked and obscure is
// reported as blocked.
std::string WordLists::AnswerProblem(std::string_view word, Category category) const {
  const std::string w = Lower(word);
  if (!dictionary.count(w)) return "not in the dictionary";
  if (int tier = blocks.Tier(w, &dictionary); tier != 0) return "on the tier-" + std::to_string(tier) + " block list";
  if (obscure.count(w)) return "on the obscure-word list";
  // The only kind that keeps a word out of one category: beginner answers are a child's words.
  if (auto kind = answerKinds.find(w); kind != answerKinds.end() && (kind->second != "not-beginner" || category == Category::Beginner))
    return AnswerKindNames().at(kind->second) + " (levels-side refusal list)";
  auto it = commonSize.find(w);
  const int limit = RulesFor(category).commonSize;
  // A word missing from common.txt is treated like one that is too rare. A word of size 35 passes
  // for intermediate, whose limit is 35, but not for beginner, whose limit is 20.
  if (it == commonSize.end() || it->second > limit)
    return "not common enough for " + std::string(CategoryName(category)) + " (needs size " + std::to_string(limit) +
           " or below)";
  return {};
}

}  // namespace content
