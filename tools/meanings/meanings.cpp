// Writes content/dictionary/meanings.txt: one line per accepted word of up to six letters that has
// a meaning a family game can show, "word<TAB>part of speech<TAB>meaning". Run by hand when the
// word list changes (it needs Debian's wordnet-base); the build only reads the committed file.
//
//   meanings [--wordnet /usr/share/wordnet] [--content content/dictionary]
//
// The sense shown is the one players meet most: WordNet numbers each part of speech's senses by
// how often they were seen in its tagged texts, so the first sense of the part of speech with the
// most tagged uses wins. A sense whose gloss is crude, sexual, violent or marked as a slur is
// passed over for the next one; a word left with none gets no line, and the game says it has no
// meaning stored. Inflected forms (cats, ran, bigger) point at their base word's meaning. Words
// WordNet leaves out (of, she, ouch) take the game's own line from meanings-own.txt.
#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kMaxLength = 6;

struct PartOfSpeech {
  const char* file;   // index.<file>, data.<file>, <file>.exc
  const char* name;   // what the card shows
  char senseType;     // the digit in a sense key: 1 noun, 2 verb, 3 adjective, 4 adverb
};
constexpr std::array<PartOfSpeech, 4> kParts{{
    {"noun", "noun", '1'}, {"verb", "verb", '2'}, {"adj", "adjective", '3'}, {"adv", "adverb", '4'}}};

// A gloss with any of these is not shown to a family: crude or sexual senses, slurs, violence.
// Each is matched at the start of a word of the gloss, so "kill" finds "killing" but not "skill".
const char* const kUnsuitable[] = {
    "offensive term", "offensive name", "(offensive", "vulgar", "obscene", "disparaging", "derogatory", "slur",
    "sexual",
    "genital", "penis", "vagina", "vulva", "testicle", "scrotum", "anus", "buttocks",
    "copulat", "intercourse", "prostitut", "whore", "masturbat", "orgasm", "erotic", "porn",
    "semen", "excrement", "feces", "faeces", "urinat", "defecat", "homosexual", "lesbian",
    "murder", "kill", "rape", "torture", "suicide", "lynch", "negro", "racial", "ethnic",
    "narcotic", "heroin", "cocaine", "marijuana", "drunken", "intoxicat", "slang for", "slang term"};

struct Sense {
  std::string pos;
  std::string gloss;
};

struct WordNet {
  // lemma -> per part of speech, its synset offsets in sense order.
  std::map<std::string, std::array<std::vector<std::string>, 4>> index;
  // "lemma%type" -> tagged uses summed over its senses of that part of speech.
  std::map<std::string, int> tagged;
  // inflected form -> base forms, per part of speech (the .exc files).
  std::array<std::multimap<std::string, std::string>, 4> exceptions;
  std::array<std::map<std::string, std::string>, 4> glossCache;
  fs::path folder;
};

std::string Gloss(WordNet& wn, std::size_t part, const std::string& offset) {
  auto& cache = wn.glossCache[part];
  if (auto it = cache.find(offset); it != cache.end()) return it->second;
  std::ifstream data(wn.folder / (std::string("data.") + kParts[part].file), std::ios::binary);
  data.seekg(std::stoll(offset));
  std::string line;
  std::getline(data, line);
  std::string gloss;
  if (auto bar = line.find(" | "); bar != std::string::npos) {
    gloss = line.substr(bar + 3);
    // Keep the definition; the quoted examples after it are too long for a card.
    if (auto quote = gloss.find("; \""); quote != std::string::npos) gloss.resize(quote);
    if (auto quote = gloss.find(" \""); quote != std::string::npos && quote < 2) gloss.clear();
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == ';')) gloss.pop_back();
  }
  cache[offset] = gloss;
  return gloss;
}

bool Suitable(const std::string& gloss) {
  if (gloss.size() < 3) return false;
  std::string lower = gloss;
  std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
  for (const char* bad : kUnsuitable)
    for (auto at = lower.find(bad); at != std::string::npos; at = lower.find(bad, at + 1))
      if (at == 0 || !std::isalpha(static_cast<unsigned char>(lower[at - 1]))) return false;
  return true;
}

