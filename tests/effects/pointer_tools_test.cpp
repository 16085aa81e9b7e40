// The pointer drawing tools: free-hand line and overlap test, stretched sprite, paint, hit counter.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "platform/camera.h"
#include "platform/fixture.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "wheel/pointer_tools.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

// Runs the pointer tools against simulated input and checks the points, transforms, pixels and log
// lines they produce. With builds the scene for a single tool: a tagged main camera ten units in
// front of the z = 0 plane, optional extra objects, then the tool, followed by one frame so that
// it has started before a test uses it. Tests then move the pointer and step the platform, since
// the tools react during a frame. Pointer positions are pixels: (360, 640) is the world origin and
// 100 pixels are one unit.
class PointerTools : public enginetest::EngineTest {
 protected:
  // A scene with the main camera and one object carrying the tool.
  template <class T>
  T& With(const std::function<void(engine::Scene&)>& more = {}) {
    T* tool = nullptr;
    Load([&](engine::Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      cam.SetTag("MainCamera");
      cam.GetTransform().SetPosition({0, 0, -10});
      cam.AddComponent<engine::Camera>();
      // The extra objects come before the tool, so that the plane Paint draws on is already in the
      // scene when the tool is added.
      if (more) more(s);
      tool = &s.CreateObject("tool").AddComponent<T>();
    });
    platform->Step(1);
    return *tool;
  }
};

TEST_F(PointerTools, TheOverlapTestComparesBoundingBoxesAndRefusesSharedEndPoints) {
  DrawLine& d = With<DrawLine>();
  auto L = [](float a, float b, float c, float e) { return myLine{{a, b, 0}, {c, e, 0}}; };
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    myLine a, b;
    bool expected;
  };
  // The second pair would pass a plain box test, as its boxes touch at x = 1, but the shared end
  // point (1, 1) rules it out. The fourth pair is two parallel diagonals that never cross, yet it
  // counts as overlapping because only the boxes are compared.
  const Case cases[] = {
      {L(0, 0, 2, 2), L(0, 2, 2, 0), true},
      {L(0, 0, 1, 1), L(1, 1, 2, 0), false},  // shared end point
      {L(0, 0, 1, 0), L(2, 0, 3, 0), false},
      {L(0, 0, 1, 1), L(1, 0, 2, 1), true},   // boxes touch at x = 1
      {L(0, 0, 1, 1), L(0, 5, 1, 6), false},
      {L(0, 0, 1, 1), L(0, 0.5f, 1, nan), false},  // the deciding comparison meets a NaN
  };
  for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(d.isLinesIntersect(cases[i].a, cases[i].b), cases[i].expected) << i;
  // Points are compared by x and y alone: a z of 3 against 7 still matches, while a y that differs
  // by 0.0001 does not.
  EXPECT_TRUE(d.checkPoints({1, 2, 3}, {1, 2, 7}));
  EXPECT_FALSE(d.checkPoints({1, 2, 3}, {1, 2.0001f, 3}));
}

TEST_F(PointerTools, AStrokeKeepsEachDistinctPointerPointOnceAndTheNextPressStartsAnew) {
  DrawLine& d = With<DrawLine>();
  platform->PointerDown({360, 640});
  platform->Step(3);  // held without moving: one point
  EXPECT_EQ(d.Points().size(), 1u);
  EXPECT_EQ(d.Points()[0], Vec3(0, 0, 0));
  platform->PointerMove({460, 640});
  platform->Step(1);
  platform->PointerMove({360, 640});  // back to a point already in the stroke
  platform->Step(1);
  EXPECT_EQ(d.Points().size(), 2u);
  ASSERT_EQ(d.Line()->PositionCount(), 2);
  EXPECT_EQ(d.Line()->points[1], Vec3(1, 0, 0));
  EXPECT_EQ(d.Line()->startWidth, 0.2f);
  EXPECT_EQ(d.Line()->startColor, (engine::Color{0, 0, 1, 1}));
  platform->PointerUp({360, 640});
  platform->Step(1);
  platform->PointerMove({560, 640});
  platform->Step(1);
  EXPECT_EQ(d.Points().size(), 2u);  // released: nothing more is drawn
  platform->PointerDown({560, 740});
  platform->Step(1);
  // The stroke held two points before this press, so a count of 1 shows that the old ones were
  // dropped and not added to.
  EXPECT_EQ(d.Points().size(), 1u);
}

