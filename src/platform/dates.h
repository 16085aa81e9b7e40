#pragma once
// Calendar days and the service that names today. A day is counted as a whole date (year, month,
// day), never as seconds, so a 23- or 25-hour day around a clock change is still one day. The
// device's local date is the default service; tests and the --date flag set a fixed one.
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct CalendarDate {
  int year = 1970;
  int month = 1;  // 1..12
  int day = 1;    // 1..days in the month

  friend auto operator<=>(const CalendarDate&, const CalendarDate&) = default;

  static bool IsLeapYear(int year);
  static int DaysInMonth(int year, int month);  // 0 for a month outside 1..12
  bool Valid() const;  // a real date between the years 1900 and 9999

  // "2026-12-24"; nullopt for anything else (a bad shape, 2027-02-29, 2026-13-01).
  static std::optional<CalendarDate> Parse(std::string_view text);
  std::string ToString() const;
  // The date as the integer 20261224 (how the store keeps dates), and back.
  int Key() const { return year * 10000 + month * 100 + day; }
  static std::optional<CalendarDate> FromKey(int key);

  // Days since 1970-01-01, and back: adding days and the distance between two dates.
  long DayNumber() const;
  static CalendarDate FromDayNumber(long days);
  CalendarDate AddDays(long days) const { return FromDayNumber(DayNumber() + days); }
  // 0 Monday ... 6 Sunday.
  int Weekday() const;
};

// Days from `from` to `to` (negative when `to` comes first).
inline long DaysBetween(const CalendarDate& from, const CalendarDate& to) { return to.DayNumber() - from.DayNumber(); }

// Names today's date.
class DateService {
 public:
  virtual ~DateService() = default;
  virtual CalendarDate Today() const = 0;
};

// The device's clock and time zone, summer time included (standard C and POSIX calls only, so the
// browser build has it too).
class LocalDateService : public DateService {
 public:
  CalendarDate Today() const override { return LocalDateAt(std::time(nullptr)); }
  // The local date at a moment, in the process's time zone.
  static CalendarDate LocalDateAt(std::time_t moment);
};

// A date that stays put until it is set again (tests, --date, the headless run of many dates).
class FixedDateService : public DateService {
 public:
  explicit FixedDateService(CalendarDate today) : today_(today) {}
  CalendarDate Today() const override { return today_; }
  void Set(CalendarDate today) { today_ = today; }

 private:
  CalendarDate today_;
};

}  // namespace engine
