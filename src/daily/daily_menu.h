#pragma once
// The daily puzzle in the main menu: the button that opens today's puzzle (today's date on it, a
// tick once it is done), and the month calendar reached beside it, where any of the last 30 days
// can be played.
#include <array>
#include <memory>

#include "platform/behaviour.h"
#include "platform/assets.h"
#include "platform/dates.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/ui.h"

class LevelsHandler;

namespace daily {

class DailyPuzzles;
class DailyCalendar;

// Opens a date's puzzle through the menu's loading screen; false (with one log line) for a date
// that cannot be played today or has no puzzle.
bool OpenDailyPuzzle(engine::Engine& engine, LevelsHandler* levels, const engine::CalendarDate& date);

class DailyButton : public engine::BehaviourOf<DailyButton> {
 public:
  static constexpr const char* kNoPuzzle = "No puzzle for this date";

  engine::Ref<engine::Text> datetxt;  // under the caption: the date, or why there is no puzzle
  engine::ObjectRef tick;             // shown once today's puzzle is done
  engine::Ref<LevelsHandler> levels;
  engine::Ref<DailyCalendar> calendar;  // opened instead when today has no puzzle

  // Forgets the daily puzzle chosen before (the menu is choosing again) and mends the store.
  void Awake() override;
  void Start() override { Refresh(); }
  // Reads today, the file and the store again (after clearing the data).
  void Refresh();
  void OnDaily();

  QUILLORY_OPERATIONS(DailyButton, {"OnDaily", &DailyButton::OnDaily})
};

// One day of the calendar's grid, as the player sees it.
enum class CalendarMark { Blank, NoPuzzle, Future, Today, Done, DoneLate, Missed };

class DailyCalendar : public engine::BehaviourOf<DailyCalendar> {
 public:
  static constexpr int kCells = 42;  // six weeks, Monday first

  struct Cell {
    engine::ObjectRef button;  // a button whose caption (child 0) is the day
    engine::ObjectRef ring;    // today
    engine::ObjectRef tick;    // done
    engine::ObjectRef cross;   // missed
  };
  engine::ObjectRef panel;
  engine::Ref<engine::Text> monthtxt;
  engine::Ref<engine::Text> streaktxt;
  engine::Ref<engine::Button> previous, next;
  std::array<Cell, kCells> cells;
  // A day's button face and the caption colour that reads on it.
  struct Look {
    engine::SpritePtr sprite;
    engine::Color caption;
  };
  Look donelook, todaylook, openlook, closedlook;
  engine::Ref<LevelsHandler> levels;

  void OnCalendar();       // opens on today's month
  void OnCalendarBack();
  void OnPreviousMonth();
  void OnNextMonth();
  void OnDay(int cell);

  // The month shown (its first day) and what a cell shows.
  engine::CalendarDate Month() const { return month_; }
  CalendarMark Mark(int cell) const { return marks_[static_cast<size_t>(cell)]; }
  // The cell that holds a date of the month shown, or -1.
  int CellOf(const engine::CalendarDate& date) const;

  QUILLORY_OPERATIONS(DailyCalendar, {"OnCalendar", &DailyCalendar::OnCalendar},
                      {"OnCalendarBack", &DailyCalendar::OnCalendarBack},
                      {"OnPreviousMonth", &DailyCalendar::OnPreviousMonth},
                      {"OnNextMonth", &DailyCalendar::OnNextMonth})

 private:
  void Refresh();
  bool CanShow(const engine::CalendarDate& month) const;
  engine::CalendarDate month_;
  std::array<CalendarMark, kCells> marks_{};
  std::shared_ptr<const DailyPuzzles> puzzles_;
};

}  // namespace daily
