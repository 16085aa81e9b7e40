/*
 * Fits the design screen into a real one by picking a single scale from the pixel size and insets,
 * then dividing by it to get logical pixels.
 */
#include "platform/screen.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine {

ScreenShape ScreenShape::ForPixels(int width, int height, SafeInsets realInsets) {
  ScreenShape shape;
  if (width <= 0 || height <= 0) return shape;
  const float w = static_cast<float>(width), h = static_cast<float>(height);
  SafeInsets in = realInsets;
  auto clampInset = [](float v) { return std::max(0.0f, v); };
  in = {clampInset(in.top), clampInset(in.bottom), clampInset(in.left), clampInset(in.right)};
  // Either axis reaching half drops all four insets, which also keeps the scale below positive.
  if (in.left + in.right >= w * 0.5f || in.top + in.bottom >= h * 0.5f) {
    Log::Warning("screen: safe-area insets leave less than half the screen; they are ignored");
    in = {};
  }
  // The smaller ratio wins, so both axes hold the design: 1080 x 2400 with a top inset of 120
  // gives min(1.5, 1.78) = 1.5, so size 720 x 1600 and safe.top 80.
  const float scale = std::min((w - in.left - in.right) / kDesignWidth, (h - in.top - in.bottom) / kDesignHeight);
  // Whole logical pixels; a 16:9 screen of any density comes out exactly 720 x 1280.
  shape.size = {std::round(w / scale), std::round(h / scale)};
  shape.safe = {in.top / scale, in.bottom / scale, in.left / scale, in.right / scale};
  return shape;
}

bool ScreenShape::InsideSafe(Vec2 min, Vec2 extent) const {
  constexpr float kSlack = 0.5f;  // rounding of the logical size
  const Vec2 lo = SafeMin(), hi = SafeMin() + SafeSize();
  return min.x >= lo.x - kSlack && min.y >= lo.y - kSlack && min.x + extent.x <= hi.x + kSlack &&
         min.y + extent.y <= hi.y + kSlack;
}

Vec2 ScreenShape::Offset(Vec2 anchor) const {
  // Rounding the size can leave the safe area slightly under the design; the clamp stops a
  // negative shift.
  const Vec2 room = glm::max(SafeSize() - Vec2(kDesignWidth, kDesignHeight), Vec2(0, 0));
  return SafeMin() + anchor * room;
}

}  // namespace engine
