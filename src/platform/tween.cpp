/*
 * Builds chains of timed steps and plays them on an object. The chain methods only append steps or
 * set the loop count; the object changes when Tweener::Update or Complete hands a chain its ticks
 * through Advance. Advance reads a step's start value when the step begins, blends it towards the
 * target with EaseValue and writes it with Apply. A step's call may start, kill or complete chains
 * on the same Tweener in the middle of this, so generation_ tells the running loops that chains_
 * was emptied, and retired_ keeps the chains still in use alive.
 */
#include "platform/tween.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <numbers>

#include "platform/engine.h"
#include "platform/render.h"
#include "platform/ui.h"

namespace engine {

namespace {
// Enough ticks to finish any chain at once (Complete, Reduce motion).
constexpr std::int64_t kToTheEnd = std::numeric_limits<std::int64_t>::max() / 4;
}  // namespace

float EaseValue(Ease ease, float t) {
  t = std::clamp(t, 0.0f, 1.0f);
  // Keeps the ends exact: OutElastic's formula alone would give about 1.0005 at t = 1.
  if (t == 0.0f || t == 1.0f) return t;
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return 1 - (1 - t) * (1 - t);
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: return 1 - std::pow(1 - t, 3.0f);
    // Both halves give 0.5 at t = 0.5, so the curve has no jump where they meet.
    case Ease::InOutCubic: return t < 0.5f ? 4 * t * t * t : 1 - std::pow(-2 * t + 2, 3.0f) / 2;
    case Ease::OutBack: {
      // Overshoots by about 10% before settling: a pop.
      constexpr float c1 = 1.70158f, c3 = c1 + 1;
      return 1 + c3 * std::pow(t - 1, 3.0f) + c1 * std::pow(t - 1, 2.0f);
    }
    case Ease::OutElastic: {
      constexpr float c4 = 2 * std::numbers::pi_v<float> / 3;
      return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * c4) + 1;
    }
  }
  return t;
}

// ---------------------------------------------------------------- TweenChain

TweenChain& TweenChain::Add(Step step, double seconds) {
  step.durationTicks = std::max<std::int64_t>(0, Clock::ToTicks(seconds));
  steps_.push_back(std::move(step));
  return *this;
}

namespace {
TweenChain::Step Moving(TweenProperty property, Vec4 to, Ease ease) {
  TweenChain::Step step;
  step.property = property;
  step.to = to;
  step.ease = ease;
  return step;
}
}  // namespace

TweenChain& TweenChain::MoveTo(Vec3 p, double seconds, Ease ease) {
  return Add(Moving(TweenProperty::LocalPosition, Vec4(p, 0), ease), seconds);
}
TweenChain& TweenChain::ScaleTo(Vec3 s, double seconds, Ease ease) {
  return Add(Moving(TweenProperty::LocalScale, Vec4(s, 0), ease), seconds);
}
TweenChain& TweenChain::RotateTo(float degrees, double seconds, Ease ease) {
  return Add(Moving(TweenProperty::RotationZ, Vec4(degrees, 0, 0, 0), ease), seconds);
}
TweenChain& TweenChain::FadeTo(float alpha, double seconds, Ease ease) {
  return Add(Moving(TweenProperty::Alpha, Vec4(alpha, 0, 0, 0), ease), seconds);
}
TweenChain& TweenChain::ColorTo(Color c, double seconds, Ease ease) {
  return Add(Moving(TweenProperty::Color, Vec4(c.r, c.g, c.b, c.a), ease), seconds);
}
TweenChain& TweenChain::Set(TweenProperty property, Vec4 value) {
  Step step = Moving(property, value, Ease::Linear);
  step.isSet = true;
  return Add(std::move(step), 0);
}
TweenChain& TweenChain::Wait(double seconds) {
  Step step;
  step.isWait = true;
  return Add(std::move(step), seconds);
}
TweenChain& TweenChain::Call(std::function<void()> call) {
  Step step;
  // Marked as a wait so that Advance writes no property for this step and only runs the call.
  step.isWait = true;
  step.call = std::move(call);
  return Add(std::move(step), 0);
}
TweenChain& TweenChain::Loop(int times) {
  loopsLeft_ = times;
  return *this;
}

// ---------------------------------------------------------------- Tweener

Tweener& Tweener::Of(GameObject& object) {
  Tweener* t = object.GetComponent<Tweener>();
  if (t == nullptr) t = &object.AddComponent<Tweener>();
  return *t;
}

