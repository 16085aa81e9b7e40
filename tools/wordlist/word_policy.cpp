#include "word_policy.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace wordlist {

namespace {

// The spellings whose word lists make up the accepted dictionary, and its size.
const char* const kDictionarySpellings[] = {"english", "american", "british", "variant_1", "british_variant_1"};
constexpr int kDictionarySize = 60;
// The next size up, counted so the choice of size can be checked against what it would add.
constexpr int kNextSize = 70;
// The common lists the answers come from: spellings shared by US and UK English.
constexpr int kCommonSizes[] = {10, 20, 35, 40};
constexpr std::size_t kMaxCommonLength = 6;
// SCOWL's sizes run to 95; the abbreviation check looks at every size.
constexpr int kLargestSize = 95;

bool IsLowerAscii(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// SCOWL's file for one spelling, category and size holds only the words new at that size. Entries
// are folded to a-z; possessives, capitalised words and anything else outside a-z are left out.
// Words that were folded from an accented spelling also go into `accented`.
std::vector<std::string> ReadList(const fs::path& file, WordSet* accented = nullptr) {
  std::vector<std::string> words;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string folded = content::FoldAccents(line);
    if (!IsLowerAscii(folded)) continue;
    if (accented && folded != line) accented->insert(folded);
    words.push_back(std::move(folded));
  }
  return words;
}

// Every word of `category` ("words", "abbreviations" ...) in the given spellings (all spellings
// when empty) at sizes up to `limit`.
WordSet ReadCategory(const fs::path& scowl, const std::string& category, const std::vector<std::string>& spellings,
                     int limit, WordSet* accented = nullptr) {
  WordSet words;
  std::error_code failed;
  for (const auto& entry : fs::directory_iterator(scowl, failed)) {
    const std::string name = entry.path().filename().string();
    const auto dash = name.find('-'), dot = name.rfind('.');
    if (dash == std::string::npos || dot == std::string::npos || dot < dash) continue;
    const std::string spelling = name.substr(0, dash), cat = name.substr(dash + 1, dot - dash - 1);
    const int size = std::atoi(name.c_str() + dot + 1);
    if (cat != category || size <= 0 || size > limit) continue;
    if (!spellings.empty() && std::find(spellings.begin(), spellings.end(), spelling) == spellings.end()) continue;
    for (auto& w : ReadList(entry.path(), accented)) words.insert(std::move(w));
  }
  return words;
}

std::size_t CountIn(const WordSet& words, const WordSet& in) {
  return static_cast<std::size_t>(std::count_if(words.begin(), words.end(), [&](const auto& w) { return in.count(w) > 0; }));
}

void PrintList(std::ostream& out, const std::string& title, const std::vector<std::string>& words) {
  out << title << " (" << words.size() << "):";
  for (const auto& w : words) out << ' ' << w;
  out << "\n";
}

}  // namespace

std::vector<std::string> Singulars(const std::string& w) {
  std::vector<std::string> out;
  if (w.size() < 3 || w.back() != 's' || w[w.size() - 2] == 's') return out;
  out.push_back(w.substr(0, w.size() - 1));
  if (w.size() > 3 && w.compare(w.size() - 2, 2, "es") == 0) out.push_back(w.substr(0, w.size() - 2));
  if (w.size() > 4 && w.compare(w.size() - 3, 3, "ies") == 0) out.push_back(w.substr(0, w.size() - 3) + "y");
  return out;
}

std::optional<HandLists> HandLists::Load(const fs::path& folder, std::string& error) {
  auto load = [&](const char* name) {
    auto set = content::LoadWordSet((folder / name).string());
    if (!set) {
      if (error.empty()) error = (folder / name).string() + ": cannot be read";
      return WordSet{};
    }
    return *set;
  };
  HandLists lists;
  lists.twoLetter = load("two-letter-words.txt");
  lists.everyday = load("everyday-words.txt");
  lists.notWords = load("not-words.txt");
  lists.notPlurals = load("not-plurals.txt");
  lists.obscure = load("obscure-words.txt");
  lists.blocks = content::BlockList(load("blocked-tier1.txt"), load("blocked-tier2.txt"), load("blocked-allow.txt"));
  if (!error.empty()) return std::nullopt;
  return lists;
}

