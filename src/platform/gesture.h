#pragma once
// Scripted pointer gestures for the backends' test and autoplay drivers: a tap and a drag through
// points, delivered one event a frame through the backend's own input and frame calls.
#include <functional>
#include <vector>

#include "platform/math.h"

namespace engine {

struct GestureDriver {
  std::function<void(Vec2)> down, move, up;
  std::function<void()> step;  // runs one frame

  // Press, one frame, release, one frame.
  void Tap(Vec2 p) const;
  // Presses at the first point, moves through the others `framesPerLeg` frames a leg, releases at the
  // last point.
  void Drag(const std::vector<Vec2>& points, int framesPerLeg) const;
};

}  // namespace engine
