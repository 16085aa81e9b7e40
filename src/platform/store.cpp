#include "platform/store.h"

#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <system_error>

#include "platform/log.h"

namespace engine {

namespace {

constexpr int kBusyTimeoutMs = 200;
constexpr const char* kCreateTable = "CREATE TABLE IF NOT EXISTS kv_entries (key TEXT PRIMARY KEY NOT NULL, value INTEGER NOT NULL)";  // another process holding the file: give up quickly, keep playing

struct CloseDatabase {
  void operator()(sqlite3* db) const {
    if (sqlite3_close(db) != SQLITE_OK) Log::Warning(std::string("Store: closing the file failed: ") + sqlite3_errmsg(db));
  }
};
struct FinalizeStatement {
  void operator()(sqlite3_stmt* s) const { sqlite3_finalize(s); }
};
using Statement = std::unique_ptr<sqlite3_stmt, FinalizeStatement>;

// Why a file could not be used, and whether the file itself is at fault (and so is moved aside).
struct OpenFailure {
  std::string reason;
  bool fileIsBad = false;
};

// Only a file that SQLite itself finds damaged is corrupt. A full disk, a file size limit, a failing
// device, missing permissions or a table of another shape are not the file's fault: such a file is
// kept where it is and read as far as it can be.
bool IsBadFileCode(int rc) {
  switch (rc & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return true;
    default:
      return false;
  }
}

bool FileExists(const std::string& path) {
  std::error_code ec;
  return std::filesystem::exists(std::filesystem::symlink_status(path, ec));
}

// The entries' keys, for the line that names what was lost.
std::string KeyList(const std::map<std::string, std::optional<int>, std::less<>>& changes) {
  std::string out;
  for (const auto& [key, value] : changes) out += (out.empty() ? "" : ", ") + key;
  return out;
}

}  // namespace

class KeyValueStore::Database {
 public:
  // Opens and checks the file and loads its entries into values; null (with the failure) if it
  // cannot serve as the store.
  static std::unique_ptr<Database> Open(const std::string& path, std::map<std::string, int, std::less<>>& values,
                                        OpenFailure& failure) {
#ifndef __EMSCRIPTEN__
    if (!FileExists(path)) CreateEmpty(path);
#endif
    auto db = std::unique_ptr<Database>(new Database());
    if (!db->OpenFile(path, values, failure)) return nullptr;
    return db;
  }

  bool ReadOnly() const { return sqlite3_db_readonly(db_.get(), "main") == 1; }

