/*
 * Wraps SQLite connections and statements, and lays a reader, command and connection interface
 * over them. A command asks its connection's Database to prepare the text, and the resulting
 * Statement moves into a DataReader, which steps it row by row. Failures are not thrown: they are
 * logged or kept in lastError_, and the caller gets an empty object, false or a default value.
 * Each statement handle has one owner, which finalizes it.
 */
#include "platform/database.h"

#include <sqlite3.h>

#include <cstring>

#include "platform/log.h"

namespace engine {

// --- Statement ---

Statement::~Statement() {
  if (stmt_) sqlite3_finalize(stmt_);
}

// The source's handle is set to null, so just one of the two finalizes it.
Statement::Statement(Statement&& o) noexcept
    : stmt_(std::exchange(o.stmt_, nullptr)), sql_(std::move(o.sql_)), db_(o.db_), failed_(o.failed_), done_(o.done_) {}

Statement& Statement::operator=(Statement&& o) noexcept {
  if (this != &o) {
    // The statement held so far is finalized first, since its handle is about to be overwritten.
    if (stmt_) sqlite3_finalize(stmt_);
    stmt_ = std::exchange(o.stmt_, nullptr);
    sql_ = std::move(o.sql_);
    db_ = o.db_;
    failed_ = o.failed_;
    done_ = o.done_;
  }
  return *this;
}

// An empty value binds as NULL. A failed bind also marks the statement failed, so Step() yields no
// rows until Reset().
bool Statement::Bind(int index, const DbValue& value) {
  if (!stmt_) return false;
  int rc = SQLITE_OK;
  if (std::holds_alternative<std::monostate>(value)) rc = sqlite3_bind_null(stmt_, index);
  else if (auto* i = std::get_if<std::int64_t>(&value)) rc = sqlite3_bind_int64(stmt_, index, *i);
  else if (auto* d = std::get_if<double>(&value)) rc = sqlite3_bind_double(stmt_, index, *d);
  else {
    const auto& s = std::get<std::string>(value);
    // SQLITE_TRANSIENT makes SQLite take its own copy, because the value may be gone by the time
    // the statement is stepped.
    rc = sqlite3_bind_text(stmt_, index, s.data(), static_cast<int>(s.size()), SQLITE_TRANSIENT);
  }
  if (rc != SQLITE_OK) {
    Log::Error("database: cannot bind parameter " + std::to_string(index) + " of \"" + sql_ + "\": " + sqlite3_errstr(rc));
    failed_ = true;
    return false;
  }
  return true;
}

// False means either the end of the rows or a failure; failed_ tells them apart.
bool Statement::Step() {
  if (!stmt_ || failed_ || done_) return false;
  const int rc = sqlite3_step(stmt_);
  if (rc == SQLITE_ROW) return true;
  // Remembered because SQLite would start the statement over if it were stepped again after its
  // end.
  done_ = true;
  if (rc != SQLITE_DONE) {
    failed_ = true;
    Log::Error("database: \"" + sql_ + "\" failed: " + (db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc)));
  }
  return false;
}

void Statement::Reset() {
  if (!stmt_) return;
  // Bound parameters keep their values across a reset, so only those that change need binding
  // again.
  sqlite3_reset(stmt_);
  failed_ = done_ = false;
}

int Statement::ColumnCount() const { return stmt_ ? sqlite3_column_count(stmt_) : 0; }

std::string Statement::ColumnName(int column) const {
  const char* name = stmt_ ? sqlite3_column_name(stmt_, column) : nullptr;
  return name ? name : "";
}

bool Statement::IsNull(int column) const { return !stmt_ || sqlite3_column_type(stmt_, column) == SQLITE_NULL; }

std::int64_t Statement::Int(int column) const { return stmt_ ? sqlite3_column_int64(stmt_, column) : 0; }

double Statement::Real(int column) const { return stmt_ ? sqlite3_column_double(stmt_, column) : 0.0; }

