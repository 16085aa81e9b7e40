/*
 * Shared setup for the dictionary tests: helpers build databases and read or write raw file bytes,
 * and the fixture wires two folders into a file system for DataService. Tests usually prepare the
 * packaged or installed file first, then construct the service, then compare rows, bytes and log
 * lines.
 */
#pragma once
// A temp folder per test with an assets folder (the package) and a data folder (the device),
// and helpers that make small dictionary databases in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "dictionary/data_service.h"
#include "platform/database.h"
#include "platform/files.h"
#include "platform/log.h"

namespace dicttest {

// The suite and test names form the folder name, so tests running side by side do not collide. It
// needs a running test, and each call wipes the folder, so a second call in one test deletes
// earlier files.
inline std::string TempFolder() {
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  auto dir = std::filesystem::temp_directory_path() / "quillory-tests" /
             ("dictionary-" + std::string(info->test_suite_name()) + "." + info->name());
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir.string();
}

// Makes a database at `path` with the dictionary's tables, the given words and user_version.
inline void MakeDictionary(const std::string& path, const std::vector<std::string>& wordRows, int version = 1,
                           const std::vector<std::string>& meaningRows = {}, const std::vector<std::string>& dicRows = {}) {
  // An old file would already hold these tables and make CREATE TABLE fail.
  std::filesystem::remove(path);
  engine::Database db(path, engine::OpenFlags::ReadWrite | engine::OpenFlags::Create);
  // A failed ASSERT returns from this helper only; the calling test carries on.
  ASSERT_TRUE(db.IsOpen());
  ASSERT_TRUE(db.Execute(
      "CREATE TABLE words(Id INTEGER PRIMARY KEY AUTOINCREMENT, field1 TEXT);"
      "CREATE TABLE entries(Id INTEGER PRIMARY KEY AUTOINCREMENT, word TEXT);"
      "CREATE TABLE dic_words(word TEXT PRIMARY KEY);"
      "CREATE TABLE tbl_meaning(Id INTEGER PRIMARY KEY AUTOINCREMENT, word TEXT);"
      "CREATE INDEX words_lower_field1 ON words(lower(field1));"
      "PRAGMA user_version = " + std::to_string(version) + ";"));
  auto insert = [&](const char* sql, const std::vector<std::string>& rows) {
    for (const auto& w : rows) {
      auto s = db.Prepare(sql);
      ASSERT_TRUE(s.Bind(1, w));
      // An INSERT yields no row, so Step's result says little here and Failed is what reveals an
      // error. A word repeated in dicRows fails this way, since word is that table's primary key.
      s.Step();
      ASSERT_FALSE(s.Failed());
    }
  };
  insert("INSERT INTO words(field1) VALUES(?1)", wordRows);
  insert("INSERT INTO tbl_meaning(word) VALUES(?1)", meaningRows);
  insert("INSERT INTO dic_words(word) VALUES(?1)", dicRows);
}

// A file that cannot be opened reads as empty bytes, the same as an empty file.
inline engine::Bytes ReadBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return engine::Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Existing content is replaced, and empty bytes leave a zero-length file. The parent folder must
// exist, or nothing is written and no error is raised.
inline void WriteBytes(const std::string& path, const engine::Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

class DictionaryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::Log::SetEcho(false);
    // What the service remembers about packages outlives a single DataService, and the tests reuse
    // the name ab.db, so it is cleared before and after each test.
    DataService::ForgetPackagedVersions();
    root = TempFolder();
    assets = root + "/assets";
    data = root + "/data";
    std::filesystem::create_directories(assets);
    files = std::make_unique<engine::FolderFileSystem>(assets, data);
  }
  void TearDown() override {
    DataService::ForgetPackagedVersions();
  }
  std::string Packaged() const { return assets + "/ab.db"; }
  std::string Installed() const { return data + "/ab.db"; }

  // The field1 values one lookup yields.
  static std::vector<std::string> Lookup(DataService& service, std::string_view spelled) {
    std::vector<std::string> out;
    for (const auto& row : service.GetWords(spelled)) out.push_back(row.field1());
    return out;
  }

  std::string root, assets, data;
  std::unique_ptr<engine::FolderFileSystem> files;
  engine::LogCapture log;
};

}  // namespace dicttest
