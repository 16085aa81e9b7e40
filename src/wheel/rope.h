#pragma once
// The link segments between selected letters. Each segment starts where it was made and, while it
// is the live one, stretches its far end to the finger every frame; once a later letter is reached
// it freezes. The six classes differ only in the ClickControl flag that makes them live.
#include "platform/behaviour.h"
#include "platform/math.h"
#include "wheel/click_control.h"

namespace wheel {

// Points the segment at the finger and stretches it (and its texture tiling) to reach it.
void StretchTowardsFinger(engine::Behaviour& segment);
// Draws the live segment only while a finger or the button is down (with letters tapped, a mouse
// hovering between taps must not pull a line across the screen); a frozen segment always shows.
void ShowWhileHeld(engine::Behaviour& segment, bool live, float& shownAlpha);

template <class Self, bool ClickControl::*Flag>
class RopeSegment : public engine::BehaviourOf<Self> {
 public:
  void Awake() override { Self::insatnce = static_cast<Self*>(this); }
  void Start() override { this->GetTransform().SetLocalScale(engine::Vec3(0, 2, 1)); }
  void Update() override {
    ClickControl* cc = ClickControl::instance.Get();
    const bool live = cc != nullptr && cc->*Flag;
    ShowWhileHeld(*this, live, shownAlpha_);
    if (live) StretchTowardsFinger(*this);
  }

 private:
  float shownAlpha_ = -1;  // the material's own alpha, read on the first frame
};

}  // namespace wheel

class rope1 : public wheel::RopeSegment<rope1, &ClickControl::isroped1> {
 public:
  static engine::Ref<rope1> insatnce;
  bool once = false;

 private:
  engine::Vec3 targetpos{0, 0, 0};
};
class rope2 : public wheel::RopeSegment<rope2, &ClickControl::isroped2> {
 public:
  static engine::Ref<rope2> insatnce;
  bool once = false;
};
class rope3 : public wheel::RopeSegment<rope3, &ClickControl::isroped3> {
 public:
  static engine::Ref<rope3> insatnce;
  bool once = false;
};
class rope4 : public wheel::RopeSegment<rope4, &ClickControl::isroped4> {
 public:
  static engine::Ref<rope4> insatnce;
  bool once = false;
};
class rope5 : public wheel::RopeSegment<rope5, &ClickControl::isroped5> {
 public:
  static engine::Ref<rope5> insatnce;
  bool once = false;
};
class rope6 : public wheel::RopeSegment<rope6, &ClickControl::isroped6> {
 public:
  static engine::Ref<rope6> insatnce;
  bool once = false;
};
