#pragma once
// Knows the running level's cups and their starting spots and deals the spots out anew.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "wheel/cup.h"

class Shaker : public engine::BehaviourOf<Shaker> {
 public:
  static engine::Ref<Shaker> instance;  // set on start

  void Start() override;
  // Deals a random permutation of the spots over the cups and re-enables the shuffle button.
  void Shake();

 private:
  std::vector<engine::Ref<Cup>> cups;
  std::vector<engine::Vec3> spots;
};
