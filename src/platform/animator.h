#pragma once
// Short clips on an object, started by trigger name ("slideverse") or when the object is shown.
// A clip slides the object from an offset of its authored position, fades its CanvasGroup, or
// scales it. UI clips run on real time by default so panels still move while the game is paused.
#include <map>
#include <optional>
#include <string>

#include "platform/math.h"
#include "platform/object.h"

namespace engine {

struct AnimationClip {
  enum class Property { Slide, Fade, Scale };
  Property property = Property::Slide;
  double duration = 0.3;
  Vec3 from{0, 0, 0};  // Slide: offsets from the authored position; Fade: x is alpha; Scale: the scale
  Vec3 to{0, 0, 0};
  bool unscaledTime = true;
  bool easeOut = true;
};

class Animator : public ComponentOf<Animator> {
 public:
  std::map<std::string, AnimationClip> triggers;
  std::optional<AnimationClip> entryClip;  // played each time the object is shown

  // Starts the clip that knows the trigger; an unknown trigger logs one line.
  void SetTrigger(const std::string& name);
  bool Playing() const { return playing_.has_value(); }
  const std::string& LastTrigger() const { return lastTrigger_; }
  // Engine-internal: advances the running clip.
  void Advance(double scaledDelta, double unscaledDelta);

 protected:
  void OnBecameActive() override;
  void OnBecameInactive() override;

 private:
  void Begin(const AnimationClip& clip);
  void Apply(double t);
  std::optional<AnimationClip> playing_;
  double elapsed_ = 0;
  std::optional<Vec3> basePosition_;  // the authored local position
  Vec3 baseScale_{1, 1, 1};
  std::string lastTrigger_;
};

}  // namespace engine
