/*
 * Each Update blends from startPos to theNewPos by elapsed time over duration; on arrival it pins
 * the object there and makes that spot the next start.
 */
#include "wheel/cup.h"

#include <algorithm>
#include <glm/geometric.hpp>

#include "platform/time.h"

engine::Ref<Cup> Cup::instance;

void Cup::Awake() {
  instance = this;
  startPos = GetTransform().Position();
  theNewPos = startPos;
}

void Cup::Update() {
  engine::Transform& t = GetTransform();
  const engine::Vec3 gap = t.Position() - theNewPos;
  // The length is squared: 0.01 means within 0.1 units.
  if (glm::dot(gap, gap) > 0.01f) {
    lerp += static_cast<float>(Time().DeltaTime()) / duration;
    t.SetPosition(glm::mix(startPos, theNewPos, std::clamp(lerp, 0.0f, 1.0f)));
  } else {
    t.SetPosition(theNewPos);
    startPos = theNewPos;
  }
}

void Cup::MoveToSpot(engine::Vec3 pos) {
  theNewPos = pos;
  lerp = 0;
}