TweenChain& Tweener::Chain(TweenClock clock) {
  auto chain = std::make_unique<TweenChain>();
  chain->clock_ = clock;
  chain->createdFrame_ = Time().FrameCount();
  // The chain lives on the heap, so the reference returned below survives chains_ growing, but not
  // the chain's removal once it has finished.
  chains_.push_back(std::move(chain));
  if (!Enabled()) SetEnabled(true);
  return *chains_.back();
}

void Tweener::Complete() {
  // Makes an Update or Advance already on the stack stop after its current call, since its chains
  // are taken away here.
  ++generation_;
  // Moved out first: chains started by the calls below go into the emptied chains_ and are not
  // rushed to their end.
  auto chains = std::move(chains_);
  chains_.clear();
  const bool wasAdvancing = advancing_;
  advancing_ = true;
  for (auto& chain : chains) {
    if (chain->loopsLeft_ != 1) chain->loopsLeft_ = 1;  // a loop ends after this pass
    Advance(*chain, kToTheEnd);
  }
  // Restored, not cleared: when a step's call ran Complete, the outer Advance still holds its
  // chain, which the next line then hands to retired_ instead of freeing.
  advancing_ = wasAdvancing;
  // Chains started by the calls on the way keep running.
  if (advancing_) std::move(chains.begin(), chains.end(), std::back_inserter(retired_));
  SetEnabled(!chains_.empty());
}

void Tweener::Kill() {
  ++generation_;
  // A chain may be mid-step when its own call kills the tweener: it is freed after the step.
  if (advancing_) std::move(chains_.begin(), chains_.end(), std::back_inserter(retired_));
  chains_.clear();
  SetEnabled(false);
}

void Tweener::Update() {
  const bool reduce = GetEngine().ReduceMotion();
  const std::uint64_t frame = Time().FrameCount();
  // A 60 Hz frame is 11,760,000 ticks, so a 0.25 s step (176,400,000 ticks) ends on its 15th frame
  // exactly.
  const std::int64_t scaled = Clock::ToTicks(Time().DeltaTime());
  const std::int64_t unscaled = Clock::ToTicks(Time().UnscaledDeltaTime());
  const std::uint64_t generation = generation_;
  advancing_ = true;
  // A call may start new chains on this object: walk by index over the chains that exist now.
  const std::size_t count = chains_.size();
  // The generation test comes before chains_ is indexed again: after a Kill or Complete inside a
  // call, the old count no longer fits the vector.
  for (std::size_t i = 0; i < count && generation_ == generation; ++i) {
    TweenChain& chain = *chains_[i];
    // Tested before the created-frame check, so with Reduce motion a chain started earlier in this
    // frame ends in this same Update.
    if (reduce) {
      if (chain.loopsLeft_ == 0) chain.loopsLeft_ = 1;  // a loop would never reach its end
      Advance(chain, kToTheEnd);
      continue;
    }
    if (chain.createdFrame_ == frame) continue;  // chains move from the frame after they start
    Advance(chain, chain.clock_ == TweenClock::Scaled ? scaled : unscaled);
  }
  advancing_ = false;
  retired_.clear();
  // Finished chains go only after the loop, as erasing inside it would shift the indices still to
  // be visited.
  std::erase_if(chains_, [](const auto& c) { return c->finished_; });
  if (chains_.empty()) SetEnabled(false);
}

// Spends the ticks step by step and carries what a step leaves over into the next one, so a chain
// loses no time at its joins. With 11,760,000 ticks and 7,056,000 left in a move, the move ends
// and the following step gets 4,704,000.
bool Tweener::Advance(TweenChain& chain, std::int64_t ticks) {
  while (!chain.finished_) {
    if (chain.current_ >= chain.steps_.size()) {
      // loopsLeft_ counts the pass now ending: Loop(3) goes 3, 2, 1 and then finishes, while 0 is
      // never lowered and repeats. A chain without steps finishes even when looped.
      if (chain.loopsLeft_ != 1 && !chain.steps_.empty()) {
        if (chain.loopsLeft_ > 1) --chain.loopsLeft_;
        chain.current_ = 0;
        // A loop of zero-length steps would spin: it plays once per frame.
        if (ticks <= 0) return false;
        continue;
      }
      chain.finished_ = true;
      break;
    }
    TweenChain::Step& step = chain.steps_[chain.current_];
    if (!chain.stepStarted_) {
      StartStep(step);
      chain.stepStarted_ = true;
      chain.elapsed_ = 0;
    }
    const std::int64_t left = step.durationTicks - chain.elapsed_;
    // Strictly less, so a step ends in the frame that uses its last tick, and a zero-length step
    // passes even when a paused clock gives 0 ticks.
    if (ticks < left) {
      chain.elapsed_ += ticks;
      if (!step.isWait && !step.isSet) {
        // The duration is above 0 here because 0 <= ticks < left. The division is done in double,
        // as float cannot hold tick counts this large exactly.
        const float t = static_cast<float>(static_cast<double>(chain.elapsed_) / static_cast<double>(step.durationTicks));
        Apply(step.property, step.from + (step.to - step.from) * EaseValue(step.ease, t));
      }
      return false;
    }
    ticks -= std::max<std::int64_t>(left, 0);
    // Writes the target itself, so the step lands exactly on it even when one long frame skips the
    // whole step.
    if (!step.isWait) Apply(step.property, step.to);
    chain.stepStarted_ = false;
    // Moved on before the call runs: if the call completes this tweener, the nested Advance goes
    // on after this step and does not run the call again.
    ++chain.current_;
    if (step.call) {
      // The call may kill or complete this tweener: then this chain stops here.
      const std::uint64_t generation = generation_;
      // Copied so that the function outlives its step while it runs: the call may append steps to
      // this chain, which can reallocate steps_.
      auto call = step.call;
      call();
      if (generation_ != generation) return true;
    }
  }
  return true;
}

