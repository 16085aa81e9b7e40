// Fuzz target for the dictionary lookup path: any spelled word (empty, very long, non-ASCII,
// quotes, NUL bytes) goes through a fresh DataService on the shipped ab.db exactly as a release
// does, and the rows must be exactly those whose lower-cased field1 equals the lower-cased word,
// as an in-memory index of the whole table says. The placed copy must stay a sound dictionary.
#include <sqlite3.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unistd.h>

#include "dictionary/data_service.h"
#include "platform/files.h"
#include "platform/log.h"

#ifndef QUILLORY_ASSETS_DIR
#define QUILLORY_ASSETS_DIR "assets"
#endif

namespace {

[[noreturn]] void Broken(const std::string& what) {
  std::fprintf(stderr, "dictionary_lookup_fuzz: %s\n", what.c_str());
  std::abort();
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

// Every row of one text column, counted by its lower-cased value (bytes, NULs kept).
std::map<std::string, int> CountColumn(const std::string& path, const char* sql, bool lower) {
  std::map<std::string, int> counts;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) Broken("cannot open " + path);
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) != SQLITE_OK) Broken(std::string("cannot prepare ") + sql);
  while (sqlite3_step(stmt) == SQLITE_ROW) {
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
    const std::string value(text ? text : "", static_cast<std::size_t>(sqlite3_column_bytes(stmt, 0)));
    ++counts[lower ? LowerAscii(value) : value];
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  return counts;
}

struct Setup {
  Setup() {
    engine::Log::SetEcho(false);
    const char* assets = std::getenv("QUILLORY_ASSETS_DIR");
    const std::string assetsFolder = assets && *assets ? assets : QUILLORY_ASSETS_DIR;
    data = std::filesystem::temp_directory_path() / ("quillory-fuzz-dictionary-" + std::to_string(getpid()));
    std::filesystem::remove_all(data);
    files = std::make_unique<engine::FolderFileSystem>(assetsFolder, data.string());
    {
      engine::LogCapture quiet;
      DataService first("ab.db", *files);  // the first-use copy
      if (!first.IsOpen()) Broken("the shipped ab.db in " + assetsFolder + " could not be placed");
      path = first.DatabasePath();
    }
    wordsIndex = CountColumn(path, "SELECT field1 FROM words", true);
    meaningIndex = CountColumn(path, "SELECT word FROM tbl_meaning", false);
    if (wordsIndex.empty()) Broken("the shipped dictionary has no words");
  }
  ~Setup() {
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
  }
  std::filesystem::path data;
  std::unique_ptr<engine::FolderFileSystem> files;
  std::string path;
  std::map<std::string, int> wordsIndex;
  std::map<std::string, int> meaningIndex;
};

Setup& Shared() {
  static Setup setup;
  return setup;
}

int Expected(const std::map<std::string, int>& index, const std::string& key) {
  auto it = index.find(key);
  return it == index.end() ? 0 : it->second;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  Setup& setup = Shared();
  const std::string spelled(reinterpret_cast<const char*>(data), size);
  const std::string key = LowerAscii(spelled);

  engine::LogCapture capture;
  {
    // As a release does it: a fresh service, the spelled word passed to the lookup, every row read.
    DataService service("ab.db", *setup.files);
    if (!service.IsOpen()) Broken("the placed dictionary did not open");
    int rows = 0;
    for (const auto& row : service.GetWords(spelled)) {
      if (LowerAscii(row.field1()) != key) Broken("a row \"" + row.field1() + "\" that does not match the spelled word");
      ++rows;
    }
    if (rows != Expected(setup.wordsIndex, key))
      Broken("words gave " + std::to_string(rows) + " rows, the table holds " + std::to_string(Expected(setup.wordsIndex, key)));

    int meanings = 0;
    for (const auto& row : service.GetAllWords(spelled)) {
      if (row.word() != key) Broken("a meaning row \"" + row.word() + "\" that does not match the spelled word");
      ++meanings;
    }
    if (meanings != Expected(setup.meaningIndex, key)) Broken("tbl_meaning gave a wrong row count");
  }

  // The lookup logs the lower-cased word, and the copy is never judged broken and replaced.
  if (capture.Count("Database", true) != 0) Broken("a lookup touched the placed copy: " + capture.Texts().front());
  if (!capture.Contains("Final PATH: " + setup.path)) Broken("no \"Final PATH: \" line for the opening");
  return 0;
}