PolicyResult ApplyPolicy(const fs::path& scowl, const HandLists& lists) {
  PolicyResult result;
  const std::vector<std::string> spellings(std::begin(kDictionarySpellings), std::end(kDictionarySpellings));
  WordSet accented;
  const WordSet scowlWords = ReadCategory(scowl, "words", spellings, kDictionarySize, &accented);
  const WordSet abbreviations = ReadCategory(scowl, "abbreviations", {}, kLargestSize);
  const WordSet largerWords = ReadCategory(scowl, "words", {}, kLargestSize);

  // Candidates: SCOWL's words of three letters and more, the hand-kept two-letter words and the
  // everyday words SCOWL files elsewhere, less the hand-kept refusals (letter names ...).
  WordSet candidates;
  for (const auto& w : scowlWords)
    if (w.size() >= 3) candidates.insert(w);
  result.scowlWords = candidates.size();
  for (const auto& w : lists.everyday)
    if (!candidates.insert(w).second) result.everydayAlready.push_back(w);
  result.everydayAdded = lists.everyday.size() - result.everydayAlready.size();
  for (const auto& w : lists.twoLetter) candidates.insert(w);
  for (const auto& w : lists.notWords) candidates.erase(w);
  result.notWords = lists.notWords.size();

  // Never-credited words leave; credited-only ones stay and are noted.
  for (const auto& w : candidates) {
    const int tier = lists.blocks.Tier(w, &candidates);
    if (tier == 1) {
      result.neverCredited.push_back(w);
      continue;
    }
    result.accepted.insert(w);
    if (tier == 2) result.creditedOnly.push_back(w);
  }

  // A plural is accepted only with its singular: one whose singular is an abbreviation that stays
  // out ("secs" without "sec") goes too. Plurals whose singular is a SCOWL word above the chosen
  // size are only reported, for the everyday list to settle by hand.
  auto& accepted = result.accepted;
  for (auto it = accepted.begin(); it != accepted.end();) {
    const auto singulars = Singulars(*it);
    const bool hasSingular =
        std::any_of(singulars.begin(), singulars.end(), [&](const auto& s) { return accepted.count(s) > 0; });
    bool abbreviation = false, rarer = false;
    for (const auto& s : singulars) {
      abbreviation = abbreviation || (s.size() >= 3 && abbreviations.count(s));
      rarer = rarer || largerWords.count(s);
    }
    const bool exempt = hasSingular || lists.notPlurals.count(*it);
    if (!exempt && abbreviation) {
      result.droppedPlurals.push_back(*it);
      it = accepted.erase(it);
      continue;
    }
    if (!exempt && rarer) result.rarerSingulars.push_back(*it);
    ++it;
  }
  result.foldedAccepted = CountIn(accented, accepted);
  result.twoLetterAccepted = CountIn(lists.twoLetter, accepted);

  // The answer list: common words of both spellings, less credited-only and obscure words.
  WordSet notAnswers;
  for (int size : kCommonSizes)
    for (auto& w : ReadList(scowl / ("english-words." + std::to_string(size)))) {
      if (w.size() < 2 || w.size() > kMaxCommonLength || !accepted.count(w) || result.answers.count(w)) continue;
      if (lists.blocks.Tier(w, &accepted) != 0 || lists.obscure.count(w)) notAnswers.insert(w);
      else result.answers[w] = size;
    }
  result.notAnswers.assign(notAnswers.begin(), notAnswers.end());

  for (const auto& w : ReadCategory(scowl, "words", spellings, kNextSize))
    if (w.size() >= 3 && !scowlWords.count(w)) {
      ++result.nextSizeAdds;
      if (w.size() <= 5) ++result.nextSizeAddsShort;
    }
  return result;
}

bool WriteLists(const PolicyResult& result, const fs::path& folder) {
  std::ofstream words(folder / "words.txt");
  for (const auto& w : result.accepted) words << w << '\n';
  std::ofstream common(folder / "common.txt");
  common << "# The answer list: common words of 2 to " << kMaxCommonLength
         << " letters with the smallest english-words list size holding them. Generated by tools/wordlist.\n";
  for (const auto& [w, size] : result.answers) common << w << ' ' << size << '\n';
  words.close();
  common.close();
  return words.good() && common.good();
}

void PrintReport(const PolicyResult& r, std::ostream& out) {
  out << "accepted " << r.accepted.size() << " words, answer list " << r.answers.size() << "\n"
      << "  SCOWL words of 3+ letters at size " << kDictionarySize << ": " << r.scowlWords
      << " (of them folded from accented spellings: " << r.foldedAccepted << " accepted)\n"
      << "  two-letter words: " << r.twoLetterAccepted << ", everyday words added: " << r.everydayAdded
      << ", refused by hand (not-words.txt): " << r.notWords << "\n"
      << "  never credited: " << r.neverCredited.size() << ", credited only (tier 2): " << r.creditedOnly.size()
      << ", plurals left out: " << r.droppedPlurals.size() << "\n"
      << "  size " << kNextSize << " would add " << r.nextSizeAdds << " words of 3+ letters, " << r.nextSizeAddsShort
      << " of them of 3 to 5 letters\n";
  PrintList(out, "never credited (tier 1, left out)", r.neverCredited);
  PrintList(out, "credited, never an answer (tier 2)", r.creditedOnly);
  PrintList(out, "common words kept out of the answer list (tier 2 or obscure)", r.notAnswers);
  PrintList(out, "plurals left out: the singular is an abbreviation that stays out", r.droppedPlurals);
  PrintList(out, "plurals whose singular is a SCOWL word above the chosen size (settle by hand)", r.rarerSingulars);
  PrintList(out, "everyday words SCOWL already holds at the chosen size (remove from everyday-words.txt)",
            r.everydayAlready);
}

}  // namespace wordlist