void Tweener::StartStep(TweenChain::Step& step) {
  // Read again on every pass of a loop. A looped chain of one MoveTo therefore stands still from
  // its second pass, since it starts at its own target.
  if (!step.isWait) step.from = Read(step.property);
}

Vec4 Tweener::Read(TweenProperty property) const {
  const Transform& t = Owner().GetTransform();
  switch (property) {
    case TweenProperty::LocalPosition: return Vec4(t.LocalPosition(), 0);
    case TweenProperty::LocalScale: return Vec4(t.LocalScale(), 0);
    case TweenProperty::RotationZ: {
      // The angle comes back between -180 and 180, and the blend is on plain numbers, not the
      // shortest turn: after RotateTo(350) this reads -10, so a following RotateTo(360) sweeps 370
      // degrees.
      const Vec3 euler = glm::eulerAngles(t.LocalRotation());
      return Vec4(glm::degrees(euler.z), 0, 0, 0);
    }
    // The first component found gives the start for all that Apply writes: a label at 0.5 beside
    // an image at 1 jumps to the image's fade.
    case TweenProperty::Alpha: {
      if (auto* g = Owner().GetComponent<CanvasGroup>()) return Vec4(g->alpha, 0, 0, 0);
      if (auto* i = Owner().GetComponent<Image>()) return Vec4(i->color->a, 0, 0, 0);
      if (auto* x = Owner().GetComponent<Text>()) return Vec4(x->color->a, 0, 0, 0);
      if (auto* s = Owner().GetComponent<SpriteRenderer>()) return Vec4(s->color->a, 0, 0, 0);
      return Vec4(1, 0, 0, 0);
    }
    case TweenProperty::Color: {
      Color c = Color::White();
      if (auto* i = Owner().GetComponent<Image>()) c = i->color;
      else if (auto* x = Owner().GetComponent<Text>()) c = x->color;
      else if (auto* s = Owner().GetComponent<SpriteRenderer>()) c = s->color;
      return Vec4(c.r, c.g, c.b, c.a);
    }
  }
  return Vec4(0);
}

void Tweener::Apply(TweenProperty property, Vec4 v) {
  Transform& t = Owner().GetTransform();
  switch (property) {
    case TweenProperty::LocalPosition: t.SetLocalPosition(Vec3(v)); return;
    case TweenProperty::LocalScale: t.SetLocalScale(Vec3(v)); return;
    // Replaces the whole local rotation, so a tilt about x or y is lost.
    case TweenProperty::RotationZ: t.SetLocalRotation(glm::angleAxis(glm::radians(v.x), Vec3(0, 0, 1))); return;
    case TweenProperty::Alpha: {
      // With a CanvasGroup only the group changes; the image, label and sprite keep the alpha of
      // their own colours.
      if (auto* g = Owner().GetComponent<CanvasGroup>()) {
        g->alpha = v.x;
        return;
      }
      if (auto* i = Owner().GetComponent<Image>()) i->color = i->color->WithAlpha(v.x);
      if (auto* x = Owner().GetComponent<Text>()) x->color = x->color->WithAlpha(v.x);
      if (auto* s = Owner().GetComponent<SpriteRenderer>()) s->color = s->color->WithAlpha(v.x);
      return;
    }
    case TweenProperty::Color: {
      const Color c{v.r, v.g, v.b, v.a};
      if (auto* i = Owner().GetComponent<Image>()) i->color = c;
      if (auto* x = Owner().GetComponent<Text>()) x->color = c;
      if (auto* s = Owner().GetComponent<SpriteRenderer>()) s->color = c;
      return;
    }
  }
}

}  // namespace engine
