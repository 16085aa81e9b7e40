// The word card's meanings, read from the dictionary the game ships.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "dictionary/data_service.h"
#include "platform/files.h"
#include "platform/log.h"
#include "scenes/level_file.h"

namespace {

class ShippedMeanings : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    DataService::ForgetPackagedVersions();
    // A folder of its own per test: ctest runs the tests of this fixture side by side.
    data = (std::filesystem::temp_directory_path() / "quillory-tests" / "shipped-meanings" /
            ::testing::UnitTest::GetInstance()->current_test_info()->name())
               .string();
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    files = std::make_unique<engine::FolderFileSystem>(QUILLORY_ASSETS_DIR, data);
  }
  void TearDown() override { DataService::ForgetPackagedVersions(); }

  std::vector<word_meanings> Meaning(const std::string& word) {
    DataService service("ab.db", *files);
    return service.GetMeaning(word).ToList();
  }

  std::string data;
  std::unique_ptr<engine::FolderFileSystem> files;
  engine::LogCapture log;
};

std::vector<std::string> ShippedAnswers() {
  std::vector<std::string> answers;
  for (const char* name : {"beginner", "intermediate", "advanced"}) {
    std::ifstream in(std::string(QUILLORY_ASSETS_DIR) + "/levels/" + name + ".json");
    std::stringstream json;
    json << in.rdbuf();
    for (const auto& level : content::ParseLevelFile(json.str(), name).levels)
      for (const auto& answer : level.answers) answers.push_back(answer.word);
  }
  return answers;
}

TEST_F(ShippedMeanings, EveryAnswerOfEveryShippedLevelHasAMeaningWithItsPartOfSpeech) {
  const auto answers = ShippedAnswers();
  ASSERT_FALSE(answers.empty());
  DataService service("ab.db", *files);
  std::vector<std::string> missing;
  for (const auto& answer : answers) {
    const auto rows = service.GetMeaning(answer).ToList();
    if (rows.size() != 1 || rows[0].meaning().empty() || rows[0].pos().empty()) missing.push_back(answer);
  }
  EXPECT_TRUE(missing.empty()) << missing.size() << " answers without a meaning: " << ::testing::PrintToString(missing);
}

TEST_F(ShippedMeanings, AWordIsFoundInAnyLetterCaseAndOddInputFindsNothingWithoutHarm) {
  const auto cat = Meaning("CaT");
  ASSERT_EQ(cat.size(), 1u);
  EXPECT_EQ(cat[0].word(), "cat");
  EXPECT_EQ(cat[0].pos(), "noun");
  EXPECT_NE(cat[0].meaning().find("pet"), std::string::npos) << cat[0].meaning();
  const std::string odd[] = {"zzzzq", "", "cat' OR '1'='1", "\"cat\"", std::string(10000, 'a'), "caf\xc3\xa9",
                             std::string("c\0at", 4)};
  for (const auto& word : odd) EXPECT_TRUE(Meaning(word).empty()) << word.substr(0, 20);
}

TEST_F(ShippedMeanings, InflectedFormsPointAtTheirBaseWord) {
  const std::pair<const char*, const char*> cases[] = {{"cats", "Plural of cat"}, {"ran", "Past of run"}};
  for (const auto& [word, start] : cases) {
    const auto rows = Meaning(word);
    ASSERT_EQ(rows.size(), 1u) << word;
    EXPECT_EQ(rows[0].meaning().rfind(start, 0), 0u) << rows[0].meaning();
  }
}

