/*
 * Plays one clip at a time by setting an object's position, scale or alpha. SetTrigger and the
 * entry clip both start through Begin, which registers an active object's animator with the
 * engine; Advance moves the clip on and ends the registration when it is done. Slides and scales
 * are relative to a base pose, recorded once and put back when the object is shown with no clip
 * pending.
 */
#include "platform/animator.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/ui.h"

namespace engine {

void Animator::SetTrigger(const std::string& name) {
  auto it = triggers.find(name);
  if (it == triggers.end()) {
    Log::Warning("animator on \"" + Owner().Name() + "\" has no trigger \"" + name + "\"");
    return;
  }
  lastTrigger_ = name;
  Begin(it->second);
}

void Animator::Begin(const AnimationClip& clip) {
  // Recorded only once: a clip started in the middle of a slide must not take the shifted position
  // as its base.
  if (!basePosition_) {
    basePosition_ = GetTransform().LocalPosition();
    baseScale_ = GetTransform().LocalScale();
  }
  playing_ = clip;
  elapsed_ = 0;
  Apply(0);
  // A clip begun on an inactive object stays at its first frame until OnBecameActive registers it,
  // unless the entry clip replaces it there.
  if (Owner().ActiveInHierarchy()) Owner().GetScene().GetEngine().RegisterAnimator(this, true);
}

void Animator::Apply(double t) {
  if (!playing_) return;
  const AnimationClip& c = *playing_;
  double k = std::clamp(t, 0.0, 1.0);
  // Fast at first, then slowing: at half the time k is 1 - 0.5 * 0.5 = 0.75.
  if (c.easeOut) k = 1 - (1 - k) * (1 - k);
  const Vec3 v = c.from + (c.to - c.from) * static_cast<float>(k);
  switch (c.property) {
    case AnimationClip::Property::Slide: GetTransform().SetLocalPosition(*basePosition_ + v); break;
    case AnimationClip::Property::Scale: GetTransform().SetLocalScale(baseScale_ * v); break;
    case AnimationClip::Property::Fade: {
      CanvasGroup* g = Owner().GetComponent<CanvasGroup>();
      if (g == nullptr) g = &Owner().AddComponent<CanvasGroup>();
      // A fade uses only the x part of the clip's vector, as a plain alpha with no base value.
      g->alpha = v.x;
      break;
    }
  }
}

void Animator::Advance(double scaledDelta, double unscaledDelta) {
  if (!playing_) return;
  elapsed_ += playing_->unscaledTime ? unscaledDelta : scaledDelta;
  const double d = playing_->duration;
  // A duration of 0 goes straight to the last frame, which also avoids dividing by zero.
  Apply(d > 0 ? elapsed_ / d : 1.0);
  if (elapsed_ >= d) {
    playing_.reset();
    Owner().GetScene().GetEngine().RegisterAnimator(this, false);
  }
}

void Animator::OnBecameActive() {
  if (!basePosition_) {
    basePosition_ = GetTransform().LocalPosition();
    baseScale_ = GetTransform().LocalScale();
  }
  if (!playing_) {
    // A panel shown again starts from where it was authored, not where its last exit left it.
    GetTransform().SetLocalPosition(*basePosition_);
    GetTransform().SetLocalScale(baseScale_);
    if (CanvasGroup* g = Owner().GetComponent<CanvasGroup>()) g->alpha = 1;
  }
  if (entryClip) Begin(*entryClip);
  if (playing_) Owner().GetScene().GetEngine().RegisterAnimator(this, true);
}

void Animator::OnBecameInactive() {
  if (playing_) {
    // Hiding finishes the clip at its end values instead of leaving it partway.
    Apply(1.0);
    playing_.reset();
  }
  Owner().GetScene().GetEngine().RegisterAnimator(this, false);
}

}  // namespace engine
