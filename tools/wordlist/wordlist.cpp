// Regenerates content/dictionary/words.txt (the accepted words) and common.txt (the answer words)
// from the SCOWL lists installed by Debian's scowl package and the hand-kept lists beside them.
// Run by hand when the word lists change; the build never runs it. The policy it carries out is
// written down in content/dictionary/PROVENANCE.md.
//
//   wordlist [--scowl /usr/share/dict/scowl] [--content content/dictionary]
#include <filesystem>
#include <iostream>
#include <string>

#include "word_policy.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
  fs::path scowl = "/usr/share/dict/scowl";
  fs::path contentDir = "content/dictionary";
  const char* const usage = "usage: wordlist [--scowl DIR] [--content DIR]\n";
  if (argc % 2 == 0) {
    std::cerr << usage;
    return 2;
  }
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string flag = argv[i];
    if (flag == "--scowl") scowl = argv[i + 1];
    else if (flag == "--content") contentDir = argv[i + 1];
    else {
      std::cerr << usage;
      return 2;
    }
  }
  if (!fs::is_directory(scowl)) {
    std::cerr << "wordlist: " << scowl << " is not a folder (apt-get install scowl)\n";
    return 1;
  }
  std::string error;
  const auto lists = wordlist::HandLists::Load(contentDir, error);
  if (!lists) {
    std::cerr << "wordlist: " << error << "\n";
    return 1;
  }
  const auto result = wordlist::ApplyPolicy(scowl, *lists);
  if (!wordlist::WriteLists(result, contentDir)) {
    std::cerr << "wordlist: cannot write words.txt and common.txt in " << contentDir << "\n";
    return 1;
  }
  wordlist::PrintReport(result, std::cout);
  return 0;
}