// Cards that once showed a name's sense, a rare word of the same spelling, a verb where the noun
// is meant, a technical gloss or a crude sense. Each shows what a player expects, or no card.
TEST_F(ShippedMeanings, CardsThatWereWrongShowTheSenseAPlayerExpects) {
  struct Case {
    const char* word;
    const char* pos;   // "" : no card at all
    const char* text;  // a part of the meaning
  };
  const Case cases[] = {
      {"eta", "noun", "Greek alphabet"},          // was a terrorist group
      {"wasp", "noun", "insect"},                 // was a slur-like gloss
      {"lee", "noun", "sheltered from the wind"}, // was a general
      {"jay", "noun", "bird"},
      {"drake", "noun", "duck"},
      {"lied", "verb", "Past of lie: said something untrue"},  // was a German song
      {"laws", "noun", "Plural of law"},          // was a part of the scriptures
      {"days", "noun", "Plural of day"},
      {"runes", "noun", "Plural of rune"},
      {"duet", "noun", "music for two"},          // was two items of a kind
      {"mug", "noun", "cup with a handle"},
      {"dove", "noun", "bird"},
      {"crane", "noun", "lifts heavy loads"},
      {"bat", "noun", "hitting the ball"},
      {"lie", "noun", "not true"},
      {"lies", "noun", "not true"},
      {"tins", "noun", "cans"},
      {"worst", "adjective", "Worse than all"},
      {"ton", "noun", "2,000 pounds"},
      {"gold", "noun", "yellow metal"},
      {"dog", "noun", "barks"},
      {"admit", "verb", "true"},
      {"buns", "noun", "bread rolls"},            // was crude
      {"ail", "verb", "ill"},                     // was garlic
      {"gal", "noun", "girl"},                    // was a gallon
      {"thou", "pronoun", "you"},                 // was a thousand
      {"axes", "noun", "Plural of axe"},         // was the plural of axis
      {"cod", "noun", "fish"},                    // was a seed vessel
      {"born", "adjective", "life"},              // was "Past of bear: have"
      {"cow", "noun", "farm animal"},             // showed doubled quote marks
      {"beak", "noun", "bird"},                   // was the mouth of animals other than birds
      {"dives", "verb", "head first"},           // was cheap nightclubs
      {"form", "noun", "shape"},                  // was a word's written or spoken shape
      {"glove", "noun", "hand"},                  // was the baseball fielder's glove
      {"lute", "noun", "string instrument"},      // was a paste for sealing joints
      {"hunk", "noun", "piece"},                  // had no card: its first sense is unsuitable
      {"tuna", "noun", "sea fish"},               // was a prickly pear
      {"mole", "noun", "digs tunnels"},           // was a chemist's unit
      {"stem", "noun", "stalk of a plant"},       // was the form of a word
      {"plum", "noun", "fruit"},                  // was an adverb, exactly
      {"mint", "noun", "leaves"},                 // was a large amount
      {"may", "verb", "possible"},                // was a shrub
      {"very", "adverb", "extremely"},            // was a usage note with raw quotes
      {"ruby", "noun", "precious red stone"},     // was circular
      {"mice", "noun", "Plural of mouse: a small furry animal"},
      {"rose", "noun", "flower"},                 // was only the past of rise
      {"hoc", "pronoun", "one purpose"},          // had no card
      {"sex", "noun", "male or female"},          // had no card: its first sense is unsuitable
      {"geld", "", ""},
      {"prat", "", ""},
      {"damn", "", ""},
      {"hots", "", ""},
  };
  DataService service("ab.db", *files);
  for (const auto& c : cases) {
    const auto rows = service.GetMeaning(c.word).ToList();
    if (c.pos[0] == '\0') {
      EXPECT_TRUE(rows.empty()) << c.word << " shows: " << (rows.empty() ? "" : rows[0].meaning());
      continue;
    }
    ASSERT_EQ(rows.size(), 1u) << c.word << " has no card";
    EXPECT_EQ(rows[0].pos(), c.pos) << c.word;
    EXPECT_NE(rows[0].meaning().find(c.text), std::string::npos) << c.word << ": " << rows[0].meaning();
  }
}

TEST_F(ShippedMeanings, NoCardShowsRawQuoteMarksOrBrokenText) {
  engine::Database db(std::string(QUILLORY_ASSETS_DIR) + "/ab.db", engine::OpenFlags::ReadOnly);
  ASSERT_TRUE(db.IsOpen());
  std::vector<std::string> broken;
  for (auto s = db.Prepare("SELECT word, meaning FROM word_meanings"); s.Step();) {
    const std::string meaning = s.Text(1);
    const auto count = [&](char c) { return std::count(meaning.begin(), meaning.end(), c); };
    if (meaning.find('`') != std::string::npos || meaning.find("''") != std::string::npos || count('(') != count(')') ||
        count('"') % 2 != 0 || meaning.find("( ") != std::string::npos || meaning.empty() || meaning[0] == '(' ||
        meaning[0] == ' ' || meaning.find("\"\"") != std::string::npos || meaning.find(";\"") != std::string::npos ||
        meaning.find('_') != std::string::npos)
      broken.push_back(s.Text(0) + ": " + meaning);
  }
  EXPECT_TRUE(broken.empty()) << broken.size() << " cards: " << ::testing::PrintToString(broken);
}

TEST(MeaningLookup, UsesTheTablesKeyAsItsIndex) {
  engine::Database db(std::string(QUILLORY_ASSETS_DIR) + "/ab.db", engine::OpenFlags::ReadOnly);
  ASSERT_TRUE(db.IsOpen());
  auto plan = db.Prepare("EXPLAIN QUERY PLAN SELECT * FROM word_meanings WHERE word = ?1");
  ASSERT_TRUE(plan.Bind(1, std::string("cat")));
  std::string detail;
  while (plan.Step()) detail += plan.Text(3);
  EXPECT_NE(detail.find("PRIMARY KEY"), std::string::npos) << detail;
}

}  // namespace