  // Reads the entries of a file that cannot be opened for writing, without creating or changing
  // anything beside it; false when even that fails. A plain read-only open sees changes still in
  // the write-ahead log; where that cannot work (no shared-memory file may be made) the file is
  // read as it stands.
  static bool ReadEntries(const std::string& path, std::map<std::string, int, std::less<>>& values) {
    for (const std::string& uri : {"file:" + UriPath(path), "file:" + UriPath(path) + "?immutable=1"}) {
      Database db;
      sqlite3* raw = nullptr;
      const int rc = sqlite3_open_v2(uri.c_str(), &raw, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
      db.db_.reset(raw);
      if (rc != SQLITE_OK) continue;
      std::map<std::string, int, std::less<>> read;
      if (db.Load(read) != SQLITE_OK) continue;
      values = std::move(read);
      return true;
    }
    return false;
  }

  // A path written as a URI path: the characters with a meaning in URIs are escaped.
  static std::string UriPath(const std::string& path) {
    std::string out;
    for (unsigned char c : path) {
      if (c == '%' || c == '?' || c == '#' || c < 0x21 || c > 0x7e) {
        char buf[4];
        std::snprintf(buf, sizeof buf, "%%%02X", c);
        out += buf;
      } else {
        out += static_cast<char>(c);
      }
    }
    return out;
  }

  // One transaction: the optional wipe, then every change. On failure nothing is written.
  bool Write(bool deleteAll, const std::map<std::string, std::optional<int>, std::less<>>& changes, std::string& error) {
    if (!Run(begin_.get(), error)) return false;
    bool ok = !deleteAll || Run(eraseAll_.get(), error);
    for (auto it = changes.begin(); ok && it != changes.end(); ++it) {
      sqlite3_stmt* s = it->second ? upsert_.get() : erase_.get();
      ok = Bind(s, 1, it->first, error) && (!it->second || BindInt(s, 2, *it->second, error)) && Run(s, error);
    }
    if (ok && Run(commit_.get(), error)) {
      // Fold the log back into the file at once and empty it: on a nearly full disk a log left to
      // grow would take the last free space, and every later write would fail.
      if (wal_) sqlite3_wal_checkpoint_v2(db_.get(), "main", SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
      return true;
    }
    std::string ignored;
    if (!sqlite3_get_autocommit(db_.get()) && !Run(rollback_.get(), ignored))
      error += "; rollback failed: " + ignored;
    return false;
  }

 private:
  Database() = default;

  // A store that does not exist yet is made whole under a name of its own and linked into place:
  // two syncs, where making it in place costs eleven (the first page through a journal, then the
  // log's first frames and its fold back, each synced), which a first launch waits for. A crash
  // midway leaves nothing at the path, at worst a leftover under the other name. On any failure
  // the path is left as it was, for the ordinary open to create the file and say what went wrong.
  static void CreateEmpty(const std::string& path) {
    const std::string temp = path + ".new-" + std::to_string(static_cast<long long>(::getpid()));
    auto removeTemp = [&temp] {
      for (const char* suffix : {"", "-wal", "-shm", "-journal"}) std::remove((temp + suffix).c_str());
    };
    removeTemp();  // a leftover of a run that ended midway
    bool made = false;
    {
      Database db;
      sqlite3* raw = nullptr;
      const int rc = sqlite3_open_v2(temp.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
      db.db_.reset(raw);
      std::string mode;
      // Unsynced: the file is synced once, whole, below; nobody can see it before that.
      made = rc == SQLITE_OK && db.Exec("PRAGMA synchronous=OFF") == SQLITE_OK &&
             db.QueryText("PRAGMA journal_mode=WAL", mode) == SQLITE_OK && mode == "wal" &&
             db.Exec(kCreateTable) == SQLITE_OK;
    }  // closed: the log is folded into the file and removed
    made = made && SyncPath(temp, O_RDONLY) && ::link(temp.c_str(), path.c_str()) == 0;
    removeTemp();
    if (made) {
      const std::string folder = std::filesystem::path(path).parent_path().string();
      SyncPath(folder.empty() ? "." : folder, O_RDONLY | O_DIRECTORY);
    }
  }
  static bool SyncPath(const std::string& path, int flags) {
    const int fd = ::open(path.c_str(), flags | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
  }

  bool OpenFile(const std::string& path, std::map<std::string, int, std::less<>>& values, OpenFailure& failure) {
    sqlite3* raw = nullptr;
    int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    db_.reset(raw);  // closed on every path, even when the open failed
    if (rc != SQLITE_OK) return Fail(rc, failure);
    sqlite3_extended_result_codes(db_.get(), 1);
    if ((rc = sqlite3_busy_timeout(db_.get(), kBusyTimeoutMs)) != SQLITE_OK) return Fail(rc, failure);

    // Reading every page now finds a damaged file at launch, not at the first write of a level.
    std::string check;
    if ((rc = QueryText("PRAGMA quick_check", check)) != SQLITE_OK) return Fail(rc, failure);
    if (check != "ok") {
      for (char& c : check)
        if (c == '\n') c = ' ';  // the report spans lines; the log gets one
      failure = {"failed its integrity check: " + check, true};
      return false;
    }

    if (ReadOnly()) {
      failure = {"the file is read-only", false};
      return false;
    }
    {
      // Durability: in WAL mode with synchronous=FULL every commit is appended to the log and the
      // log is synced before COMMIT returns, so a write that returned survives the process being
      // killed and a power loss. Where WAL is unavailable the rollback journal with EXTRA (which
      // also syncs the folder after the journal is removed) gives the same promise.
      std::string mode;
      if ((rc = QueryText("PRAGMA journal_mode=WAL", mode)) != SQLITE_OK) return Fail(rc, failure);
      wal_ = mode == "wal";
      const bool wal = wal_;
      if (!wal) Log::Warning("Store: " + path + " cannot use a write-ahead log (mode " + mode + "); using a rollback journal");
      if ((rc = Exec(wal ? "PRAGMA synchronous=FULL" : "PRAGMA synchronous=EXTRA")) != SQLITE_OK) return Fail(rc, failure);
      rc = Exec(kCreateTable);
      if (rc != SQLITE_OK) return Fail(rc, failure);
    }
    if ((rc = Load(values)) != SQLITE_OK) return Fail(rc, failure);

    const struct {
      Statement* statement;
      const char* sql;
    } prepared[] = {
        {&begin_, "BEGIN IMMEDIATE"},
        {&commit_, "COMMIT"},
        {&rollback_, "ROLLBACK"},
        {&upsert_, "INSERT INTO kv_entries (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = excluded.value"},
        {&erase_, "DELETE FROM kv_entries WHERE key = ?1"},
        {&eraseAll_, "DELETE FROM kv_entries"},
    };
    for (const auto& p : prepared) {
      sqlite3_stmt* s = nullptr;
      rc = sqlite3_prepare_v2(db_.get(), p.sql, -1, &s, nullptr);
      p.statement->reset(s);
      if (rc != SQLITE_OK) return Fail(rc, failure);
    }
    return true;
  }

  bool Fail(int rc, OpenFailure& failure) const {
    const char* message = db_ ? sqlite3_errmsg(db_.get()) : sqlite3_errstr(rc);
    failure = {std::string(message) + " (code " + std::to_string(rc) + ")", IsBadFileCode(rc)};
    return false;
  }

  int Exec(const char* sql) { return sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr); }

  // The first column of the first row of a statement that returns text.
  int QueryText(const char* sql, std::string& out) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), sql, -1, &raw, nullptr);
    Statement s(raw);
    if (rc != SQLITE_OK) return rc;
    rc = sqlite3_step(s.get());
    if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
    const unsigned char* text = sqlite3_column_text(s.get(), 0);
    out = text ? reinterpret_cast<const char*>(text) : "";
    return SQLITE_OK;
  }