std::string Statement::Text(int column) const {
  if (!stmt_) return {};
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt_, column));
  if (!text) return {};
  // The length is asked for after the text, since fetching the text may convert the value and
  // change its size. Using the length keeps any zero bytes inside the text.
  return std::string(text, static_cast<std::size_t>(sqlite3_column_bytes(stmt_, column)));
}

// --- Database ---

Database::Database(std::string path, int flags) : path_(std::move(path)) {
  sqlite3* db = nullptr;
  const int rc = sqlite3_open_v2(path_.c_str(), &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    // The message belongs to the handle, so it is copied before the close below.
    lastError_ = db ? sqlite3_errmsg(db) : sqlite3_errstr(rc);
    Log::Error("database: cannot open " + path_ + ": " + lastError_);
    // SQLite usually hands out a handle even when opening fails, and it must still be closed;
    // closing null does nothing. db_ stays null, which makes later calls return empty results.
    sqlite3_close(db);
    return;
  }
  db_ = db;
  sqlite3_extended_result_codes(db_, 1);
}

// Opens a read-only database from bytes in memory. The returned pointer is not null even on
// failure: the object then has no connection and lastError_ holds the reason.
std::shared_ptr<Database> Database::FromImage(std::string name, const std::vector<std::uint8_t>& image) {
  std::shared_ptr<Database> out(new Database());
  out->path_ = std::move(name);
  auto fail = [&](const std::string& why) {
    out->lastError_ = why;
    Log::Error("database: cannot open " + out->path_ + " in memory: " + why);
    if (out->db_) sqlite3_close(out->db_);
    out->db_ = nullptr;
    return out;
  };
  sqlite3* db = nullptr;
  int rc = sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_MEMORY, nullptr);
  // Stored before the result is checked, so that fail() can close the handle.
  out->db_ = db;
  if (rc != SQLITE_OK) return fail(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
  // SQLite owns the copy and frees it when the connection is closed, so a statement outliving
  // this object never reads freed memory.
  const auto size = static_cast<sqlite3_int64>(image.size());
  // At least one byte is requested, because SQLite returns null for a request of zero and that
  // would look like running out of memory.
  auto* copy = static_cast<unsigned char*>(sqlite3_malloc64(static_cast<sqlite3_uint64>(image.empty() ? 1 : image.size())));
  if (!copy) return fail("out of memory");
  if (!image.empty()) std::memcpy(copy, image.data(), image.size());
  // With FREEONCLOSE, SQLite frees the copy even when this call fails, so freeing it here as well
  // would be a double free.
  rc = sqlite3_deserialize(db, "main", copy, size, size, SQLITE_DESERIALIZE_FREEONCLOSE | SQLITE_DESERIALIZE_READONLY);
  if (rc != SQLITE_OK) return fail(sqlite3_errmsg(db));
  sqlite3_extended_result_codes(db, 1);
  return out;
}

Database::~Database() {
  // The v2 close keeps the connection alive until its last statement is finalized, so a Statement
  // or DataReader may outlive this object.
  if (db_) sqlite3_close_v2(db_);
}

// Compiles only the first statement in the text; whatever follows it is ignored. On failure the
// result is an empty Statement, whose Step() returns false.
Statement Database::Prepare(std::string_view sql) {
  if (!db_) return {};
  sqlite3_stmt* stmt = nullptr;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    Log::Error("database: cannot prepare \"" + std::string(sql) + "\" on " + path_ + ": " + lastError_);
    sqlite3_finalize(stmt);
    return {};
  }
  return Statement(stmt, std::string(sql), db_);
}

bool Database::Execute(std::string_view sql) {
  if (!db_) return false;
  char* message = nullptr;
  // sqlite3_exec needs a terminating zero, which a string_view does not promise. Unlike Prepare(),
  // it runs every statement in the text until one fails.
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    lastError_ = message ? message : sqlite3_errmsg(db_);
    // The message was allocated by SQLite, so it is freed here once lastError_ has its copy.
    sqlite3_free(message);
    Log::Error("database: \"" + text + "\" failed on " + path_ + ": " + lastError_);
    return false;
  }
  return true;
}

