/*
 * Spins its object and fades its image up and down in an endless chain: Start() launches the first
 * fade, and each one that finishes starts the opposite one.
 */
#include "effects/lightanim.h"

#include <utility>

#include <glm/gtc/quaternion.hpp>

#include "platform/log.h"
#include "platform/time.h"

void lightanim::Start() {
  img = Owner().GetComponent<engine::Image>();
  if (!img) {
    engine::Log::Warning("lightanim: \"" + Owner().Name() + "\" has no image to fade");
    return;
  }
  chainBegun_ = true;
  StartRoutine(FadeTextToFullAlpha(3, img));
}

void lightanim::OnEnable() {
  // Shown again after a hide ended the fade: resume it where it stopped instead of standing still.
  if (!chainBegun_ || RunningRoutineCount() > 0) return;
  // Passing false keeps the current alpha, so the fade does not jump back to its beginning.
  StartRoutine(Fade(raising_, fadeSeconds_, img, false));
}

void lightanim::Update() {
  // Scaling by frame time gives 45 degrees a second, a full turn in 8 seconds.
  const float degrees = -45.0f * static_cast<float>(Time().DeltaTime());
  auto& tr = GetTransform();
  tr.SetLocalRotation(tr.LocalRotation() * glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)));
}

engine::Routine lightanim::FadeTextToFullAlpha(float t, engine::Ref<engine::Image> i) {
  return Fade(true, t, std::move(i), true);
}

engine::Routine lightanim::FadeTextToZeroAlpha(float t, engine::Ref<engine::Image> i) {
  return Fade(false, t, std::move(i), true);
}

engine::Routine lightanim::Fade(bool raise, float t, engine::Ref<engine::Image> i, bool fromStart) {
  raising_ = raise;
  fadeSeconds_ = t;
  if (auto* im = i.Get(); im != nullptr && fromStart) im->color = im->color->WithAlpha(raise ? 0.0f : 0.5f);
  for (;;) {
    engine::Image* im = i.Get();
    if (im == nullptr) co_return;  // the image went away with its object
    // The negated comparisons also end the loop when alpha is NaN.
    if (raise ? !(im->color->a < 0.5f) : !(im->color->a > 0)) break;
    // Here t is the time for a full change of 1, but alpha covers only 0.5, so t = 3 lasts about
    // 1.5 seconds.
    const float step = static_cast<float>(Time().DeltaTime()) / t;
    im->color = im->color->WithAlpha(im->color->a + (raise ? step : -step));
    co_await engine::NextFrame{};
  }
  if (raise) {
    StartRoutine(FadeTextToZeroAlpha(10, img));
  } else {
    StartRoutine(FadeTextToFullAlpha(5, img));
  }
}
