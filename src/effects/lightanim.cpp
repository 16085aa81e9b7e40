#include "effects/lightanim.h"

#include <glm/gtc/quaternion.hpp>

#include "platform/log.h"
#include "platform/time.h"

void lightanim::Start() {
  img = Owner().GetComponent<engine::Image>();
  if (!img) {
    engine::Log::Warning("lightanim: \"" + Owner().Name() + "\" has no image to fade");
    return;
  }
  StartRoutine(FadeTextToFullAlpha(3, img));
}

void lightanim::Update() {
  const float degrees = -45.0f * static_cast<float>(Time().DeltaTime());
  auto& tr = GetTransform();
  tr.SetLocalRotation(tr.LocalRotation() * glm::angleAxis(glm::radians(degrees), engine::Vec3(0, 0, 1)));
}

engine::Routine lightanim::FadeTextToFullAlpha(float t, engine::Ref<engine::Image> i) {
  if (auto* im = i.Get()) im->color.a = 0;
  for (;;) {
    engine::Image* im = i.Get();
    if (im == nullptr) co_return;  // the image went away with its object
    if (!(im->color.a < 0.5f)) break;
    im->color.a += static_cast<float>(Time().DeltaTime()) / t;
    co_await engine::NextFrame{};
  }
  StartRoutine(FadeTextToZeroAlpha(10, img));
}

engine::Routine lightanim::FadeTextToZeroAlpha(float t, engine::Ref<engine::Image> i) {
  if (auto* im = i.Get()) im->color.a = 0.5f;
  for (;;) {
    engine::Image* im = i.Get();
    if (im == nullptr) co_return;
    if (!(im->color.a > 0)) break;
    im->color.a -= static_cast<float>(Time().DeltaTime()) / t;
    co_await engine::NextFrame{};
  }
  StartRoutine(FadeTextToFullAlpha(5, img));
}
