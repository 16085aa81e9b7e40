// Checks the shipped level files against every level rule and the built dictionary.
//
//   levelcheck --db ab.db --lists content/dictionary --kinds tools/levelgen/answer-kinds.txt
//              [--review tools/levelgen/daily-review.txt] [--scowl /usr/share/dict/scowl] [--accepted-size 60] [--scowl-size 95] [--report] [--any-size]
//              LEVELS.json...
//
// Prints one line per failure, naming the file, the level and the rule; exits 1 on any failure.
// --scowl also checks every word each wheel can spell that the dictionary refuses: each needs a
// policy reason (SCOWL's lists up to --scowl-size are read). --report prints the figures of the levels (answers by length, two-letter and
// repeated answers, shapes, the refused words each wheel can spell, the word cards of the answers
// and of the bonus words the wheels can spell). --any-size skips the
// category-size check (for fixtures holding a few levels). --review reads the calls on the day's
// new answers (daily.json is checked against the other files' answers and those calls).
#include <sqlite3.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "daily_rules.h"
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

// The word cards' figures: every answer's card and every bonus word a wheel can spell (an
// accepted word of two letters or more that is no answer anywhere), with a card or without one.
void CardReport(const std::string& dbPath, const std::string& listsFolder, const content::WordLists& lists,
                const std::vector<std::pair<std::string, content::LevelFile>>& files, const std::string& label) {
  sqlite3* db = nullptr;
  sqlite3_stmt* query = nullptr;
  if (sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK ||
      sqlite3_prepare_v2(db, "SELECT count(*) FROM word_meanings WHERE word = ?1", -1, &query, nullptr) != SQLITE_OK) {
    std::cout << "report: cards: " << dbPath << " holds no word cards\n";
    sqlite3_close(db);
    return;
  }
  auto hasCard = [&](const std::string& word) {
    sqlite3_bind_text(query, 1, word.c_str(), -1, SQLITE_TRANSIENT);
    const bool found = sqlite3_step(query) == SQLITE_ROW && sqlite3_column_int(query, 0) > 0;
    sqlite3_reset(query);
    return found;
  };
  std::set<std::string> own;
  std::ifstream ownFile(listsFolder + "/meanings-own.txt");
  for (std::string line; std::getline(ownFile, line);)
    if (!line.empty() && line[0] != '#') own.insert(line.substr(0, line.find('\t')));
  std::set<std::string> answers, bonus;
  for (const auto& [name, file] : files)
    for (const auto& level : file.levels)
      for (const auto& a : level.answers) answers.insert(content::Lower(a.word));
  // Wheels with the same letters spell the same words: each set of letters is read once.
  std::set<std::string> wheels;
  for (const auto& [name, file] : files)
    for (const auto& level : file.levels) {
      std::string letters;
      for (const auto& letter : level.letters) letters += letter;
      std::sort(letters.begin(), letters.end());
      if (!wheels.insert(letters).second) continue;
      for (const auto& word : lists.dictionary)
        if (word.size() >= 2 && word.size() <= level.letters.size() && !answers.count(word) &&
            content::IsSpellableFromWheel(content::Upper(word), level.letters))
          bonus.insert(word);
    }
  int answerCards = 0, handCards = 0, bonusCards = 0;
  std::string noCard;
  for (const auto& w : answers) answerCards += hasCard(w), handCards += hasCard(w) && own.count(w);
  for (const auto& w : bonus)
    if (hasCard(w)) ++bonusCards;
    else noCard += " " + w;
  std::cout << "report: " << label << "cards: " << answers.size() << " answers, " << answerCards << " with a card, " << handCards
            << " of them the game's own line\n"
            << "report: " << label << "cards: " << bonus.size() << " bonus words the wheels can spell, " << bonusCards << " with a card, "
            << bonus.size() - bonusCards << " without" << (noCard.empty() ? "" : ":") << noCard << "\n";
  sqlite3_finalize(query);
  sqlite3_close(db);
}

std::string Shape(const content::LevelDefinition& level) {
  return std::to_string(level.letters.size()) + "x" + std::to_string(level.answers.size());
}

