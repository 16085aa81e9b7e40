/*
 * Every answer is computed from the store's entries at the moment of the call; nothing is cached
 * here. Complete() builds on State(), CurrentStreak() and Last(), and the order of its writes
 * matters. Streak numbers are clamped whenever they are read, so the queries stay in range even
 * before Repair() has run.
 */
#include "daily/daily_streak.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/store.h"

namespace daily {

namespace {
constexpr const char* kLastKey = "dailylast";
constexpr const char* kStreakKey = "dailystreak";
constexpr const char* kBestKey = "dailybest";
constexpr int kOnDate = 1;
constexpr int kLate = 2;
}  // namespace

std::string DailyStreak::DateKey(const engine::CalendarDate& date) { return "daily" + std::to_string(date.Key()); }

DayState DailyStreak::State(const engine::CalendarDate& date) {
  const std::string key = DateKey(date);
  if (!store_.HasKey(key)) return DayState::NotDone;
  const int v = store_.GetInt(key);
  if (v == kOnDate) return DayState::DoneOnDate;
  if (v != kLate) {
    engine::Log::Warning("daily: " + key + " holds " + std::to_string(v) + ", not 1 or 2; kept as done late");
    store_.SetInt(key, kLate);
  }
  return DayState::DoneLate;
}

// A missing entry and a number that is no date both come back as nullopt; Repair() tells them
// apart with HasKey.
std::optional<engine::CalendarDate> DailyStreak::Last() const {
  if (!store_.HasKey(kLastKey)) return std::nullopt;
  return engine::CalendarDate::FromKey(store_.GetInt(kLastKey));
}

int DailyStreak::CurrentStreak(const engine::CalendarDate& today) const {
  const auto last = Last();
  if (!last) return 0;
  const int streak = std::clamp(store_.GetInt(kStreakKey), 0, kMaxStreak);
  // With the newest day on the 10th, the 10th and 11th give the saved streak and the 12th gives 0.
  // The saved number itself is left alone.
  return engine::DaysBetween(*last, today) <= 1 ? streak : 0;
}

int DailyStreak::BestStreak() const { return std::clamp(store_.GetInt(kBestKey), 0, kMaxStreak); }

bool DailyStreak::Playable(const engine::CalendarDate& date, const engine::CalendarDate& today) {
  const long back = engine::DaysBetween(date, today);
  return back >= 0 && back < kPlayableDays;
}

DailyResult DailyStreak::Complete(const engine::CalendarDate& date, const engine::CalendarDate& today,
                                  const std::function<void(int)>& addDiamonds) {
  DailyResult r;
  r.state = State(date);
  r.streak = CurrentStreak(today);
  // The streak is already filled in, so the early returns report it unchanged, with no diamonds.
  if (r.state != DayState::NotDone) return r;
  if (engine::DaysBetween(date, today) < 0) {
    engine::Log::Warning("daily: " + date.ToString() + " is after today (" + today.ToString() + "); not recorded");
    return r;
  }
  const auto last = Last();
  r.firstTime = true;
  // The second test catches a clock set back: with "dailylast" at the 24th, finishing the 23rd on
  // the 23rd counts as late, so the newest day only moves forward here.
  if (date != today || (last && *last >= date)) {
    store_.SetInt(DateKey(date), kLate);
    r.state = DayState::DoneLate;
    return r;
  }
  // Done on its own date: the date first, so it can never be paid twice.
  store_.SetInt(DateKey(date), kOnDate);
  r.state = DayState::DoneOnDate;
  const bool continues = last && engine::DaysBetween(*last, date) == 1;
  // Clamping before adding keeps a damaged huge number from overflowing.
  r.streak = continues ? std::min(std::clamp(store_.GetInt(kStreakKey), 0, kMaxStreak) + 1, kMaxStreak) : 1;
  store_.SetInt(kStreakKey, r.streak);
  store_.SetInt(kLastKey, date.Key());
  store_.SetInt(kBestKey, std::max(BestStreak(), r.streak));
  // A saved 6 that continues becomes 7 and pays 25 + 100 = 125; a restarted streak of 1 pays 25.
  r.diamonds = kPuzzleDiamonds + (r.streak % kWeekLength == 0 ? kWeekDiamonds : 0);
  if (addDiamonds) addDiamonds(r.diamonds);
  return r;
}

void DailyStreak::Repair() {
  if (store_.HasKey(kLastKey) && !Last()) {
    engine::Log::Warning("daily: dailylast holds " + std::to_string(store_.GetInt(kLastKey)) +
                         ", not a date; the streak starts again");
    store_.DeleteKey(kLastKey);
    store_.SetInt(kStreakKey, 0);
  }
  const int streak = store_.GetInt(kStreakKey);
  if (streak < 0 || streak > kMaxStreak) {
    const int fixed = std::clamp(streak, 0, kMaxStreak);
    engine::Log::Warning("daily: dailystreak holds " + std::to_string(streak) + "; set to " + std::to_string(fixed));
    store_.SetInt(kStreakKey, fixed);
  }
  const int best = store_.GetInt(kBestKey);
  // Read again because the streak may just have been rewritten; it is the lower bound for the
  // best, so a best of 3 beside a streak of 5 becomes 5.
  const int low = store_.GetInt(kStreakKey);
  if (best < low || best > kMaxStreak) {
    const int fixed = std::clamp(best, low, kMaxStreak);
    engine::Log::Warning("daily: dailybest holds " + std::to_string(best) + "; set to " + std::to_string(fixed));
    store_.SetInt(kBestKey, fixed);
  }
}

}  // namespace daily
