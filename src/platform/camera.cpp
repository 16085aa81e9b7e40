#include "platform/camera.h"

namespace engine {

Vec3 Camera::ScreenToWorldPoint(Vec3 screen) const {
  const Vec3 c = GetTransform().Position();
  return {c.x + (screen.x - screenSize.x * 0.5f) / kPixelsPerUnit, c.y + (screen.y - screenSize.y * 0.5f) / kPixelsPerUnit,
          c.z + screen.z};
}

Vec2 Camera::WorldToScreenPoint(Vec3 world) const {
  const Vec3 c = GetTransform().Position();
  return {(world.x - c.x) * kPixelsPerUnit + screenSize.x * 0.5f, (world.y - c.y) * kPixelsPerUnit + screenSize.y * 0.5f};
}

Ray Camera::ScreenPointToRay(Vec2 screen) const {
  const Vec3 origin = ScreenToWorldPoint(Vec3(screen, 0));
  return {origin, Vec3(0, 0, 1)};
}

}  // namespace engine
