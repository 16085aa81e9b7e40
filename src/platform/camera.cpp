/*
 * Converts between screen pixels and world units by measuring from the pixel where the camera's
 * own position lands, so both directions must share ScreenOrigin() and the same scale.
 */
#include "platform/camera.h"

#include "platform/engine.h"

namespace engine {

const ScreenShape& Camera::Screen() const { return Owner().GetScene().GetEngine().Screen(); }

Vec2 Camera::ScreenOrigin() const {
  // The design screen's centre, moved as its anchored group moves.
  return Vec2(ScreenShape::kDesignWidth, ScreenShape::kDesignHeight) * 0.5f + Screen().Offset(anchor);
}

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 c = GetTransform().Position();
  const Vec2 o = ScreenOrigin();
  // With the origin at (360, 640) and the camera at x = 0, screen x = 460 gives 100 / 100 = 1
  // world unit.
  return {c.x + (screen.x - o.x) / kPixelsPerUnit, c.y + (screen.y - o.y) / kPixelsPerUnit, c.z + screen.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 c = GetTransform().Position();
  const Vec2 o = ScreenOrigin();
  return {(world.x - c.x) * kPixelsPerUnit + o.x, (world.y - c.y) * kPixelsPerUnit + o.y};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 origin = ScreenToWorldPoint(Vec3(screen, 0));
  return {origin, Vec3(0, 0, 1)};
}

}  // namespace engine