// The figures of the levels, for the notes and the README. The game-wide figures (repeated
// answers, the refused words each wheel spells) are those of the category levels: the day's
// puzzles repeat answers by design and have their own figures (DailyReport).
void Report(const std::vector<std::pair<std::string, content::LevelFile>>& files, const content::SpellingReference* reference) {
  std::map<std::string, int> uses;
  int twoLetter = 0;
  for (const auto& [name, file] : files) {
    const bool daily = file.category == "daily";
    std::map<int, int> byLength;
    std::map<std::string, int> shapes;
    int answers = 0;
    for (const auto& level : file.levels) {
      ++shapes[Shape(level)];
      for (const auto& a : level.answers) {
        ++byLength[static_cast<int>(a.word.size())];
        if (!daily) ++uses[a.word];
        ++answers;
        if (a.word.size() == 2) ++twoLetter;
      }
    }
    std::cout << "report: " << file.category << ": " << file.levels.size() << " levels, " << answers << " answers; by length:";
    for (const auto& [len, n] : byLength) std::cout << " " << len << ":" << n;
    std::cout << "\nreport: " << file.category << ": shapes (wheel letters x answers):";
    for (const auto& [shape, n] : shapes) std::cout << " " << shape << ":" << n;
    std::cout << "\n";
  }
  int repeated = 0;
  std::string repeatedList;
  for (const auto& [word, n] : uses)
    if (n > 1) {
      ++repeated;
      repeatedList += " " + word;
    }
  std::cout << "report: two-letter answers: " << twoLetter << "\n";
  std::cout << "report: answers of more than one level: " << repeated << " (" << uses.size() << " different answers)" << (repeated ? ":" : "")
            << repeatedList << "\n";
  if (!reference) return;
  int total = 0;
  for (const auto& [name, file] : files) {
    if (file.category == "daily") continue;
    for (const auto& level : file.levels) {
      auto refused = content::RefusedSpellable(level, *reference);
      total += static_cast<int>(refused.size());
      std::cout << "refused: " << file.category << " " << level.number << " (";
      for (const auto& l : level.letters) std::cout << l;
      std::cout << "): " << refused.size();
      for (const auto& r : refused) std::cout << " " << r.word << " [" << (r.reason.empty() ? "NO REASON" : r.reason) << "]";
      std::cout << "\n";
    }
  }
  std::cout << "report: refused words the wheels can spell: " << total << "\n";
}

// The figures of the day's puzzles: dates, answers (new to the game, and the new words the
// reading kept out), the shape of each weekday, the file's size.
void DailyReport(const std::string& name, const content::LevelFile& file, std::size_t bytes,
                 const std::set<std::string>& shipped, const content::DailyReview* review) {
  if (file.levels.empty()) return;
  std::set<std::string> answers, fresh;
  struct Tally {
    int days = 0, answers = 0, minAnswers = 99, maxAnswers = 0, score = 0;
    std::map<int, int> wheels;
  };
  std::array<Tally, 7> week{};
  for (const auto& level : file.levels) {
    for (const auto& a : level.answers) {
      answers.insert(a.word);
      if (!shipped.count(a.word)) fresh.insert(a.word);
    }
    const auto day = content::DayNumber(level.date);
    if (!day) continue;
    Tally& t = week[static_cast<std::size_t>(content::Weekday(*day))];
    const int count = static_cast<int>(level.answers.size());
    ++t.days, t.answers += count, ++t.wheels[static_cast<int>(level.letters.size())];
    t.minAnswers = std::min(t.minAnswers, count), t.maxAnswers = std::max(t.maxAnswers, count);
  }
  std::cout << "report: " << name << ": " << file.levels.size() << " days, " << file.levels.front().date << " to "
            << file.levels.back().date << "; " << bytes << " bytes\n";
  std::cout << "report: " << name << ": " << answers.size() << " different answers, " << fresh.size()
            << " of them new to the game (no answer of the category levels)";
  if (review)
    std::cout << "; the reading of the new words: " << review->kept.size() << " kept, " << review->keptOut.size() << " kept out";
  std::cout << "\n";
  for (int d = 0; d < 7; ++d) {
    const Tally& t = week[static_cast<std::size_t>(d)];
    if (!t.days) continue;
    std::cout << "report: " << name << ": " << content::WeekShape()[static_cast<std::size_t>(d)].name << ": " << t.days
              << " days, wheels";
    for (const auto& [wheel, n] : t.wheels) std::cout << " " << wheel << ":" << n;
    char mean[16];
    std::snprintf(mean, sizeof mean, "%.2f", static_cast<double>(t.answers) / t.days);
    std::cout << ", answers " << t.minAnswers << " to " << t.maxAnswers << " (mean " << mean << ")\n";
  }
}

}  // namespace

