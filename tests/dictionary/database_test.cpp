/*
 * Checks the database layer bottom up: record queries over a small table, the connection, command
 * and reader classes, and databases opened from bytes in memory. The fixture builds a fresh
 * three-row file for each test. Failures are judged from two sides, the empty or false result the
 * caller gets and the lines captured in the log, so the expected log texts must match the layer's
 * wording.
 */
#include "platform/database.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "dictionary_fixture.h"
#include "platform/log.h"

namespace {

// The id starts at -1, which no stored row has, so a column that was never delivered shows up as a
// wrong id.
struct Row {
  std::int32_t id = -1;
  std::string name;
  void SetId(std::int32_t v) { id = v; }
  void SetName(std::string v) { name = std::move(v); }
};
// The keys differ in case from the table's ID and name, so filling a Row depends on matching that
// ignores case. Queries are given this map's address, so it has to outlive them.
const engine::RecordColumns<Row> kRowColumns{{"id", engine::IntColumn(&Row::SetId)},
                                             {"Name", engine::TextColumn(&Row::SetName)}};

// Row 2 has a NULL name and row 3 a NULL extra; the tests rely on these exact rows.
class DatabaseLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    path = dicttest::TempFolder() + "/t.db";
    db = std::make_shared<engine::Database>(path, engine::OpenFlags::ReadWrite | engine::OpenFlags::Create);
    ASSERT_TRUE(db->Execute("CREATE TABLE t(ID INTEGER, name TEXT, extra TEXT);"
                            "INSERT INTO t VALUES(1, 'one', 'x'), (2, NULL, 'y'), (3, 'three', NULL);"));
  }
  std::string path;
  std::shared_ptr<engine::Database> db;
  engine::LogCapture log;
};

TEST_F(DatabaseLayer, ASelectIsReadIntoRecordsByColumnNameWhateverTheirOrderOrCase) {
  // The bound 2 keeps rows 2 and 3 of the three. The extra column has no entry in the map and is
  // simply passed over. Without an ORDER BY, the indexes checked below rely on rows coming back in
  // insertion order.
  engine::RecordQuery<Row> query(db, "SELECT extra, name, ID FROM t WHERE ID >= ?1", {std::int64_t{2}}, &kRowColumns);
  auto rows = query.ToList();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].id, 2);
  EXPECT_EQ(rows[0].name, "");  // a null text reads as empty
  EXPECT_EQ(rows[1].id, 3);
  EXPECT_EQ(rows[1].name, "three");
  // Reading again runs the query again.
  EXPECT_EQ(query.ToList().size(), 2u);
}

TEST_F(DatabaseLayer, FailuresAreOneLogLineAndAnEmptyResultNeverACrash) {
  engine::RecordQuery<Row> missingTable(db, "SELECT * FROM nowhere", {}, &kRowColumns);
  EXPECT_TRUE(missingTable.ToList().empty());
  EXPECT_EQ(log.Count("database: cannot prepare \"SELECT * FROM nowhere\"", true), 1);

  engine::RecordQuery<Row> noConnection(nullptr, "SELECT * FROM t", {}, &kRowColumns);
  EXPECT_TRUE(noConnection.ToList().empty());

  log.Clear();
  // Calling TempFolder again empties this test's folder, t.db included, so the fixture's table
  // must not be needed after this. The "missing" subfolder is never created, which makes the open
  // fail.
  engine::Database absent(dicttest::TempFolder() + "/missing/x.db", engine::OpenFlags::ReadWrite);
  EXPECT_FALSE(absent.IsOpen());
  EXPECT_EQ(log.Count("database: cannot open ", true), 1);
  EXPECT_FALSE(absent.Prepare("SELECT 1").Valid());
  EXPECT_FALSE(absent.UserVersion().has_value());
}

