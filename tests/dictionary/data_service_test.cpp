#include "dictionary/data_service.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary_fixture.h"

using dicttest::DictionaryTest;
using Texts = std::vector<std::string>;

TEST_F(DictionaryTest, TheFirstUseCopiesThePackagedDatabaseAndLogsThePlacementThenLooksUp) {
  dicttest::MakeDictionary(Packaged(), {"cat", "dog"});
  DataService service("ab.db", *files);
  auto rows = Lookup(service, "CAT");
  EXPECT_EQ(log.Texts(), (Texts{"Database not in Persistent path", "Database written", "Final PATH: " + Installed(), "cat"}));
  EXPECT_EQ(rows, Texts{"cat"});
  EXPECT_EQ(dicttest::ReadBytes(Installed()), dicttest::ReadBytes(Packaged()));
  // The copy went through a temporary file that is gone now.
  for (const auto& entry : std::filesystem::directory_iterator(data)) EXPECT_EQ(entry.path().filename(), "ab.db");
}

TEST_F(DictionaryTest, LaterServicesOnlyOpenTheCopyAndLogThePathThenTheWord) {
  dicttest::MakeDictionary(Packaged(), {"cat"});
  { DataService first("ab.db", *files); }
  log.Clear();
  for (int run = 0; run < 2; ++run) {
    DataService service("ab.db", *files);
    EXPECT_EQ(Lookup(service, "Cat"), Texts{"cat"});
  }
  EXPECT_EQ(log.Texts(), (Texts{"Final PATH: " + Installed(), "cat", "Final PATH: " + Installed(), "cat"}));
}

TEST_F(DictionaryTest, LookupsIgnoreLetterCaseOnBothSidesAndYieldEveryMatchingRow) {
  dicttest::MakeDictionary(Packaged(), {"cat", "DOG", "Bird", "sun", "SUN"});
  DataService service("ab.db", *files);
  const std::pair<const char*, Texts> cases[] = {
      {"CAT", {"cat"}},           // upper-case spelling, lower-case row
      {"dog", {"DOG"}},           // lower-case spelling, upper-case row
      {"bIRd", {"Bird"}},
      {"SUN", {"sun", "SUN"}},    // a word stored twice yields two rows
      {"ZEBRA", {}},              // no row: an empty sequence
      {"", {}},
      {"x' OR '1'='1", {}},       // the spelled word is a parameter, never SQL
  };
  for (const auto& [spelled, expected] : cases) EXPECT_EQ(Lookup(service, spelled), expected) << spelled;
  // Rows carry their Id too, and their text form is the word.
  auto rows = service.GetWords("bird").ToList();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].Id(), 3);
  EXPECT_EQ(rows[0].ToString(), "Bird");
}

TEST_F(DictionaryTest, TheMeaningsTableIsComparedAsStored) {
  dicttest::MakeDictionary(Packaged(), {"tea"}, 1, {"tea", "TEA"});
  DataService service("ab.db", *files);
  log.Clear();
  // The spelled word is lower-cased; tbl_meaning's column is not, so only the lower-case row matches.
  auto meanings = service.GetAllWords("TEA").ToList();
  ASSERT_EQ(meanings.size(), 1u);
  EXPECT_EQ(meanings[0].word(), "tea");
  EXPECT_EQ(log.Texts(), (Texts{"tea"}));
}

TEST_F(DictionaryTest, TheQueryIsLazyAndStaysSafeToReadAfterTheServiceIsGone) {
  dicttest::MakeDictionary(Packaged(), {"ant"});
  engine::RecordQuery<words> query;
  {
    DataService service("ab.db", *files);
    query = service.GetWords("ANT");
    // Changing the table before reading shows the query runs only when reading starts.
    engine::Database db(Installed(), engine::OpenFlags::ReadWrite);
    ASSERT_TRUE(db.Execute("INSERT INTO words(field1) VALUES('Ant')"));
  }
  Texts seen;
  for (const auto& row : query) seen.push_back(row.field1());
  EXPECT_EQ(seen, (Texts{"ant", "Ant"}));
}