void LoadIndex(WordNet& wn) {
  for (std::size_t p = 0; p < kParts.size(); ++p) {
    std::ifstream in(wn.folder / (std::string("index.") + kParts[p].file));
    std::string line;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == ' ') continue;  // licence header
      std::istringstream fields(line);
      std::string lemma, pos;
      int synsets = 0, pointers = 0;
      fields >> lemma >> pos >> synsets >> pointers;
      for (int i = 0; i < pointers; ++i) fields >> pos;
      int senseCount = 0, tagsense = 0;
      fields >> senseCount >> tagsense;
      auto& offsets = wn.index[lemma][p];
      std::string offset;
      while (fields >> offset) offsets.push_back(offset);
    }
    std::ifstream exc(wn.folder / (std::string(kParts[p].file) + ".exc"));
    while (std::getline(exc, line)) {
      std::istringstream fields(line);
      std::string form, base;
      fields >> form;
      while (fields >> base) wn.exceptions[p].emplace(form, base);
    }
  }
  // cntlist.rev: "lemma%type:...  sense_number  tag_count"; adjective satellites (5) count as adjectives.
  std::ifstream counts(wn.folder / "cntlist.rev");
  std::string key;
  int sense = 0, count = 0;
  while (counts >> key >> sense >> count) {
    const auto percent = key.find('%');
    if (percent == std::string::npos || percent + 1 >= key.size()) continue;
    char type = key[percent + 1] == '5' ? '3' : key[percent + 1];
    wn.tagged[key.substr(0, percent) + "%" + type] += count;
  }
}

// The most used suitable sense of a lemma, across its parts of speech.
std::optional<Sense> BestSense(WordNet& wn, const std::string& lemma, std::optional<std::size_t> onlyPart = {}) {
  auto it = wn.index.find(lemma);
  if (it == wn.index.end()) return std::nullopt;
  std::vector<std::pair<int, std::size_t>> order;
  for (std::size_t p = 0; p < kParts.size(); ++p) {
    if (it->second[p].empty() || (onlyPart && *onlyPart != p)) continue;
    const auto found = wn.tagged.find(lemma + "%" + kParts[p].senseType);
    // Ties (words never tagged) fall back to noun, verb, adjective, adverb.
    order.emplace_back(-(found == wn.tagged.end() ? 0 : found->second), p);
  }
  std::sort(order.begin(), order.end());
  for (const auto& [negCount, p] : order)
    for (const auto& offset : it->second[p]) {
      std::string gloss = Gloss(wn, p, offset);
      if (Suitable(gloss)) return Sense{kParts[p].name, gloss};
      if (std::getenv("MEANINGS_SHOW_WITHHELD")) std::cerr << lemma << ": withheld: " << gloss << "\n";
      break;  // only the first sense: a later one would mislead about the word's usual meaning
    }
  return std::nullopt;
}

std::optional<Sense> ChosenSense(WordNet& wn, const std::string& lemma, const std::pair<std::string, int>& choice) {
  auto it = wn.index.find(lemma);
  if (it == wn.index.end()) return std::nullopt;
  for (std::size_t p = 0; p < kParts.size(); ++p) {
    if (choice.first != kParts[p].name) continue;
    const auto& offsets = it->second[p];
    if (static_cast<std::size_t>(choice.second) > offsets.size()) return std::nullopt;
    std::string gloss = Gloss(wn, p, offsets[static_cast<std::size_t>(choice.second) - 1]);
    if (Suitable(gloss)) return Sense{kParts[p].name, gloss};
  }
  return std::nullopt;
}

// Tagged uses of a lemma over all its parts of speech.
int TaggedUses(const WordNet& wn, const std::string& lemma) {
  int uses = 0;
  for (const auto& part : kParts)
    if (auto it = wn.tagged.find(lemma + "%" + part.senseType); it != wn.tagged.end()) uses += it->second;
  return uses;
}

