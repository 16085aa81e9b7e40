// Motion on the engine's clock: tweens end on the frame their duration says, follow their curve,
// stop with a pause unless unscaled, end with their object, and Reduce motion ends them at once.
#include "platform/tween.h"

#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/ui.h"

using engine::Ease;
using engine::GameObject;
using engine::Scene;
using engine::TweenClock;
using engine::Tweener;
using engine::Vec3;
using enginetest::EngineTest;

namespace {

// The tests read the fade through this object's Image, so it gets one before any tween starts. The
// object begins at x 0 with scale 1, and the distances in the tests are worked out from there.
GameObject& Thing(EngineTest& t, engine::Scene& s) {
  (void)t;
  GameObject& o = s.CreateObject("thing");
  o.AddComponent<engine::Image>();
  return o;
}

float X(GameObject& o) { return o.GetTransform().LocalPosition().x; }

}  // namespace

TEST(Easing, CurvesPassThroughKnownPoints) {
  struct Case {
    Ease ease;
    float t, expected;
  };
  // Each expected value can be worked by hand. InOutCubic at 0.25 is 4 * 0.25^3 = 0.0625, and at
  // 0.75 it mirrors that to 1 - 0.0625 = 0.9375. The last rows pin the ends: OutBack starts at
  // exactly 0, and a time past the end, 2.0, is held at 1 instead of running on along the curve.
  const Case cases[] = {
      {Ease::Linear, 0.25f, 0.25f},      {Ease::InQuad, 0.5f, 0.25f},       {Ease::OutQuad, 0.5f, 0.75f},
      {Ease::InOutCubic, 0.25f, 0.0625f}, {Ease::InOutCubic, 0.5f, 0.5f},   {Ease::InOutCubic, 0.75f, 0.9375f},
      {Ease::OutCubic, 0.5f, 0.875f},    {Ease::OutBack, 0.5f, 1.0876975f}, {Ease::OutElastic, 0.1f, 1.25f},
      {Ease::OutBack, 0.0f, 0.0f},       {Ease::OutElastic, 1.0f, 1.0f},    {Ease::OutBack, 2.0f, 1.0f},
  };
  for (const auto& c : cases) EXPECT_NEAR(engine::EaseValue(c.ease, c.t), c.expected, 1e-4) << int(c.ease) << " " << c.t;
  // The pop overshoots and comes back: its peak lies above 1.
  float peak = 0;
  for (int i = 0; i <= 100; ++i) peak = std::max(peak, engine::EaseValue(Ease::OutBack, i / 100.0f));
  EXPECT_GT(peak, 1.05f);
}

TEST_F(EngineTest, ATweenReachesItsEndOnTheFrameItsDurationSaysAndThenCostsNothing) {
  Scene& s = Load([](Scene&) {});
  GameObject& o = Thing(*this, s);
  Tweener& tw = Tweener::Of(o);
  // At sixty frames a second 0.5 s is 30 frames, so a linear move of 60 covers 2 units a frame.
  tw.Chain().MoveTo({60, 0, 0}, 0.5, Ease::Linear);
  platform->Step();  // the frame after it started: the first sixtieth of a second of motion
  EXPECT_NEAR(X(o), 2.0f, 1e-3);
  // This makes 29 frames in all, which puts x near 58: a tween that ends one frame early would
  // fail here.
  platform->Step(28);
  EXPECT_LT(X(o), 60.0f);
  platform->Step();  // thirty frames: half a second
  EXPECT_FLOAT_EQ(X(o), 60.0f);
  EXPECT_FALSE(tw.Running());
  EXPECT_FALSE(tw.Enabled()) << "a finished tweener leaves the frame's update list";
}

TEST_F(EngineTest, ChainsRunTheirStepsInTurnAndSideBySideWithCallsAndLoops) {
  Scene& s = Load([](Scene&) {});
  GameObject& o = Thing(*this, s);
  std::vector<std::string> calls;
  Tweener& tw = Tweener::Of(o);
  // The steps of one chain follow each other: the move fills frames 1 to 15, the call runs as it
  // ends, and the fade takes frames 16 to 30.
  tw.Chain().MoveTo({30, 0, 0}, 0.25, Ease::Linear).Call([&] { calls.push_back("moved"); }).FadeTo(0, 0.25);
  // A further Chain() on the same tweener runs beside the first. After 15 of its 30 frames the
  // scale is halfway from 1 to 2, hence the 1.5 below.
  tw.Chain().ScaleTo(2.0f, 0.5, Ease::Linear);
  // The wait lasts 6 frames and Loop(3) means three passes in total, not three repeats after the
  // first.
  tw.Chain().Wait(0.1).Call([&] { calls.push_back("tick"); }).Loop(3);
  platform->Step(15);
  EXPECT_FLOAT_EQ(X(o), 30.0f);
  EXPECT_FLOAT_EQ(o.GetComponent<engine::Image>()->color->a, 1.0f) << "the fade starts after the move";
  EXPECT_NEAR(o.GetTransform().LocalScale().x, 1.5f, 1e-4);
  platform->Step(15);
  EXPECT_FLOAT_EQ(o.GetComponent<engine::Image>()->color->a, 0.0f);
  EXPECT_FLOAT_EQ(o.GetTransform().LocalScale().x, 2.0f);
  EXPECT_EQ(calls, (std::vector<std::string>{"tick", "tick", "moved", "tick"}));  // frames 6, 12, 15, 18
  EXPECT_FALSE(tw.Running());
}