int main(int argc, char** argv) {
  std::string dbPath, listsFolder, kindsPath, scowlFolder, reviewPath;
  int acceptedSize = 60, scowlSize = 95;
  std::vector<std::string> spellings{"english", "american", "british", "variant_1", "british_variant_1"};
  bool checkSizes = true, report = false;
  std::vector<std::string> levelPaths;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--db" && i + 1 < argc) dbPath = argv[++i];
    else if (arg == "--lists" && i + 1 < argc) listsFolder = argv[++i];
    else if (arg == "--kinds" && i + 1 < argc) kindsPath = argv[++i];
    else if (arg == "--scowl" && i + 1 < argc) scowlFolder = argv[++i];
    else if (arg == "--review" && i + 1 < argc) reviewPath = argv[++i];
    else if (arg == "--accepted-size" && i + 1 < argc) acceptedSize = std::atoi(argv[++i]);
    else if (arg == "--scowl-size" && i + 1 < argc) scowlSize = std::atoi(argv[++i]);
    else if (arg == "--spellings" && i + 1 < argc) {
      spellings.clear();
      std::stringstream list(argv[++i]);
      for (std::string s; std::getline(list, s, ',');) spellings.push_back(s);
    } else if (arg == "--report") report = true;
    else if (arg == "--any-size") checkSizes = false;
    else levelPaths.push_back(arg);
  }
  if (dbPath.empty() || listsFolder.empty() || kindsPath.empty() || levelPaths.empty()) {
    std::cerr << "usage: levelcheck --db ab.db --lists content/dictionary --kinds answer-kinds.txt [--review daily-review.txt] [--scowl DIR]"
                 " [--accepted-size N] [--scowl-size N] [--spellings a,b] [--report] [--any-size] LEVELS.json...\n";
    return 2;
  }
  std::vector<std::string> errors;
  auto lists = content::WordLists::Load(listsFolder, kindsPath, errors);
  if (!lists) {
    for (const auto& e : errors) std::cout << e << "\n";
    return 1;
  }
  std::optional<content::DailyReview> review;
  if (!reviewPath.empty()) {
    review = content::LoadDailyReview(reviewPath, errors);
    if (!review || !errors.empty()) {
      for (const auto& e : errors) std::cout << e << "\n";
      return 1;
    }
    content::ApplyDailyReview(*review, *lists);
  }
  std::vector<std::pair<std::string, content::LevelFile>> files;
  std::map<std::string, std::size_t> bytes;
  for (const auto& path : levelPaths) {
    const std::string name = std::filesystem::path(path).filename().string();
    std::ifstream in(path, std::ios::binary);
    if (!in) {
      std::cout << name << ": cannot be read\n";
      return 1;
    }
    std::stringstream text;
    text << in.rdbuf();
    bytes[name] = text.str().size();
    files.emplace_back(name, content::ParseLevelFile(text.str(), name));
  }
  std::optional<content::SpellingReference> reference;
  if (!scowlFolder.empty()) {
    std::vector<content::LevelDefinition> levels;
    for (const auto& [name, file] : files) levels.insert(levels.end(), file.levels.begin(), file.levels.end());
    reference = content::LoadSpellingReference(scowlFolder, acceptedSize, scowlSize, spellings, *lists, 5, levels, errors);
    if (!reference) {
      for (const auto& e : errors) std::cout << e << "\n";
      return 1;
    }
  }
  auto failures = content::CheckGame(files, *lists, checkSizes, reference ? &*reference : nullptr);
  if (report) {
    Report(files, reference ? &*reference : nullptr);
    // The cards of the category levels' words; the day's puzzles have figures of their own.
    std::vector<std::pair<std::string, content::LevelFile>> categoryFiles;
    for (const auto& named : files)
      if (named.second.category != "daily") categoryFiles.push_back(named);
    CardReport(dbPath, listsFolder, *lists, categoryFiles, "");
    std::set<std::string> shipped;
    for (const auto& [name, file] : files)
      if (file.category != "daily")
        for (const auto& level : file.levels)
          for (const auto& a : level.answers) shipped.insert(a.word);
    for (const auto& [name, file] : files)
      if (file.category == "daily") {
        DailyReport(name, file, bytes[name], shipped, review ? &*review : nullptr);
        CardReport(dbPath, listsFolder, *lists, {{name, file}}, name + ": ");
      }
  }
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
