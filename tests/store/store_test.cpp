#include "platform/store.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/log.h"
#include "support/child_process.h"

namespace fs = std::filesystem;
using engine::KeyValueStore;
using engine::LogCapture;

namespace {

// Each test gets its own empty folder, removed afterwards.
class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (fs::temp_directory_path() / "quillory-store-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    std::error_code ec;
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add, ec);
    fs::remove_all(dir_, ec);
  }
  std::string File(const std::string& name = "store.db") const { return (dir_ / name).string(); }

  static std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  static void WriteBytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
  }
  // Files next to the store that were moved aside as "<name>.corrupt-<time>".
  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> out;
    for (const auto& e : fs::directory_iterator(dir_)) {
      const std::string name = e.path().filename().string();
      if (name.starts_with("store.db.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm")) out.push_back(e.path());
    }
    return out;
  }

  fs::path dir_;
};

TEST_F(StoreTest, ValuesRoundTripAndAbsentKeysReadTheDefault) {
  const std::vector<std::pair<std::string, std::function<std::unique_ptr<KeyValueStore>()>>> stores = {
      {"in memory", [] { return KeyValueStore::InMemory(); }},
      {"on file", [this] { return KeyValueStore::Open(File()); }},
  };
  for (const auto& [name, make] : stores) {
    SCOPED_TRACE(name);
    auto store = make();
    EXPECT_EQ(store->GetInt("Diamonds"), 0);
    EXPECT_EQ(store->GetInt("Diamonds", 7), 7);
    EXPECT_FALSE(store->HasKey("Diamonds"));

    store->SetInt("Diamonds", 120);
    store->SetInt("Diamonds", 90);  // overwrite
    store->SetInt("Rate", 0);       // a stored 0 is present, not absent
    store->SetInt("low", INT_MIN);
    store->SetInt("high", INT_MAX);
    store->SetInt("it's \"odd\"; DROP TABLE kv_entries; --", 5);  // keys are data, never SQL
    EXPECT_EQ(store->GetInt("Diamonds", 7), 90);
    EXPECT_TRUE(store->HasKey("Rate"));
    EXPECT_EQ(store->GetInt("Rate", 7), 0);
    EXPECT_EQ(store->GetInt("low"), INT_MIN);
    EXPECT_EQ(store->GetInt("high"), INT_MAX);
    EXPECT_EQ(store->GetInt("it's \"odd\"; DROP TABLE kv_entries; --"), 5);
    EXPECT_FALSE(store->HasKey("diamonds"));  // keys are case-sensitive
  }
}

// A store that does not exist yet is made whole beside its path and linked into place: what is
// left is the store alone (a leftover of a run that ended midway is cleared), in write-ahead mode,
// and a file already at the path is never replaced.
TEST_F(StoreTest, AFreshStoreIsMadeWholeAndLeavesNothingBeside) {
  const std::string leftover = File() + ".new-" + std::to_string(::getpid());
  WriteBytes(leftover, "half a store from a run that ended");
  {
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->SavesToFile());
    store->SetInt("Diamonds", 120);
  }
  std::set<std::string> names;
  for (const auto& e : fs::directory_iterator(dir_)) names.insert(e.path().filename().string());
  EXPECT_EQ(names, std::set<std::string>{"store.db"});
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open_v2(File().c_str(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
  sqlite3_stmt* mode = nullptr;
  ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA journal_mode", -1, &mode, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_step(mode), SQLITE_ROW);
  EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(mode, 0)), "wal");
  sqlite3_finalize(mode);
  sqlite3_close(db);
  EXPECT_EQ(KeyValueStore::Open(File())->GetInt("Diamonds"), 120) << "an existing store is opened, not made anew";
}

