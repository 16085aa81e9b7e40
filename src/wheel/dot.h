#pragma once
// A joint where a link segment begins: it moves in front of the segments (z = -1) once it exists.
#include "platform/behaviour.h"
#include "platform/math.h"

class dot : public engine::BehaviourOf<dot> {
 public:
  void Start() override;

 private:
  engine::Vec3 pos{0, 0, 0};  // where the joint was placed, before it moved to the front
};
