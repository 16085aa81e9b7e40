#pragma once
// The engine's database layer over SQLite: a connection opened with given flags, prepared
// statements with bound parameters, a forward-only reader, a select read into records by column
// name, and a small connection / command / reader interface driven by command text.
// Nothing here throws: a failure is one log line and a failed result.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

// Open flags, the values of SQLite's own bit set.
namespace OpenFlags {
inline constexpr int ReadOnly = 0x1;
inline constexpr int ReadWrite = 0x2;
inline constexpr int Create = 0x4;
}  // namespace OpenFlags

// A bound parameter: null, integer, real or text.
using DbValue = std::variant<std::monostate, std::int64_t, double, std::string>;

class Database;

// A prepared statement; steps through its rows forward only.
class Statement {
 public:
  Statement() = default;
  ~Statement();
  Statement(Statement&& o) noexcept;
  Statement& operator=(Statement&& o) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  bool Valid() const { return stmt_ != nullptr; }
  // Binds parameter `index` (1-based); false and a log line when it cannot.
  bool Bind(int index, const DbValue& value);
  // Moves to the next row: true when a row is ready; false at the end or on an error (logged,
  // and Failed() turns true).
  bool Step();
  bool Failed() const { return failed_; }
  void Reset();

  int ColumnCount() const;
  std::string ColumnName(int column) const;
  bool IsNull(int column) const;
  std::int64_t Int(int column) const;
  double Real(int column) const;
  std::string Text(int column) const;  // a null column reads as ""

 private:
  friend class Database;
  Statement(sqlite3_stmt* stmt, std::string sql, sqlite3* db) : stmt_(stmt), sql_(std::move(sql)), db_(db) {}
  sqlite3_stmt* stmt_ = nullptr;
  std::string sql_;
  sqlite3* db_ = nullptr;
  bool failed_ = false;
  bool done_ = false;
};

// One open SQLite connection, closed with the object.
class Database {
 public:
  // Opens the file with the flags (OpenFlags); on failure logs one line and IsOpen() is false.
  Database(std::string path, int flags);
  // A read-only connection on a database image held in memory (a copy of `image` is made), named
  // `name` in log lines; on failure logs one line and IsOpen() is false.
  static std::shared_ptr<Database> FromImage(std::string name, const std::vector<std::uint8_t>& image);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  bool IsOpen() const { return db_ != nullptr; }
  const std::string& Path() const { return path_; }
  const std::string& LastError() const { return lastError_; }

  // Prepares one statement; an invalid Statement and a log line on failure.
  Statement Prepare(std::string_view sql);
  // Runs statements that return no rows; false and a log line on failure.
  bool Execute(std::string_view sql);
  // PRAGMA user_version; nullopt when it cannot be read.
  std::optional<int> UserVersion();
  // Runs one statement to its first row without logging, for checking a file that may well not
  // be a database: the integer columns of that row, or nullopt when it cannot be prepared, fails
  // to step or yields no row.
  std::optional<std::vector<std::int64_t>> ProbeInts(std::string_view sql);
  // Execute() without the log line, for the same checks (BEGIN / COMMIT around probes).
  bool ExecuteQuietly(std::string_view sql);

 private:
  Database() = default;
  std::string path_;
  sqlite3* db_ = nullptr;
  std::string lastError_;
};

// How a record type's properties are filled from columns, by column name.
template <class Record>
class RecordColumns {
 public:
  using Setter = std::function<void(Record&, const Statement&, int column)>;
  RecordColumns(std::initializer_list<std::pair<std::string, Setter>> columns) : columns_(columns) {}
  // Maps each result column to its setter (columns no property names are ignored).
  std::vector<const Setter*> Match(const Statement& s) const {
    std::vector<const Setter*> out(static_cast<std::size_t>(s.ColumnCount()), nullptr);
    for (int c = 0; c < s.ColumnCount(); ++c)
      for (const auto& [name, setter] : columns_)
        if (EqualNoCase(name, s.ColumnName(c))) out[static_cast<std::size_t>(c)] = &setter;
    return out;
  }

 private:
  static bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
      if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
      if (x != y) return false;
    }
    return true;
  }
  std::vector<std::pair<std::string, Setter>> columns_;
};

// Setters for the usual property kinds: RecordColumns<words>{{"Id", IntColumn(&words::SetId)}, ...}.
template <class Record>
typename RecordColumns<Record>::Setter IntColumn(void (Record::*set)(std::int32_t)) {
  return [set](Record& r, const Statement& s, int c) { (r.*set)(static_cast<std::int32_t>(s.Int(c))); };
}
template <class Record>
typename RecordColumns<Record>::Setter TextColumn(void (Record::*set)(std::string)) {
  return [set](Record& r, const Statement& s, int c) { (r.*set)(s.Text(c)); };
}

