#pragma once
// The orthographic camera. On the 720 x 1280 design screen it shows 7.2 x 12.8 world units
// centred on the camera, which sits at z = -10 looking along +z. On another screen shape it shows
// more of the world, and `anchor` says where the design screen's part of the world stands in the
// room the larger screen has (see ScreenShape::Offset), so a world laid out for the design screen
// moves with the group it belongs to and keeps its size.
#include "platform/drawn.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/screen.h"

namespace engine {

struct Ray {
  Vec3 origin;
  Vec3 direction;
};

class Camera : public ComponentOf<Camera> {
 public:
  static constexpr float kPixelsPerUnit = 100.0f;
  Drawn<Vec2> anchor = Vec2{0.5f, 0.5f};  // moves the world on another screen shape
  Drawn<Color> background = Color::Rgb(20, 24, 40);

  // The logical screen it draws on: the engine's.
  const ScreenShape& Screen() const;
  Vec2 ScreenSize() const { return Screen().size; }
  // The world position of a screen point (pixels, origin bottom-left) at `depth` along the view.
  Vec3 ScreenToWorldPoint(Vec3 screen) const;
  Vec2 WorldToScreenPoint(Vec3 world) const;
  // The ray from the camera plane through a screen point, along the view direction.
  Ray ScreenPointToRay(Vec2 screen) const;
  // The world point under the screen's centre, at the camera's depth plus `depth`, and the size
  // of the view in world units.
  Vec3 ViewCentre(float depth = 0) const { return ScreenToWorldPoint(Vec3(ScreenSize() * 0.5f, depth)); }
  Vec2 ViewSize() const { return ScreenSize() / kPixelsPerUnit; }

 private:
  // Where the camera's own position lands on the screen, in pixels.
  Vec2 ScreenOrigin() const;
};

}  // namespace engine
