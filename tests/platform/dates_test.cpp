#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/dates.h"
#include "platform/engine.h"
#include "platform/store.h"

using engine::CalendarDate;

namespace {
CalendarDate D(const char* text) { return CalendarDate::Parse(text).value(); }

// Runs the body with TZ set to `zone`, then puts the old zone back.
template <class Body>
void InZone(const char* zone, Body body) {
  const char* old = std::getenv("TZ");
  const std::string saved = old ? old : "";
  setenv("TZ", zone, 1);
  tzset();
  body();
  if (old) setenv("TZ", saved.c_str(), 1); else unsetenv("TZ");
  tzset();
}
}  // namespace

TEST(DatesTest, DatesParseOnlyInTheirOwnShapeAndOnlyWhenTheDayExists) {
  EXPECT_EQ(D("2028-02-29"), (CalendarDate{2028, 2, 29}));
  for (const char* bad : {"2027-02-29", "2026-13-01", "2026-12-32", "2026-12-1", "20261224", "2026/12/24", "", "2026-12-24 "})
    EXPECT_FALSE(CalendarDate::Parse(bad).has_value()) << bad;
  EXPECT_EQ(D("2026-12-24").ToString(), "2026-12-24");
  EXPECT_EQ(D("2026-12-24").Key(), 20261224);
  EXPECT_EQ(CalendarDate::FromKey(20261224), D("2026-12-24"));
  EXPECT_FALSE(CalendarDate::FromKey(20270229).has_value());
  EXPECT_FALSE(CalendarDate::FromKey(-5).has_value());
}

TEST(DatesTest, DayArithmeticCrossesMonthsYearsAndLeapDays) {
  struct Case { const char* from; long add; const char* to; };
  const Case cases[] = {
      {"2026-12-31", 1, "2027-01-01"}, {"2027-01-01", -1, "2026-12-31"}, {"2028-02-28", 1, "2028-02-29"},
      {"2028-02-29", 1, "2028-03-01"}, {"2027-02-28", 1, "2027-03-01"}, {"2026-12-01", 1126, "2029-12-31"},
      {"2100-02-28", 1, "2100-03-01"}, {"2000-02-28", 1, "2000-02-29"}, {"1970-01-01", 0, "1970-01-01"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(D(c.from).AddDays(c.add), D(c.to)) << c.from << " + " << c.add;
    EXPECT_EQ(engine::DaysBetween(D(c.from), D(c.to)), c.add) << c.from;
  }
  EXPECT_EQ(D("2026-12-24").Weekday(), 3);  // a Thursday
  EXPECT_EQ(D("2026-12-28").Weekday(), 0);  // a Monday
  EXPECT_EQ(D("2028-02-29").Weekday(), 1);  // a Tuesday
}

TEST(DatesTest, TheLocalDateFollowsTheTimeZoneAcrossASummerTimeChange) {
  // 2027-03-14 is the day New York's clocks go forward: 23 hours long. Each moment maps to its own
  // local date, and the day before and after stay one day apart.
  InZone("America/New_York", [] {
    // 2027-03-14 06:30 UTC is 01:30 EST, 07:30 UTC is 03:30 EDT; 2027-03-15 03:59 UTC is still
    // 23:59 on the 14th, two minutes later it is the 15th.
    EXPECT_EQ(engine::LocalDateService::LocalDateAt(1805005800), D("2027-03-14"));
    EXPECT_EQ(engine::LocalDateService::LocalDateAt(1805009400), D("2027-03-14"));
    EXPECT_EQ(engine::LocalDateService::LocalDateAt(1805083140), D("2027-03-14"));
    EXPECT_EQ(engine::LocalDateService::LocalDateAt(1805083260), D("2027-03-15"));
  });
  // A minute before midnight UTC on the 23rd is already the 24th in Auckland.
  InZone("Pacific/Auckland", [] { EXPECT_EQ(engine::LocalDateService::LocalDateAt(1798070340), D("2026-12-24")); });
  InZone("UTC", [] { EXPECT_EQ(engine::LocalDateService::LocalDateAt(1798070340), D("2026-12-23")); });
}

TEST(DatesTest, TheEngineGivesTheDeviceDateUntilATestSetsOne) {
  engine::Engine e{engine::EngineServices{}};
  EXPECT_EQ(e.Dates().Today(), engine::LocalDateService::LocalDateAt(std::time(nullptr)));
  e.SetDates(std::make_unique<engine::FixedDateService>(D("2028-02-29")));
  EXPECT_EQ(e.Dates().Today(), D("2028-02-29"));
  e.SetDates(nullptr);
  EXPECT_EQ(e.Dates().Today(), engine::LocalDateService::LocalDateAt(std::time(nullptr)));
}
