// The logical screen for a real one: the design's scale, the safe area and the anchored offsets.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/screen.h"

namespace {

using engine::ScreenShape;
using engine::Vec2;

TEST(ScreenShape, KeepsTheDesignScaleOnEveryShapeAndTheSafeAreaAtLeastTheDesignScreen) {
  struct Case {
    int w, h;
    engine::SafeInsets insets;
    Vec2 size;
    engine::SafeInsets safe;
  } cases[] = {
      {720, 1280, {}, {720, 1280}, {}},
      {1080, 1920, {}, {720, 1280}, {}},            // 16:9 at any density
      {1080, 2400, {}, {720, 1600}, {}},            // 20:9
      {1440, 3360, {}, {720, 1680}, {}},            // 21:9
      {1536, 2048, {}, {960, 1280}, {}},            // 4:3
      {1080, 2400, {90, 0, 0, 0}, {720, 1600}, {60, 0, 0, 0}},
      {1080, 1920, {96, 48, 0, 0}, {778, 1384}, {69.2f, 34.6f, 0, 0}},  // 16:9 with insets: a little more room
      {1080, 2400, {0, 0, 60, 60}, {810, 1800}, {0, 0, 45, 45}},  // side insets: the safe width stays 720
      {0, 0, {}, {720, 1280}, {}},                  // no size: the design screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    const ScreenShape s = ScreenShape::ForPixels(c.w, c.h, c.insets);
    EXPECT_EQ(s.size, c.size);
    EXPECT_NEAR(s.safe.top, c.safe.top, 0.5f);
    EXPECT_NEAR(s.safe.bottom, c.safe.bottom, 0.5f);
    EXPECT_NEAR(s.safe.left, c.safe.left, 0.5f);
    EXPECT_NEAR(s.safe.right, c.safe.right, 0.5f);
    EXPECT_GE(s.SafeSize().x, 719.0f);
    EXPECT_GE(s.SafeSize().y, 1279.0f);
  }
}

TEST(ScreenShape, InsetsThatLeaveNoRoomAreDroppedWithOneLine) {
  engine::LogCapture cap;
  const ScreenShape s = ScreenShape::ForPixels(1080, 2400, {1500, 0, 0, 0});
  EXPECT_EQ(s.size, Vec2(720, 1600));
  EXPECT_EQ(s.safe, engine::SafeInsets{});
  EXPECT_EQ(cap.Lines().size(), 1u);
  // Negative insets count as none.
  EXPECT_EQ(ScreenShape::ForPixels(1080, 2400, {-30, 0, 0, 0}).safe, engine::SafeInsets{});
}

TEST(ScreenShape, AnAnchoredGroupMovesIntoTheRoomTheSafeAreaHasBeyondTheDesign) {
  const ScreenShape design;
  for (Vec2 a : {Vec2(0, 0), Vec2(0.5f, 0.5f), Vec2(1, 1)}) EXPECT_EQ(design.Offset(a), Vec2(0, 0));
  const ScreenShape tall = ScreenShape::ForPixels(1080, 2400, {90, 0, 0, 0});  // 720 x 1600, top 60
  EXPECT_EQ(tall.Offset({0.5f, 0}), Vec2(0, 0));      // by the bottom
  EXPECT_EQ(tall.Offset({0.5f, 1}), Vec2(0, 260));    // by the top, below the notch
  EXPECT_EQ(tall.Offset({0.5f, 0.5f}), Vec2(0, 130));
  const ScreenShape wide = ScreenShape::ForPixels(1536, 2048);  // 960 x 1280
  EXPECT_EQ(wide.Offset({0.5f, 1}), Vec2(120, 0));
  EXPECT_TRUE(wide.InsideSafe({0, 0}, {960, 1280}));
  EXPECT_FALSE(tall.InsideSafe({0, 1500}, {100, 80}));  // under the notch
}

}  // namespace

namespace {

class ScreenChange : public enginetest::EngineTest {};

TEST_F(ScreenChange, ANewShapeWhileASceneRunsTakesEffectWhenTheNextSceneIsBuiltAndTheCameraFollowsIt) {
  std::vector<Vec2> built;
  auto build = [&](engine::Scene& s) {
    built.push_back(s.GetEngine().Screen().size);
    engine::GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition({0, 0, -10});
    cam.AddComponent<engine::Camera>().anchor = {0.5f, 0};
  };
  Load(build);
  const ScreenShape tall = ScreenShape::ForPixels(1080, 2400);
  Engine().RequestScreen(tall);
  platform->Step(3);
  EXPECT_EQ(Engine().Screen().size, Vec2(720, 1280)) << "the running scene keeps its shape";
  Engine().LoadScene(0);
  platform->Step();
  ASSERT_EQ(built.size(), 2u);
  EXPECT_EQ(built[1], Vec2(720, 1600));
  // Anchored by the bottom: the design screen's world stays where it was on the bottom 1280 px.
  const engine::Camera* camera = Engine().MainCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->WorldToScreenPoint({0, 0, 0}), Vec2(360, 640));
  EXPECT_EQ(camera->ScreenToWorldPoint({360, 1600, 0}), engine::Vec3(0, 9.6f, -10));
  EXPECT_EQ(camera->ViewSize(), Vec2(7.2f, 16.0f));
}

}  // namespace
