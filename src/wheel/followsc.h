#pragma once
// Records the world point of each press (at depth 0); nothing else reads or moves.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

class followsc : public engine::BehaviourOf<followsc> {
 public:
  float speed = 0;
  bool move = false;
  engine::ObjectRef point;
  engine::Vec3 target{0, 0, 0};

  void Update() override;
};
