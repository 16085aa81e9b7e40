// Regenerates content/dictionary/words.txt (the accepted words) and common.txt (the answer words)
// from the SCOWL lists installed by Debian's scowl package and the hand-kept lists beside them.
// Run by hand when the word lists change; the build never runs it. The policy it carries out is
// written down in content/dictionary/PROVENANCE.md.
//
//   wordlist [--scowl /usr/share/dict/scowl] [--content content/dictionary]
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "word_rules.h"

namespace fs = std::filesystem;

namespace {

// The spellings whose word lists make up the accepted dictionary, and its size.
const char* const kDictionarySpellings[] = {"english", "american", "british", "variant_1", "british_variant_1"};
constexpr int kDictionarySize = 60;
// The next size up, counted so the choice of size can be checked against what it would add.
constexpr int kNextSize = 70;
// The common lists the answers come from: spellings shared by US and UK English.
constexpr int kCommonSizes[] = {10, 20, 35, 40};
constexpr int kMaxCommonLength = 6;
// SCOWL's sizes run to 95; the abbreviation check looks at every size.
constexpr int kLargestSize = 95;

using WordSet = std::set<std::string>;

bool IsLowerAscii(std::string_view w) {
  return !w.empty() && std::all_of(w.begin(), w.end(), [](char c) { return c >= 'a' && c <= 'z'; });
}

// Folds the accented Latin letters SCOWL uses to plain a-z ("café" -> "cafe", "Æsop" -> "AEsop").
// Returns "" for text holding any other non-ASCII character.
std::string FoldAccents(std::string_view utf8) {
  // U+00C0..U+00FF, the second byte after 0xC3 minus 0x80; '?' marks letters left unfolded.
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
    if (i + 1 >= utf8.size()) return {};
    const auto next = static_cast<unsigned char>(utf8[i + 1]);
    if (c == 0xC3 && next >= 0x80 && next <= 0xBF && kLatin1[next - 0x80][0] != '?') out += kLatin1[next - 0x80];
    else if (c == 0xC5 && next == 0x93) out += "oe";  // œ
    else if (c == 0xC5 && next == 0x92) out += "OE";
    else return {};
    ++i;
  }
  return out;
}