TEST_F(DictionaryTest, DicWordsListsEveryRowWithItsTextForm) {
  dicttest::MakeDictionary(Packaged(), {"a"}, 1, {}, {"one", "two"});
  DataService service("ab.db", *files);
  Texts forms;
  for (const auto& row : service.GetDicWords()) forms.push_back(row.ToString());
  EXPECT_EQ(forms, (Texts{"[dic_words: word = one]", "[dic_words: word = two]"}));
}

TEST_F(DictionaryTest, ACopyThatIsNotAReadableDictionaryIsReplaced) {
  dicttest::MakeDictionary(Packaged(), {"cat"});
  const auto good = dicttest::ReadBytes(Packaged());
  struct Case {
    const char* what;
    std::function<void()> spoil;
  };
  const Case cases[] = {
      {"truncated", [&] { dicttest::WriteBytes(Installed(), engine::Bytes(good.begin(), good.begin() + good.size() / 2)); }},
      // Cut inside its last page: the database engine counts the part page as a page and opens the
      // copy, so only the header's page count tells it is short.
      {"cut inside its last page", [&] { dicttest::WriteBytes(Installed(), engine::Bytes(good.begin(), good.end() - 100)); }},
      {"not a database", [&] { dicttest::WriteBytes(Installed(), engine::Bytes(5000, 'x')); }},
      {"empty file", [&] { dicttest::WriteBytes(Installed(), {}); }},
      {"no words table",
       [&] {
         std::filesystem::remove(Installed());
         engine::Database db(Installed(), engine::OpenFlags::ReadWrite | engine::OpenFlags::Create);
         ASSERT_TRUE(db.Execute("CREATE TABLE other(x); PRAGMA user_version = 1;"));
       }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::create_directories(data);
    c.spoil();
    log.Clear();
    DataService service("ab.db", *files);
    EXPECT_EQ(Lookup(service, "cat"), Texts{"cat"});
    EXPECT_EQ(dicttest::ReadBytes(Installed()), good) << "the copy was not replaced by the package's";
  }
}

// The header's page count counts only while its "valid for" number matches the change counter;
// a copy written by a tool that left a stale count (larger than the file) is whole, and kept.
TEST_F(DictionaryTest, ACopyWithAStaleHeaderPageCountIsKeptAndNotCopiedAgain) {
  dicttest::MakeDictionary(Packaged(), {"cat"});
  engine::Bytes copy = dicttest::ReadBytes(Packaged());
  ASSERT_GE(copy.size(), 100u);
  auto get = [&](size_t at) {
    std::uint32_t v = 0;
    for (size_t i = 0; i < 4; ++i) v = v << 8 | copy[at + i];
    return v;
  };
  auto put = [&](size_t at, std::uint32_t v) {
    for (size_t i = 0; i < 4; ++i) copy[at + i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
  };
  put(28, 1000);          // the page count: far more than the file holds
  put(92, get(24) + 1);   // valid for another change than the file's last
  std::filesystem::create_directories(data);
  dicttest::WriteBytes(Installed(), copy);
  for (int evaluation = 0; evaluation < 2; ++evaluation) {
    DataService service("ab.db", *files);
    EXPECT_EQ(Lookup(service, "cat"), Texts{"cat"});
  }
  EXPECT_EQ(dicttest::ReadBytes(Installed()), copy) << "the copy was written again";
}

TEST_F(DictionaryTest, ACopyFromAnotherGameVersionIsRefreshedAndTheSameVersionIsKept) {
  dicttest::MakeDictionary(Installed(), {"old"}, 1);
  dicttest::MakeDictionary(Packaged(), {"old", "new"}, 2);
  {
    DataService service("ab.db", *files);
    EXPECT_EQ(Lookup(service, "NEW"), Texts{"new"});
  }
  // Same version now: the copy is left alone, even when its rows differ from the package's.
  {
    engine::Database db(Installed(), engine::OpenFlags::ReadWrite);
    ASSERT_TRUE(db.Execute("INSERT INTO words(field1) VALUES('mine')"));
  }
  log.Clear();
  DataService service("ab.db", *files);
  EXPECT_EQ(log.Texts(), Texts{"Final PATH: " + Installed()});
  EXPECT_EQ(Lookup(service, "mine"), Texts{"mine"});
}

TEST_F(DictionaryTest, AnUnreadablePackageWritesNothingFindsNothingAndTheNextEvaluationTriesAgain) {
  const std::pair<const char*, std::function<void()>> packages[] = {
      {"missing", [] {}},
      {"not a database", [&] { dicttest::WriteBytes(Packaged(), engine::Bytes(3000, 'z')); }},
  };
  for (const auto& [what, make] : packages) {
    SCOPED_TRACE(what);
    std::filesystem::remove(Packaged());
    make();
    log.Clear();
    DataService service("ab.db", *files);
    EXPECT_FALSE(service.IsOpen());
    EXPECT_FALSE(std::filesystem::exists(Installed())) << "no empty database may block later copies";
    EXPECT_EQ(log.Count("Database ab.db could not be read from the game's package; no word can be looked up"), 1);
    EXPECT_EQ(log.Count("Final PATH: ", true), 0);
    EXPECT_TRUE(Lookup(service, "cat").empty());
  }
  // Once the package reads again, the next evaluation copies it.
  dicttest::MakeDictionary(Packaged(), {"cat"});
  DataService later("ab.db", *files);
  EXPECT_EQ(Lookup(later, "cat"), Texts{"cat"});
}

TEST_F(DictionaryTest, TheShippedDictionaryIsSearchedThroughItsIndex) {
  const std::string shipped = std::string(QUILLORY_ASSETS_DIR) + "/ab.db";
  engine::Database db(shipped, engine::OpenFlags::ReadOnly);
  ASSERT_TRUE(db.IsOpen());
  auto plan = db.Prepare("EXPLAIN QUERY PLAN SELECT * FROM words WHERE lower(field1) = ?1");
  ASSERT_TRUE(plan.Bind(1, std::string("cat")));
  std::string detail;
  while (plan.Step()) detail += plan.Text(3) + "\n";
  EXPECT_NE(detail.find("USING INDEX words_lower_field1"), std::string::npos) << detail;
  EXPECT_EQ(detail.find("SCAN"), std::string::npos) << detail;

  // Its version is the content version, and it holds every word of the committed list.
  std::ifstream version(std::string(QUILLORY_SOURCE_DIR) + "/content/dictionary/content-version.txt");
  int expected = 0;
  for (std::string line; std::getline(version, line);)
    if (!line.empty() && line[0] != '#') expected = std::stoi(line);
  EXPECT_EQ(db.UserVersion(), expected);
  std::ifstream list(std::string(QUILLORY_SOURCE_DIR) + "/content/dictionary/words.txt");
  long lines = 0;
  for (std::string line; std::getline(list, line);) ++lines;
  auto count = db.Prepare("SELECT count(*) FROM words");
  ASSERT_TRUE(count.Step());
  EXPECT_EQ(count.Int(0), lines);
  EXPECT_GT(lines, 50000);
}

TEST_F(DictionaryTest, WhenTheCopyCannotBeWrittenWordsAreLookedUpInThePackagedCopyAndTheFallbackIsSaidOnce) {
  dicttest::MakeDictionary(Packaged(), {"cat", "Dog"});
  dicttest::WriteBytes(root + "/file", engine::Bytes(10, 'f'));
  engine::FolderFileSystem unusable(assets, root + "/file/data");  // a data folder under a regular file
  const std::string fallback =
      "Database ab.db cannot be placed in the data folder; words are looked up in the game's packaged copy in memory";
  for (int evaluation = 0; evaluation < 2; ++evaluation) {
    SCOPED_TRACE(evaluation);
    DataService service("ab.db", unusable);
    EXPECT_TRUE(service.IsOpen());
    EXPECT_EQ(Lookup(service, "CAT"), Texts{"cat"});
    EXPECT_EQ(Lookup(service, "dog"), Texts{"Dog"});
    EXPECT_TRUE(Lookup(service, "ZEBRA").empty());
  }
  EXPECT_EQ(log.Count(fallback), 1);
  EXPECT_EQ(log.Count("cannot write", true), 1) << "the refused copy is tried again at a later word";
  // A new run tries the copy again.
  DataService::ForgetPackagedVersions();
  DataService next("ab.db", unusable);
  EXPECT_EQ(Lookup(next, "CAT"), Texts{"cat"});
  EXPECT_EQ(log.Count("cannot write", true), 2);
  EXPECT_EQ(log.Count("Final PATH: ", true), 0);
}
