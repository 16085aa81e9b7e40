/*
 * Exercises contacts, ray casts and the orthographic camera by building small scenes and stepping
 * the platform frame by frame. The 2D tests share one layout: letters append their names to a
 * string when the tagged marker touches them, so the string records which contacts began and in
 * what order. Moves are requested between steps and their results read after the next Step.
 * Setting a transform's position jumps, while MovePosition on the body sweeps the path in between.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/physics.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// A letter that writes its name into a shared word when the marker touches it.
struct Letter : BehaviourOf<Letter> {
  explicit Letter(std::string* word) : word(word) {}
  std::string* word;
  int exits = 0;
  void OnTriggerEnter2D(const Contact2D& c) override {
    if (c.OtherObject().CompareTag("baller")) *word += Owner().Name();
  }
  void OnTriggerExit2D(const Contact2D&) override { ++exits; }
};

struct Wheel {
  std::string word;
  GameObject* marker = nullptr;
};

// The letter's radius of 0.3 and the marker's 0.1 touch within 0.4 units of a letter's centre.
// Neighbours stand 1.5 apart, so a resting marker can touch one letter at most.
void BuildLetters(Scene& s, Wheel& w) {
  // Three letters in a row, 1.5 units apart; a small marker with a body.
  const char* names[] = {"A", "B", "C"};
  for (int i = 0; i < 3; ++i) {
    auto& l = s.CreateObject(names[i]);
    l.GetTransform().SetLocalPosition({-1.5f + 1.5f * i, 0, 0});
    l.AddComponent<Collider2D>(Collider2D::Circle(0.3f));
    l.AddComponent<Letter>(&w.word);
  }
  auto& m = s.CreateObject("marker");
  m.SetTag("baller");
  // Starts 20 units above the row, out of reach. The depth of 90 against the letters' 0 does not
  // matter to 2D contacts.
  m.GetTransform().SetLocalPosition({0, 20, 90});
  m.AddComponent<Collider2D>(Collider2D::Circle(0.1f));
  m.AddComponent<Rigidbody2D>();
  w.marker = &m;
}
}  // namespace

TEST_F(EngineTest, AFastMoveAlongAPathReportsEveryLetterItCrossesInPathOrder) {
  Wheel w;
  Load([&](Scene& s) { BuildLetters(s, w); });
  platform->Step();
  w.marker->GetTransform().SetPosition({-3, 0, 90});  // a jump: nothing in between is touched
  platform->Step();
  EXPECT_EQ(w.word, "");
  w.marker->GetComponent<Rigidbody2D>()->MovePosition({3, 0});  // one frame across all three letters
  platform->Step();
  EXPECT_EQ(w.word, "ABC");
  w.word.clear();
  w.marker->GetComponent<Rigidbody2D>()->MovePosition({-3, 0});
  platform->Step();
  EXPECT_EQ(w.word, "CBA") << "the way back crosses them in the other order";
}

// The later SetPosition discards the pending sweep. A swept path to x = 3 would have written all
// three letters.
TEST_F(EngineTest, SettingThePositionAfterAMoveInTheSameStepIsAJump) {
  Wheel w;
  Load([&](Scene& s) { BuildLetters(s, w); });
  w.marker->GetTransform().SetPosition({-3, 0, 90});
  platform->Step();
  w.marker->GetComponent<Rigidbody2D>()->MovePosition({-2.5f, 0});
  w.marker->GetTransform().SetPosition({3, 0, 90});  // parked far away: nothing on the way counts
  platform->Step();
  EXPECT_EQ(w.word, "");
}

TEST_F(EngineTest, ContactBeginsOnceWhileOverlappingAndEndsWhenLeft) {
  Wheel w;
  Scene& s = Load([&](Scene& s) { BuildLetters(s, w); });
  platform->Step();
  w.marker->GetTransform().SetPosition({0, 0, 90});
  // Three frames on top of B add one letter, because Enter fires when an overlap starts and not
  // for each frame it lasts.
  platform->Step(3);
  EXPECT_EQ(w.word, "B");
  w.marker->GetTransform().SetPosition({0, 20.6f, 90});
  // The separation needs a step of its own; without it the return below would not count as a new
  // contact.
  platform->Step();
  EXPECT_EQ(s.Find("B")->GetComponent<Letter>()->exits, 1);
  w.marker->GetTransform().SetPosition({0, 0, 90});
  platform->Step();
  EXPECT_EQ(w.word, "BB");
}

TEST_F(EngineTest, HiddenCollidersTakePartInNoContacts) {
  Wheel w;
  Scene& s = Load([&](Scene& s) { BuildLetters(s, w); });
  s.Find("B")->SetActive(false);
  w.marker->GetTransform().SetPosition({-3, 0, 90});
  platform->Step();
  w.marker->GetComponent<Rigidbody2D>()->MovePosition({3, 0});
  platform->Step();
  EXPECT_EQ(w.word, "AC") << "the hidden B is skipped";
}

TEST_F(EngineTest, ARayFindsTheNearestBoxAndThreeDContactsEnd) {
  struct Exits : BehaviourOf<Exits> {
    int entered = 0, exited = 0;
    void OnTriggerEnter(const Contact3D&) override { ++entered; }
    void OnTriggerExit(const Contact3D&) override { ++exited; }
  };
  Scene& s = Load([](Scene& s) {
    auto& near = s.CreateObject("near");
    near.GetTransform().SetLocalPosition({0, 0, 1});
    near.AddComponent<BoxCollider>();
    near.AddComponent<Exits>();
    auto& far = s.CreateObject("far");
    far.GetTransform().SetLocalPosition({0, 0, 5});
    far.AddComponent<BoxCollider>();
    auto& bullet = s.CreateObject("bullet");
    // The bullet spans x from 0.1 to 0.3, so it overlaps the near box from the start yet stays
    // clear of the ray along x = 0.
    bullet.GetTransform().SetLocalPosition({0.2f, 0, 1});
    bullet.AddComponent<BoxCollider>().size = {0.2f, 0.2f, 0.2f};
    bullet.AddComponent<Rigidbody>();
  });
  auto hit = Engine().GetPhysics().Raycast({{0, 0, -10}, {0, 0, 1}});
  ASSERT_TRUE(hit.has_value());
  EXPECT_EQ(&hit->collider->Owner(), s.Find("near"));
  EXPECT_NEAR(hit->point.z, 0.5f, 1e-5);
  EXPECT_FALSE(Engine().GetPhysics().Raycast({{5, 5, -10}, {0, 0, 1}}).has_value());
  // The near face is 10.5 units from the ray's origin, so a limit of 5 ends the ray at z = -5.
  EXPECT_FALSE(Engine().GetPhysics().Raycast({{0, 0, -10}, {0, 0, 1}}, 5.0f).has_value());
  platform->Step();
  auto* ex = s.Find("near")->GetComponent<Exits>();
  EXPECT_EQ(ex->entered, 1);
  s.Find("bullet")->GetTransform().SetPosition({4, 0, 1});
  platform->Step();
  EXPECT_EQ(ex->exited, 1);
}

TEST_F(EngineTest, TheOrthographicCameraMapsScreenPixelsToWorldUnitsAtAnyDepth) {
  Scene& s = Load([](Scene& s) {
    auto& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>();
  });
  (void)s;
  Camera* cam = Engine().MainCamera();
  ASSERT_NE(cam, nullptr);
  EXPECT_EQ(cam->ScreenToWorldPoint({360, 640, 10}), Vec3(0, 0, 0));
  // The screen's centre is (360, 640) and a unit is 100 pixels: (460 - 360) / 100 = 1 and (540 -
  // 640) / 100 = -1. Depth 100 from a camera at z = -10 gives 90.
  EXPECT_EQ(cam->ScreenToWorldPoint({460, 540, 100}), Vec3(1, -1, 90));
  EXPECT_EQ(cam->ScreenToWorldPoint({0, 0, 0}), Vec3(-3.6f, -6.4f, -10));
  EXPECT_EQ(cam->WorldToScreenPoint({1, -1, 5}), Vec2(460, 540));
  const Ray r = cam->ScreenPointToRay({360, 640});
  EXPECT_EQ(r.direction, Vec3(0, 0, 1));
}
