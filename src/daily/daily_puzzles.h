#pragma once
// The daily puzzles: levels/daily.json holds one level for each date, in date order, written as
// the category files are with a "date" ("2026-12-24") on each level and "number" its day's index
// from 1. The file is indexed once per session (each date to its level's text); a date's level is
// parsed and checked only when it is asked for, so the menu and the play screen never build the
// whole file.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "platform/dates.h"
#include "scenes/level_file.h"

namespace engine {
class FileSystem;
}

namespace daily {

inline constexpr const char* kDailyFile = "levels/daily.json";

class DailyPuzzles {
 public:
  // The index of the shipped file (cached while its bytes stay the same); a missing or corrupt
  // file gives an index with no dates and the reason in Problem().
  static std::shared_ptr<const DailyPuzzles> Load(const engine::FileSystem& files);
  // Starts indexing the shipped file beside the frames, so the menu's first frame finds it made;
  // nothing when that file's index is made or one is on its way. Load() takes it, waiting for it
  // if need be, while the file's bytes are the ones it was made from.
  static void Prefetch(const engine::FileSystem& files);
  // The index of a file's text (tests, tools).
  static std::shared_ptr<const DailyPuzzles> FromText(std::string_view json, std::string_view fileName = kDailyFile);

  struct Found {
    std::optional<content::LevelDefinition> level;
    std::string problem;  // why there is none, for the log
  };
  // The level for a date: none when the date is outside the file or its level is malformed.
  Found Find(const engine::CalendarDate& date) const;
  bool Has(const engine::CalendarDate& date) const { return Find(date).level.has_value(); }

  // The first and last dates the file holds (nullopt for an empty or unreadable file).
  std::optional<engine::CalendarDate> First() const;
  std::optional<engine::CalendarDate> Last() const;
  int Count() const { return static_cast<int>(levels_.size()); }
  // Why the file gave no dates, or the first entry it skipped; empty when it read cleanly.
  const std::string& Problem() const { return problem_; }

 private:
  std::string fileName_;
  std::map<int, std::string> levels_;  // date key -> the level's JSON text
  std::string problem_;
};

}  // namespace daily
