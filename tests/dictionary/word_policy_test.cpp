// The shipped dictionary against the word policy (content/dictionary/PROVENANCE.md): which words a
// player is credited for (the built ab.db, looked up the way the word play looks words up) and
// which of them a level may ask for (the answer list, common.txt).
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <string>
#include <vector>

#include "dictionary/data_service.h"
#include "dictionary_fixture.h"
#include "platform/database.h"

namespace {

const std::string kLists = std::string(QUILLORY_SOURCE_DIR) + "/content/dictionary/";
const std::string kShippedDb = std::string(QUILLORY_ASSETS_DIR) + "/ab.db";

// The words of a hand-kept list, or of common.txt ("word size" lines): first field, no comments.
std::set<std::string> ReadList(const std::string& name) {
  std::set<std::string> words;
  std::ifstream in(kLists + name);
  EXPECT_TRUE(in) << kLists + name;
  std::string line;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#') continue;
    words.insert(line.substr(0, line.find(' ')));
  }
  return words;
}

class WordPolicyTest : public dicttest::DictionaryTest {
 protected:
  void SetUp() override {
    DictionaryTest::SetUp();
    ASSERT_TRUE(std::filesystem::exists(kShippedDb)) << kShippedDb;
    // The shipped package as the assets, a fresh device as the data folder.
    files = std::make_unique<engine::FolderFileSystem>(QUILLORY_ASSETS_DIR, data);
    service = std::make_unique<DataService>("ab.db", *files);
    ASSERT_TRUE(service->IsOpen());
    answers = ReadList("common.txt");
  }
  bool Accepted(const std::string& spelled) { return !Lookup(*service, spelled).empty(); }
  bool Answerable(const std::string& word) { return answers.count(word) > 0; }

  std::unique_ptr<DataService> service;
  std::set<std::string> answers;
};

struct PolicyCase {
  const char* cls;
  const char* word;
  bool accepted, answerable;
};

