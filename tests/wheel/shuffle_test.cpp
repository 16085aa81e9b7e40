// The shuffle button deals the wheel's letters to new spots with a glide.
#include <gtest/gtest.h>

#include <algorithm>
#include <glm/geometric.hpp>

#include "support/game_fixture.h"

namespace {

using engine::Vec2;

class Shuffle : public gametest::GameFixture {
 protected:
  void SetUp() override { StartLevel({gametest::CatsLevel()}); }
  engine::Button& ShuffleButton() { return *Manager().shufflebtn->GetComponent<engine::Button>(); }
  Vec2 ShuffleSpot() {
    const auto p = Manager().shufflebtn->GetTransform().Position();
    return {p.x, p.y};
  }
};

TEST_F(Shuffle, TheButtonWaitsForItsStartMotionThenDealsTheLettersToTheirSpotsWithAGlide) {
  EXPECT_FALSE(ShuffleButton().interactable);
  const Vec2 home(62, scenes::PlayLayout::kWheelCentreY);  // where the level puts the button
  platform->Advance(0.25);
  EXPECT_NE(ShuffleSpot(), home);  // the there-and-back motion is under way
  platform->Advance(0.5);
  EXPECT_TRUE(ShuffleButton().interactable);
  EXPECT_LT(glm::distance(ShuffleSpot(), home), 0.01f);

  const auto before = LetterSpots();
  const std::string labelsBefore = WheelLabels();
  // Shuffle until the deal moves something (a deal may leave every letter in place).
  bool moved = false;
  for (int tries = 0; tries < 10 && !moved; ++tries) {
    const int clicks = platform->CountSounds("click");
    platform->Tap(ShuffleSpot());
    EXPECT_EQ(platform->CountSounds("click"), clicks + 1);
    EXPECT_TRUE(ShuffleButton().interactable);  // dealt on the wheel's next frame step
    platform->Advance(0.5);
    const auto mid = LetterSpots();
    platform->Advance(0.7);
    const auto after = LetterSpots();
    // Every letter stands on one of the starting spots, each spot taken once.
    std::vector<int> taken;
    for (const Vec2& p : after) {
      auto it = std::find_if(before.begin(), before.end(), [&](Vec2 s) { return glm::distance(s, p) < 0.01f; });
      ASSERT_NE(it, before.end());
      taken.push_back(static_cast<int>(it - before.begin()));
    }
    std::sort(taken.begin(), taken.end());
    EXPECT_EQ(taken, (std::vector<int>{0, 1, 2, 3}));
    for (size_t k = 0; k < after.size(); ++k) {
      if (glm::distance(after[k], before[k]) < 0.01f) continue;
      moved = true;
      // Halfway through its glide a moving letter stands between its old and new spot.
      EXPECT_GT(glm::distance(mid[k], before[k]), 1.0f);
      EXPECT_GT(glm::distance(mid[k], after[k]), 1.0f);
    }
  }
  ASSERT_TRUE(moved);
  EXPECT_EQ(WheelLabels(), labelsBefore);  // the letters move, their labels stay

  // Dragging over the old spots now spells the letters that stand there.
  const auto now = LetterSpots();
  std::string expected;
  for (const Vec2& spot : before)
    for (size_t k = 0; k < now.size(); ++k)
      if (glm::distance(now[k], spot) < 0.01f) expected += labelsBefore[k];
  platform->Drag({before[0], before[1], before[2]}, 4);
  platform->Step();
  EXPECT_EQ(Word().currentword, expected.substr(0, 3));
}

}  // namespace
