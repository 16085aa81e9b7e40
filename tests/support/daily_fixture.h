#pragma once
// An assets folder for the daily puzzle's tests: the build's assets, with a levels/daily.json of
// its own, so a test knows which dates the file holds whatever file the game ships. Its levels are
// the shipped category levels in turn (all sound), dated one a day; `number` is the day's index in
// the file, as in the shipped file.
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "platform/dates.h"

namespace dailytest {

inline engine::CalendarDate Day(const char* text) { return engine::CalendarDate::Parse(text).value(); }

// Fills `folder` with links to every asset but the level files, copies of those, and a daily
// file of `days` dates from `from` (numbered from `firstNumber`). With `text` set, that text is
// the daily file instead; with `withDaily` false there is no daily file.
inline std::string MakeDailyAssets(const std::string& folder, engine::CalendarDate from, int days,
                                   int firstNumber = 1, const std::string* text = nullptr, bool withDaily = true) {
  namespace fs = std::filesystem;
  const fs::path assets(QUILLORY_ASSETS_DIR);
  fs::create_directories(fs::path(folder) / "levels");
  for (const auto& entry : fs::directory_iterator(assets))
    if (entry.path().filename() != "levels") fs::create_symlink(entry.path(), fs::path(folder) / entry.path().filename());
  nlohmann::json pool = nlohmann::json::array();
  for (const char* name : {"beginner", "intermediate", "advanced"}) {
    const fs::path file = assets / "levels" / (std::string(name) + ".json");
    fs::copy_file(file, fs::path(folder) / "levels" / file.filename());
    std::ifstream in(file);
    const nlohmann::json levels = nlohmann::json::parse(in)["levels"];
    for (const auto& level : levels) pool.push_back(level);
  }
  if (!withDaily) return folder;
  std::ofstream out(fs::path(folder) / "levels" / "daily.json");
  if (text != nullptr) {
    out << *text;
    return folder;
  }
  nlohmann::json daily{{"category", "daily"}, {"levels", nlohmann::json::array()}};
  for (int i = 0; i < days; ++i) {
    nlohmann::json level = pool[static_cast<size_t>(i) % pool.size()];
    level["number"] = firstNumber + i;
    level["date"] = from.AddDays(i).ToString();
    daily["levels"].push_back(level);
  }
  out << daily.dump();
  return folder;
}

}  // namespace dailytest
