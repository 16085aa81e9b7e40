#include "platform/routine.h"

#include <cmath>
#include <exception>

#include "platform/log.h"
#include "platform/time.h"

namespace engine {

std::uint64_t RoutineClock::frame = 0;
std::int64_t RoutineClock::scaledTicks = 0;
std::int64_t RoutineClock::unscaledTicks = 0;

std::int64_t SecondsToTicks(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(Clock::kTicksPerSecond)));
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("a routine raised an exception; the game cannot go on");
  std::terminate();
}

bool Routine::Step(std::uint64_t frame, std::int64_t scaledTicks, std::int64_t unscaledTicks) {
  if (Done()) return false;
  // Follow awaited routines down to the one that actually waits on time or frames.
  Handle cur = h_;
  while (cur.promise().wait.kind == RoutineWait::Kind::Child && cur.promise().wait.child != nullptr) {
    cur = Handle::from_address(cur.promise().wait.child);
  }
  const RoutineWait& w = cur.promise().wait;
  if (cur.promise().done) return false;
  bool due = false;
  switch (w.kind) {
    case RoutineWait::Kind::None: due = frame > w.afterFrame; break;
    case RoutineWait::Kind::NextFrame: due = frame > w.afterFrame; break;
    case RoutineWait::Kind::ScaledUntil: due = frame > w.afterFrame && scaledTicks >= w.untilTicks; break;
    case RoutineWait::Kind::UnscaledUntil: due = frame > w.afterFrame && unscaledTicks >= w.untilTicks; break;
    case RoutineWait::Kind::Child: due = false; break;
  }
  if (!due) return false;
  cur.resume();
  return true;
}

}  // namespace engine
