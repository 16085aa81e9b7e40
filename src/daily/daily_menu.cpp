/*
 * Opens daily puzzles from the menu, either today's through a button or another day's through a
 * month calendar. Both routes end in OpenDailyPuzzle, which checks the date, finds its level,
 * records the choice and then hands over to the LevelsHandler. The calendar works on a loaded
 * puzzle set and a shown month, which OnCalendar sets before anything is drawn; changing the month
 * redraws all cells through Refresh. What counts as done comes from DailyStreak, read from the
 * store at each redraw.
 */
#include "daily/daily_menu.h"

#include "daily/daily_play.h"
#include "daily/daily_puzzles.h"
#include "daily/daily_selection.h"
#include "daily/daily_streak.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "playscreen/categories.h"
#include "playscreen/level_resume.h"
#include "playscreen/levels_handler.h"

namespace daily {

namespace {
constexpr const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                   "July",    "August",   "September", "October", "November", "December"};
// Indexed by Weekday(), so 0 stands for Monday; the calendar uses the same number as the count of
// blank cells before the 1st.
constexpr const char* kShortDays[] = {"Mon", "Tue", "Wed", "Thu", "Fri", "Sat", "Sun"};

engine::CalendarDate FirstOfMonth(const engine::CalendarDate& d) { return {d.year, d.month, 1}; }
// Counts months from year 0 so that a step over New Year needs no special case. January 2025 less
// one month: 2025 * 12 + 0 - 1 = 24299, which gives year 2024 and remainder 11, so December 2024.
engine::CalendarDate AddMonths(const engine::CalendarDate& first, int months) {
  const int index = first.year * 12 + (first.month - 1) + months;
  return {index / 12, index % 12 + 1, 1};
}

void SetShown(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* g = o.Get()) g->SetActive(shown);
}
}  // namespace

// Returns true only once the level has been asked for. Each refusal logs a warning and comes
// before the first change of state, so a failed call leaves the earlier selection and resume
// choice as they were.
bool OpenDailyPuzzle(engine::Engine& engine, LevelsHandler* levels, const engine::CalendarDate& date) {
  const engine::CalendarDate today = engine.Dates().Today();
  if (!DailyStreak::Playable(date, today)) {
    engine::Log::Warning("daily: " + date.ToString() + " cannot be played on " + today.ToString());
    return false;
  }
  const DailyPuzzles::Found found = DailyPuzzles::Load(engine.Files())->Find(date);
  if (!found.level) {
    engine::Log::Warning("daily: " + found.problem);
    return false;
  }
  if (levels == nullptr) {
    engine::Log::Warning("daily: no level loader in the menu to open " + date.ToString());
    return false;
  }
  DailySelection::Choose(date);
  // A daily puzzle left half done is kept only for its own date.
  LevelResume::Choose(engine.Store(), playscreen::kDaily, found.level->number);
  *levels->selection = LevelsHandler::Selection{};
  // Comes last, so that whatever it starts finds the date, the resume choice and the blank
  // selection already in place.
  levels->onclicklvl();
  return true;
}

// ------------------------------------------------------------------ the button

void DailyButton::Awake() {
  // Drops the date that an earlier OpenDailyPuzzle chose, so it does not carry over into what is
  // opened from the menu next.
  DailySelection::Clear();
  DailyStreak(Store()).Repair();
}

void DailyButton::Refresh() {
  const engine::CalendarDate today = GetEngine().Dates().Today();
  const bool has = DailyPuzzles::Load(GetEngine().Files())->Has(today);
  if (auto* t = datetxt.Get())
    t->text = has ? std::string(kShortDays[today.Weekday()]) + ", " + ShortDate(today) : kNoPuzzle;
  // Anything but NotDone earns the tick, so a puzzle finished late counts too. Without a puzzle
  // today the tick is hidden whatever the store says.
  SetShown(tick, has && DailyStreak(Store()).State(today) != DayState::NotDone);
}

// With no puzzle today the calendar opens instead, where the other days may still be played.
void DailyButton::OnDaily() {
  const engine::CalendarDate today = GetEngine().Dates().Today();
  if (DailyPuzzles::Load(GetEngine().Files())->Has(today)) {
    OpenDailyPuzzle(GetEngine(), levels.Get(), today);
  } else if (DailyCalendar* c = calendar.Get()) {
    c->OnCalendar();
  }
}

// ------------------------------------------------------------------ the calendar

void DailyCalendar::OnCalendar() {
  if (LevelsHandler* h = levels.Get())
    if (h->loadScene) return;  // a puzzle is already on its way
  // The puzzle set and the month must be set before Refresh, which reads both. The panel is shown
  // after it, so it does not appear with the cells of an earlier visit.
  puzzles_ = DailyPuzzles::Load(GetEngine().Files());
  month_ = FirstOfMonth(GetEngine().Dates().Today());
  Refresh();
  SetShown(panel, true);
}

void DailyCalendar::OnCalendarBack() { SetShown(panel, false); }

// Expects the first day of a month, as it is compared with other firsts. Today's month is the
// upper limit.
bool DailyCalendar::CanShow(const engine::CalendarDate& month) const {
  const engine::CalendarDate today = GetEngine().Dates().Today();
  if (month > FirstOfMonth(today)) return false;
  // Back to the file's first month, or to the month of the oldest day still playable.
  engine::CalendarDate earliest = FirstOfMonth(today.AddDays(-(kPlayableDays - 1)));
  // The file can only move the limit back, never forward. Today is itself one of the playable
  // days, hence the minus 1 above: with 7 such days, 3 March 2025 reaches back to 25 February, so
  // February can be shown even if the file starts in March.
  if (puzzles_)
    if (auto first = puzzles_->First(); first && FirstOfMonth(*first) < earliest) earliest = FirstOfMonth(*first);
  return month >= earliest;
}

