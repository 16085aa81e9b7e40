/*
 * Decides when a suspended coroutine may go on, and resumes it. A wait is first recorded as a
 * length, then anchored once to the owner's clock, which turns the length into a deadline tick and
 * notes the frame. Step anchors, checks the innermost awaited routine against the clock and
 * resumes that one; AddWake reads the same wait to report the soonest deadline.
 */
#include "platform/routine.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "platform/log.h"
#include "platform/time.h"

namespace engine {

std::int64_t SecondsToTicks(double seconds) {
  if (!(seconds > 0)) return 0;  // also NaN
  return static_cast<std::int64_t>(std::llround(seconds * static_cast<double>(Clock::kTicksPerSecond)));
}

void Routine::promise_type::unhandled_exception() {
  Log::Error("a routine raised an exception; the game cannot go on");
  std::terminate();
}

namespace {
// Follows awaited routines down to the one that actually waits on time or frames.
Routine::Handle Innermost(Routine::Handle h) {
  // With A awaiting B and B awaiting C this returns C; resuming A directly would run it before B
  // had finished.
  while (h.promise().wait.kind == RoutineWait::Kind::Child && h.promise().wait.child != nullptr)
    h = Routine::Handle::from_address(h.promise().wait.child);
  return h;
}


void AnchorFrom(Routine::Handle root, const RoutineNow& now) {
  if (!root || root.promise().done) return;
  Routine::Handle cur = Innermost(root);
  RoutineWait& w = cur.promise().wait;
  // A wait that is already anchored keeps its deadline, so calling this every frame does not push
  // it back: 50 ticks anchored at 200 stay due at 250.
  if (cur.promise().done || w.anchored) return;
  w.anchored = true;
  w.afterFrame = now.frame;
  if (w.kind == RoutineWait::Kind::ScaledUntil) w.untilTicks = now.scaledTicks + w.forTicks;
  if (w.kind == RoutineWait::Kind::UnscaledUntil) w.untilTicks = now.unscaledTicks + w.forTicks;
}
}  // namespace

void Routine::Anchor(const RoutineNow& now) { AnchorFrom(h_, now); }

void Routine::AddWake(RoutineWake& wake) const {
  if (Done()) return;
  const Handle cur = Innermost(h_);
  const RoutineWait& w = cur.promise().wait;
  if (cur.promise().done) return;
  if (!w.anchored || w.kind == RoutineWait::Kind::None || w.kind == RoutineWait::Kind::NextFrame) {
    wake.nextFrame = true;
  } else if (w.kind == RoutineWait::Kind::ScaledUntil) {
    wake.scaledUntil = std::min(wake.scaledUntil, w.untilTicks);
  } else if (w.kind == RoutineWait::Kind::UnscaledUntil) {
    wake.unscaledUntil = std::min(wake.unscaledUntil, w.untilTicks);
  }
}

bool Routine::Step(const RoutineNow& now) {
  if (Done()) return false;
  // Kept in a local: a resumed routine may start others and move this Routine in its list.
  const Handle root = h_;
  AnchorFrom(root, now);
  Handle cur = Innermost(root);
  const RoutineWait& w = cur.promise().wait;
  if (cur.promise().done) return false;
  bool due = false;
  switch (w.kind) {
    case RoutineWait::Kind::None: due = now.frame > w.afterFrame; break;
    case RoutineWait::Kind::NextFrame: due = now.frame > w.afterFrame; break;
    // The frame test holds even a wait of zero ticks until a later frame.
    case RoutineWait::Kind::ScaledUntil: due = now.frame > w.afterFrame && now.scaledTicks >= w.untilTicks; break;
    case RoutineWait::Kind::UnscaledUntil: due = now.frame > w.afterFrame && now.unscaledTicks >= w.untilTicks; break;
    case RoutineWait::Kind::Child: due = false; break;
  }
  if (!due) return false;
  // If this finishes a child, its final awaiter passes control straight to the parent, so the
  // innermost wait afterwards may belong to another routine.
  cur.resume();
  // Whatever it waits for now was set during this frame and counts from it.
  AnchorFrom(root, now);
  return true;
}

}  // namespace engine