  int Load(std::map<std::string, int, std::less<>>& values) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v2(db_.get(), "SELECT key, value FROM kv_entries", -1, &raw, nullptr);
    Statement s(raw);
    if (rc != SQLITE_OK) return rc;
    int skipped = 0;
    while ((rc = sqlite3_step(s.get())) == SQLITE_ROW) {
      const unsigned char* key = sqlite3_column_text(s.get(), 0);
      const sqlite3_int64 value = sqlite3_column_int64(s.get(), 1);
      if (key == nullptr || sqlite3_column_type(s.get(), 1) != SQLITE_INTEGER || value < INT_MIN || value > INT_MAX) {
        ++skipped;
        continue;
      }
      values[reinterpret_cast<const char*>(key)] = static_cast<int>(value);
    }
    if (skipped > 0) Log::Warning("Store: ignored " + std::to_string(skipped) + " entries that are not whole numbers");
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
  }

  bool Bind(sqlite3_stmt* s, int index, const std::string& text, std::string& error) {
    return Check(sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT), error);
  }
  bool BindInt(sqlite3_stmt* s, int index, int value, std::string& error) {
    return Check(sqlite3_bind_int(s, index, value), error);
  }
  // Steps a statement that returns no rows and readies it for the next use.
  bool Run(sqlite3_stmt* s, std::string& error) {
    const int rc = sqlite3_step(s);
    sqlite3_reset(s);
    sqlite3_clear_bindings(s);
    return Check(rc == SQLITE_DONE ? SQLITE_OK : rc, error);
  }
  bool Check(int rc, std::string& error) {
    if (rc == SQLITE_OK) return true;
    error = std::string(sqlite3_errmsg(db_.get())) + " (code " + std::to_string(rc) + ")";
    return false;
  }

  // The connection is declared first so that it is closed after every statement is finalized.
  std::unique_ptr<sqlite3, CloseDatabase> db_;
  bool wal_ = false;  // the write-ahead log is in use
  Statement begin_, commit_, rollback_, upsert_, erase_, eraseAll_;
};