void DailyCalendar::OnPreviousMonth() {
  // Checked here as well as in Refresh, which only greys the button, so month_ stays within the
  // limits however this is called.
  if (!CanShow(AddMonths(month_, -1))) return;
  month_ = AddMonths(month_, -1);
  Refresh();
}

void DailyCalendar::OnNextMonth() {
  if (!CanShow(AddMonths(month_, 1))) return;
  month_ = AddMonths(month_, 1);
  Refresh();
}

// The inverse of the sum in OnDay. In a month that starts on a Wednesday (2), the 15th is in cell
// 2 + 15 - 1 = 16, and OnDay turns 16 back into 16 - 2 + 1 = 15. A date outside the shown month
// gives -1, which OnDay ignores.
int DailyCalendar::CellOf(const engine::CalendarDate& date) const {
  if (date.year != month_.year || date.month != month_.month) return -1;
  return month_.Weekday() + date.day - 1;
}

void DailyCalendar::OnDay(int cell) {
  if (cell < 0 || cell >= kCells) return;
  const int day = cell - month_.Weekday() + 1;
  if (day < 1 || day > engine::CalendarDate::DaysInMonth(month_.year, month_.month)) return;
  // Only days outside the month are dropped above; a future or too old day is refused by
  // OpenDailyPuzzle. The panel closes on success alone, so after a refusal the player can pick
  // another day.
  if (OpenDailyPuzzle(GetEngine(), levels.Get(), {month_.year, month_.month, day})) SetShown(panel, false);
}

void DailyCalendar::Refresh() {
  const engine::CalendarDate today = GetEngine().Dates().Today();
  DailyStreak streak(Store());
  if (auto* t = monthtxt.Get()) t->text = std::string(kMonths[month_.month - 1]) + " " + std::to_string(month_.year);
  if (auto* t = streaktxt.Get())
    t->text = "Streak " + std::to_string(streak.CurrentStreak(today)) + "   Best " + std::to_string(streak.BestStreak());
  if (auto* b = previous.Get()) b->interactable = CanShow(AddMonths(month_, -1));
  if (auto* b = next.Get()) b->interactable = CanShow(AddMonths(month_, 1));
  const int offset = month_.Weekday();
  const int days = engine::CalendarDate::DaysInMonth(month_.year, month_.month);
  for (int i = 0; i < kCells; ++i) {
    const Cell& cell = cells[static_cast<size_t>(i)];
    engine::GameObject* object = cell.button.Get();
    // Zero or less before the 1st, and above days after the month's end. With a Saturday start
    // (offset 5), cell 0 gives -4, cell 5 gives 1 and cell 35 gives 31.
    const int day = i - offset + 1;
    CalendarMark& mark = marks_[static_cast<size_t>(i)];
    if (day < 1 || day > days) {
      mark = CalendarMark::Blank;
      if (object != nullptr) object->SetActive(false);
      continue;
    }
    const engine::CalendarDate date{month_.year, month_.month, day};
    const bool has = puzzles_ && puzzles_->Has(date);
    const DayState state = has ? streak.State(date) : DayState::NotDone;
    // The order decides: a future day is never called missed, a day without a puzzle is never
    // called done, and today's unfinished puzzle is Today. Missed is what remains, including past
    // days that may still be played.
    if (date > today) {
      mark = CalendarMark::Future;
    } else if (!has) {
      mark = CalendarMark::NoPuzzle;
    } else if (state == DayState::DoneOnDate) {
      mark = CalendarMark::Done;
    } else if (state == DayState::DoneLate) {
      mark = CalendarMark::DoneLate;
    } else if (date == today) {
      mark = CalendarMark::Today;
    } else {
      mark = CalendarMark::Missed;
    }
    // Tested after the mark is set, so marks_ is right even for a cell whose button no longer
    // exists.
    if (object == nullptr) {
      engine::Log::Warning("daily: calendar cell " + std::to_string(i) + " is gone; skipped");
      continue;
    }
    object->SetActive(true);
    const bool playable = has && DailyStreak::Playable(date, today);
    if (auto* b = object->GetComponent<engine::Button>()) b->interactable = playable;
    const bool done = mark == CalendarMark::Done || mark == CalendarMark::DoneLate;
    // Done wins over today, so today's finished puzzle takes donelook and is told apart by its
    // ring. A missed day that is still playable gets openlook along with its cross.
    const Look& look = done ? donelook : date == today ? todaylook : playable ? openlook : closedlook;
    if (auto* image = object->GetComponent<engine::Image>()) image->sprite = look.sprite;
    if (engine::GameObject* caption = object->Child(0))
      if (auto* t = caption->GetComponent<engine::Text>()) {
        t->text = std::to_string(day);
        t->color = look.caption;
      }
    SetShown(cell.ring, date == today);
    SetShown(cell.tick, mark == CalendarMark::Done || mark == CalendarMark::DoneLate);
    SetShown(cell.cross, mark == CalendarMark::Missed);
  }
}

}  // namespace daily