struct Inflection {
  std::string base;
  std::size_t part;
  std::string label;
  bool irregular = false;  // from WordNet's exception lists (ran, mice), not a regular ending
};

// Inflected forms a player spells, with the base they come from (WordNet's own rules, in short).
std::vector<Inflection> Bases(const WordNet& wn, const std::string& word) {
  std::vector<Inflection> out;
  const bool pastForm = !word.ends_with("s") && !word.ends_with("ing");
  const char* labels[] = {"Plural of ", pastForm ? "Past of " : "Form of ", "Form of ", "Form of "};
  for (std::size_t p = 0; p < kParts.size(); ++p) {
    auto [first, last] = wn.exceptions[p].equal_range(word);
    for (auto it = first; it != last; ++it) out.push_back({it->second, p, labels[p], true});
  }
  auto ends = [&](const std::string& s) { return word.size() > s.size() + 1 && word.ends_with(s); };
  auto stem = [&](std::size_t cut, const std::string& add) { return word.substr(0, word.size() - cut) + add; };
  if (ends("men")) out.push_back({stem(3, "man"), 0, "Plural of "});
  if (ends("ies")) out.push_back({stem(3, "y"), 0, "Plural of "});
  if (ends("es")) out.push_back({stem(2, ""), 0, "Plural of "});
  if (ends("s") && !ends("ss")) out.push_back({stem(1, ""), 0, "Plural of "});
  if (ends("ies")) out.push_back({stem(3, "y"), 1, "Form of "});
  if (ends("es")) out.push_back({stem(2, ""), 1, "Form of "});
  if (ends("s") && !ends("ss")) out.push_back({stem(1, ""), 1, "Form of "});
  if (ends("ied")) out.push_back({stem(3, "y"), 1, "Past of "});
  if (ends("ed")) {
    out.push_back({stem(2, ""), 1, "Past of "});
    out.push_back({stem(1, ""), 1, "Past of "});
    if (word.size() > 4 && word[word.size() - 3] == word[word.size() - 4]) out.push_back({stem(3, ""), 1, "Past of "});
  }
  if (ends("ing")) {
    out.push_back({stem(3, ""), 1, "Form of "});
    out.push_back({stem(3, "e"), 1, "Form of "});
    if (word.size() > 5 && word[word.size() - 4] == word[word.size() - 5]) out.push_back({stem(4, ""), 1, "Form of "});
  }
  if (ends("er")) {
    out.push_back({stem(2, ""), 2, "Comparative of "});
    out.push_back({stem(1, ""), 2, "Comparative of "});
  }
  if (ends("est")) {
    out.push_back({stem(3, ""), 2, "Superlative of "});
    out.push_back({stem(2, ""), 2, "Superlative of "});
  }
  return out;
}

std::vector<std::string> ReadWords(const fs::path& path) {
  std::vector<std::string> words;
  std::ifstream in(path);
  std::string line;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line[0] != '#') words.push_back(line);
  }
  return words;
}

}  // namespace

