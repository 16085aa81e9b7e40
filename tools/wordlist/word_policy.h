#pragma once
// The dictionary's word policy (content/dictionary/PROVENANCE.md) applied to SCOWL's lists and the
// hand-kept lists: which words are accepted (words.txt) and which may be answers (common.txt).
#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <ostream>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "word_rules.h"

namespace wordlist {

using WordSet = std::set<std::string>;

// The singulars a word ending in -s may be the plural of: "apps" -> "app", "boxes" -> "box",
// "ladies" -> "lady". Empty for a word that cannot be a regular plural ("glass").
std::vector<std::string> Singulars(const std::string& word);

// The hand-kept lists of content/dictionary the policy reads.
struct HandLists {
  WordSet twoLetter, everyday, notWords, notPlurals, obscure;
  content::BlockList blocks;

  // nullopt, with the unreadable file in `error`, when one cannot be read.
  static std::optional<HandLists> Load(const std::filesystem::path& folder, std::string& error);
};

struct PolicyResult {
  WordSet accepted;                    // words.txt
  std::map<std::string, int> answers;  // common.txt: word -> smallest common size holding it
  // What each step left out or flagged, for the report.
  std::vector<std::string> neverCredited, creditedOnly, notAnswers, droppedPlurals, rarerSingulars, everydayAlready;
  std::size_t scowlWords = 0, foldedAccepted = 0, twoLetterAccepted = 0, everydayAdded = 0, notWords = 0;
  std::size_t nextSizeAdds = 0, nextSizeAddsShort = 0;  // what the next SCOWL size up would add
};

// Reads the SCOWL folder (as Debian's scowl package lays it out) and applies the policy.
PolicyResult ApplyPolicy(const std::filesystem::path& scowl, const HandLists& lists);

// Writes words.txt and common.txt into `folder`; false when either cannot be written.
bool WriteLists(const PolicyResult& result, const std::filesystem::path& folder);

// The figures PROVENANCE.md quotes, then every list a maintainer reads after a run.
void PrintReport(const PolicyResult& result, std::ostream& out);

}  // namespace wordlist
