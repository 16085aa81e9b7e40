/*
 * Turns dates into day numbers, reads the hand-written calls on new answers, and checks a parsed
 * daily file against the daily rules. LoadDailyReview and ApplyDailyReview have to run before
 * CheckDaily, which looks up the kept words in the lists. CheckDaily walks the levels once in file
 * order, remembering the previous date and the last day of each answer and wheel. Days are plain
 * integers, so gaps and rests are subtractions. Failures are collected as text lines and checking
 * goes on after each.
 */
#include "daily_rules.h"

#include <chrono>
#include <cstdio>

namespace content {

const std::array<WeekdayShape, 7>& WeekShape() {
  // Monday a 4-letter wheel with four answers (three where the wheel allows no more); from
  // Tuesday a 5-letter wheel, its answers growing through the week up to Sunday's eight to ten,
  // and from Thursday rarer words too.
  static const std::array<WeekdayShape, 7> shape{{
      {"Monday", 4, 3, 4, 20},
      {"Tuesday", 5, 5, 6, 20},
      {"Wednesday", 5, 5, 7, 35},
      {"Thursday", 5, 6, 7, 35},
      {"Friday", 5, 6, 8, 35},
      {"Saturday", 5, 7, 9, 35},
      {"Sunday", 5, 8, 10, 40},
  }};
  return shape;
}

std::optional<int> DayNumber(std::string_view date) {
  // The length is tested first, which makes the fixed positions 4 and 7 valid to read. "2026-1-01"
  // has nine characters and stops here.
  if (date.size() != 10 || date[4] != '-' || date[7] != '-') return std::nullopt;
  int y = 0, m = 0, d = 0;
  for (std::size_t i = 0; i < date.size(); ++i) {
    if (i == 4 || i == 7) continue;
    if (date[i] < '0' || date[i] > '9') return std::nullopt;
    // Positions 0 to 3 build the year, 5 and 6 the month, 8 and 9 the day.
    int& part = i < 4 ? y : i < 7 ? m : d;
    part = part * 10 + (date[i] - '0');
  }
  const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                        std::chrono::day{static_cast<unsigned>(d)}};
  // Without this test 2027-02-29 would roll over into 2027-03-01 in the conversion below.
  if (!ymd.ok()) return std::nullopt;
  return static_cast<int>(std::chrono::sys_days{ymd}.time_since_epoch().count());
}

std::string DateText(int dayNumber) {
  const std::chrono::year_month_day ymd{std::chrono::sys_days{std::chrono::days{dayNumber}}};
  char text[16];
  std::snprintf(text, sizeof text, "%04d-%02u-%02u", static_cast<int>(ymd.year()), static_cast<unsigned>(ymd.month()),
                static_cast<unsigned>(ymd.day()));
  return text;
}

int Weekday(int dayNumber) {
  // ISO counts Monday as 1 and Sunday as 7; less one, the result indexes WeekShape().
  return static_cast<int>(std::chrono::weekday{std::chrono::sys_days{std::chrono::days{dayNumber}}}.iso_encoding()) - 1;
}

std::optional<DailyReview> LoadDailyReview(const std::string& path, std::vector<std::string>& errors) {
  auto lines = LoadWordSet(path);
  if (!lines) {
    errors.push_back(path + ": cannot be read");
    return std::nullopt;
  }
  DailyReview review;
  for (const auto& line : *lines) {
    const auto space = line.find(' ');
    // With no space in the line, find gives npos and the whole line becomes the word, its call
    // left empty.
    const std::string word = Lower(line.substr(0, space));
    std::string call = space == std::string::npos ? "" : line.substr(space + 1);
    // "odd # why" is cut to "odd", so the reason does not take part in the comparison below.
    if (auto hash = call.find(" #"); hash != std::string::npos) call.erase(hash);
    // A bad line is noted and reading goes on. The review is still returned, so a caller must look
    // at errors as well as at the optional.
    if (call == "kept") review.kept.insert(word);
    else if (AnswerKindNames().count(call)) review.keptOut[word] = call;
    else errors.push_back(path + ": line \"" + line + "\" is not \"word kept\" or \"word kind\" with a known kind");
  }
  // The two containers are filled independently, so a word with both calls shows up only once all
  // lines are read.
  for (const auto& [word, kind] : review.keptOut)
    if (review.kept.count(word)) errors.push_back(path + ": " + word + " is both kept and kept out");
  return review;
}

void ApplyDailyReview(const DailyReview& review, WordLists& lists) {
  // The kept list is replaced, while the words kept out are added to the kinds already loaded.
  lists.dailyKept = review.kept;
  for (const auto& [word, kind] : review.keptOut) lists.answerKinds.emplace(word, kind);
}

