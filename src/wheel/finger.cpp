/*
 * Unprojects the pointer through the asker's main camera at the moment of the call; nothing is
 * cached, and a caller must test the result before using it.
 */
#include "wheel/finger.h"

#include "platform/camera.h"
#include "platform/input.h"
#include "platform/log.h"

namespace wheel {

std::optional<engine::Vec3> Finger(const engine::Behaviour& asker, float depth) {
  engine::Camera* cam = asker.MainCamera();
  if (cam == nullptr) {
    engine::Log::Warning("no main camera: the finger cannot be placed in the world");
    return std::nullopt;
  }
  const engine::Vec2 p = asker.GetInput().PointerPosition();
  return cam->ScreenToWorldPoint(engine::Vec3(p.x, p.y, depth));
}

}  // namespace wheel
