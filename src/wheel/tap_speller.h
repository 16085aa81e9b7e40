#pragma once
// Spelling by taps, for players who find a long drag hard: with the "Tap letters" setting on, each
// tap on a letter adds it (the marker jumps onto it, so the letter joins the word and its link
// segment is drawn just as in a drag); tapping the last letter again or the check button sends the
// word through the same release as a drag, and tapping the first letter or a spot beside the
// letters, or anywhere else on the screen, gives it up. With the setting off, a press and its release are the drag's OnDown and OnUp.
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

class ClickControl;

class TapSpeller : public engine::BehaviourOf<TapSpeller> {
 public:
  engine::Ref<ClickControl> control;  // the level's wheel
  engine::ObjectRef checkbutton;      // shown while a tapped word waits; a tap on it sends the word
  float letterRadius = 45;            // screen pixels round a letter's centre that count as the letter
  float checkRadius = 56;             // screen pixels round the check button's centre

  void Update() override;
  // The wheel's touch area reports its press and release here.
  void OnPress();
  void OnRelease();
  // True while a word is being spelled by taps.
  bool Spelling() const { return letters_ > 0; }

  QUILLORY_OPERATIONS(TapSpeller, {"OnPress", &TapSpeller::OnPress}, {"OnRelease", &TapSpeller::OnRelease})

 private:
  bool TapMode() const;
  engine::GameObject* LetterAt(engine::Vec2 screen) const;
  bool OnCheck(engine::Vec2 screen) const;
  void Take(engine::GameObject& letter);
  void Send();
  void Cancel();
  void Reset();
  void ShowCheck(bool shown);

  engine::ObjectRef first_, last_;
  int letters_ = 0;
  bool dragging_ = false;  // this press began a drag
  std::uint64_t pressFrame_ = 0;  // the frame of the last press the wheel's area reported
};
