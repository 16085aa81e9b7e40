/*
 * Converts calendar dates between text, integer keys and day counts, and reads the local date
 * through the C library. Parse() and FromKey() build a candidate and let Valid() decide, which
 * leans on DaysInMonth() and through it on IsLeapYear(). Day arithmetic goes through DayNumber()
 * and FromDayNumber(), inverse formulas that must change together.
 */
#include "platform/dates.h"

#include <cstdio>

namespace engine {

bool CalendarDate::IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int CalendarDate::DaysInMonth(int y, int m) {
  static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (m < 1 || m > 12) return 0;
  return m == 2 && IsLeapYear(y) ? 29 : kDays[m - 1];
}

bool CalendarDate::Valid() const {
  return year >= 1900 && year <= 9999 && day >= 1 && day <= DaysInMonth(year, month);
}

std::optional<CalendarDate> CalendarDate::Parse(std::string_view text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  // A non-digit gives -1, which Valid() then refuses in whichever field it stands.
  auto digits = [&](size_t at, size_t count) {
    int v = 0;
    for (size_t i = at; i < at + count; ++i) {
      if (text[i] < '0' || text[i] > '9') return -1;
      v = v * 10 + (text[i] - '0');
    }
    return v;
  };
  const CalendarDate d{digits(0, 4), digits(5, 2), digits(8, 2)};
  if (!d.Valid()) return std::nullopt;
  return d;
}

std::string CalendarDate::ToString() const {
  char out[16];
  std::snprintf(out, sizeof out, "%04d-%02d-%02d", year % 10000, month % 100, day % 100);
  return out;
}

std::optional<CalendarDate> CalendarDate::FromKey(int key) {
  if (key <= 0) return std::nullopt;
  // 20261224 splits into 2026, then 202612 % 100 = 12, then 24.
  const CalendarDate d{key / 10000, key / 100 % 100, key % 100};
  if (!d.Valid()) return std::nullopt;
  return d;
}

// The proleptic Gregorian calendar counted from March, so the leap day ends its year.
long CalendarDate::DayNumber() const {
  const long y = month <= 2 ? year - 1 : year;
  const long era = (y >= 0 ? y : y - 399) / 400;
  const long yoe = y - era * 400;
  const long mp = (month + 9) % 12;
  // mp counts months from March as 0, so April gives (153 + 2) / 5 = 31 days before it.
  const long doy = (153 * mp + 2) / 5 + day - 1;
  const long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

CalendarDate CalendarDate::FromDayNumber(long z) {
  z += 719468;
  // Division truncates toward zero, so a negative count is shifted first to round down.
  const long era = (z >= 0 ? z : z - 146096) / 146097;
  const long doe = z - era * 146097;
  const long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const long mp = (5 * doy + 2) / 153;
  const int d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  const int m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  const long y = yoe + era * 400 + (m <= 2 ? 1 : 0);
  return {static_cast<int>(y), m, d};
}

int CalendarDate::Weekday() const {
  // 1970-01-01 was a Thursday (3, counting Monday as 0).
  const long n = (DayNumber() + 3) % 7;
  // The remainder keeps its sign: day -4, 1969-12-28, gives -1 and becomes 6, Sunday.
  return static_cast<int>(n < 0 ? n + 7 : n);
}

CalendarDate LocalDateService::LocalDateAt(std::time_t moment) {
  std::tm local{};
  // A failed conversion yields the default date, 1970-01-01.
  if (localtime_r(&moment, &local) == nullptr) return {};
  return {local.tm_year + 1900, local.tm_mon + 1, local.tm_mday};
}

}  // namespace engine