std::vector<std::string> CheckDaily(const std::string& name, const LevelFile& file, const WordLists& lists,
                                    const std::set<std::string>& shippedAnswers, const SpellingReference* reference) {
  std::vector<std::string> out;
  if (file.levels.empty()) out.push_back(name + ": dates: the file holds no well-formed day");
  std::map<std::string, int> answerLastDay, wheelLastDay;
  std::optional<int> previousDay;
  for (std::size_t i = 0; i < file.levels.size(); ++i) {
    const auto& level = file.levels[i];
    const std::string where =
        name + ": level " + std::to_string(level.number) + (level.date.empty() ? "" : " (" + level.date + ")") + ": ";
    if (level.number != static_cast<int>(i) + 1) out.push_back(where + "numbering: found at position " + std::to_string(i + 1));
    for (const auto& f : LevelFailures(level, Category::Daily, lists)) out.push_back(where + f.rule + ": " + f.detail);
    // An empty reason marks a word the dictionary ought to have by its SCOWL size. Words refused
    // for a stated reason are no failure.
    if (reference)
      for (const auto& refused : RefusedSpellable(level, *reference))
        if (refused.reason.empty())
          out.push_back(where + "refused spellable: the wheel spells " + refused.word +
                        ", an accepted-size SCOWL word the dictionary lacks");
    // Answers are upper case and the kept list lower case, hence Lower for the second lookup
    // alone.
    for (const auto& a : level.answers)
      if (!shippedAnswers.count(a.word) && !lists.dailyKept.count(Lower(a.word)))
        out.push_back(where + "review: " + a.word + " is new to the game and not kept in the reading of the new answers");

    const auto day = DayNumber(level.date);
    if (!day) {
      out.push_back(where + "dates: no date");
      // The remaining rules need a day. previousDay stays as it was, so the next dated level is
      // compared with the last dated one.
      continue;
    }
    if (previousDay && *day != *previousDay + 1)
      out.push_back(where + "dates: follows " + DateText(*previousDay) + ", the day after that is " + DateText(*previousDay + 1));
    // Moved on even after a gap, so one jump in the dates is reported once and not again for the
    // levels after it.
    previousDay = day;

    const WeekdayShape& shape = WeekShape()[Weekday(*day)];
    const int count = static_cast<int>(level.answers.size());
    if (static_cast<int>(level.letters.size()) != shape.wheel)
      out.push_back(where + "week shape: a " + shape.name + " has a " + std::to_string(shape.wheel) + "-letter wheel, not " +
                    std::to_string(level.letters.size()));
    if (count < shape.minAnswers || count > shape.maxAnswers)
      out.push_back(where + "week shape: a " + shape.name + " has " + std::to_string(shape.minAnswers) +
                    (shape.maxAnswers == shape.minAnswers ? "" : " to " + std::to_string(shape.maxAnswers)) + " answers, not " +
                    std::to_string(count));
    for (const auto& a : level.answers) {
      // A word missing from the common lists is passed over here.
      auto common = lists.commonSize.find(Lower(a.word));
      if (common != lists.commonSize.end() && common->second > shape.commonSize)
        out.push_back(where + "week shape: " + a.word + " is of common size " + std::to_string(common->second) + ", a " +
                      shape.name + " asks words up to " + std::to_string(shape.commonSize));
    }

    for (const auto& a : level.answers) {
      // emplace leaves an existing entry alone, so it->second is still the earlier day. From
      // 2026-11-30 to 2026-12-07 is 7 days and fails; exactly 30 passes.
      auto [it, fresh] = answerLastDay.emplace(a.word, *day);
      if (!fresh && *day - it->second < kAnswerRestDays)
        out.push_back(where + "answer rest: " + a.word + " was an answer on " + DateText(it->second) + ", " +
                      std::to_string(*day - it->second) + " days before; at least " + std::to_string(kAnswerRestDays));
      // The rest is counted from the latest use, even when that use was itself too early.
      it->second = *day;
    }
    // The key is the sorted letters, so the same wheel in another order counts as the same wheel.
    auto [it, fresh] = wheelLastDay.emplace(LetterSet(level), *day);
    if (!fresh && *day - it->second < kWheelRestDays)
      out.push_back(where + "wheel rest: the wheel " + it->first + " was the wheel of " + DateText(it->second) + ", " +
                    std::to_string(*day - it->second) + " days before; at least " + std::to_string(kWheelRestDays));
    it->second = *day;
  }
  return out;
}

}  // namespace content