// A database whose version was never set reports 0; nullopt means the version could not be read.
std::optional<int> Database::UserVersion() {
  Statement s = Prepare("PRAGMA user_version");
  if (!s.Step()) return std::nullopt;
  return static_cast<int>(s.Int(0));
}

// Returns the first row as integers without logging a failure, for queries that are expected to
// fail at times. A query that yields no row also gives nullopt, and a NULL column reads as 0.
std::optional<std::vector<std::int64_t>> Database::ProbeInts(std::string_view sql) {
  if (!db_) return std::nullopt;
  sqlite3_stmt* stmt = nullptr;
  std::optional<std::vector<std::int64_t>> row;
  if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) == SQLITE_OK &&
      sqlite3_step(stmt) == SQLITE_ROW) {
    row.emplace();
    for (int c = 0; c < sqlite3_column_count(stmt); ++c) row->push_back(sqlite3_column_int64(stmt, c));
  } else {
    lastError_ = sqlite3_errmsg(db_);
  }
  // Runs on both paths; finalizing a null statement does nothing.
  sqlite3_finalize(stmt);
  return row;
}

bool Database::ExecuteQuietly(std::string_view sql) {
  if (!db_) return false;
  const std::string text(sql);
  if (sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) != SQLITE_OK) {
    lastError_ = sqlite3_errmsg(db_);
    return false;
  }
  return true;
}

// --- DataReader / DbCommand / DbConnection ---

bool DataReader::Read() {
  onRow_ = statement_.Step();
  return onRow_;
}

// Guards the getters, as SQLite leaves a column read undefined without a current row or outside
// the range. With 3 columns, 0 to 2 pass; otherwise one line is logged and the getter returns its
// default.
bool DataReader::CheckColumn(int column) const {
  if (!onRow_) {
    Log::Error("database: a reader column was read with no current row");
    return false;
  }
  if (column < 0 || column >= FieldCount()) {
    Log::Error("database: reader column " + std::to_string(column) + " is outside 0.." + std::to_string(FieldCount() - 1));
    return false;
  }
  return true;
}

// A column that cannot be read counts as null.
bool DataReader::IsDBNull(int column) const { return !CheckColumn(column) || statement_.IsNull(column); }

std::string DataReader::GetString(int column) const { return CheckColumn(column) ? statement_.Text(column) : std::string(); }

std::int64_t DataReader::GetInt64(int column) const { return CheckColumn(column) ? statement_.Int(column) : 0; }

void DataReader::Close() {
  // Assigning an empty statement finalizes the old one, which ends its hold on the database.
  statement_ = Statement();
  onRow_ = false;
}

DataReader DbCommand::ExecuteReader() {
  if (!connection_ || !connection_->IsOpen()) {
    Log::Error("database: command \"" + CommandText + "\" has no open connection");
    return DataReader();
  }
  // If preparing fails, the reader holds an empty statement and its first Read() returns false.
  return DataReader(connection_->Prepare(CommandText));
}

// "URI=file:game.db" gives "game.db". A different prefix gives an empty string, as does a prefix
// with nothing after it, and Open() rejects both.
std::string DbConnection::PathOf(std::string_view connectionString) {
  constexpr std::string_view prefix = "URI=file:";
  if (connectionString.substr(0, prefix.size()) != prefix) return {};
  return std::string(connectionString.substr(prefix.size()));
}

bool DbConnection::Open() {
  const std::string path = PathOf(connectionString_);
  if (path.empty()) {
    Log::Error("database: connection string \"" + connectionString_ + "\" is not of the form URI=file:<path>");
    return false;
  }
  db_ = std::make_shared<Database>(path, OpenFlags::ReadWrite | OpenFlags::Create);
  if (!db_->IsOpen()) {
    // The Database constructor has already logged the reason; dropping the object leaves the
    // connection without a half-opened one.
    db_.reset();
    return false;
  }
  return true;
}

}  // namespace engine