TEST_F(PointerTools, TheStretchCentresTheSpriteBetweenItsPointsWhileThePointerIsHeld) {
  Player& p = With<Player>();
  EXPECT_EQ(Player::instance.Get(), &p);
  const auto& t = p.GetTransform();
  EXPECT_EQ(t.LocalScale(), Vec3(1, 1, 1));  // nothing until the pointer is held
  platform->PointerDown({300, 600});
  platform->Step(1);
  EXPECT_NEAR(t.Position().x, 1.0f, 1e-5f);
  EXPECT_NEAR(t.Position().y, 0.5f, 1e-5f);
  // Centre (1, 0.5), length sqrt(5) and the direction checked below together fix the stretch as
  // running from (0, 0) to (2, 1). The length becomes the x scale.
  EXPECT_NEAR(t.LocalScale().x, std::sqrt(5.0f), 1e-5f);
  // Mirrored: the x axis points from the end back to the start.
  const Vec3 right = t.Right();
  EXPECT_NEAR(right.x, -2 / std::sqrt(5.0f), 1e-4f);
  EXPECT_NEAR(right.y, -1 / std::sqrt(5.0f), 1e-4f);
  GameObject& other = *Engine().ActiveScene()->Find("Main Camera");
  // Strech works on the object it is given, here the camera, not on the tool's own. Without
  // mirroring, the x axis points from start to end, so it turns to +y and the scale becomes 3.
  p.Strech(other, {0, 0, 0}, {0, 3, 0}, false);
  EXPECT_NEAR(other.GetTransform().Right().y, 1.0f, 1e-5f);
  EXPECT_NEAR(other.GetTransform().LocalScale().x, 3.0f, 1e-5f);
}

TEST_F(PointerTools, PaintMarksAThreeByThreeSpotMirroredAndClearsToWhite) {
  Paint& paint = With<Paint>([](engine::Scene& s) {
    GameObject& plane = s.CreateObject("Plane");
    plane.AddComponent<engine::MeshRenderer>();
    auto& box = plane.AddComponent<engine::BoxCollider>();
    box.size = {4, 4, 1};  // x from -2 to 2
  });
  ASSERT_TRUE(paint.Texture());
  EXPECT_EQ(Engine().ActiveScene()->Find("Plane")->GetComponent<engine::MeshRenderer>()->SharedMaterial()->mainTexture,
            paint.Texture());
  const engine::Color red{1, 0, 0, 1};
  // u = 0.25 (x = -1) lands around column 96; v = 0.5 around row 64.
  platform->PointerDown({260, 640});
  platform->Step(1);
  // The column is mirrored: (1 - 0.25) * 128 = 96. The spot reaches one pixel to each side,
  // columns 95 to 97, so column 94 stays white.
  for (int dx = -1; dx <= 1; ++dx)
    for (int dy = -1; dy <= 1; ++dy) EXPECT_EQ(paint.Texture()->GetPixel(96 + dx, 64 + dy), red) << dx << "," << dy;
  EXPECT_EQ(paint.Texture()->GetPixel(94, 64), engine::Color::White());
  // u = 0: around column 0, wrapping to 127.
  platform->PointerMove({160, 640});
  // With u = 0 the mirrored column is 128, one past the last, which wraps to 0; its left neighbour
  // is 127.
  platform->Step(1);
  EXPECT_EQ(paint.Texture()->GetPixel(0, 64), red);
  EXPECT_EQ(paint.Texture()->GetPixel(127, 64), red);
  platform->PointerUp({160, 640});
  platform->Step(1);
  Engine().QueueInput(engine::KeyDown{engine::Key::LeftAlt});  // "Fire2"
  platform->Step(1);
  // This pixel was painted by the first press, so white here shows that the whole earlier drawing
  // goes, not just the latest spot.
  EXPECT_EQ(paint.Texture()->GetPixel(96, 64), engine::Color::White());
}

TEST_F(PointerTools, AHitByABulletIsCountedAndLoggedEachTime) {
  ClosestCheck* check = nullptr;
  GameObject* bullet = nullptr;
  Load([&](engine::Scene& s) {
    GameObject& target = s.CreateObject("target");
    target.AddComponent<engine::BoxCollider>();
    check = &target.AddComponent<ClosestCheck>();
    bullet = &s.CreateObject("bullet");
    bullet->SetTag("Bullet");
    bullet->AddComponent<engine::BoxCollider>();
    bullet->AddComponent<engine::Rigidbody>();
    bullet->GetTransform().SetPosition({10, 0, 0});
  });
  platform->Step(1);
  EXPECT_FALSE(check->IsHit());
  // Moving the bullet away for a frame ends the contact, so the second pass is a new hit and not
  // the first one continuing.
  for (int i = 0; i < 2; ++i) {
    bullet->GetTransform().SetPosition({0, 0, 0});
    platform->Step(1);
    bullet->GetTransform().SetPosition({10, 0, 0});
    platform->Step(1);
  }
  EXPECT_TRUE(check->IsHit());
  // After two hits Closest is 1, and the log holds one "1" for each hit.
  EXPECT_EQ(check->Closest(), 1);
  EXPECT_EQ(log.Count("1"), 2);
}

}  // namespace
