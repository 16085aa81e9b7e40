/*
 * Chooses among three moves: a pin overrides the finger, a press in progress drives the rigid body
 * so that letters are met on the way, and otherwise the transform jumps. ClickControl's check
 * tells whether a press is on.
 */
#include "wheel/mouse_drag.h"

#include "platform/physics.h"
#include "wheel/click_control.h"
#include "wheel/finger.h"

engine::Ref<MouseDrag> MouseDrag::instance;

void MouseDrag::Awake() {
  instance = this;
  mouseoriginalpos = kParkingSpot;
}

void MouseDrag::PinAt(engine::Vec3 world) {
  pin_ = world;
  GetTransform().SetPosition(world);
}

void MouseDrag::OnMouseDrag() {
  if (pin_) {
    // Written only when the marker has strayed from the pin.
    if (GetTransform().Position() != *pin_) GetTransform().SetPosition(*pin_);
    return;
  }
  auto finger = wheel::Finger(*this, distance);
  if (!finger) return;
  ClickControl* cc = ClickControl::instance.Get();
  engine::Rigidbody2D* body = Owner().GetComponent<engine::Rigidbody2D>();
  if (cc != nullptr && cc->check && body != nullptr) {
    // The body takes x and y only; the jump below also sets z.
    body->MovePosition(engine::Vec2(finger->x, finger->y));
  } else {
    GetTransform().SetPosition(*finger);
  }
}

void MouseDrag::SweepToFinger() {
  if (pin_) return;  // a tapped word: the marker already stands on its last letter
  auto finger = wheel::Finger(*this, distance);
  if (!finger) return;
  if (engine::Rigidbody2D* body = Owner().GetComponent<engine::Rigidbody2D>()) {
    body->SweepTo(engine::Vec2(finger->x, finger->y));
  } else {
    GetTransform().SetPosition(*finger);  // without a body the marker touches nothing
  }
}
