#pragma once
// A decorative glow: the image turns slowly about its z axis while its opacity pulses between
// transparent and half opaque (a quick first fade-in, then 5 s out and 2.5 s in, on and on).
// Hiding the object ends its routines; when it is shown again the fade it was in carries on from
// the opacity it had, so the glow pulses for as long as its scene lives. Its changes are ambient:
// at rest the loop shows them a few times a second, which a soft glow needs and no more.
#include "platform/behaviour.h"
#include "platform/routine.h"
#include "platform/ui.h"

class lightanim : public engine::BehaviourOf<lightanim> {
 public:
  engine::Ref<engine::Image> img;  // the image on this object, fetched on start

  lightanim() { SetAmbient(true); }

  void Start() override;
  void OnEnable() override;
  void Update() override;

  // Raises the alpha of `i` from 0 to 0.5 at 1/t per second, then starts the fade-out.
  engine::Routine FadeTextToFullAlpha(float t, engine::Ref<engine::Image> i);
  // Lowers the alpha of `i` from 0.5 to 0 at 1/t per second, then starts the fade-in.
  engine::Routine FadeTextToZeroAlpha(float t, engine::Ref<engine::Image> i);

 private:
  // One fade of the chain; `fromStart` false carries on from the alpha the image has now.
  engine::Routine Fade(bool raise, float t, engine::Ref<engine::Image> i, bool fromStart);

  bool chainBegun_ = false;  // Start began the chain
  bool raising_ = true;      // the fade running (or ended by a hide) raises the alpha
  float fadeSeconds_ = 3;    // and its t
};
