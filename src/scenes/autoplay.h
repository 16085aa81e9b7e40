#pragma once
// Plays the game without a window: the real menus and the real wheel, driven by injected taps and
// drags on the virtual clock. `quillory --headless --autoplay --data DIR` runs every level of every
// category in order and prints one line per level.
#include <cstdint>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "scenes/level_choice.h"

namespace scenes {

struct AutoplayOptions {
  std::string assetsFolder;  // packaged assets (ab.db, levels/)
  std::string dataFolder;    // the persistent data folder; a fresh one plays from the start
  std::uint64_t seed = 1;
  int framesPerLeg = 3;      // frames of each drag leg
  bool echoLog = false;      // also print the game's log
  bool echoProblems = false; // print the log's warnings and errors on stderr
  // One level only, opened as its level button would; every level in order when absent.
  std::optional<LevelChoice> level;
};

struct AutoplayReport {
  int completed = 0;
  int total = 0;
  std::map<std::string, int> progress;  // progress entry -> stored value
  int diamonds = 0;
  bool saved = true;                    // the progress reached the disk
  std::vector<std::string> lines;       // what was printed
};

// Plays every level; prints one line per level, then "completed N of M levels", the saved progress
// of each category and the diamond balance, and a last line when the progress could not be saved.
// Returns 0 when every level was completed and saved.
int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out);
int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out, AutoplayReport& report);

// The daily puzzles of `days` dates from `from`, each on its own date, through the main menu's
// daily button and the completion card; one line a day, then "completed N of M daily puzzles",
// the streak, the best streak and the diamond balance. Returns 0 when every puzzle was completed.
struct DailyAutoplayReport {
  int completed = 0;
  int streak = 0;
  int best = 0;
  int diamonds = 0;
  std::vector<std::string> lines;
};
int RunHeadlessDailyAutoplay(const AutoplayOptions& options, engine::CalendarDate from, int days, std::ostream& out,
                             DailyAutoplayReport& report);

}  // namespace scenes
