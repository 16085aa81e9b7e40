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

// One synset as the card needs it.
struct Synset {
  std::string gloss;
  std::vector<std::string> words;  // its lemmas as WordNet writes them ("ETA", "Lee", "lee_side")
  bool instance = false;           // an instance of something: a particular person, place or group
};

struct WordNet {
  // lemma -> per part of speech, its synset offsets in sense order.
  std::map<std::string, std::array<std::vector<std::string>, 4>> index;
  // "lemma%type" -> tagged uses summed over its senses of that part of speech.
  std::map<std::string, int> tagged;
  // inflected form -> base forms, per part of speech (the .exc files).
  std::array<std::multimap<std::string, std::string>, 4> exceptions;
  std::array<std::map<std::string, Synset>, 4> synsetCache;
  fs::path folder;
};

// WordNet's `quoted' words and ``quoted'' phrases in plain double quotes, and a gloss cut off
// inside a bracket ("( a movie") ended before it.
std::string CleanGloss(const std::string& gloss) {
  std::string out;
  bool quoting = false;  // inside a `word', whose closing mark is an apostrophe
  bool inDouble = false;  // inside a "phrase": a `word' in it takes single quotes
  for (std::size_t i = 0; i < gloss.size(); ++i) {
    const bool letterNext = i + 1 < gloss.size() && std::isalpha(static_cast<unsigned char>(gloss[i + 1]));
    if (gloss.compare(i, 2, "``") == 0 || gloss.compare(i, 2, "''") == 0) {
      out += '"';
      ++i;
    } else if (gloss[i] == '`') {
      out += inDouble ? '\'' : '"';
      quoting = true;
    } else if (gloss[i] == '\'' && quoting && !letterNext) {
      out += inDouble ? '\'' : '"';
      quoting = false;
    } else {
      if (gloss[i] == '"') inDouble = !inDouble;
      out += gloss[i];
    }
  }
  // An opening bracket never closed: the text after it is a fragment.
  int depth = 0;
  std::size_t open = std::string::npos;
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (out[i] == '(' && depth++ == 0) open = i;
    if (out[i] == ')' && depth > 0) --depth;
  }
  if (depth > 0 && open != std::string::npos) out.resize(open);
  // Brackets with nothing left inside them, and stray spaces.
  for (std::size_t at; (at = out.find("( ")) != std::string::npos;) out.erase(at + 1, 1);
  for (std::size_t at; (at = out.find(" )")) != std::string::npos;) out.erase(at, 1);
  for (std::size_t at; (at = out.find("()")) != std::string::npos;) out.erase(at, 2);
  for (std::size_t at; (at = out.find("  ")) != std::string::npos;) out.erase(at, 1);
  // A lemma written into the gloss ("in_an_arch_manner") reads as words.
  std::replace(out.begin(), out.end(), '_', ' ');
  // A usage note or a field label before the meaning: "(usually followed by "to") able to ...".
  if (!out.empty() && out[0] == '(')
    if (auto close = out.find(')'); close != std::string::npos && close + 2 < out.size())
      out.erase(0, out.find_first_not_of(' ', close + 1));
  // A long gloss keeps its first clause where that says enough on its own.
  if (auto semicolon = out.find("; "); out.size() > 90 && semicolon != std::string::npos && semicolon >= 25)
    out.resize(semicolon);
  while (!out.empty() && (out.back() == ' ' || out.back() == ';' || out.back() == ',' || out.back() == ':')) out.pop_back();
  out.erase(0, std::min(out.size(), out.find_first_not_of(' ')));
  return out;
}