TEST_F(DatabaseLayer, TheConnectionInterfaceRunsCommandTextAndReadsRowsForwardOnly) {
  engine::DbConnection connection("URI=file:" + path);
  ASSERT_TRUE(connection.Open());
  auto command = connection.CreateCommand();
  command.CommandText = "SELECT name, ID FROM t ORDER BY ID";
  auto reader = command.ExecuteReader();
  std::vector<std::string> names;
  while (reader.Read()) {
    names.push_back(reader.GetString(0));
    // Row 2 holds the only NULL and no stored name is empty, so null and empty text must coincide
    // on each row.
    EXPECT_EQ(reader.IsDBNull(0), names.back().empty());
  }
  EXPECT_EQ(names, (std::vector<std::string>{"one", "", "three"}));
  EXPECT_FALSE(reader.Read()) << "forward only: the end stays the end";
  reader.Close();
  EXPECT_TRUE(reader.IsClosed());
  command.Dispose();
  connection.Close();
  EXPECT_FALSE(connection.IsOpen());
}

TEST_F(DatabaseLayer, TheConnectionInterfaceLogsItsMisuse) {
  // The text lacks the URI=file: form, so Open fails, yet a command can still be created and its
  // reader just yields no rows.
  engine::DbConnection malformed("file=/tmp/x.db");
  EXPECT_FALSE(malformed.Open());
  auto orphan = malformed.CreateCommand();
  orphan.CommandText = "SELECT 1";
  EXPECT_FALSE(orphan.ExecuteReader().Read());

  engine::DbConnection connection("URI=file:" + path);
  ASSERT_TRUE(connection.Open());
  auto command = connection.CreateCommand();
  command.CommandText = "SELECT name FROM t";
  auto reader = command.ExecuteReader();
  EXPECT_EQ(reader.GetString(0), "") << "no current row yet";
  ASSERT_TRUE(reader.Read());
  // The query selects one column, so 0 is the sole valid index and the log reports the range as
  // 0..0.
  EXPECT_EQ(reader.GetString(5), "") << "no such column";
  EXPECT_EQ(log.Count("database: connection string \"file=/tmp/x.db\" is not of the form URI=file:<path>"), 1);
  EXPECT_EQ(log.Count("database: command \"SELECT 1\" has no open connection"), 1);
  EXPECT_EQ(log.Count("database: a reader column was read with no current row"), 1);
  EXPECT_EQ(log.Count("database: reader column 5 is outside 0..0"), 1);
}

}  // namespace

TEST(DatabaseImage, AnImageOpensReadOnlyInMemoryAndAProbeOfJunkBytesFailsQuietly) {
  engine::Log::SetEcho(false);
  const auto dir = std::filesystem::temp_directory_path() / "quillory-tests" / "dictionary-image";
  std::filesystem::create_directories(dir);
  const std::string path = (dir / "image.db").string();
  dicttest::MakeDictionary(path, {"cat"});
  const auto bytes = dicttest::ReadBytes(path);
  std::filesystem::remove(path);  // the image lives on without its file

  engine::LogCapture log;
  auto db = engine::Database::FromImage("image.db", bytes);
  ASSERT_TRUE(db->IsOpen());
  auto s = db->Prepare("SELECT field1 FROM words");
  ASSERT_TRUE(s.Step());
  EXPECT_EQ(s.Text(0), "cat");
  EXPECT_FALSE(db->Execute("INSERT INTO words(field1) VALUES('dog')")) << "the image must be read-only";
  EXPECT_FALSE(std::filesystem::exists(path));

  // Drops whatever the refused insert logged, so the final check sees the probe alone.
  log.Clear();
  // FromImage still returns an object for junk bytes; the failure surfaces as an empty probe
  // result.
  auto bad = engine::Database::FromImage("junk.db", engine::Bytes(4096, 'j'));
  EXPECT_FALSE(bad->ProbeInts("SELECT count(*) FROM words").has_value());
  EXPECT_TRUE(log.Texts().empty()) << "a probe never logs";
}