// A select read into records, lazily: the query runs when reading starts, rows come in the
// order SQLite yields them. It shares the connection, so it stays safe to read after its
// creator is gone. A query that cannot run logs one line and yields no rows.
template <class Record>
class RecordQuery {
 public:
  RecordQuery() = default;
  RecordQuery(std::shared_ptr<Database> db, std::string sql, std::vector<DbValue> params, const RecordColumns<Record>* columns)
      : db_(std::move(db)), sql_(std::move(sql)), params_(std::move(params)), columns_(columns) {}

  class iterator {
   public:
    using value_type = Record;
    using difference_type = std::ptrdiff_t;
    iterator() = default;
    const Record& operator*() const { return state_->current; }
    const Record* operator->() const { return &state_->current; }
    iterator& operator++() {
      Advance();
      return *this;
    }
    void operator++(int) { Advance(); }
    bool operator==(const iterator& o) const { return AtEnd() == o.AtEnd(); }

   private:
    friend class RecordQuery;
    struct State {
      Statement statement;
      std::vector<const typename RecordColumns<Record>::Setter*> setters;
      Record current;
    };
    explicit iterator(std::shared_ptr<State> state) : state_(std::move(state)) { Advance(); }
    bool AtEnd() const { return state_ == nullptr; }
    void Advance() {
      if (!state_) return;
      if (!state_->statement.Step()) {
        state_.reset();
        return;
      }
      state_->current = Record{};
      for (std::size_t c = 0; c < state_->setters.size(); ++c)
        if (state_->setters[c]) (*state_->setters[c])(state_->current, state_->statement, static_cast<int>(c));
    }
    std::shared_ptr<State> state_;
  };

  // Runs the query (again, each time it is called).
  iterator begin() const {
    if (!db_ || !db_->IsOpen() || !columns_) return iterator();
    auto state = std::make_shared<typename iterator::State>();
    state->statement = db_->Prepare(sql_);
    if (!state->statement.Valid()) return iterator();
    for (std::size_t i = 0; i < params_.size(); ++i)
      if (!state->statement.Bind(static_cast<int>(i) + 1, params_[i])) return iterator();
    state->setters = columns_->Match(state->statement);
    return iterator(std::move(state));
  }
  iterator end() const { return iterator(); }
  std::vector<Record> ToList() const {
    std::vector<Record> out;
    for (const auto& r : *this) out.push_back(r);
    return out;
  }
  const std::string& CommandText() const { return sql_; }

 private:
  std::shared_ptr<Database> db_;
  std::string sql_;
  std::vector<DbValue> params_;
  const RecordColumns<Record>* columns_ = nullptr;
};

// --- the connection interface driven by command text ---

// Rows of a command, forward only.
class DataReader {
 public:
  DataReader() = default;
  explicit DataReader(Statement statement) : statement_(std::move(statement)) {}
  // Moves to the next row; false at the end, on an error (logged) or once closed.
  bool Read();
  int FieldCount() const { return statement_.Valid() ? statement_.ColumnCount() : 0; }
  bool IsDBNull(int column) const;
  // Column of the current row as text; "" for null, for a bad index (logged) or with no row.
  std::string GetString(int column) const;
  std::int64_t GetInt64(int column) const;
  void Close();
  bool IsClosed() const { return !statement_.Valid(); }

 private:
  bool CheckColumn(int column) const;
  Statement statement_;
  bool onRow_ = false;
};

class DbConnection;

class DbCommand {
 public:
  std::string CommandText;
  // Runs the command and returns its reader; a closed reader (and a log line) when it cannot run.
  DataReader ExecuteReader();
  void Dispose() { connection_.reset(); }

 private:
  friend class DbConnection;
  explicit DbCommand(std::shared_ptr<Database> connection) : connection_(std::move(connection)) {}
  std::shared_ptr<Database> connection_;
};

// A connection named by a connection string "URI=file:<path>"; opened read-write with create.
class DbConnection {
 public:
  explicit DbConnection(std::string connectionString) : connectionString_(std::move(connectionString)) {}
  // False and a log line when the string is malformed or the file cannot be opened.
  bool Open();
  void Close() { db_.reset(); }
  bool IsOpen() const { return db_ && db_->IsOpen(); }
  DbCommand CreateCommand() { return DbCommand(db_); }
  // The file path of the connection string, or "" when it is not of the form above.
  static std::string PathOf(std::string_view connectionString);

 private:
  std::string connectionString_;
  std::shared_ptr<Database> db_;
};

}  // namespace engine
