#pragma once
// Sits on the pointer marker: moves it to the finger and knows where it parks between presses.
#include <optional>

#include "platform/behaviour.h"
#include "platform/math.h"

class MouseDrag : public engine::BehaviourOf<MouseDrag> {
 public:
  static engine::Ref<MouseDrag> instance;  // set on creation
  // Where the marker parks between presses: above the visible wheel, touching no letter. The play
  // scene authors the marker there too.
  static constexpr engine::Vec3 kParkingSpot{-0.4f, 20.6f, 90.04f};
  // The finger is converted to the marker's position at this depth from the camera (at z = -10), so
  // a marker at the finger lies at z = kMarkerZ.
  static constexpr float kFingerDepth = 100;
  static constexpr float kMarkerZ = kFingerDepth - 10;
  engine::Vec3 mouseoriginalpos{0, 0, 0};  // parking spot, above the visible wheel

  void Awake() override;
  // Moves the marker to the finger at depth `distance`. While a press is in progress the move is a
  // swept path (so a fast drag meets the letters in the order it crosses them); otherwise a jump.
  void OnMouseDrag() override;
  // Sweeps the marker to the finger and reports the letters on the way now: the marker trails the
  // finger by one contact step, and a release must still count a letter reached in its last frame.
  void SweepToFinger();
  // Spelling by taps holds the marker on the last tapped letter instead of the finger, and moves it
  // from letter to letter by jumps, so it crosses no letter on the way.
  void PinAt(engine::Vec3 world);
  void Unpin() { pin_.reset(); }
  bool Pinned() const { return pin_.has_value(); }

 private:
  float distance = kFingerDepth;
  std::optional<engine::Vec3> pin_;
};
