#pragma once
// A decorative glow: the image turns slowly about its z axis while its opacity pulses between
// transparent and half opaque (a quick first fade-in, then 5 s out and 2.5 s in, on and on).
#include "platform/behaviour.h"
#include "platform/routine.h"
#include "platform/ui.h"

class lightanim : public engine::BehaviourOf<lightanim> {
 public:
  engine::Ref<engine::Image> img;  // the image on this object, fetched on start

  void Start() override;
  void Update() override;

  // Raises the alpha of `i` from 0 to 0.5 at 1/t per second, then starts the fade-out.
  engine::Routine FadeTextToFullAlpha(float t, engine::Ref<engine::Image> i);
  // Lowers the alpha of `i` from 0.5 to 0 at 1/t per second, then starts the fade-in.
  engine::Routine FadeTextToZeroAlpha(float t, engine::Ref<engine::Image> i);
};
