#pragma once
// The orthographic camera. At the default size the 720 x 1280 logical screen shows 7.2 x 12.8
// world units centred on the camera, which sits at z = -10 looking along +z.
#include "platform/math.h"
#include "platform/object.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;
  Vec2 screenSize{720, 1280};  // logical pixels
  Color background = Color::Rgb(20, 24, 40);

  // The world position of a screen point (pixels, origin bottom-left) at `depth` along the view.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // The ray from the camera plane through a screen point, along the view direction.
  Ray ScreenPointToRay(Vec2 screen) const;
};

}  // namespace engine
