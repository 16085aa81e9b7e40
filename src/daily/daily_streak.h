#pragma once
// The daily puzzle's record in the key-value store: which dates are done, the streak of days in a
// row done on their own date, the best streak, and the rewards.
//
// Entries (integers; dates as YYYYMMDD):
//   "daily<date>"  1 done on its own date, 2 done on a later day (played from the calendar)
//   "dailylast"    the last date done on its own date: the streak's newest day
//   "dailystreak"  days in a row up to "dailylast"
//   "dailybest"    the best streak ever
//
// A date is rewarded once at most: its entry is written before the diamonds are added, so a kill
// between the two can lose a reward but never pay one twice. Only a date later than "dailylast",
// played on the day the device calls today, counts as done on its own date; so a clock set back
// neither rewards nor touches the streak, and a clock set forward opens that day alone.
#include <functional>
#include <optional>
#include <string>

#include "platform/dates.h"

namespace engine {
class KeyValueStore;
}

namespace daily {

inline constexpr int kPuzzleDiamonds = 25;   // each puzzle done on its own date
inline constexpr int kWeekDiamonds = 100;    // more at every 7th day of a streak
inline constexpr int kWeekLength = 7;
inline constexpr long kPlayableDays = 30;    // today and the 29 days before it
inline constexpr int kMaxStreak = 100000;    // longer than the calendar the game ships

enum class DayState { NotDone, DoneOnDate, DoneLate };

// What finishing a puzzle gave.
struct DailyResult {
  DayState state = DayState::NotDone;  // as recorded (or as found, for a date already done)
  bool firstTime = false;              // this completion recorded the date
  int diamonds = 0;                    // added to the balance
  int streak = 0;                      // the streak after it
};

class DailyStreak {
 public:
  explicit DailyStreak(engine::KeyValueStore& store) : store_(store) {}

  static std::string DateKey(const engine::CalendarDate& date);

  // A date's entry; one out of range (not 1 or 2) is taken as done late and written so, with a line.
  DayState State(const engine::CalendarDate& date);
  // The streak as it stands today: the saved one while its newest day is today or yesterday (or
  // a date after today, when the clock was set back), 0 once a day has been missed.
  int CurrentStreak(const engine::CalendarDate& today) const;
  int BestStreak() const;
  // A date the player may open today: not after today and not more than 29 days before.
  static bool Playable(const engine::CalendarDate& date, const engine::CalendarDate& today);

  // Records the puzzle of `date` finished on `today` and pays its reward through `addDiamonds`,
  // after the date's entry is safe. A date already done, or one after today, changes nothing.
  DailyResult Complete(const engine::CalendarDate& date, const engine::CalendarDate& today,
                       const std::function<void(int)>& addDiamonds);

  // Brings entries a damaged store left out of range back into it, one log line each.
  void Repair();

 private:
  std::optional<engine::CalendarDate> Last() const;
  engine::KeyValueStore& store_;
};

}  // namespace daily
