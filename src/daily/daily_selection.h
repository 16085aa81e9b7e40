#pragma once
// The daily puzzle chosen to play: set in the menu (the daily button, the calendar) or by --daily,
// read when the play scene is built. Like the level selection it outlives the scene load; the menu
// forgets it when it starts again, and choosing a category's level never sees it.
#include <optional>

#include "platform/dates.h"

namespace daily {

class DailySelection {
 public:
  static void Choose(const engine::CalendarDate& date) { chosen_ = date; }
  static void Clear() { chosen_.reset(); }
  static const std::optional<engine::CalendarDate>& Chosen() { return chosen_; }

 private:
  static inline std::optional<engine::CalendarDate> chosen_;
};

}  // namespace daily
