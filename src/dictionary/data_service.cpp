#include "dictionary/data_service.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <optional>
#include <utility>

#include "platform/log.h"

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

// The copy at `path` is whole as far as its header tells: a database header, and at least as
// many bytes as the header says. A copy cut short by a full disk or a killed copy fails here even
// when its first pages still read.
bool CopyLooksWhole(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return false;
  std::uint8_t head[100];
  struct stat info {};
  const bool read = ::fstat(fd, &info) == 0 && ::pread(fd, head, sizeof head, 0) == static_cast<ssize_t>(sizeof head);
  ::close(fd);
  if (!read) return false;
  auto header = ParseHeader(head, sizeof head);
  return header && static_cast<std::uint64_t>(info.st_size) >= header->expectedSize;
}

// The user_version of the dictionary open on `db`, read on that connection together with a read
// of the words table; nullopt when it is not a readable dictionary.
std::optional<std::uint32_t> ProbeDictionary(engine::Database& db) {
  // One read transaction for both reads: the file is locked and its change counter checked once.
  if (!db.ExecuteQuietly("BEGIN")) return std::nullopt;
  auto version = db.ProbeInts("PRAGMA user_version");
  const auto words = db.ProbeInts("SELECT count(*) FROM (SELECT field1 FROM words LIMIT 1)");
  if (!db.ExecuteQuietly("COMMIT")) db.ExecuteQuietly("ROLLBACK");
  if (!version || version->empty() || !words) return std::nullopt;
  return static_cast<std::uint32_t>(version->front());
}

// The in-memory fallback is announced once per run, not at every evaluation.
bool& InMemoryFallbackAnnounced() {
  static bool announced = false;
  return announced;
}

// The packaged databases' versions, learnt once per run: the package does not change under a
// running game, and reading the whole file at every evaluation would cost a lot on a phone.
std::map<std::pair<const engine::FileSystem*, std::string>, std::uint32_t>& PackagedVersions() {
  static std::map<std::pair<const engine::FileSystem*, std::string>, std::uint32_t> versions;
  return versions;
}

// The packaged copies held in memory because their copy could not be written, by the copy's path:
// once a run refused it (a full disk, an unusable folder), the rest of the run looks words up
// there rather than read and write the whole dictionary again at every word, which on a nearly
// full disk would fill it to the brim each time. The next run tries the copy again.
std::map<std::pair<const engine::FileSystem*, std::string>, std::shared_ptr<engine::Database>>& HeldInMemory() {
  static std::map<std::pair<const engine::FileSystem*, std::string>, std::shared_ptr<engine::Database>> held;
  return held;
}

std::string LowerAscii(std::string_view s) {
  std::string out(s);
  for (char& c : out)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  return out;
}

}  // namespace

void DataService::ForgetPackagedVersions() {
  PackagedVersions().clear();
  HeldInMemory().clear();
  InMemoryFallbackAnnounced() = false;
}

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

  // The copy is checked on the connection that is kept for the lookups: one open per evaluation.
  // Read-write without create: a missing file must stay missing.
  auto openCopy = [&] { return std::make_shared<engine::Database>(path_, engine::OpenFlags::ReadWrite); };

  bool copy = false;
  std::optional<std::uint32_t> installed;
  if (!files_.Exists(path_)) {
    engine::Log::Info("Database not in Persistent path");
    copy = true;
  } else {
    if (CopyLooksWhole(path_)) {
      _connection = openCopy();
      if (_connection->IsOpen()) installed = ProbeDictionary(*_connection);
    }
    if (!installed) {
      _connection.reset();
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
  }

  if (copy) {
    if (!installed) {
      if (auto held = HeldInMemory().find({&files_, path_}); held != HeldInMemory().end()) {
        _connection = held->second;
        return;
      }
    }
    if (!readPackaged()) {
      // Nothing sensible to copy: leave the path as it is (never an empty database that would
      // block later copies); the next evaluation tries again.
      engine::Log::Error("Database " + name + " could not be read from the game's package; no word can be looked up");
      if (!installed) return;
    } else {
      // The copy is replaced under its name, so no connection may stay on the old file.
      _connection.reset();
      if (files_.WriteAllBytesAtomic(path_, *packaged)) {
        engine::Log::Info("Database written");
      } else if (!installed) {
        // The write logged why. Rather than let no word be found, words are looked up in the
        // packaged bytes for the rest of the run.
        OpenPackagedInMemory(name, *packaged);
        if (_connection) HeldInMemory()[{&files_, path_}] = _connection;
        return;
      }
    }
  }

  if (!_connection) _connection = openCopy();
  if (!_connection->IsOpen()) {
    _connection.reset();
    return;
  }
  engine::Log::Info("Final PATH: " + path_);
}

void DataService::OpenPackagedInMemory(const std::string& name, const engine::Bytes& packaged) {
  _connection = engine::Database::FromImage(name, packaged);
  if (!_connection->IsOpen()) {
    _connection.reset();
    return;
  }
  if (!std::exchange(InMemoryFallbackAnnounced(), true))
    engine::Log::Warning("Database " + name + " cannot be placed in the data folder; words are looked up in the game's packaged copy in memory");
}

bool DataService::HoldsWords() const {
  if (!IsOpen()) return false;
  const auto rows = _connection->ProbeInts("SELECT count(*) FROM (SELECT 1 FROM words LIMIT 1)");
  return rows && !rows->empty() && rows->front() > 0;
}

engine::RecordQuery<words> DataService::GetWords(std::string_view spelled) {
  std::string q = LowerAscii(spelled);
  engine::Log::Info(q);
  return engine::RecordQuery<words>(_connection, "SELECT * FROM words WHERE lower(field1) = ?1", {std::move(q)},
                                    &words::Columns());
}

engine::RecordQuery<tbl_meaning> DataService::GetAllWords(std::string_view spelled) {
  std::string q = LowerAscii(spelled);
  engine::Log::Info(q);
  return engine::RecordQuery<tbl_meaning>(_connection, "SELECT * FROM tbl_meaning WHERE word = ?1", {std::move(q)},
                                          &tbl_meaning::Columns());
}

engine::RecordQuery<dic_words> DataService::GetDicWords() {
  return engine::RecordQuery<dic_words>(_connection, "SELECT * FROM dic_words", {}, &dic_words::Columns());
}

engine::RecordQuery<word_meanings> DataService::GetMeaning(std::string_view word) {
  return engine::RecordQuery<word_meanings>(_connection, "SELECT * FROM word_meanings WHERE word = ?1",
                                            {LowerAscii(word)}, &word_meanings::Columns());
}
