#pragma once
// What a pause shows. The play screen's pause only stops the clock and the music and opens no
// panel; this watches the clock, and while it stands still a dim veil covers the screen with
// "Paused" and a Resume button. The veil takes every press, so the wheel cannot start a word that
// a frozen clock would leave half-judged, and a word being spelled when the pause comes is given
// up. Keys still reach the controller.
#include "platform/behaviour.h"
#include "platform/object.h"

class PauseVeil : public engine::BehaviourOf<PauseVeil> {
 public:
  static constexpr const char* kCaption = "Paused";
  engine::ObjectRef veil;  // the veil with its caption and Resume button, hidden as authored

  void Update() override;
};