KeyValueStore::KeyValueStore(std::string path) : path_(std::move(path)) {}

KeyValueStore::~KeyValueStore() {
  // A file left alone from the start was said to be so when it was opened.
  if (!HasUnsavedChanges() || (!db_ && !retryOpen_)) return;
  Save();  // the last chance: space may have come back since the write that failed
  if (!HasUnsavedChanges()) return;
  Log::Error("Store: " + std::to_string(unsaved_.size() + (unsavedDeleteAll_ ? 1 : 0)) + " changes could not be saved to " +
             path_ + " (" + openProblem_ + ") and are lost" +
             (unsaved_.empty() ? "" : ": " + KeyList(unsaved_)) + (unsavedDeleteAll_ ? " and a wipe of the store" : ""));
}

std::unique_ptr<KeyValueStore> KeyValueStore::InMemory() { return std::unique_ptr<KeyValueStore>(new KeyValueStore("")); }

std::unique_ptr<KeyValueStore> KeyValueStore::Open(const std::string& path) {
  auto store = std::unique_ptr<KeyValueStore>(new KeyValueStore(path));
  if (path.empty()) {
    Log::Error("Store: no store file was given; progress cannot be saved this run");
    return store;
  }
  // Played from memory: writes are kept, and tried again at each change when `retry`.
  auto inMemory = [&](const std::string& line, const std::string& problem, bool retry) {
    Log::Error("Store: " + line);
    store->openProblem_ = problem;
    store->retryOpen_ = retry;
    store->saveFailing_ = true;  // already said; the writes that fail are not logged again
    return std::move(store);
  };

  OpenFailure failure;
  store->db_ = Database::Open(path, store->values_, failure);
  if (!store->db_ && !failure.fileIsBad) {
    store->values_.clear();
    if (!FileExists(path))
      return inMemory("cannot use " + path + ": " + failure.reason + "; changes are kept in memory and saved once it can be written",
                      failure.reason, true);
    if (Database::ReadEntries(path, store->values_))
      return inMemory("cannot write " + path + " (" + failure.reason + "); its saved progress is loaded, and changes are kept in " +
                          "memory and saved once it can be written",
                      failure.reason, true);
    // Writing a file the game cannot read would wipe what it holds: it stays as it is.
    return inMemory("cannot read " + path + " (" + failure.reason + "); the game plays from memory this run and leaves the file as it is",
                    "the file cannot be read", false);
  }
  if (!store->db_) {
    // Keep the damaged file (and its log files, which belong with it) for a look later; never delete progress.
    std::string aside = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr)));
    for (int n = 2; FileExists(aside); ++n) aside = path + ".corrupt-" + std::to_string(static_cast<long long>(std::time(nullptr))) + "-" + std::to_string(n);
    std::error_code ec;
    std::filesystem::rename(path, aside, ec);
    if (ec)
      return inMemory(path + " is corrupt (" + failure.reason + ") and cannot be moved aside: " + ec.message() +
                          "; the game plays from memory this run",
                      "the file is corrupt", false);
    for (const char* suffix : {"-wal", "-shm", "-journal"}) {
      if (FileExists(path + suffix)) std::filesystem::rename(path + suffix, aside + suffix, ec);
      if (ec) return inMemory("cannot move " + path + suffix + " aside: " + ec.message() + "; the game plays from memory this run",
                              "the file is corrupt", false);
    }
    Log::Warning("Store: " + path + " is corrupt (" + failure.reason + "); moved it to " + aside + " and started a fresh store");
    store->values_.clear();
    store->db_ = Database::Open(path, store->values_, failure);
    if (!store->db_)
      return inMemory("cannot create a fresh store at " + path + ": " + failure.reason +
                          "; changes are kept in memory and saved once it can be written",
                      failure.reason, true);
  }
  store->NoteFileIdentity();
  return store;
}