const Synset& ReadSynset(WordNet& wn, std::size_t part, const std::string& offset) {
  auto& cache = wn.synsetCache[part];
  if (auto it = cache.find(offset); it != cache.end()) return it->second;
  Synset synset;
  std::ifstream data(wn.folder / (std::string("data.") + kParts[part].file), std::ios::binary);
  data.seekg(std::stoll(offset));
  std::string line;
  std::getline(data, line);
  const auto bar = line.find(" | ");
  // "offset lex_filenum ss_type w_cnt(hex) word lex_id ... p_cnt pointer(4 fields)... | gloss"
  std::istringstream fields(line.substr(0, bar));
  std::string skip, count;
  fields >> skip >> skip >> skip >> count;
  const int words = static_cast<int>(std::strtol(count.c_str(), nullptr, 16));
  for (int i = 0; i < words && fields >> skip; ++i) {
    synset.words.push_back(skip);
    fields >> skip;  // lex_id
  }
  int pointers = 0;
  fields >> pointers;
  for (int i = 0; i < pointers; ++i) {
    std::string symbol, target, pos, sourceTarget;
    fields >> symbol >> target >> pos >> sourceTarget;
    if (symbol == "@i") synset.instance = true;
  }
  if (bar != std::string::npos) {
    std::string gloss = line.substr(bar + 3);
    // Keep the definition; the quoted examples after it are too long for a card.
    if (auto quote = gloss.find("; \""); quote != std::string::npos) gloss.resize(quote);
    if (auto quote = gloss.find(";\""); quote != std::string::npos) gloss.resize(quote);
    if (auto quote = gloss.find(" \""); quote != std::string::npos && quote < 2) gloss.clear();
    while (!gloss.empty() && (gloss.back() == ' ' || gloss.back() == ';')) gloss.pop_back();
    synset.gloss = CleanGloss(gloss);
  }
  return cache[offset] = std::move(synset);
}

// True when the sense belongs to a name: WordNet writes the lemma with a capital there (ETA the
// group, Lee the general, Laws the scriptures) or makes the synset an instance of a kind.
bool NameSense(const Synset& synset, const std::string& lemma) {
  if (synset.instance) return true;
  for (const auto& w : synset.words) {
    const std::string bare = w.substr(0, w.find('('));  // "galore(ip)": an adjective's position mark
    std::string lower = bare;
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    if (lower == lemma) return bare != lower;
  }
  return false;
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

// The name senses a run passed over, for the closing figures.
std::set<std::string> namesDropped;

// The first common sense of the most used part of speech of a lemma: name senses are passed
// over (the word's own common sense comes next, if it has one); an unsuitable first common sense
// gives no meaning, since a later one would mislead about the word's usual meaning.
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
      const Synset& synset = ReadSynset(wn, p, offset);
      if (NameSense(synset, lemma)) {
        namesDropped.insert(lemma);
        continue;
      }
      if (Suitable(synset.gloss)) return Sense{kParts[p].name, synset.gloss};
      if (std::getenv("MEANINGS_SHOW_WITHHELD")) std::cerr << lemma << ": withheld: " << synset.gloss << "\n";
      break;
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
    const Synset& synset = ReadSynset(wn, p, offsets[static_cast<std::size_t>(choice.second) - 1]);
    if (Suitable(synset.gloss)) return Sense{kParts[p].name, synset.gloss};
  }
  return std::nullopt;
}