TEST_F(StoreTest, AReopenedStoreSeesEveryValueDeletionAndWipe) {
  {
    auto store = KeyValueStore::Open(File());
    ASSERT_TRUE(store->SavesToFile());
    EXPECT_EQ(store->Path(), File());
    store->SetInt("beginnerlvls", 12);
    store->SetInt("interlvls", 3);
    store->SetInt("AudioIsMuted", 1);
    store->DeleteKey("interlvls");
    store->DeleteKey("never-set");  // deleting an absent key is harmless
    EXPECT_FALSE(store->HasKey("interlvls"));
  }
  {
    auto store = KeyValueStore::Open(File());
    EXPECT_EQ(store->GetInt("beginnerlvls"), 12);
    EXPECT_EQ(store->GetInt("AudioIsMuted"), 1);
    EXPECT_FALSE(store->HasKey("interlvls"));
    const int before = store->WriteCount();
    store->DeleteAll();
    EXPECT_EQ(store->WriteCount(), before + 1);  // every entry goes in one transaction
    EXPECT_FALSE(store->HasKey("beginnerlvls"));
    store->SetInt("Played", 1);
  }
  auto store = KeyValueStore::Open(File());
  EXPECT_FALSE(store->HasKey("beginnerlvls"));
  EXPECT_FALSE(store->HasKey("AudioIsMuted"));
  EXPECT_EQ(store->GetInt("Played"), 1);
}

TEST_F(StoreTest, AnUnchangedValueIsNotRewritten) {
  {
    auto store = KeyValueStore::Open(File());
    store->SetInt("Diamonds", 30);
    EXPECT_EQ(store->WriteCount(), 1);
    store->SetInt("Diamonds", 30);
    store->DeleteKey("absent");
    EXPECT_EQ(store->WriteCount(), 1);
    store->SetInt("Diamonds", 60);
    EXPECT_EQ(store->WriteCount(), 2);
  }
  auto reopened = KeyValueStore::Open(File());
  reopened->SetInt("Diamonds", 60);  // the value loaded from the file counts as unchanged too
  EXPECT_EQ(reopened->WriteCount(), 0);
  reopened->SetInt("Diamonds", 0);  // a change to 0 is still a change
  EXPECT_EQ(reopened->WriteCount(), 1);
}

TEST_F(StoreTest, ABatchsChangesAreReadAtOnceAndWrittenInOneTransactionWhenTheLastBatchEnds) {
  {
    auto store = KeyValueStore::Open(File());
    {
      const KeyValueStore::Batch outer(*store);
      store->SetInt("RateUs", 1);
      store->SetInt("Played", 1);
      {
        const KeyValueStore::Batch inner(*store);
        store->DeleteKey("RateUs");
        store->SetInt("Diamonds", 30);
      }
      EXPECT_EQ(store->WriteCount(), 0);  // the outer batch still holds them
      EXPECT_FALSE(store->HasKey("RateUs"));
      EXPECT_EQ(store->GetInt("Played"), 1);
      EXPECT_TRUE(store->HasUnsavedChanges());
    }
    EXPECT_EQ(store->WriteCount(), 1);
    EXPECT_FALSE(store->HasUnsavedChanges());
    {
      const KeyValueStore::Batch unchanged(*store);
      store->SetInt("Played", 1);
    }
    EXPECT_EQ(store->WriteCount(), 1);
    store->SetInt("Played", 2);  // outside a batch, written as it returns
    EXPECT_EQ(store->WriteCount(), 2);
  }
  auto reopened = KeyValueStore::Open(File());
  EXPECT_FALSE(reopened->HasKey("RateUs"));
  EXPECT_EQ(reopened->GetInt("Played"), 2);
  EXPECT_EQ(reopened->GetInt("Diamonds"), 30);
}

