// Checks the shipped level files against every level rule and the built dictionary.
//
//   levelcheck --db ab.db --lists content/dictionary [--any-size] LEVELS.json...
//
// Prints one line per failure, naming the file, the level and the rule; exits 1 on any failure.
// --any-size skips the category-size check (for fixtures holding a few levels).
#include <sqlite3.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "level_rules.h"
#include "scenes/level_file.h"
#include "word_rules.h"

namespace {

// Answers the built database lacks: a word the lookup cannot find never fills its boxes.
std::vector<std::string> MissingFromDatabase(const std::string& dbPath,
                                             const std::vector<std::pair<std::string, content::LevelFile>>& files) {
  std::vector<std::string> out;
  sqlite3* db = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    out.push_back(dbPath + ": cannot be opened: " + sqlite3_errmsg(db));
    sqlite3_close(db);
    return out;
  }
  sqlite3_stmt* query = nullptr;
  if (sqlite3_prepare_v2(db, "SELECT count(*) FROM words WHERE lower(field1) = lower(?1)", -1, &query, nullptr) != SQLITE_OK) {
    out.push_back(dbPath + ": not a dictionary: " + sqlite3_errmsg(db));
    sqlite3_close(db);
    return out;
  }
  for (const auto& [name, file] : files)
    for (const auto& level : file.levels)
      for (const auto& answer : level.answers) {
        sqlite3_bind_text(query, 1, answer.word.c_str(), -1, SQLITE_TRANSIENT);
        const bool found = sqlite3_step(query) == SQLITE_ROW && sqlite3_column_int(query, 0) > 0;
        sqlite3_reset(query);
        if (!found)
          out.push_back(name + ": level " + std::to_string(level.number) + ": in the database: " + answer.word +
                        " is not in " + dbPath);
      }
  sqlite3_finalize(query);
  sqlite3_close(db);
  return out;
}

}  // namespace

int main(int argc, char** argv) {
  std::string dbPath, listsFolder;
  bool checkSizes = true;
  std::vector<std::string> levelPaths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--db" && i + 1 < argc) dbPath = argv[++i];
    else if (arg == "--lists" && i + 1 < argc) listsFolder = argv[++i];
    else if (arg == "--any-size") checkSizes = false;
    else levelPaths.push_back(arg);
  }
  if (dbPath.empty() || listsFolder.empty() || levelPaths.empty()) {
    std::cerr << "usage: levelcheck --db ab.db --lists content/dictionary [--any-size] LEVELS.json...\n";
    return 2;
  }
  std::vector<std::string> errors;
  auto lists = content::WordLists::Load(listsFolder, errors);
  if (!lists) {
    for (const auto& e : errors) std::cout << e << "\n";
    return 1;
  }
  std::vector<std::pair<std::string, content::LevelFile>> files;
  for (const auto& path : levelPaths) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cout << name << ": cannot be read\n";
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    files.emplace_back(name, content::ParseLevelFile(text.str(), name));
  }
  auto failures = content::CheckGame(files, *lists, checkSizes);
  for (auto& f : MissingFromDatabase(dbPath, files)) failures.push_back(std::move(f));

  int levels = 0;
  for (const auto& [name, file] : files) levels += static_cast<int>(file.levels.size());
  for (const auto& f : failures) std::cout << f << "\n";
  if (!failures.empty()) {
    std::cout << "levelcheck: " << failures.size() << " failures in " << files.size() << " files\n";
    return 1;
  }
  std::cout << "levelcheck: " << levels << " levels in " << files.size() << " files pass\n";
  return 0;
}
