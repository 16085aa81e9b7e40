#pragma once
// The day's puzzles (daily.json): one level for every date, none missing, each a level as sound
// as the shipped ones, with rules of their own: the week's shape (Monday easiest, Sunday
// hardest), answers rested 30 days, wheels rested a year, and every answer new to the game read
// and kept by hand.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "level_rules.h"
#include "scenes/level_file.h"
#include "word_rules.h"

namespace content {

// How many days an answer rests before it may be an answer again.
inline constexpr int kAnswerRestDays = 30;
// How many days a wheel (its letters, in any order) rests before it comes back.
inline constexpr int kWheelRestDays = 365;

// What one weekday's puzzle is: its wheel, how many answers, and how common they are.
struct WeekdayShape {
  const char* name;  // "Monday"
  int wheel;
  int minAnswers, maxAnswers;
  int commonSize;  // answers come from the common lists up to this size
};
// Monday (index 0) to Sunday (index 6).
const std::array<WeekdayShape, 7>& WeekShape();

// Days since 1970-01-01 of a YYYY-MM-DD date, or nullopt for anything else.
std::optional<int> DayNumber(std::string_view date);
// The YYYY-MM-DD of a day number.
std::string DateText(int dayNumber);
// 0 Monday ... 6 Sunday.
int Weekday(int dayNumber);

// The calls written while reading the day's new answers, one "word call" a line: "kept", or
// one of the levels-side refusal kinds (answer-kinds.txt), optionally followed by "# why".
struct DailyReview {
  std::set<std::string> kept;                   // lower case
  std::map<std::string, std::string> keptOut;   // lower case word -> kind
};
std::optional<DailyReview> LoadDailyReview(const std::string& path, std::vector<std::string>& errors);
// Puts the review into the lists: the words kept out join the refusals of every level, the
// kept words become the new answers the day's puzzles may ask.
void ApplyDailyReview(const DailyReview& review, WordLists& lists);

// Every rule of a daily file. `shippedAnswers` are the answers of the category levels (upper
// case): any other answer must be on the review's kept list. Lines read
// "daily.json: level 12 (2026-12-12): rule: what".
std::vector<std::string> CheckDaily(const std::string& name, const LevelFile& file, const WordLists& lists,
                                    const std::set<std::string>& shippedAnswers, const SpellingReference* reference);

}  // namespace content
