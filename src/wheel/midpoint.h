#pragma once
// Notes the first time the pointer marker touches its object.
#include "platform/behaviour.h"

class midpoint : public engine::BehaviourOf<midpoint> {
 public:
  static engine::Ref<midpoint> instance;  // set on start
  bool once = false;
  bool mid = false;

  void Start() override;
  void OnTriggerEnter2D(const engine::Contact2D& contact) override;
};