int KeyValueStore::GetInt(std::string_view key, int defaultValue) const {
  auto it = values_.find(key);
  return it == values_.end() ? defaultValue : it->second;
}

void KeyValueStore::SetInt(std::string_view key, int value) {
  auto it = values_.find(key);
  if (it != values_.end() && it->second == value && !unsaved_.contains(key)) return;
  values_.insert_or_assign(std::string(key), value);
  unsaved_.insert_or_assign(std::string(key), value);
  Changed();
}

bool KeyValueStore::HasKey(std::string_view key) const { return values_.contains(key); }

void KeyValueStore::DeleteKey(std::string_view key) {
  auto it = values_.find(key);
  if (it == values_.end() && !unsaved_.contains(key)) return;
  if (it != values_.end()) values_.erase(it);
  unsaved_.insert_or_assign(std::string(key), std::nullopt);
  Changed();
}

void KeyValueStore::DeleteAll() {
  values_.clear();
  unsaved_.clear();
  unsavedDeleteAll_ = true;
  Changed();
}

KeyValueStore::Batch::~Batch() {
  if (--store_.batches_ == 0 && store_.HasUnsavedChanges()) store_.Save();
}

bool KeyValueStore::Flush() {
  if (HasUnsavedChanges()) Save();
  return !HasUnsavedChanges();
}

const std::string& KeyValueStore::Path() const { return path_; }
int KeyValueStore::WriteCount() const { return writeCount_; }
bool KeyValueStore::SavesToFile() const { return db_ != nullptr; }
bool KeyValueStore::HasUnsavedChanges() const { return unsavedDeleteAll_ || !unsaved_.empty(); }

void KeyValueStore::NoteFileIdentity() {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return;
  fileDevice_ = static_cast<unsigned long long>(st.st_dev);
  fileInode_ = static_cast<unsigned long long>(st.st_ino);
}

bool KeyValueStore::FileWasReplaced() const {
  struct stat st {};
  if (::stat(path_.c_str(), &st) != 0) return errno == ENOENT || errno == ENOTDIR;
  return static_cast<unsigned long long>(st.st_dev) != fileDevice_ || static_cast<unsigned long long>(st.st_ino) != fileInode_;
}

bool KeyValueStore::Reopen() {
  OpenFailure failure;
  std::map<std::string, int, std::less<>> onFile;  // what the file holds is ours already, or is replaced below
  db_ = Database::Open(path_, onFile, failure);
  if (!db_) {
    openProblem_ = failure.reason;
    return false;
  }
  NoteFileIdentity();
  return true;
}

void KeyValueStore::Save() {
  if (path_.empty()) {  // a store without a file: the cache is the whole store
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    return;
  }
  if (db_ && FileWasReplaced()) {
    // Writing on would go to a file nobody can reach any more: write a new one with everything.
    Log::Warning("Store: " + path_ + " was deleted or replaced while the game ran; writing a new one with every value");
    db_.reset();
    unsavedDeleteAll_ = true;
    for (const auto& [key, value] : values_) unsaved_.insert_or_assign(key, value);
    retryOpen_ = true;
    saveFailing_ = false;
  }
  if (!db_ && (!retryOpen_ || !Reopen())) {
    if (!saveFailing_)
      Log::Error("Store: could not save to " + path_ + ": " + openProblem_ +
                 "; the change is kept in memory and saved with the next one that succeeds");
    saveFailing_ = true;
    return;
  }
  std::string error;
  if (db_->Write(unsavedDeleteAll_, unsaved_, error)) {
    ++writeCount_;
    unsaved_.clear();
    unsavedDeleteAll_ = false;
    if (saveFailing_) Log::Info("Store: saving to " + path_ + " works again; the held changes are saved");
    saveFailing_ = false;
    openProblem_.clear();
    return;
  }
  openProblem_ = error;
  if (!saveFailing_)
    Log::Error("Store: could not save to " + path_ + ": " + error +
               "; the change is kept in memory and saved with the next one that succeeds");
  saveFailing_ = true;
}

}  // namespace engine