// SCOWL's file for one spelling, category and size holds only the words new at that size. Entries
// are folded to a-z; possessives, capitalised words and anything else outside a-z are left out.
std::vector<std::string> ReadList(const fs::path& file, std::set<std::string>* accented = nullptr) {
  std::vector<std::string> words;
  std::ifstream in(file);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::string folded = FoldAccents(line);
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
  for (const auto& entry : fs::directory_iterator(scowl)) {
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

// The singulars a word ending in -s may be the plural of: "apps" -> "app", "boxes" -> "box",
// "ladies" -> "lady". Empty for a word that cannot be a regular plural ("glass").
std::vector<std::string> Singulars(const std::string& w) {
  std::vector<std::string> out;
  if (w.size() < 3 || w.back() != 's' || w[w.size() - 2] == 's') return out;
  out.push_back(w.substr(0, w.size() - 1));
  if (w.size() > 3 && w.compare(w.size() - 2, 2, "es") == 0) out.push_back(w.substr(0, w.size() - 2));
  if (w.size() > 4 && w.compare(w.size() - 3, 3, "ies") == 0) out.push_back(w.substr(0, w.size() - 3) + "y");
  return out;
}

void PrintList(const std::string& title, const std::vector<std::string>& words) {
  std::cout << title << " (" << words.size() << "):";
  for (const auto& w : words) std::cout << ' ' << w;
  std::cout << "\n";
}

}  // namespace

int main(int argc, char** argv) {
  fs::path scowl = "/usr/share/dict/scowl";
  fs::path contentDir = "content/dictionary";
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    if (flag == "--scowl") scowl = argv[i + 1];
    else if (flag == "--content") contentDir = argv[i + 1];
    else {
      std::cerr << "usage: wordlist [--scowl DIR] [--content DIR]\n";
      return 2;
    }
  }
  if (argc % 2 == 0) {
    std::cerr << "usage: wordlist [--scowl DIR] [--content DIR]\n";
    return 2;
  }
  if (!fs::is_directory(scowl)) {
    std::cerr << "wordlist: " << scowl << " is not a folder (apt-get install scowl)\n";
    return 1;
  }
  bool readable = true;
  auto load = [&](const char* name) {
    auto set = content::LoadWordSet((contentDir / name).string());
    if (!set) {
      std::cerr << "wordlist: cannot read " << (contentDir / name).string() << "\n";
      readable = false;
      return WordSet{};
    }
    return *set;
  };
  const WordSet twoLetter = load("two-letter-words.txt"), everyday = load("everyday-words.txt"),
                notWords = load("not-words.txt"), notPlurals = load("not-plurals.txt"),
                obscure = load("obscure-words.txt");
  content::BlockList blocks(load("blocked-tier1.txt"), load("blocked-tier2.txt"), load("blocked-allow.txt"));
  if (!readable) return 1;

  const std::vector<std::string> spellings(std::begin(kDictionarySpellings), std::end(kDictionarySpellings));
  WordSet accented;
  const WordSet scowlWords = ReadCategory(scowl, "words", spellings, kDictionarySize, &accented);
  const WordSet nextSize = ReadCategory(scowl, "words", spellings, kNextSize);
  const WordSet abbreviations = ReadCategory(scowl, "abbreviations", {}, kLargestSize);
  const WordSet largerWords = ReadCategory(scowl, "words", {}, kLargestSize);

  // Candidates: SCOWL's words of three letters and more, the hand-kept two-letter words and the
  // everyday words SCOWL files elsewhere, less the hand-kept refusals (letter names ...).
  WordSet candidates;
  for (const auto& w : scowlWords)
    if (w.size() >= 3) candidates.insert(w);
  std::vector<std::string> everydayAlready;
  for (const auto& w : everyday) {
    if (candidates.count(w)) everydayAlready.push_back(w);
    candidates.insert(w);
  }
  for (const auto& w : twoLetter) candidates.insert(w);
  for (const auto& w : notWords) candidates.erase(w);

  WordSet accepted;
  std::vector<std::string> neverCredited, creditedOnly;
  for (const auto& w : candidates) {
    const int tier = blocks.Tier(w, &candidates);
    if (tier == 1) neverCredited.push_back(w);
    else {
      accepted.insert(w);
      if (tier == 2) creditedOnly.push_back(w);
    }
  }

  // A plural is accepted only with its singular: one whose singular is an abbreviation that stays
  // out ("secs" without "sec") goes too. Plurals whose singular is a SCOWL word above the chosen
  // size are only reported, for the everyday list to settle by hand.
  std::vector<std::string> droppedPlurals, rarerSingulars;
  for (auto it = accepted.begin(); it != accepted.end();) {
    const auto singulars = Singulars(*it);
    const bool hasSingular = std::any_of(singulars.begin(), singulars.end(), [&](const auto& s) { return accepted.count(s) > 0; });
    bool abbreviation = false, rarer = false;
    for (const auto& s : singulars) {
      abbreviation = abbreviation || (s.size() >= 3 && abbreviations.count(s));
      rarer = rarer || largerWords.count(s);
    }
    if (!hasSingular && abbreviation && !notPlurals.count(*it)) {
      droppedPlurals.push_back(*it);
      it = accepted.erase(it);
      continue;
    }
    if (!hasSingular && rarer && !notPlurals.count(*it)) rarerSingulars.push_back(*it);
    ++it;
  }

  // The answer list: common words of both spellings, less credited-only and obscure words.
  std::map<std::string, int> common;
  std::vector<std::string> notAnswers;
  for (int size : kCommonSizes)
    for (auto& w : ReadList(scowl / ("english-words." + std::to_string(size)))) {
      if (w.size() < 2 || w.size() > static_cast<std::size_t>(kMaxCommonLength) || !accepted.count(w) || common.count(w))
        continue;
      if (blocks.Tier(w, &accepted) != 0 || obscure.count(w)) {
        if (std::find(notAnswers.begin(), notAnswers.end(), w) == notAnswers.end()) notAnswers.push_back(w);
        continue;
      }
      common[w] = size;
    }
  std::sort(notAnswers.begin(), notAnswers.end());

  std::ofstream words(contentDir / "words.txt");
  for (const auto& w : accepted) words << w << '\n';
  std::ofstream commonOut(contentDir / "common.txt");
  commonOut << "# The answer list: common words of 2 to " << kMaxCommonLength
            << " letters with the smallest english-words list size holding them. Generated by tools/wordlist.\n";
  for (const auto& [w, size] : common) commonOut << w << ' ' << size << '\n';

  const auto countIn = [](const WordSet& words, const WordSet& in) {
    return std::count_if(words.begin(), words.end(), [&](const auto& w) { return in.count(w) > 0; });
  };
  std::cout << "accepted " << accepted.size() << " words, answer list " << common.size() << "\n"
            << "  SCOWL words of 3+ letters at size " << kDictionarySize << ": "
            << std::count_if(scowlWords.begin(), scowlWords.end(), [](const auto& w) { return w.size() >= 3; })
            << " (of them folded from accented spellings: " << countIn(accented, accepted) << " accepted)\n"
            << "  two-letter words: " << countIn(twoLetter, accepted) << ", everyday words added: "
            << everyday.size() - everydayAlready.size() << ", refused by hand (not-words.txt): " << notWords.size() << "\n"
            << "  never credited: " << neverCredited.size() << ", credited only (tier 2): " << creditedOnly.size()
            << ", plurals left out: " << droppedPlurals.size() << "\n";
  std::vector<std::string> wouldAdd;
  for (const auto& w : nextSize)
    if (w.size() >= 3 && !scowlWords.count(w)) wouldAdd.push_back(w);
  std::cout << "  size " << kNextSize << " would add " << wouldAdd.size() << " words of 3+ letters, "
            << std::count_if(wouldAdd.begin(), wouldAdd.end(), [](const auto& w) { return w.size() <= 5; })
            << " of them of 3 to 5 letters\n";
  PrintList("never credited (tier 1, left out)", neverCredited);
  PrintList("credited, never an answer (tier 2)", creditedOnly);
  PrintList("common words kept out of the answer list (tier 2 or obscure)", notAnswers);
  PrintList("plurals left out: the singular is an abbreviation that stays out", droppedPlurals);
  PrintList("plurals whose singular is a SCOWL word above the chosen size (settle by hand)", rarerSingulars);
  PrintList("everyday words SCOWL already holds at the chosen size (remove from everyday-words.txt)", everydayAlready);
  return words && commonOut ? 0 : 1;
}
