// Builds the game's dictionary database ab.db from the committed word list.
//
//   dictbuild WORDS.txt CONTENT-VERSION.txt OUT.db [MEANINGS.txt]
//
// Writes the four tables the game knows, every word in words.field1, an index on lower(field1)
// so a lookup is a search, and the content version as PRAGMA user_version (installed copies
// are refreshed when it changes). With MEANINGS, the word card's table word_meanings (word, part of
// speech, one-line meaning; its primary key is the lookup's index) holds the lines of that file
// whose word is in the dictionary. The file is built beside OUT and renamed into place.
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

namespace {

bool Exec(sqlite3* db, const std::string& sql) {
  char* message = nullptr;
  if (sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
    std::cerr << "dictbuild: " << sql.substr(0, 60) << ": " << (message ? message : "error") << "\n";
    sqlite3_free(message);
    return false;
  }
  return true;
}

// Calls `take(line, number)` for each line of the file, without its line end; stops at the first
// false. False when the file cannot be read or a line was refused.
template <class Take>
bool ForEachLine(const std::string& path, Take take) {
  std::ifstream in(path);
  if (!in) {
    std::cerr << "dictbuild: cannot read " << path << "\n";
    return false;
  }
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    ++number;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!take(line, number)) return false;
  }
  return true;
}

bool ReadWords(const std::string& path, std::vector<std::string>& words) {
  return ForEachLine(path, [&](const std::string& line, int number) {
    bool ok = !line.empty();
    for (char c : line) ok = ok && c >= 'a' && c <= 'z';
    if (!ok) {
      std::cerr << path << ":" << number << ": \"" << line << "\" is not a lower-case word a-z\n";
      return false;
    }
    if (!words.empty() && line <= words.back()) {
      std::cerr << path << ":" << number << ": \"" << line << "\" is out of order or repeated\n";
      return false;
    }
    words.push_back(line);
    return true;
  });
}

struct Meaning {
  std::string word, pos, meaning;
};

// "word<TAB>part of speech<TAB>meaning" lines; '#' starts a comment line.
bool ReadMeanings(const std::string& path, std::vector<Meaning>& meanings) {
  return ForEachLine(path, [&](const std::string& line, int number) {
    if (line.empty() || line[0] == '#') return true;
    const auto a = line.find('\t');
    const auto b = a == std::string::npos ? a : line.find('\t', a + 1);
    if (b == std::string::npos || b + 1 >= line.size()) {
      std::cerr << path << ":" << number << ": expected word, part of speech and meaning separated by tabs\n";
      return false;
    }
    meanings.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    return true;
  });
}

int ReadVersion(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  int version = 0;
  while (std::getline(in, line))
    if (!line.empty() && line[0] != '#') version = std::atoi(line.c_str());
  return version;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) {
    std::cerr << "usage: dictbuild WORDS.txt CONTENT-VERSION.txt OUT.db [MEANINGS.txt]\n";
    return 2;
  }
  std::vector<std::string> words;
  if (!ReadWords(argv[1], words)) return 1;
  std::vector<Meaning> meanings;
  if (argc == 5 && !ReadMeanings(argv[4], meanings)) return 1;
  const int version = ReadVersion(argv[2]);
  if (version <= 0) {
    std::cerr << "dictbuild: " << argv[2] << " holds no positive content version\n";
    return 1;
  }
  const std::string out = argv[3];
  const std::string temp = out + ".building";
  std::remove(temp.c_str());

  sqlite3* db = nullptr;
  if (sqlite3_open_v2(temp.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
    std::cerr << "dictbuild: cannot create " << temp << ": " << sqlite3_errmsg(db) << "\n";
    sqlite3_close(db);
    return 1;
  }
  bool ok = Exec(db,
                 "CREATE TABLE words(Id INTEGER PRIMARY KEY AUTOINCREMENT, field1 TEXT);"
                 "CREATE TABLE entries(Id INTEGER PRIMARY KEY AUTOINCREMENT, word TEXT);"
                 "CREATE TABLE dic_words(word TEXT PRIMARY KEY);"
                 "CREATE TABLE tbl_meaning(Id INTEGER PRIMARY KEY AUTOINCREMENT, word TEXT);"
                 "BEGIN;");
  sqlite3_stmt* insert = nullptr;
  ok = ok && sqlite3_prepare_v2(db, "INSERT INTO words(field1) VALUES(?1)", -1, &insert, nullptr) == SQLITE_OK;
  for (std::size_t i = 0; ok && i < words.size(); ++i) {
    sqlite3_bind_text(insert, 1, words[i].c_str(), static_cast<int>(words[i].size()), SQLITE_STATIC);
    ok = sqlite3_step(insert) == SQLITE_DONE;
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  std::size_t meaningCount = 0;
  if (argc == 5) {
    ok = ok && Exec(db, "CREATE TABLE word_meanings(word TEXT PRIMARY KEY, pos TEXT NOT NULL, meaning TEXT NOT NULL) "
                        "WITHOUT ROWID;");
    sqlite3_stmt* put = nullptr;
    ok = ok && sqlite3_prepare_v2(db, "INSERT OR IGNORE INTO word_meanings VALUES(?1, ?2, ?3)", -1, &put, nullptr) ==
                   SQLITE_OK;
    for (const auto& m : meanings) {
      if (!ok) break;
      // A meaning outlives its word when the list drops one before the meanings are rewritten.
      if (!std::binary_search(words.begin(), words.end(), m.word)) continue;
      sqlite3_bind_text(put, 1, m.word.c_str(), static_cast<int>(m.word.size()), SQLITE_STATIC);
      sqlite3_bind_text(put, 2, m.pos.c_str(), static_cast<int>(m.pos.size()), SQLITE_STATIC);
      sqlite3_bind_text(put, 3, m.meaning.c_str(), static_cast<int>(m.meaning.size()), SQLITE_STATIC);
      ok = sqlite3_step(put) == SQLITE_DONE;
      sqlite3_reset(put);
      ++meaningCount;
    }
    sqlite3_finalize(put);
  }
  ok = ok && Exec(db, "COMMIT;"
                      "CREATE INDEX words_lower_field1 ON words(lower(field1));"
                      "PRAGMA user_version = " + std::to_string(version) + ";"
                      "ANALYZE;");
  ok = ok && Exec(db, "VACUUM;");
  if (sqlite3_close(db) != SQLITE_OK) ok = false;
  if (!ok || std::rename(temp.c_str(), out.c_str()) != 0) {
    std::cerr << "dictbuild: could not write " << out << "\n";
    std::remove(temp.c_str());
    return 1;
  }
  std::cout << "dictbuild: " << words.size() << " words, " << meaningCount << " meanings, content version " << version << " -> " << out << "\n";
  return 0;
}