TEST_F(WordPolicyTest, EachClassIsCreditedAndAskedForAsThePolicySays) {
  const PolicyCase cases[] = {
      // Never credited: slurs, sexual violence, strong profanity, crude slang, with inflections
      // and compounds. The wheel treats them like any non-word.
      {"never credited", "RAPE", false, false},
      {"never credited", "RAPED", false, false},
      {"never credited", "RAPES", false, false},
      {"never credited", "RAPIST", false, false},
      {"never credited", "WOG", false, false},
      {"never credited", "YID", false, false},
      {"never credited", "DARKIE", false, false},
      {"never credited", "KRAUT", false, false},
      {"never credited", "REDSKIN", false, false},
      {"never credited", "SQUAW", false, false},
      {"never credited", "POOFTER", false, false},
      {"never credited", "GOLLIWOG", false, false},
      {"never credited", "SPASTIC", false, false},
      {"never credited", "COOLIE", false, false},
      {"never credited", "GLANS", false, false},
      {"never credited", "TIT", false, false},
      {"never credited", "TITS", false, false},
      {"never credited", "ARSED", false, false},
      {"never credited", "LECH", false, false},
      {"never credited", "SLAG", false, false},
      {"never credited", "GIT", false, false},
      {"never credited", "SHIT", false, false},
      {"never credited", "BULLSHIT", false, false},
      {"never credited", "PISSED", false, false},
      // A family game refuses the sexual and the drug words, once credited only.
      {"never credited", "PORN", false, false},
      {"never credited", "NUDE", false, false},
      {"never credited", "NUDES", false, false},
      {"never credited", "ORGY", false, false},
      {"never credited", "PIMP", false, false},
      {"never credited", "TOKE", false, false},
      {"never credited", "NARC", false, false},
      {"never credited", "METH", false, false},
      {"allow-listed lookalike", "METHINKS", true, false},
      {"allow-listed lookalike", "PIMPLED", true, false},
      {"allow-listed lookalike", "DENUDE", true, false},
      {"allow-listed lookalike", "TOKEN", true, true},
      {"allow-listed lookalike", "STOKE", true, false},
      // Innocent words that merely start or end the same way stay words.
      {"allow-listed lookalike", "RAPESEED", true, false},
      {"allow-listed lookalike", "TITMOUSE", true, false},
      {"allow-listed lookalike", "THERAPY", true, false},
      {"allow-listed lookalike", "SHAGGY", true, true},
      {"allow-listed lookalike", "MUFFIN", true, true},
      {"allow-listed lookalike", "SPICE", true, true},
      {"allow-listed lookalike", "GRAPE", true, true},
      {"allow-listed lookalike", "ASSESS", true, true},
      // Credited, never an answer: drink, mild insults, crude double meanings, religion, bodily
      // words, and answer-list look-alikes (one country, abbreviation look, technical or rare).
      {"credited only", "GIN", true, false},
      {"credited only", "ALE", true, false},
      {"credited only", "ALES", true, false},
      {"credited only", "WINE", true, false},
      {"credited only", "PUB", true, false},
      {"credited only", "PINT", true, false},
      {"credited only", "OAF", true, false},
      {"credited only", "NERD", true, false},
      {"credited only", "NERDY", true, false},
      {"credited only", "TART", true, false},
      {"credited only", "HOE", true, false},
      {"credited only", "NIP", true, false},
      {"credited only", "GOD", true, false},
      {"credited only", "PRAY", true, false},
      {"credited only", "BURP", true, false},
      {"credited only", "PRAM", true, false},
      {"credited only", "CHINA", true, false},
      {"credited only", "DAME", true, false},
      {"credited only", "LADS", true, false},
      {"credited only", "NIL", true, false},
      {"credited only", "MA", true, false},
      {"credited only", "PA", true, false},
      {"credited only", "AD", true, false},
      {"credited only", "ADS", true, false},
      {"credited only", "PRO", true, false},
      {"credited only", "ION", true, false},
      {"credited only", "LAIN", true, false},
      {"credited only", "NINES", true, false},
      {"credited only", "LEST", true, false},
      {"credited only", "GLEAN", true, false},
      // Mild profanity stays credited only, like HELL and CRAP.
      {"credited only", "DAMN", true, false},
      // Past forms and a plural SCOWL files only as a second spelling, and the scale's notes.
      {"credited only", "MOWN", true, false},
      {"credited only", "PLED", true, false},
      {"credited only", "SERA", true, false},
      {"credited only", "RE", true, false},
      {"credited only", "MI", true, false},
      {"credited only", "FA", true, false},
      {"credited only", "LA", true, false},
      {"credited only", "TI", true, false},
      {"credited only", "TE", true, false},
      {"answer", "DO", true, true},
      {"answer", "SO", true, true},
      // Accented entries enter folded to a-z; the verb that shares the noun's spelling too.
      {"accents folded", "CAFE", true, true},
      {"accents folded", "SAUTE", true, true},
      {"accents folded", "CLICHE", true, true},
      {"accents folded", "FIANCE", true, true},
      {"accents folded", "ENTREE", true, true},
      {"accents folded", "ECLAIR", true, true},
      {"accents folded", "SOUFFLE", true, false},
      {"accents folded", "CROUTON", true, false},
      {"accents folded", "ATTACHE", true, false},
      {"accents folded", "ATTACHES", true, false},
      {"accents folded", "ADIOS", true, false},
      // Everyday words SCOWL files elsewhere: credited, not asked for.
      {"everyday", "ORCA", true, false},
      {"everyday", "CHAI", true, false},
      {"everyday", "UDON", true, false},
      {"everyday", "NORI", true, false},
      {"everyday", "REPO", true, false},
      {"everyday", "MEDS", true, false},
      {"everyday", "APP", true, false},
      {"everyday", "TECH", true, false},
      {"everyday", "BIO", true, false},
      {"everyday", "BOT", true, false},
      {"everyday", "ABS", true, false},
      {"everyday", "INFO", true, false},
      {"everyday", "DEMO", true, false},
      {"everyday", "PROMO", true, false},
      {"everyday", "RAD", true, false},
      {"everyday", "SEC", true, false},
      {"everyday", "MED", true, false},
      {"everyday", "MIN", true, false},
      {"everyday", "OP", true, false},
      {"everyday", "PI", true, false},
      {"everyday", "OI", true, false},
      {"everyday", "TA", true, false},
      {"everyday", "ER", true, false},
      {"everyday", "SH", true, false},
      {"everyday", "EW", true, false},
      {"everyday", "YA", true, false},
      {"everyday", "OM", true, false},
      {"everyday", "VLOG", true, false},
      {"everyday", "WIFI", true, false},
      {"everyday", "EBOOK", true, false},
      // Letter plurals, letter names and units stay out.
      {"letters and units", "ES", false, false},
      {"letters and units", "TS", false, false},
      {"letters and units", "BS", false, false},
      {"letters and units", "AITCH", false, false},
      {"letters and units", "ZED", false, false},
      {"letters and units", "EMS", false, false},
      {"letters and units", "MES", false, false},
      {"letters and units", "XIS", false, false},
      {"letters and units", "PSIS", false, false},
      {"letters and units", "NUS", false, false},
      {"letters and units", "MUS", false, false},
      {"letters and units", "PIS", false, false},
      {"letters and units", "RHOS", false, false},
      {"letters and units", "ETAS", false, false},
      {"letters and units", "CHIS", false, false},
      {"letters and units", "PHIS", false, false},
      {"letters and units", "TAUS", false, false},
      {"letters and units", "KG", false, false},
      // Plain answers stay answers.
      {"answer", "CAT", true, true},
      {"answer", "HOUSE", true, true},
      {"answer", "TENNIS", true, true},
  };
  for (const auto& c : cases) {
    std::string lower = c.word;
    for (char& ch : lower) ch = static_cast<char>(ch - 'A' + 'a');
    EXPECT_EQ(Accepted(c.word), c.accepted) << c.cls << ": " << c.word << (c.accepted ? " is refused" : " is credited");
    EXPECT_EQ(Answerable(lower), c.answerable)
        << c.cls << ": " << c.word << (c.answerable ? " is not in the answer list" : " is in the answer list");
  }
}

