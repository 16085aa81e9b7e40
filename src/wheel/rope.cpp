#include "wheel/rope.h"

#include <glm/geometric.hpp>

#include "platform/render.h"
#include "wheel/finger.h"

engine::Ref<rope1> rope1::insatnce;
engine::Ref<rope2> rope2::insatnce;
engine::Ref<rope3> rope3::insatnce;
engine::Ref<rope4> rope4::insatnce;
engine::Ref<rope5> rope5::insatnce;
engine::Ref<rope6> rope6::insatnce;

namespace wheel {

void StretchTowardsFinger(engine::Behaviour& segment) {
  auto w = Finger(segment, 0);
  if (!w) return;
  engine::Transform& t = segment.GetTransform();
  const engine::Vec3 d = engine::Vec3(w->x, w->y, 0) - t.Position();
  const float length = glm::length(d);
  t.SetRotation(engine::ShortestArc(engine::Vec3(1, 0, 0), d));
  const engine::Vec3 s = t.LocalScale();
  t.SetLocalScale(engine::Vec3(length, s.y, s.z));
  if (auto* mesh = segment.Owner().GetComponent<engine::MeshRenderer>())
    mesh->OwnMaterial().mainTextureScale = engine::Vec2(length, 1);
}

}  // namespace wheel
