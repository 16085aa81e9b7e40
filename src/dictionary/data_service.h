#pragma once
// The dictionary service: places the game's dictionary database in the persistent data folder
// (copying the packaged one when the copy is missing, unreadable or from another game version)
// and looks spelled words up in it. When the copy cannot be written (an unusable data folder, a
// full disk) words are looked up in the packaged bytes held read-only in memory for the rest of
// the run; the next run tries the copy again. One service lives for one evaluation of a word.
#include <memory>
#include <string>
#include <string_view>

#include "dictionary/records.h"
#include "platform/database.h"
#include "platform/files.h"

class DataService {
 public:
  DataService(std::string DatabaseName, engine::FileSystem& files);

  // Rows of words whose field1, lower-cased, equals the spelled word lower-cased.
  engine::RecordQuery<words> GetWords(std::string_view spelled);
  // Rows of tbl_meaning whose word equals the spelled word lower-cased (compared as stored).
  engine::RecordQuery<tbl_meaning> GetAllWords(std::string_view spelled);
  // Every row of dic_words.
  engine::RecordQuery<dic_words> GetDicWords();
  // The word card's row for a word (compared lower-cased); none when no meaning is stored or the
  // installed dictionary predates the table.
  engine::RecordQuery<word_meanings> GetMeaning(std::string_view word);

  // Forgets the packaged databases' versions learnt by earlier services (they are read once per
  // run, since the package does not change while the game runs), the copies held in memory and
  // whether the in-memory fallback was announced this run; for tests that swap packages or start
  // a fresh run.
  static void ForgetPackagedVersions();

  // The database path in the persistent data folder, and whether a connection is open.
  const std::string& DatabasePath() const { return path_; }
  bool IsOpen() const { return _connection && _connection->IsOpen(); }
  // Whether the placed dictionary holds any word: one whose words table is empty or missing
  // opens and answers, yet credits nothing.
  bool HoldsWords() const;

 private:
  void PlaceDatabase(const std::string& name);
  // The fallback when the copy cannot be written: the packaged bytes, read-only in memory.
  void OpenPackagedInMemory(const std::string& name, const engine::Bytes& packaged);

  engine::FileSystem& files_;
  std::string path_;
  // Shared with the queries it hands out, so a query read after the service is gone stays safe.
  std::shared_ptr<engine::Database> _connection;
};