TEST_F(WordPolicyTest, APluralIsCreditedOnlyWithItsSingular) {
  // The clipped singular is credited wherever its plural is.
  const std::pair<const char*, const char*> pairs[] = {
      {"APPS", "APP"}, {"TECHS", "TECH"}, {"BIOS", "BIO"}, {"BOTS", "BOT"}, {"SECS", "SEC"},
      {"MINS", "MIN"}, {"MEDS", "MED"},   {"RADS", "RAD"}, {"OPS", "OP"},   {"CARBS", "CARB"},
      {"PECS", "PEC"}, {"ORCAS", "ORCA"}, {"CAFES", "CAFE"}};
  for (const auto& [plural, singular] : pairs) {
    EXPECT_TRUE(Accepted(plural)) << plural;
    EXPECT_TRUE(Accepted(singular)) << singular << ", the singular of " << plural;
  }
  // Plurals of abbreviations that stay out go with them; words that only end like such a plural stay.
  for (const char* plural : {"REMS", "SENS", "VARS", "THERMS", "LAVS", "PSEUDS", "CERTS", "COLS"})
    EXPECT_FALSE(Accepted(plural)) << plural;
  for (const char* word : {"CORPS", "BUS", "GAS", "INDICES", "PLUS"}) EXPECT_TRUE(Accepted(word)) << word;
}

TEST_F(WordPolicyTest, TheShippedListsAgreeWithEachOther) {
  engine::Database db(kShippedDb, engine::OpenFlags::ReadOnly);
  ASSERT_TRUE(db.IsOpen());
  std::set<std::string> accepted;
  for (auto s = db.Prepare("SELECT field1 FROM words"); s.Step();) accepted.insert(s.Text(0));
  ASSERT_GT(accepted.size(), 50000u);

  // Every answer is credited; no answer is a tier-2 stem or an obscure word.
  const auto tier2 = ReadList("blocked-tier2.txt"), obscure = ReadList("obscure-words.txt");
  for (const auto& w : answers) {
    EXPECT_TRUE(accepted.count(w)) << "answer " << w << " is not in ab.db";
    EXPECT_FALSE(tier2.count(w)) << "answer " << w << " is a credited-only (tier 2) word";
    EXPECT_FALSE(obscure.count(w)) << "answer " << w << " is on the obscure-word list";
  }
  // No never-credited stem is credited, unless the allow-list names it.
  const auto allowed = ReadList("blocked-allow.txt");
  for (const auto& stem : ReadList("blocked-tier1.txt"))
    EXPECT_FALSE(accepted.count(stem) && !allowed.count(stem)) << stem << " (tier 1) is in ab.db";
  // Two-letter words come only from the hand-kept list, and all of it is credited.
  std::set<std::string> twoLetter;
  for (const auto& w : accepted)
    if (w.size() == 2) twoLetter.insert(w);
  EXPECT_EQ(twoLetter, ReadList("two-letter-words.txt"));
  // The everyday list is credited whole.
  for (const auto& w : ReadList("everyday-words.txt")) EXPECT_TRUE(accepted.count(w)) << "everyday word " << w;
  // Installed copies refresh when the content version changes: the package carries the file's number.
  std::ifstream versionFile(kLists + "content-version.txt");
  std::string line;
  int version = 0;
  while (std::getline(versionFile, line))
    if (!line.empty() && line[0] != '#') version = std::stoi(line);
  EXPECT_EQ(db.UserVersion(), version);
}

}  // namespace
