#pragma once
// Sits on each letter of the wheel: when the pointer marker touches the letter, the letter joins
// the spelled word (once per press), clicks, and from the second letter on a new joint and link
// segment start at the finger.
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

class trigger : public engine::BehaviourOf<trigger> {
 public:
  static engine::Ref<trigger> instance;  // the letter created last

  bool once = false;  // selected during the current press
  engine::Ref<engine::GameObject> originaltransform, target;
  float speed = 5.0f;
  bool original = false;
  engine::Ref<engine::GameObject> farEnd;
  engine::Vec3 pointB{0, 0, 0};
  engine::Ref<engine::AudioSource> wordclicksound;  // from the object tagged "wordclicksnd"
  bool isselected = false;
  engine::ObjectRef thisgmb;

  void Awake() override;
  void OnTriggerEnter2D(const engine::Contact2D& contact) override;
  void OnTriggerExit(const engine::Contact3D& contact) override;

 private:
  engine::Vec3 frometh{0, 0, 0}, untoeth{0, 0, 0};
  float secondsForOneLength = 5.0f;
  engine::Vec2 v2{0, 0};
  engine::Vec3 v3{0, 0, 0};
};
