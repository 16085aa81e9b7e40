/*
 * Stretches and shows a link segment on behalf of the RopeSegment template, which passes itself in
 * each frame. The near end stays at the segment's position while rotation, x scale and texture
 * tiling follow the finger.
 */
#include "wheel/rope.h"

#include <glm/geometric.hpp>

#include "platform/input.h"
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
  // The finger's z is replaced by 0. Example: from the origin to (3, 4) the length is 5, so x
  // scale and horizontal tiling both become 5.
  const engine::Vec3 d = engine::Vec3(w->x, w->y, 0) - t.Position();
  const float length = glm::length(d);
  t.SetRotation(engine::ShortestArc(engine::Vec3(1, 0, 0), d));
  const engine::Vec3 s = t.LocalScale();
  t.SetLocalScale(engine::Vec3(length, s.y, s.z));
  if (auto* mesh = segment.Owner().GetComponent<engine::MeshRenderer>())
    mesh->OwnMaterial().mainTextureScale = engine::Vec2(length, 1);
}

void ShowWhileHeld(engine::Behaviour& segment, bool live, float& shownAlpha) {
  auto* mesh = segment.Owner().GetComponent<engine::MeshRenderer>();
  if (mesh == nullptr || mesh->CurrentMaterial() == nullptr) return;
  // Negative means not read yet; reading before any hiding keeps the zero alpha from being
  // remembered.
  if (shownAlpha < 0) shownAlpha = mesh->CurrentMaterial()->color->a;
  const float alpha = !live || segment.GetInput().GetMouseButton(0) ? shownAlpha : 0.0f;
  // The material is touched only when the alpha really changes.
  if (mesh->CurrentMaterial()->color->a != alpha) mesh->OwnMaterial().color = mesh->CurrentMaterial()->color->WithAlpha(alpha);
}

}  // namespace wheel
