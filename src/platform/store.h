#pragma once
// The persistent key-value store: the game's settings and progress as integer entries, kept in one
// SQLite file across launches. Reads come from a cache loaded at open; every change is written
// through before the call returns.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class KeyValueStore {
 public:
  // Opens (or creates) the store file. A file that is corrupt, not a database or unreadable is moved
  // aside (renamed to "<path>.corrupt-<unix time>") with one clear log line, and a fresh store is
  // started. If even that fails (say the folder is read-only) the store keeps working in memory for
  // this run and logs that progress cannot be saved. Never throws, never crashes.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  // A store that lives only as long as the object (tests, tools, a backend without a data folder).
  static std::unique_ptr<KeyValueStore> InMemory();

  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;  // absent -> default
  // Durable when it returns; an unchanged value is not rewritten. A write the file refuses (disk
  // full, read-only) is logged once, kept in memory and saved again with the next change.
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();  // one transaction
  // Saves whatever a refused write left in memory; true when nothing is left unsaved. Every change
  // is written through as it is made, so this only matters after a failure (the engine calls it
  // when the game goes to the background, where a phone may end it without a word).
  bool Flush();

  const std::string& Path() const;  // the file given to Open; empty for InMemory
  int WriteCount() const;           // transactions that reached the file
  bool SavesToFile() const;         // false when the store fell back to memory (or is InMemory)
  bool HasUnsavedChanges() const;   // some change is held in memory after a failed write

 private:
  class Database;  // the open file and its prepared statements

  explicit KeyValueStore(std::string path);
  void Save();  // writes every unsaved change in one transaction

  std::string path_;
  std::unique_ptr<Database> db_;  // null: memory only
  std::map<std::string, int, std::less<>> values_;
  // Changes not yet in the file: a value, or nullopt for a deleted key.
  std::map<std::string, std::optional<int>, std::less<>> unsaved_;
  bool unsavedDeleteAll_ = false;
  bool saveFailing_ = false;  // the last write failed; the failure was logged
  int writeCount_ = 0;
};

}  // namespace engine
