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
  // Opens (or creates) the store file. Only a file that SQLite reports as damaged (not a database,
  // malformed, failing its integrity check) is moved aside (renamed to "<path>.corrupt-<unix time>")
  // with one clear log line, and a fresh store is started. A file the game may not write (read-only,
  // a full disk, a folder it cannot create files in) is read as far as it can be and its values are
  // used; changes are kept in memory and saved as soon as the file can be written again. A file the
  // game may not even read is left as it is, and the game plays from memory. One line says which.
  // Never throws, never crashes.
  static std::unique_ptr<KeyValueStore> Open(const std::string& path);
  // A store that lives only as long as the object (tests, tools, a backend without a data folder).
  static std::unique_ptr<KeyValueStore> InMemory();

  // Makes a last try at saving what a refused write held back; what still cannot be saved is named
  // in one line.
  ~KeyValueStore();
  KeyValueStore(const KeyValueStore&) = delete;
  KeyValueStore& operator=(const KeyValueStore&) = delete;

  int GetInt(std::string_view key, int defaultValue = 0) const;  // absent -> default
  // Durable when it returns; an unchanged value is not rewritten. A write the file refuses (disk
  // full, read-only) is logged once, kept in memory and saved again with the next change. A store
  // file deleted or replaced while the game runs is noticed at the next write (one stat of the
  // path), and a new file is written with every value.
  void SetInt(std::string_view key, int value);
  bool HasKey(std::string_view key) const;
  void DeleteKey(std::string_view key);
  void DeleteAll();  // one transaction
  // Saves whatever a refused write left in memory; true when nothing is left unsaved. Every change
  // is written through as it is made, so this only matters after a failure (the engine calls it
  // when the game goes to the background, where a phone may end it without a word).
  bool Flush();

  // While one lives, changes are made at once in memory and written together, in one transaction,
  // when the last one ends: each is durable when the batch ends rather than when it returns (a
  // launch's few entries for the cost of one write, and all of them or none).
  class Batch {
   public:
    explicit Batch(KeyValueStore& store) : store_(store) { ++store_.batches_; }
    ~Batch();
    Batch(const Batch&) = delete;
    Batch& operator=(const Batch&) = delete;

   private:
    KeyValueStore& store_;
  };

  const std::string& Path() const;  // the file given to Open; empty for InMemory
  int WriteCount() const;           // transactions that reached the file
  bool SavesToFile() const;         // false while the file cannot be written (and for InMemory)
  bool HasUnsavedChanges() const;   // some change is held in memory after a failed write

 private:
  class Database;  // the open file and its prepared statements

  explicit KeyValueStore(std::string path);
  void Save();  // writes every unsaved change in one transaction
  void Changed() {
    if (batches_ == 0) Save();
  }
  // Opens the file for writing again after it could not be; true when it now can be.
  bool Reopen();
  // The open file is no longer the one at the path (deleted, or another put in its place).
  bool FileWasReplaced() const;
  void NoteFileIdentity();

  std::string path_;
  std::unique_ptr<Database> db_;  // null: memory only
  std::map<std::string, int, std::less<>> values_;
  // Changes not yet in the file: a value, or nullopt for a deleted key.
  std::map<std::string, std::optional<int>, std::less<>> unsaved_;
  bool unsavedDeleteAll_ = false;
  bool saveFailing_ = false;  // the last write failed; the failure was logged
  // Without an open file: whether writing is tried again at each change. False when the file could
  // not even be read (writing it would wipe what it holds) or for a store without a file.
  bool retryOpen_ = false;
  std::string openProblem_;   // why the file cannot be written, for the line at the end
  // The open file's identity (device, inode), to notice it being deleted or replaced.
  unsigned long long fileDevice_ = 0, fileInode_ = 0;
  int writeCount_ = 0;
  int batches_ = 0;  // open batches: changes wait for the last to end
};

}  // namespace engine
