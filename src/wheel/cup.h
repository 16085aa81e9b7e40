#pragma once
// Glides its object (a letter of the wheel) to the spot the shuffle deals it, and holds it there.
#include "platform/behaviour.h"
#include "platform/math.h"

class Cup : public engine::BehaviourOf<Cup> {
 public:
  static engine::Ref<Cup> instance;  // the cup created last
  engine::Vec3 startPos{0, 0, 0};    // where the current move began

  void Awake() override;
  void Update() override;
  void MoveToSpot(engine::Vec3 pos);

 private:
  float lerp = 1;      // progress of the move; 1 or more when done
  float duration = 1;  // seconds of scaled time a move takes
  engine::Vec3 theNewPos{0, 0, 0};
};