int main(int argc, char** argv) {
  WordNet wn;
  wn.folder = "/usr/share/wordnet";
  fs::path content = "content/dictionary";
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--wordnet") wn.folder = argv[i + 1];
    else if (flag == "--content") content = argv[i + 1];
    else {
      std::cerr << "usage: meanings [--wordnet DIR] [--content DIR]\n";
      return 2;
    }
  }
  if (!fs::exists(wn.folder / "index.noun")) {
    std::cerr << "meanings: no WordNet data in " << wn.folder << " (apt-get install wordnet-base)\n";
    return 1;
  }
  LoadIndex(wn);
  const auto words = ReadWords(content / "words.txt");
  const std::set<std::string> accepted(words.begin(), words.end());
  std::set<std::string> noMeaning;
  for (const auto& w : ReadWords(content / "meanings-withheld.txt")) noMeaning.insert(w.substr(0, w.find(' ')));
  // "word part N": the Nth sense of that part is the one players know (the count put another first).
  std::map<std::string, std::pair<std::string, int>> chosen;
  for (const auto& line : ReadWords(content / "meanings-chosen.txt")) {
    std::istringstream fields(line);
    std::string word, part;
    int n = 0;
    if (fields >> word >> part >> n && n > 0) chosen[word] = {part, n};
  }

  // The game's own lines for everyday words WordNet leaves out ("of", "she", "ouch").
  std::map<std::string, std::string> own;
  for (const auto& line : ReadWords(content / "meanings-own.txt")) own[line.substr(0, line.find('\t'))] = line;

  const fs::path out = content / "meanings.txt";
  std::ofstream file(out.string() + ".new");
  file << "# word\tpart of speech\tmeaning (WordNet 3.0, see PROVENANCE.md); written by tools/meanings\n";
  int written = 0, considered = 0, withheld = 0;
  for (const auto& word : words) {
    if (word.size() > kMaxLength) continue;
    ++considered;
    if (noMeaning.count(word)) {
      ++withheld;
      continue;
    }
    std::optional<Sense> sense;
    if (auto choice = chosen.find(word); choice != chosen.end()) sense = ChosenSense(wn, word, choice->second);
    if (!sense) {
      // A form players know as an irregular inflection (found, felt, saw) reads as one where its
      // base is far more used than the word WordNet also lists under that spelling; a regular
      // ending (outer, panes) never hides a word of its own. Within a part of speech the longest
      // accepted base is the form's own (panes: pane, not pan; cuter: cute, not cut); across parts
      // the more used base wins (does: do, not doe). A base must itself be an accepted word (was is
      // not the plural of "wa"). The game's own line wins over all of them.
      const int ownUses = TaggedUses(wn, word);
      std::optional<Sense> inflected;
      bool irregular = false;
      int bestUses = -1;
      if (!own.count(word)) {
        const std::vector<Inflection> bases = Bases(wn, word);
        std::array<const Inflection*, 4> longest{};
        for (const auto& inflection : bases) {
          if (!accepted.count(inflection.base) || noMeaning.count(inflection.base)) continue;
          // The base must be that part of speech in WordNet (does: the verb do, not a verb "doe").
          if (auto it = wn.index.find(inflection.base); it == wn.index.end() || it->second[inflection.part].empty())
            continue;
          const Inflection*& best = longest[inflection.part];
          if (best == nullptr || (inflection.irregular && !best->irregular) ||
              (inflection.irregular == best->irregular && inflection.base.size() > best->base.size()))
            best = &inflection;
        }
        for (const Inflection* inflection : longest) {
          if (inflection == nullptr) continue;
          const auto found = wn.tagged.find(inflection->base + "%" + kParts[inflection->part].senseType);
          const int uses = found == wn.tagged.end() ? 0 : found->second;
          if (uses <= bestUses) continue;
          std::optional<Sense> base;
          if (auto choice = chosen.find(inflection->base);
              choice != chosen.end() && choice->second.first == kParts[inflection->part].name)
            base = ChosenSense(wn, inflection->base, choice->second);
          if (!base) base = BestSense(wn, inflection->base, inflection->part);
          if (base) {
            inflected = Sense{base->pos, inflection->label + inflection->base + ": " + base->gloss};
            irregular = inflection->irregular;
            bestUses = uses;
          }
        }
      }
      const bool preferInflection = inflected && irregular && bestUses >= 5 && bestUses > 2 * ownUses;
      if (!preferInflection && !own.count(word)) sense = BestSense(wn, word);
      if (!sense && !own.count(word)) sense = inflected;
    }
    if (!sense) {
      if (auto it = own.find(word); it != own.end()) {
        file << it->second << '\n';
        ++written;
      }
      continue;
    }
    std::string gloss = sense->gloss;
    gloss[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(gloss[0])));
    for (char& c : gloss)
      if (c == '\t') c = ' ';
    file << word << '\t' << sense->pos << '\t' << gloss << '\n';
    ++written;
  }
  file.close();
  fs::rename(out.string() + ".new", out);
  std::cout << "meanings: " << written << " of " << considered << " words of up to " << kMaxLength
            << " letters have a meaning (" << withheld << " withheld by hand) -> " << out << "\n";
  return 0;
}
