#include "dictionary/data_service.h"

#include <sqlite3.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>

#include "platform/log.h"

std::function<std::string()> DataService::CurrentWordSource;

namespace {

// What the 100-byte header of an SQLite file says about it.
struct FileHeader {
  std::uint32_t userVersion = 0;
  std::uint64_t expectedSize = 0;  // page size x page count; 0 when the header does not say
};

std::uint32_t BigEndian(const std::uint8_t* p, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v = (v << 8) | p[i];
  return v;
}

std::optional<FileHeader> ParseHeader(const std::uint8_t* data, std::size_t size) {
  static const char kMagic[] = "SQLite format 3";  // followed by a NUL, 16 bytes in all
  if (size < 100 || std::memcmp(data, kMagic, 16) != 0) return std::nullopt;
  FileHeader header;
  std::uint32_t pageSize = BigEndian(data + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  const std::uint32_t pages = BigEndian(data + 28, 4);
  // The page count is trustworthy only when its "valid for" counter matches the change counter.
  if (pages != 0 && BigEndian(data + 24, 4) == BigEndian(data + 92, 4))
    header.expectedSize = static_cast<std::uint64_t>(pageSize) * pages;
  header.userVersion = BigEndian(data + 60, 4);
  return header;
}

// A packaged database that is whole: a header, and at least as many bytes as it says.
std::optional<FileHeader> CheckPackaged(const engine::Bytes& bytes) {
  auto header = ParseHeader(bytes.data(), bytes.size());
  if (!header || bytes.size() < header->expectedSize) return std::nullopt;
  return header;
}

// The copy at `path` is a readable dictionary: whole, a database, with a readable words table.
// Returns its user_version, or nullopt when it is not.
std::optional<std::uint32_t> ProbeCopy(const std::string& path) {
  std::uint8_t head[100];
  std::ifstream in(path, std::ios::binary);
  if (!in.read(reinterpret_cast<char*>(head), sizeof head)) return std::nullopt;
  auto header = ParseHeader(head, sizeof head);
  std::error_code ec;
  const auto size = std::filesystem::file_size(path, ec);
  if (!header || ec || size < header->expectedSize) return std::nullopt;

  sqlite3* db = nullptr;
  bool readable = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK;
  sqlite3_stmt* stmt = nullptr;
  readable = readable && sqlite3_prepare_v2(db, "SELECT field1 FROM words LIMIT 1", -1, &stmt, nullptr) == SQLITE_OK;
  if (readable) {
    const int rc = sqlite3_step(stmt);
    readable = rc == SQLITE_ROW || rc == SQLITE_DONE;
  }
  sqlite3_finalize(stmt);
  sqlite3_close(db);
  if (!readable) return std::nullopt;
  return header->userVersion;
}

// The packaged databases' versions, learnt once per run: the package does not change under a
// running game, and reading the whole file at every evaluation would cost a lot on a phone.
std::map<std::pair<const engine::FileSystem*, std::string>, std::uint32_t>& PackagedVersions() {
  static std::map<std::pair<const engine::FileSystem*, std::string>, std::uint32_t> versions;
  return versions;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

void DataService::ForgetPackagedVersions() { PackagedVersions().clear(); }

DataService::DataService(std::string DatabaseName, engine::FileSystem& files) : files_(files) {
  PlaceDatabase(DatabaseName);
}

void DataService::PlaceDatabase(const std::string& name) {
  path_ = files_.PersistentDataPath() + "/" + name;
  const auto key = std::make_pair(static_cast<const engine::FileSystem*>(&files_), name);

  std::optional<engine::Bytes> packaged;
  bool packagedRead = false;
  auto readPackaged = [&]() -> bool {
    if (!packagedRead) {
      packagedRead = true;
      packaged = files_.ReadAsset(name);
      std::optional<FileHeader> header;
      if (packaged) header = CheckPackaged(*packaged);
      if (header) PackagedVersions()[key] = header->userVersion;
      else packaged.reset();
    }
    return packaged.has_value();
  };

  bool copy = false;
  std::optional<std::uint32_t> installed;
  if (!files_.Exists(path_)) {
    engine::Log::Info("Database not in Persistent path");
    copy = true;
  } else if (installed = ProbeCopy(path_); !installed) {
    engine::Log::Info("Database at " + path_ + " is not a readable dictionary; replacing it");
    copy = true;
  } else {
    auto known = PackagedVersions().find(key);
    if (known == PackagedVersions().end() && readPackaged()) known = PackagedVersions().find(key);
    if (known != PackagedVersions().end() && known->second != *installed) {
      engine::Log::Info("Database version " + std::to_string(*installed) + " differs from the game's " +
                        std::to_string(known->second) + "; refreshing it");
      copy = true;
    }
  }

  if (copy) {
    if (!readPackaged()) {
      // Nothing sensible to copy: leave the path as it is (never an empty database that would
      // block later copies); the next evaluation tries again.
      engine::Log::Error("Database " + name + " could not be read from the game's package; no word can be looked up");
      if (!installed) return;
    } else if (files_.WriteAllBytesAtomic(path_, *packaged)) {
      engine::Log::Info("Database written");
    } else if (!installed) {
      return;  // the write logged why; there is no usable copy
    }
  }

  // Read-write without create: a missing file must stay missing.
  _connection = std::make_shared<engine::Database>(path_, engine::OpenFlags::ReadWrite);
  if (!_connection->IsOpen()) {
    _connection.reset();
    return;
  }
  engine::Log::Info("Final PATH: " + path_);
}

std::string DataService::SpelledWord() const { return CurrentWordSource ? CurrentWordSource() : std::string(); }

engine::RecordQuery<words> DataService::GetWords() { return GetWords(SpelledWord()); }

engine::RecordQuery<words> DataService::GetWords(std::string_view spelled) {
  std::string q = LowerAscii(spelled);
  engine::Log::Info(q);
  return engine::RecordQuery<words>(_connection, "SELECT * FROM words WHERE lower(field1) = ?1", {std::move(q)},
                                    &words::Columns());
}

engine::RecordQuery<tbl_meaning> DataService::GetAllWords() { return GetAllWords(SpelledWord()); }

engine::RecordQuery<tbl_meaning> DataService::GetAllWords(std::string_view spelled) {
  std::string q = LowerAscii(spelled);
  engine::Log::Info(q);
  return engine::RecordQuery<tbl_meaning>(_connection, "SELECT * FROM tbl_meaning WHERE word = ?1", {std::move(q)},
                                          &tbl_meaning::Columns());
}

engine::RecordQuery<dic_words> DataService::GetDicWords() {
  return engine::RecordQuery<dic_words>(_connection, "SELECT * FROM dic_words", {}, &dic_words::Columns());
}
