// The word policy on a small SCOWL-shaped fixture (fixtures/scowl) and hand-kept lists
// (fixtures/content): each step of the policy shows in what it accepts, leaves out and reports.
#include "word_policy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using wordlist::WordSet;
using Words = std::vector<std::string>;

namespace {

const fs::path kFixtures = QUILLORY_WORDLIST_FIXTURES;

wordlist::PolicyResult ApplyToFixture() {
  std::string error;
  auto lists = wordlist::HandLists::Load(kFixtures / "content", error);
  EXPECT_TRUE(lists) << error;
  return lists ? wordlist::ApplyPolicy(kFixtures / "scowl", *lists) : wordlist::PolicyResult{};
}

TEST(WordPolicy, AccentsFoldToPlainLettersKeepingCaseAndOtherTextIsRefused) {
  const std::pair<const char*, const char*> cases[] = {
      {"caf\xC3\xA9", "cafe"},        {"attach\xC3\xA9s", "attaches"}, {"na\xC3\xAFve", "naive"},
      {"\xC3\x86sop", "AEsop"},       {"s\xC5\x93ur", "soeur"},        {"stra\xC3\x9F" "e", "strasse"},
      {"plain", "plain"},             {"\xC3\x97", ""},                 // the multiplication sign is no letter
      {"\xE6\x97\xA5", ""},           {"caf\xC3", ""},                  // another script; a cut-off sequence
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(content::FoldAccents(in), out) << in;
}

TEST(WordPolicy, APluralNamesEverySingularItMayComeFrom) {
  EXPECT_EQ(wordlist::Singulars("apps"), (Words{"app"}));
  EXPECT_EQ(wordlist::Singulars("boxes"), (Words{"boxe", "box"}));
  EXPECT_EQ(wordlist::Singulars("ladies"), (Words{"ladie", "ladi", "lady"}));
  EXPECT_EQ(wordlist::Singulars("glass"), Words{});
  EXPECT_EQ(wordlist::Singulars("us"), Words{});
}

TEST(WordPolicy, TheFixtureGivesEachClassItsPlace) {
  const auto r = ApplyToFixture();
  // Folded entries are kept once (attachés and attaches); capitalised and possessive entries, letter
  // names (ems), two-letter SCOWL entries (es), never-credited forms and compounds, and plurals of
  // abbreviations that stay out (secs) are not accepted; the everyday and two-letter lists are.
  EXPECT_EQ(r.accepted, (WordSet{"app", "apps", "attache", "attaches", "box", "boxes", "bull", "cafe", "cafes", "cat",
                                  "cats", "color", "corps", "crepe", "gin", "house", "ion", "naif", "naive", "ok", "orca",
                                  "pliers", "soeur", "therapy", "titmouse"}));
  EXPECT_EQ(r.neverCredited, (Words{"bullshit", "rape", "raped", "tit"}));
  EXPECT_EQ(r.creditedOnly, Words{"gin"});
  EXPECT_EQ(r.droppedPlurals, Words{"secs"});
  EXPECT_EQ(r.rarerSingulars, Words{"pliers"});  // "plier" only at size 95: settled by hand
  EXPECT_EQ(r.everydayAlready, Words{"cat"});
  EXPECT_EQ(r.everydayAdded, 2u);
  EXPECT_EQ(r.foldedAccepted, 8u);
  EXPECT_EQ(r.twoLetterAccepted, 1u);
  // Answers: english-words at the common sizes, 2 to 6 letters, accepted, neither tier 2 nor obscure.
  EXPECT_EQ(r.answers, (std::map<std::string, int>{{"apps", 35}, {"box", 10}, {"boxes", 10}, {"cafe", 10},
                                                   {"cafes", 10}, {"cat", 10}, {"cats", 10}, {"corps", 10},
                                                   {"crepe", 10}, {"house", 10}, {"naive", 10}, {"soeur", 10}}));
  EXPECT_EQ(r.notAnswers, (Words{"gin", "ion"}));
  // What the next size up would add (orca is already credited by hand, abele would be new).
  EXPECT_EQ(r.nextSizeAdds, 2u);
  EXPECT_EQ(r.nextSizeAddsShort, 2u);
}

TEST(WordPolicy, TheListsAreWrittenAsTheToolsReadThem) {
  const auto r = ApplyToFixture();
  const fs::path out = fs::temp_directory_path() / "quillory-tests" / "wordlist-write";
  fs::remove_all(out);
  fs::create_directories(out);
  ASSERT_TRUE(wordlist::WriteLists(r, out));
  std::ifstream words(out / "words.txt"), common(out / "common.txt");
  Words wordLines, commonLines;
  for (std::string line; std::getline(words, line);) wordLines.push_back(line);
  for (std::string line; std::getline(common, line);)
    if (line[0] != '#') commonLines.push_back(line);
  EXPECT_EQ(wordLines, Words(r.accepted.begin(), r.accepted.end()));
  ASSERT_EQ(commonLines.size(), r.answers.size());
  EXPECT_EQ(commonLines.front(), "apps 35");
  // A folder that cannot be written is reported.
  EXPECT_FALSE(wordlist::WriteLists(r, out / "missing" / "folder"));
}

TEST(WordPolicy, AMissingHandKeptListIsNamed) {
  std::string error;
  EXPECT_FALSE(wordlist::HandLists::Load(kFixtures / "scowl", error));
  EXPECT_NE(error.find("two-letter-words.txt: cannot be read"), std::string::npos) << error;
}

}  // namespace