TEST_F(EngineTest, APauseHoldsAScaledTweenButNotAnUnscaledOne) {
  Scene& s = Load([](Scene&) {});
  GameObject& a = Thing(*this, s);
  GameObject& b = s.CreateObject("b");
  Tweener::Of(a).Chain(TweenClock::Scaled).MoveTo({60, 0, 0}, 1, Ease::Linear);
  Tweener::Of(b).Chain(TweenClock::Unscaled).MoveTo({60, 0, 0}, 1, Ease::Linear);
  platform->Step(30);
  // Both objects are at 30 here. The next 30 frames carry only the unscaled one on to 60; the
  // scaled one keeps its place and needs 30 more frames once the scale is 1 again.
  Engine().Time().SetTimeScale(0);
  platform->Step(30);
  EXPECT_NEAR(X(a), 30.0f, 1e-3);
  EXPECT_FLOAT_EQ(X(b), 60.0f);
  Engine().Time().SetTimeScale(1);
  platform->Step(30);
  EXPECT_FLOAT_EQ(X(a), 60.0f);
}

TEST_F(EngineTest, ATweenOfADestroyedObjectEndsWithItWithoutItsCalls) {
  Scene& s = Load([](Scene&) {});
  GameObject& o = Thing(*this, s);
  // The handle is taken while the object lives, because the reference o must not be used after the
  // destroy; the handle can still be asked and then gives null.
  const auto handle = o.Handle();
  bool called = false;
  Tweener::Of(o).Chain().MoveTo({60, 0, 0}, 0.5).Call([&] { called = true; });
  platform->Step(5);
  Engine().Destroy(&o);
  // With the 5 frames before, this is 45, well past frame 30 where the move would have ended and
  // made its call. The flag therefore shows that the chain was dropped, not that it was still on
  // its way.
  platform->Step(40);
  EXPECT_EQ(handle.Get(), nullptr);
  EXPECT_FALSE(called);
}

TEST_F(EngineTest, ReduceMotionEndsEveryTweenAtOnceRunningItsCalls) {
  Scene& s = Load([](Scene&) {});
  GameObject& o = Thing(*this, s);
  int calls = 0;
  Tweener& tw = Tweener::Of(o);
  // Three frames into a two-second move nearly all of the chain is still ahead, so the single step
  // after the switch has to finish the move, make the call once and also do the rotation behind
  // it.
  tw.Chain().MoveTo({60, 0, 0}, 2).Call([&] { ++calls; }).RotateTo(90, 1);
  tw.Chain().FadeTo(0.5f, 1).Loop();  // endless: Reduce motion still ends it
  platform->Step(3);
  Engine().SetReduceMotion(true);
  platform->Step();
  EXPECT_FLOAT_EQ(X(o), 60.0f);
  // The angle is compared loosely since it comes back through a quaternion and Euler angles, which
  // rounds.
  EXPECT_NEAR(glm::degrees(glm::eulerAngles(o.GetTransform().LocalRotation()).z), 90.0f, 1e-3);
  EXPECT_FLOAT_EQ(o.GetComponent<engine::Image>()->color->a, 0.5f);
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(tw.Running());
  // Started while it is on, a tween lands on its next frame.
  tw.Chain().MoveTo({0, 0, 0}, 5);
  platform->Step();
  EXPECT_FLOAT_EQ(X(o), 0.0f);
}

TEST_F(EngineTest, ACallThatKillsItsOwnTweenerStopsThatChainSafely) {
  Scene& s = Load([](Scene&) {});
  GameObject& o = Thing(*this, s);
  Tweener& tw = Tweener::Of(o);
  // The call kills the tweener while that tweener is stepping its chains. The move to 99 must
  // never start, and the scale chain beside it, which would need 60 frames, has to stop too.
  tw.Chain().MoveTo({10, 0, 0}, 0.1).Call([&] { tw.Kill(); }).MoveTo({99, 0, 0}, 0.1);
  tw.Chain().ScaleTo(3.0f, 1);
  platform->Step(20);
  EXPECT_FLOAT_EQ(X(o), 10.0f);
  EXPECT_FALSE(tw.Running());
  // A killed tweener can take new chains. This time the call finishes the tweener from inside its
  // own chain, which must neither loop nor move x off 20.
  tw.Chain().MoveTo({20, 0, 0}, 0.1).Call([&] { tw.Complete(); });
  platform->Step(10);
  EXPECT_FLOAT_EQ(X(o), 20.0f);
}
