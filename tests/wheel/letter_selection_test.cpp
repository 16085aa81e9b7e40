// Pressing, dragging and releasing on the wheel: the spelled word, the joints and link segments,
// the release hand-over and the parked marker.
#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "platform/render.h"
#include "wheel/letter_trigger.h"
#include "wheel/mouse_drag.h"
#include "support/game_fixture.h"

namespace {

using engine::Vec2;
using engine::Vec3;

// Seven letters, so a drag around the wheel reaches past the sixth segment.
content::LevelDefinition SevenLetterLevel() {
  content::LevelDefinition d;
  d.number = 1;
  d.letters = {"S", "T", "R", "E", "A", "M", "D"};
  d.cols = 4;
  d.rows = 1;
  d.answers = {{"STAR", 9, {{0, 0}, {1, 0}, {2, 0}, {3, 0}}}};
  return d;
}

class LetterSelection : public gametest::GameFixture {
 protected:
  void SetUp() override { StartLevel({SevenLetterLevel()}); }
  // Presses on letter 0 and drags around the wheel to letter `count` - 1, without releasing.
  void HoldAround(int count) {
    const auto spots = LetterSpots();
    platform->PointerDown(spots[0]);
    platform->Step();
    for (int k = 1; k < count; ++k) {
      for (int f = 1; f <= 4; ++f) {
        platform->PointerMove(spots[static_cast<size_t>(k - 1)] +
                              (spots[static_cast<size_t>(k)] - spots[static_cast<size_t>(k - 1)]) * (f / 4.0f));
        platform->Step();
      }
    }
    platform->Step();
  }
  std::vector<bool> Flags() {
    ClickControl& c = Wheel();
    return {c.isroped1, c.isroped2, c.isroped3, c.isroped4, c.isroped5, c.isroped6};
  }
};

TEST_F(LetterSelection, DraggingAroundBuildsTheWordWithAJointAndSegmentPerLetterUpToSix) {
  const std::string labels = WheelLabels();
  for (int count = 1; count <= 7; ++count) {
    SCOPED_TRACE(count);
    StartLevel({SevenLetterLevel()});
    HoldAround(count);
    EXPECT_EQ(Word().currentword, labels.substr(0, static_cast<size_t>(count)));
    EXPECT_EQ(Word().wordlength, count);
    const int links = std::min(count, 6);
    EXPECT_EQ(CountObjectsNamed("Plane"), links);
    EXPECT_EQ(CountObjectsNamed("dot"), links);
    std::vector<bool> expected(6, false);
    expected[static_cast<size_t>(links - 1)] = true;  // only the newest follows the finger
    EXPECT_EQ(Flags(), expected);
    for (int k = 0; k < count; ++k)
      EXPECT_EQ(Word().selectedletter[static_cast<size_t>(k)], labels.substr(static_cast<size_t>(k), 1));
    EXPECT_EQ(platform->CountSounds("wordclick"), count);
  }
}

TEST_F(LetterSelection, TheReleaseRemovesTheLinksParksTheMarkerAndHandsTheWordOver) {
  HoldAround(3);
  const Vec2 end = LetterSpots()[2];
  platform->PointerUp(end);
  platform->Step();
  EXPECT_EQ(CountObjectsNamed("Plane"), 0);
  EXPECT_EQ(CountObjectsNamed("dot"), 0);
  EXPECT_EQ(Flags(), std::vector<bool>(6, false));
  EXPECT_FALSE(Wheel().check);
  EXPECT_EQ(Word().letternum, 0);
  EXPECT_EQ(Named("Rigidbody2D")->GetTransform().Position(), Vec3(-0.4f, 20.6f, 90.04f));
  EXPECT_EQ(log.Count("checkonup"), 1);  // the release was handed over and judged once
  EXPECT_EQ(Word().currentword, WheelLabels().substr(0, 3));  // kept until the next press
  for (const auto& l : Level().letterObjects) EXPECT_FALSE(l->GetComponent<trigger>()->once);
  platform->Step(3);
  EXPECT_EQ(Word().currentword, WheelLabels().substr(0, 3));  // the parked marker touches nothing
}

TEST_F(LetterSelection, AReleaseAwayFromTheLastMoveStillCountsTheLetterUnderIt) {
  // The finger lifts on the third letter in the same frame it gets there: the release sweeps the
  // marker there before the word is handed over.
  HoldAround(2);
  platform->PointerUp(LetterSpots()[2]);
  platform->Step();
  EXPECT_EQ(Word().currentword, WheelLabels().substr(0, 3));
  EXPECT_EQ(Word().wordlength, 3);
  EXPECT_EQ(Named("Rigidbody2D")->GetTransform().Position(), Vec3(-0.4f, 20.6f, 90.04f));
}

TEST_F(LetterSelection, SlidingBackOverASelectedLetterAddsNothing) {
  const auto spots = LetterSpots();
  platform->Drag({spots[0], spots[1], spots[0], spots[1], spots[2]}, 4);
  platform->Step();
  EXPECT_EQ(Word().currentword, WheelLabels().substr(0, 3));
}

TEST_F(LetterSelection, AFastSwipeMeetsTheLettersInTheOrderItCrossesThem) {
  // One frame's move along the line through letters 1 and 2 crosses both.
  const auto spots = LetterSpots();
  const Vec2 dir = glm::normalize(spots[2] - spots[1]);
  const Vec2 before = spots[1] - dir * 80.0f, after = spots[2] + dir * 80.0f;
  const std::string labels = WheelLabels();
  struct Case {
    Vec2 from, to;
    std::string word;
  };
  for (const Case& c : {Case{before, after, labels.substr(1, 2)}, Case{after, before, labels.substr(2, 1) + labels.substr(1, 1)}}) {
    StartLevel({SevenLetterLevel()});
    platform->Drag({c.from, c.to}, 1);
    EXPECT_EQ(Word().currentword, c.word);
  }
}

TEST_F(LetterSelection, APressOffTheLettersSelectsNothingAndStillHandsOver) {
  platform->Tap({scenes::PlayLayout::kWheelCentreX, scenes::PlayLayout::kWheelCentreY});
  platform->Step();
  EXPECT_EQ(Word().currentword, "");
  EXPECT_EQ(Word().wordlength, 0);
  EXPECT_EQ(platform->CountSounds("buzzer"), 1);
  EXPECT_EQ(log.Count("checkonup"), 0);  // too short to look up
}

TEST_F(LetterSelection, JointsSitInFrontAtTheFingerAndOnlyTheLiveSegmentStretchesToIt) {
  const auto spots = LetterSpots();
  HoldAround(2);
  // The first joint and segment start where the press began; the second where letter 2 was met.
  engine::GameObject* firstJoint = Named("dot(Clone)");
  engine::GameObject* secondJoint = Named("dot 1(Clone)");
  ASSERT_NE(firstJoint, nullptr);
  ASSERT_NE(secondJoint, nullptr);
  const Vec3 j0 = firstJoint->GetTransform().Position();
  EXPECT_EQ(j0.z, -1.0f);
  EXPECT_NEAR(glm::distance(scenes::ScreenOfWorld(j0), spots[0]), 0.0f, 0.5f);
  const Vec3 j1 = secondJoint->GetTransform().Position();
  EXPECT_EQ(j1.z, -1.0f);
  EXPECT_LT(glm::distance(scenes::ScreenOfWorld(j1), spots[1]),
            scenes::PlayLayout::kLetterRadius + scenes::PlayLayout::kMarkerRadius + 60);

  engine::GameObject& frozen = *Named("Plane(Clone)");
  engine::GameObject& live = *Named("Plane 1(Clone)");
  const Vec3 frozenScale = frozen.GetTransform().LocalScale();
  const engine::Quat frozenTurn = frozen.GetTransform().Rotation();
  EXPECT_EQ(frozen.GetTransform().Position().z, 0.0f);
  EXPECT_GT(frozenScale.x, 0.5f);

  // Drag on to a point above the wheel's centre: the live segment points at it and reaches it.
  const Vec2 target(scenes::PlayLayout::kWheelCentreX, scenes::PlayLayout::kWheelCentreY + 40);
  platform->PointerMove(target);
  platform->Step();
  const Vec3 start = live.GetTransform().Position();
  const Vec3 finger((target.x - 360) / 100, (target.y - 640) / 100, 0);
  const float length = glm::distance(Vec3(start.x, start.y, 0), finger);
  EXPECT_NEAR(live.GetTransform().LocalScale().x, length, 1e-4f);
  EXPECT_EQ(live.GetTransform().LocalScale().y, 2.0f);
  const Vec3 farEnd = live.GetTransform().Position() + live.GetTransform().Rotation() * Vec3(length, 0, 0);
  EXPECT_NEAR(glm::distance(farEnd, finger), 0.0f, 1e-3f);
  auto* mesh = live.GetComponent<engine::MeshRenderer>();
  EXPECT_NEAR(mesh->CurrentMaterial()->mainTextureScale->x, length, 1e-4f);
  // Each segment tiles its own material; the frozen one kept its length and turn.
  EXPECT_NE(mesh->CurrentMaterial(), frozen.GetComponent<engine::MeshRenderer>()->CurrentMaterial());
  EXPECT_EQ(frozen.GetTransform().LocalScale(), frozenScale);
  EXPECT_EQ(frozen.GetTransform().Rotation(), frozenTurn);

  // Back onto the live segment's start: zero length.
  platform->PointerMove(scenes::ScreenOfWorld(start));
  platform->Step();
  EXPECT_NEAR(live.GetTransform().LocalScale().x, 0.0f, 1e-4f);
}

TEST_F(LetterSelection, AShuffleDuringAPressThatFreesASelectedLetterCannotWritePastTheList) {
  StartLevel({gametest::CatsLevel()});
  platform->Advance(1.0);  // the shuffle button's start motion has ended
  ASSERT_TRUE(Manager().shufflebtn->GetComponent<engine::Button>()->interactable);
  // Select every letter, ending on the letter made last (the one a shuffle frees again).
  const auto spots = LetterSpots();
  platform->PointerDown(spots[0]);
  platform->Step();
  for (size_t k = 1; k < spots.size(); ++k) {
    for (int f = 1; f <= 4; ++f) {
      platform->PointerMove(spots[k - 1] + (spots[k] - spots[k - 1]) * (f / 4.0f));
      platform->Step();
    }
  }
  ASSERT_EQ(Word().currentword, "CATS");
  // A second finger presses the shuffle button while the first is still down.
  for (const auto& b : Manager().shufflebtn->GetComponent<engine::Button>()->onClick) b.Fire();
  // The finger leaves the freed letter and comes back to it after the glide.
  platform->PointerMove({scenes::PlayLayout::kWheelCentreX, scenes::PlayLayout::kWheelCentreY});
  platform->Advance(1.2);
  engine::GameObject& freed = *trigger::instance->OwnerPtr();
  platform->PointerMove(scenes::ScreenOf(freed));
  platform->Step(2);
  EXPECT_EQ(Word().currentword.size(), 5u);
  EXPECT_EQ(Word().selectedletter.size(), 4u) << "the fifth letter has no place in the list and is not recorded";
  platform->PointerUp(scenes::ScreenOf(freed));
  platform->Step(2);
  EXPECT_FALSE(Wheel().check);
}

}  // namespace
