/*
 * Plays out calendars of finished puzzles against a streak kept in an in-memory store, and checks
 * what each completion records, pays and shows. Every completion takes two dates, the puzzle's own
 * and the device's today, so a late play, a future puzzle and a clock moved either way are all
 * just different pairs. The remaining tests cover how a broken streak is shown, which dates can be
 * played and how damaged stored values are mended.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "daily/daily_streak.h"
#include "platform/log.h"
#include "platform/store.h"

using daily::DailyStreak;
using daily::DayState;
using engine::CalendarDate;

namespace {
CalendarDate D(const char* text) { return CalendarDate::Parse(text).value(); }

// One puzzle finished: on the device's `today`, the puzzle of `date`; what it must give.
struct Step {
  const char* today;
  const char* date;
  DayState state;  // recorded (or found) for the date
  int diamonds;    // paid by this completion
  int streak;      // the streak shown today, after it
  int best;
};
struct Scenario {
  const char* name;
  std::vector<Step> steps;
};

constexpr DayState On = DayState::DoneOnDate;
constexpr DayState Late = DayState::DoneLate;
constexpr DayState None = DayState::NotDone;
}  // namespace

TEST(DailyStreakTest, StreaksAndRewardsFollowTheCalendarWhateverTheClockDoes) {
  // An ordinary day pays 25 and the seventh in a row 25 + 100 = 125. The steps of a scenario build
  // on each other: in the missed-day one, the 22nd played on the 23rd is late, so the 24th makes
  // the streak 2 and not 4. In the set-forward one, the puzzle of the 31st is refused on the 30th,
  // and the streak shows 0 because the last finish was ten days before, while the best stays 1.
  const std::vector<Scenario> scenarios = {
      {"a week across the year end pays the week's 100 on its 7th day",
       {{"2026-12-26", "2026-12-26", On, 25, 1, 1}, {"2026-12-27", "2026-12-27", On, 25, 2, 2},
        {"2026-12-28", "2026-12-28", On, 25, 3, 3}, {"2026-12-29", "2026-12-29", On, 25, 4, 4},
        {"2026-12-30", "2026-12-30", On, 25, 5, 5}, {"2026-12-31", "2026-12-31", On, 25, 6, 6},
        {"2027-01-01", "2027-01-01", On, 125, 7, 7}, {"2027-01-02", "2027-01-02", On, 25, 8, 8}}},
      {"a month end and 29 February 2028 keep the streak going",
       {{"2028-01-31", "2028-01-31", On, 25, 1, 1}, {"2028-02-01", "2028-02-01", On, 25, 2, 2},
        {"2028-02-28", "2028-02-28", On, 25, 1, 2}, {"2028-02-29", "2028-02-29", On, 25, 2, 2},
        {"2028-03-01", "2028-03-01", On, 25, 3, 3}}},
      {"the day the clocks go forward is one day like any other",
       {{"2027-03-13", "2027-03-13", On, 25, 1, 1}, {"2027-03-14", "2027-03-14", On, 25, 2, 2},
        {"2027-03-15", "2027-03-15", On, 25, 3, 3}, {"2027-03-28", "2027-03-28", On, 25, 1, 3},
        {"2027-03-29", "2027-03-29", On, 25, 2, 3}}},
      {"a missed day ends the streak; played late it counts as done, pays nothing and mends nothing",
       {{"2026-12-20", "2026-12-20", On, 25, 1, 1}, {"2026-12-21", "2026-12-21", On, 25, 2, 2},
        {"2026-12-23", "2026-12-23", On, 25, 1, 2}, {"2026-12-23", "2026-12-22", Late, 0, 1, 2},
        {"2026-12-24", "2026-12-24", On, 25, 2, 2}}},
      {"the clock set back rewards no date twice and keeps the saved streak",
       {{"2026-12-20", "2026-12-20", On, 25, 1, 1}, {"2026-12-21", "2026-12-21", On, 25, 2, 2},
        {"2026-12-22", "2026-12-22", On, 25, 3, 3}, {"2026-12-21", "2026-12-21", On, 0, 3, 3},
        {"2026-12-18", "2026-12-18", Late, 0, 3, 3}, {"2026-12-23", "2026-12-23", On, 25, 4, 4}}},
      {"the clock set forward opens that day alone, and setting it back after counts as late",
       {{"2026-12-20", "2026-12-20", On, 25, 1, 1}, {"2026-12-30", "2026-12-31", None, 0, 0, 1},
        {"2026-12-30", "2026-12-30", On, 25, 1, 1}, {"2026-12-21", "2026-12-21", Late, 0, 1, 1}}},
      {"two launches on one date pay once",
       {{"2026-12-24", "2026-12-24", On, 25, 1, 1}, {"2026-12-24", "2026-12-24", On, 0, 1, 1}}},
  };
  for (const Scenario& sc : scenarios) {
    SCOPED_TRACE(sc.name);
    // A new store for each scenario, so no streak or finished date carries over.
    auto store = engine::KeyValueStore::InMemory();
    DailyStreak streak(*store);
    for (const Step& s : sc.steps) {
      SCOPED_TRACE(std::string("today ") + s.today + ", puzzle of " + s.date);
      // Adds up every payment made through the callback, so paying twice would show here even if
      // the result reported the right amount.
      int paid = 0;
      const daily::DailyResult r = streak.Complete(D(s.date), D(s.today), [&](int n) { paid += n; });
      EXPECT_EQ(r.state, s.state);
      // Read back through the streak as well, since a state that was returned but not recorded
      // would let the date be paid again.
      EXPECT_EQ(streak.State(D(s.date)), s.state);
      EXPECT_EQ(paid, s.diamonds);
      EXPECT_EQ(r.diamonds, s.diamonds);
      EXPECT_EQ(streak.CurrentStreak(D(s.today)), s.streak);
      EXPECT_EQ(streak.BestStreak(), s.best);
    }
  }
}

TEST(DailyStreakTest, AMissedDayShowsTheStreakAsBrokenWithoutRewritingIt) {
  auto store = engine::KeyValueStore::InMemory();
  DailyStreak streak(*store);
  // No payer is passed, since this test looks only at the streak.
  streak.Complete(D("2026-12-20"), D("2026-12-20"), nullptr);
  streak.Complete(D("2026-12-21"), D("2026-12-21"), nullptr);
  EXPECT_EQ(streak.CurrentStreak(D("2026-12-22")), 2);  // today not played yet: still alive
  EXPECT_EQ(streak.CurrentStreak(D("2026-12-23")), 0);  // yesterday missed
  EXPECT_EQ(streak.CurrentStreak(D("2026-12-19")), 2);  // the clock set back
  // The calls above returned 2, 0 and 2 from the same stored 2: asking for the streak writes
  // nothing, so a clock that was wrong for a while costs the player nothing.
  EXPECT_EQ(store->GetInt("dailystreak"), 2);
  // Dates are stored as one number, year * 10000 + month * 100 + day.
  EXPECT_EQ(store->GetInt("dailylast"), 20261221);
}

TEST(DailyStreakTest, TheLastThirtyDaysArePlayableAndNoFutureDay) {
  const CalendarDate today = D("2027-01-10");
  // Today is the first of the thirty days, so the oldest playable date lies 29 days back.
  EXPECT_TRUE(DailyStreak::Playable(today, today));
  EXPECT_TRUE(DailyStreak::Playable(D("2026-12-12"), today));   // 29 days back
  EXPECT_FALSE(DailyStreak::Playable(D("2026-12-11"), today));  // 30 days back
  EXPECT_FALSE(DailyStreak::Playable(D("2027-01-11"), today));
}

TEST(DailyStreakTest, EntriesOutOfRangeAreBroughtIntoRangeWithOneLineEach) {
  auto store = engine::KeyValueStore::InMemory();
  // A negative streak, a best that is far too high and a day state outside the known ones: three
  // bad entries, hence the three log lines expected below.
  store->SetInt("dailystreak", -4);
  store->SetInt("dailybest", 999999999);
  store->SetInt("daily20261224", 7);
  engine::LogCapture log;
  DailyStreak streak(*store);
  streak.Repair();
  EXPECT_EQ(store->GetInt("dailystreak"), 0);
  EXPECT_EQ(store->GetInt("dailybest"), daily::kMaxStreak);
  EXPECT_EQ(streak.State(D("2026-12-24")), DayState::DoneLate);  // done, so never paid again
  // The stored 7 is replaced by 2, the number for a day done late, so the date stays finished
  // after the repair.
  EXPECT_EQ(store->GetInt("daily20261224"), 2);
  EXPECT_EQ(log.Count("daily: ", true), 3);

  // A last day that is no date cannot carry a streak on.
  store->SetInt("dailylast", 20270231);
  store->SetInt("dailystreak", 12);
  log.Clear();
  streak.Repair();
  EXPECT_FALSE(store->HasKey("dailylast"));
  EXPECT_EQ(store->GetInt("dailystreak"), 0);
  EXPECT_EQ(log.Count("daily: ", true), 1);
  streak.Repair();
  EXPECT_EQ(log.Count("daily: ", true), 1);  // nothing left to mend
}
