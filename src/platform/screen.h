#pragma once
// The logical screen the scenes are laid out on: its size in logical pixels (origin bottom-left)
// and the safe area inside it, away from a notch, rounded corners or a gesture bar.
//
// Scenes are authored on a 720 x 1280 design screen. A real screen keeps the design's scale: a
// 16:9 screen is exactly 720 x 1280; a taller one is 720 wide and taller (1080 x 2400 gives
// 720 x 1600), a wider one is 1280 tall and wider (1536 x 2048 gives 960 x 1280). With insets the
// scale is chosen so the safe area, not the whole screen, is at least 720 x 1280.
#include "platform/math.h"

namespace engine {

// Distances from each edge, in logical pixels (or real pixels where a backend says so).
struct SafeInsets {
  float top = 0, bottom = 0, left = 0, right = 0;
  friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

struct ScreenShape {
  static constexpr float kDesignWidth = 720, kDesignHeight = 1280;
  // The middle of the design screen, where the world's origin appears.
  static constexpr Vec2 kDesignCentre{kDesignWidth / 2, kDesignHeight / 2};
  Vec2 size{kDesignWidth, kDesignHeight};
  SafeInsets safe;
  friend bool operator==(const ScreenShape&, const ScreenShape&) = default;

  // The shape for a real screen of `width` x `height` pixels with insets in real pixels; a size
  // that is not positive gives the design screen. Insets that leave no room are dropped.
  static ScreenShape ForPixels(int width, int height, SafeInsets realInsets = {});
  // Real pixels per logical pixel for a screen of `width` real pixels.
  float PixelsPerLogical(int width) const { return size.x > 0 ? static_cast<float>(width) / size.x : 1.0f; }

  // The safe rectangle: its bottom-left corner and its size.
  Vec2 SafeMin() const { return {safe.left, safe.bottom}; }
  Vec2 SafeSize() const { return size - Vec2(safe.left + safe.right, safe.top + safe.bottom); }
  bool InsideSafe(Vec2 min, Vec2 extent) const;
  // How far a group authored on the design screen moves: `anchor` (0..1 on each axis) says where
  // it stands in the room the safe area has beyond the design screen; 0 keeps it by the bottom
  // (left) edge, 1 by the top (right), 0.5 centres it. At 720 x 1280 with no insets it is zero.
  Vec2 Offset(Vec2 anchor) const;
};

}  // namespace engine