TEST_F(StoreTest, ACorruptFileIsMovedAsideAndAFreshStoreWorks) {
  // A real store large enough to span many pages, to cut in half below.
  std::string realStore;
  {
    auto store = KeyValueStore::Open(File("real.db"));
    for (int i = 0; i < 400; ++i) store->SetInt("level-progress-entry-" + std::to_string(i), i);
  }
  realStore = ReadBytes(File("real.db"));
  ASSERT_GT(realStore.size(), 8192u);

  // The same store with its key index scribbled over: reading the table alone would not notice.
  std::string brokenIndex = realStore;
  {
    sqlite3* db = nullptr;
    sqlite3_stmt* s = nullptr;
    ASSERT_EQ(sqlite3_open(File("real.db").c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE type = 'index'", -1, &s, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(s), SQLITE_ROW);
    const int root = sqlite3_column_int(s, 0);
    sqlite3_finalize(s);
    sqlite3_close(db);
    const size_t pageSize = 256 * static_cast<unsigned char>(realStore[16]) + static_cast<unsigned char>(realStore[17]);
    ASSERT_LE(root * pageSize, brokenIndex.size());
    std::fill_n(brokenIndex.begin() + static_cast<long>((root - 1) * pageSize), pageSize, '\x5a');
  }

  std::string garbage(3000, '\0');
  std::mt19937 rng(7);
  for (char& c : garbage) c = static_cast<char>(rng());
  const struct {
    const char* name;
    std::string bytes;
  } cases[] = {
      {"garbage bytes", garbage},
      {"a text file", "Diamonds=120\nRate=1\n"},
      {"a truncated store", realStore.substr(0, realStore.size() / 2)},
      {"a store with a damaged index", brokenIndex},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    for (const auto& p : MovedAside()) fs::remove(p);
    WriteBytes(File(), c.bytes);
    {
      LogCapture log;
      auto store = KeyValueStore::Open(File());
      EXPECT_EQ(log.Count("Store: " + File() + " is corrupt", true), 1);
      EXPECT_TRUE(log.Contains("and started a fresh store"));
      ASSERT_TRUE(store->SavesToFile());
      EXPECT_FALSE(store->HasKey("level-progress-entry-1"));
      store->SetInt("Diamonds", 40);
    }
    const auto aside = MovedAside();
    ASSERT_EQ(aside.size(), 1u);
    EXPECT_EQ(ReadBytes(aside[0].string()), c.bytes);  // the damaged file is kept as it was
    LogCapture log;
    auto reopened = KeyValueStore::Open(File());
    EXPECT_EQ(reopened->GetInt("Diamonds"), 40);
    EXPECT_TRUE(log.Lines().empty());  // the fresh store is healthy
    reopened.reset();
    fs::remove(File());
  }
}

TEST_F(StoreTest, AnUnusableFolderKeepsTheStoreWorkingInMemory) {
  WriteBytes(File("plain-file"), "not a folder");
  const std::string path = File("plain-file") + "/store.db";
  LogCapture log;
  auto store = KeyValueStore::Open(path);
  EXPECT_EQ(log.Count("Store: cannot use " + path, true), 1);
  EXPECT_TRUE(log.Contains("changes are kept in memory"));
  EXPECT_FALSE(store->SavesToFile());
  store->SetInt("Diamonds", 5);
  store->SetInt("Diamonds", 6);
  EXPECT_EQ(store->GetInt("Diamonds"), 6);
  store->DeleteAll();
  EXPECT_FALSE(store->HasKey("Diamonds"));
  EXPECT_EQ(store->WriteCount(), 0);
  EXPECT_EQ(log.Lines().size(), 1u);  // no further noise while playing on
  EXPECT_EQ(ReadBytes(File("plain-file")), "not a folder");
}

TEST_F(StoreTest, ARefusedWriteIsKeptInMemoryLoggedOnceAndSavedWithTheNextChange) {
  auto store = KeyValueStore::Open(File());
  store->SetInt("Diamonds", 10);

  // Another connection holding the write lock makes every write of the store fail.
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    store->SetInt("Diamonds", 70);
    store->SetInt("beginnerlvls", 4);
    store->DeleteKey("Rate");  // absent: nothing to write
    EXPECT_EQ(log.Count("Store: could not save to " + File(), true), 1);
    EXPECT_EQ(store->GetInt("Diamonds"), 70);  // the game plays on with the new values
    EXPECT_EQ(store->GetInt("beginnerlvls"), 4);
    EXPECT_EQ(store->WriteCount(), 1);
    EXPECT_TRUE(store->HasUnsavedChanges());
  }
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_close(other), SQLITE_OK);

  store->SetInt("AudioIsMuted", 1);
  EXPECT_EQ(store->WriteCount(), 2);
  EXPECT_FALSE(store->HasUnsavedChanges());
  store.reset();
  auto reopened = KeyValueStore::Open(File());
  EXPECT_EQ(reopened->GetInt("Diamonds"), 70);
  EXPECT_EQ(reopened->GetInt("beginnerlvls"), 4);
  EXPECT_EQ(reopened->GetInt("AudioIsMuted"), 1);
}

