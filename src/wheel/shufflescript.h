#pragma once
// A short there-and-back motion of its object when the level starts; at its end the shuffle
// button becomes usable.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"
#include "platform/routine.h"

class shufflescript : public engine::BehaviourOf<shufflescript> {
 public:
  static engine::Ref<shufflescript> instance;  // set on creation
  engine::Vec3 pointB{0, 0, 0};  // the turning point: the object tagged "shuffletransform"

  void Awake() override;
  void Start() override;
  engine::Routine MoveObject(engine::ObjectRef thisTransform, engine::Vec3 startPos, engine::Vec3 endPos, float time);

 private:
  engine::Routine StartMotion();
  float i = 0;
  float rate = 0;
};
