#pragma once
// Motion: tweens of an object's position, scale, rotation, alpha and colour over time.
//
// A Tweener component runs its object's chains side by side; each chain runs its steps one after
// another, each step starting from the value the property has when it starts. Tweens live on the
// engine's clock (scaled by default, so a pause stops them; unscaled for what must move while
// paused), end with their object, and cost nothing once finished: an idle Tweener is disabled.
// Motion only presents: game state never waits on a tween, so Reduce motion (every tween ends at
// once) leaves every state change on the same frame.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace engine {

using Vec4 = glm::vec4;

enum class Ease { Linear, InQuad, OutQuad, InCubic, OutCubic, InOutCubic, OutBack, OutElastic };
// The eased progress for a linear progress t in [0, 1]; 0 and 1 map to themselves.
float EaseValue(Ease ease, float t);

enum class TweenClock { Scaled, Unscaled };

enum class TweenProperty { LocalPosition, LocalScale, RotationZ, Alpha, Color };

class TweenChain {
 public:
  TweenChain& MoveTo(Vec3 localPosition, double seconds, Ease ease = Ease::OutCubic);
  TweenChain& ScaleTo(Vec3 localScale, double seconds, Ease ease = Ease::OutCubic);
  TweenChain& ScaleTo(float uniform, double seconds, Ease ease = Ease::OutCubic) {
    return ScaleTo(Vec3(uniform, uniform, 1), seconds, ease);
  }
  TweenChain& RotateTo(float degreesAroundZ, double seconds, Ease ease = Ease::OutCubic);
  // Alpha of the object's CanvasGroup when it has one, else of its image, label and sprite.
  TweenChain& FadeTo(float alpha, double seconds, Ease ease = Ease::Linear);
  // Colour (alpha included) of the object's image, label and sprite.
  TweenChain& ColorTo(Color color, double seconds, Ease ease = Ease::Linear);
  // Sets a property at once when the chain reaches this point (a letter appearing where it lands).
  TweenChain& Set(TweenProperty property, Vec4 value);
  TweenChain& Wait(double seconds);
  // Runs when the chain reaches this point; not run when the tween is killed or its object is gone.
  TweenChain& Call(std::function<void()> call);
  // Plays the chain's steps this many times in all (0: until killed).
  TweenChain& Loop(int times = 0);

  bool Finished() const { return finished_; }

 public:
  struct Step {
    TweenProperty property = TweenProperty::LocalPosition;
    Vec4 from{0}, to{0};
    std::int64_t durationTicks = 0;
    Ease ease = Ease::Linear;
    bool isWait = false, isSet = false;
    std::function<void()> call;
  };
 private:
  friend class Tweener;
  TweenChain& Add(Step step, double seconds);

  std::vector<Step> steps_;
  std::size_t current_ = 0;
  std::int64_t elapsed_ = 0;
  bool stepStarted_ = false;
  int loopsLeft_ = 1;
  bool finished_ = false;
  TweenClock clock_ = TweenClock::Scaled;
  std::uint64_t createdFrame_ = 0;
};

class Tweener : public BehaviourOf<Tweener> {
 public:
  Tweener() = default;
  // A clone starts still: motion belongs to the object it was started on.
  Tweener(const Tweener& other) : BehaviourOf<Tweener>(other) {}

  // The object's Tweener, added (enabled) when it has none.
  static Tweener& Of(GameObject& object);

  // A new chain, run beside the object's other chains from the next frame on.
  TweenChain& Chain(TweenClock clock = TweenClock::Scaled);
  // Jumps every chain to its end (running the calls on the way); loops end after this pass.
  void Complete();
  // Stops every chain where it is, without its calls.
  void Kill();
  bool Running() const { return !chains_.empty(); }

  void Update() override;

 private:
  // Advances a chain by `ticks`; true when it has finished.
  bool Advance(TweenChain& chain, std::int64_t ticks);
  void StartStep(TweenChain::Step& step);
  void Apply(TweenProperty property, Vec4 value);
  Vec4 Read(TweenProperty property) const;

  std::vector<std::unique_ptr<TweenChain>> chains_;
  // Chains killed while one of them was running, freed once the running one has returned.
  std::vector<std::unique_ptr<TweenChain>> retired_;
  std::uint64_t generation_ = 0;  // rises with each Kill or Complete
  bool advancing_ = false;
};

}  // namespace engine