// True when the lemma has a common (not name) sense in WordNet.
bool HasCommonSense(WordNet& wn, const std::string& lemma) {
  auto it = wn.index.find(lemma);
  if (it == wn.index.end()) return false;
  for (std::size_t p = 0; p < kParts.size(); ++p)
    for (const auto& offset : it->second[p])
      if (!NameSense(ReadSynset(wn, p, offset), lemma)) return true;
  return false;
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
  // The exception lists of adjectives and adverbs hold comparatives and superlatives only.
  const char* const degree = word.ends_with("st") ? "Superlative of " : "Comparative of ";
  const char* labels[] = {"Plural of ", pastForm ? "Past of " : "Form of ", degree, degree};
  for (std::size_t p = 0; p < kParts.size(); ++p) {
    auto [first, last] = wn.exceptions[p].equal_range(word);
    for (auto it = first; it != last; ++it) out.push_back({it->second, p, labels[p], true});
  }
  auto ends = [&](const std::string& s) { return word.size() > s.size() + 1 && word.ends_with(s); };
  auto stem = [&](std::size_t cut, const std::string& add) { return word.substr(0, word.size() - cut) + add; };
  if (ends("men")) out.push_back({stem(3, "man"), 0, "Plural of "});
  if (ends("ies")) out.push_back({stem(3, "y"), 0, "Plural of "});
  // -es follows s, x, z, ch, sh and o (boxes, wishes, goes); runes is rune plus -s, never run.
  const bool esEnding = ends("es") && [&] {
    const std::string base = stem(2, "");
    return base.ends_with("s") || base.ends_with("x") || base.ends_with("z") || base.ends_with("ch") ||
           base.ends_with("sh") || base.ends_with("o");
  }();
  if (esEnding) out.push_back({stem(2, ""), 0, "Plural of "});
  if (ends("s") && !ends("ss")) out.push_back({stem(1, ""), 0, "Plural of "});
  if (ends("ies")) out.push_back({stem(3, "y"), 1, "Form of "});
  if (esEnding) out.push_back({stem(2, ""), 1, "Form of "});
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
  fs::path out;
  const char* const usage = "usage: meanings [--wordnet DIR] [--content DIR] [--out FILE]\n";
  if (argc % 2 == 0) {
    std::cerr << usage;
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--wordnet") wn.folder = argv[i + 1];
    else if (flag == "--content") content = argv[i + 1];
    else if (flag == "--out") out = argv[i + 1];
    else {
      std::cerr << usage;
      return 2;
    }
  }
  if (out.empty()) out = content / "meanings.txt";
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
    // The game's own line wins over a chosen sense: both are hand calls, the own line the later one.
    if (auto choice = chosen.find(word); choice != chosen.end() && !own.count(word))
      sense = ChosenSense(wn, word, choice->second);
    if (!sense) {
      // A form players know as an inflection (found, felt, saw, lied, days) reads as one where
      // its base is far more used than the word WordNet also lists under that spelling. Within a part of speech the longest
      // accepted base is the form's own (panes: pane, not pan; cuter: cute, not cut); across parts
      // the more used base wins (does: do, not doe). A base must itself be an accepted word (was is
      // not the plural of "wa"). The game's own line wins over all of them.
      const int ownUses = TaggedUses(wn, word);
      std::optional<Sense> inflected;
      bool irregular = false, comparative = false;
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
          // The game's own line for the base, where it is that part of speech (dogs: our dog).
          if (auto line = own.find(inflection->base); line != own.end()) {
            std::istringstream fields(line->second);
            std::string w, pos, meaning;
            std::getline(fields, w, '\t'), std::getline(fields, pos, '\t'), std::getline(fields, meaning);
            if (pos == kParts[inflection->part].name && !meaning.empty()) {
              meaning[0] = static_cast<char>(std::tolower(static_cast<unsigned char>(meaning[0])));
              base = Sense{pos, meaning};
            }
          }
          if (auto choice = chosen.find(inflection->base);
              !base && choice != chosen.end() && choice->second.first == kParts[inflection->part].name)
            base = ChosenSense(wn, inflection->base, choice->second);
          if (!base) base = BestSense(wn, inflection->base, inflection->part);
          if (base) {
            inflected = Sense{base->pos, inflection->label + inflection->base + ": " + base->gloss};
            irregular = inflection->irregular;
            comparative = inflection->part == 2;
            bestUses = uses;
          }
        }
      }
      // A regular plural or verb form reads as its base too where the base is far more used
      // (lied: lie, not the German song; days: day), and so does any form whose own senses are
      // all names (laws). Comparatives keep a word of their own (outer, not "more out").
      const bool farMoreUsed = bestUses >= 5 && (irregular ? bestUses > 2 * ownUses : bestUses > 4 * ownUses);
      const bool preferInflection =
          inflected && ((farMoreUsed && (irregular || !comparative)) || !HasCommonSense(wn, word));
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
  int names = 0;
  std::string nameList;
  for (const auto& word : words)
    if (word.size() <= kMaxLength && namesDropped.count(word)) ++names, nameList += " " + word;
  std::cout << "meanings: " << written << " of " << considered << " words of up to " << kMaxLength
            << " letters have a meaning (" << withheld << " withheld by hand) -> " << out << "\n"
            << "meanings: " << names << " words had a name sense passed over" << (names ? ":" : "") << nameList << "\n";
  return 0;
}