TEST_F(StoreTest, AFlushSavesWhatARefusedWriteHeldBackAndSaysWhetherAnythingIsLeft) {
  auto store = KeyValueStore::Open(File());
  EXPECT_TRUE(store->Flush()) << "nothing held back";
  sqlite3* other = nullptr;
  ASSERT_EQ(sqlite3_open(File().c_str(), &other), SQLITE_OK);
  ASSERT_EQ(sqlite3_exec(other, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
  {
    LogCapture log;
    store->SetInt("Diamonds", 90);
    EXPECT_FALSE(store->Flush()) << "the file still refuses";
  }
  ASSERT_EQ(sqlite3_exec(other, "ROLLBACK", nullptr, nullptr, nullptr), SQLITE_OK);
  ASSERT_EQ(sqlite3_close(other), SQLITE_OK);
  EXPECT_TRUE(store->Flush());
  EXPECT_FALSE(store->HasUnsavedChanges());
  EXPECT_EQ(KeyValueStore::Open(File())->GetInt("Diamonds"), 90);
}

// A child writes keys 1, 2, 3 ... and reports each write after it returned; it is killed at a random
// moment. Every reported write must be in the file, and nothing beyond the one write in flight.
TEST_F(StoreTest, EveryWriteThatReturnedSurvivesAKill) {
  std::mt19937 rng(std::random_device{}());
  for (int round = 0; round < 4; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    const std::string path = File("kill-" + std::to_string(round) + ".db");
    testsupport::ChildToKill child([&](int reports) {
      engine::Log::SetEcho(false);
      auto store = KeyValueStore::Open(path);
      for (int i = 1; i < INT_MAX; ++i) {
        store->SetInt("key-" + std::to_string(i), i * 3);
        if (!testsupport::ChildToKill::Report(reports, i)) _exit(1);
      }
    });
    ASSERT_TRUE(child.Started());
    // Let it run for a random number of writes, then kill it a random few microseconds later.
    const int target = std::uniform_int_distribution<int>(1, 150)(rng);
    int reported = 0;
    int i = 0;
    while (reported < target && child.Read(i)) reported = i;
    std::this_thread::sleep_for(std::chrono::microseconds(std::uniform_int_distribution<int>(0, 3000)(rng)));
    ASSERT_TRUE(child.Kill()) << "the child ended on its own";
    while (child.Read(i)) reported = i;  // writes reported before the kill
    ASSERT_GE(reported, target);

    LogCapture log;
    auto store = KeyValueStore::Open(path);
    EXPECT_TRUE(store->SavesToFile());
    EXPECT_TRUE(log.Lines().empty());
    for (int k = 1; k <= reported; ++k) ASSERT_EQ(store->GetInt("key-" + std::to_string(k), -1), k * 3) << "lost write " << k;
    EXPECT_FALSE(store->HasKey("key-" + std::to_string(reported + 2)));
  }
}

}  // namespace
