/*
 * Plays a tap or a drag as separate pointer events, running one frame after each so that no two
 * share a frame.
 */
#include "platform/gesture.h"

#include <algorithm>

namespace engine {

void GestureDriver::Tap(Vec2 p) const {
  down(p);
  step();
  up(p);
  step();
}

void GestureDriver::Drag(const std::vector<Vec2>& points, int framesPerLeg) const {
  if (points.empty()) return;
  // At least one frame a leg, so each leg ends exactly on its point: with 4, t is 0.25, 0.5, 0.75,
  // 1.
  framesPerLeg = std::max(1, framesPerLeg);
  down(points.front());
  step();
  for (size_t i = 1; i < points.size(); ++i) {
    for (int f = 1; f <= framesPerLeg; ++f) {
      const float t = static_cast<float>(f) / framesPerLeg;
      move(points[i - 1] + (points[i] - points[i - 1]) * t);
      step();
    }
  }
  up(points.back());
  step();
}

}  // namespace engine
