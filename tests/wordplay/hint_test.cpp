// Hints reveal whole answers in slot order for 60 diamonds.
#include <gtest/gtest.h>

#include "platform/store.h"
#include "wordplay/play_fixture.h"

namespace {

using playtest::CatsLevel;

class Hints : public playtest::PlayTest {
 protected:
  void SetUp() override { StartLevel({CatsLevel()}); }
  void PressHint() {
    platform->Tap(HintButtonSpot());
    platform->Step();
  }
  engine::Vec2 HintButtonSpot() {
    const engine::Vec3 p = content->hintButton->GetTransform().Position();
    return {p.x, p.y};
  }
  int Diamonds() { return platform->GetEngine().Store().GetInt("Diamonds"); }
  void SetDiamonds(int n) { platform->GetEngine().Store().SetInt("Diamonds", n); }
};

TEST_F(Hints, TooFewDiamondsOpenThePlusDiamondPanelAndSpendNothing) {
  SetDiamonds(59);
  PressHint();
  EXPECT_EQ(Diamonds(), 59);
  EXPECT_TRUE(Manager().plusdiamondpanel->ActiveSelf());
  EXPECT_FALSE(Word().hinted);
  EXPECT_EQ(SlotText(1) + SlotText(5) + SlotText(6) + SlotText(9), "");
}

TEST_F(Hints, HintsRevealInSlotOrderPassOverStartedSlotsAndCostNothingWhenAllIsShown) {
  SetDiamonds(60 * 4);
  Spell("CAST");  // its C and A are the first boxes of CAT and ACT, so the hints pass them over
  const int fills = platform->CountSounds("boxfill");
  struct Step {
    int diamondsAfter;
    std::vector<int> shownSlots;
    bool hinted;
  };
  const Step steps[] = {
      {180, {1, 9}, true},   // AT, the first answer
      {180, {1, 9}, false},  // CAT and ACT are started, CAST is spelled: nothing to reveal, free
  };
  for (const auto& s : steps) {
    PressHint();
    EXPECT_EQ(Diamonds(), s.diamondsAfter);
    EXPECT_EQ(Word().hinted, s.hinted);
    for (int slot : {1, 5, 6, 9}) {
      const bool shown = std::find(s.shownSlots.begin(), s.shownSlots.end(), slot) != s.shownSlots.end();
      EXPECT_EQ(SlotFilled(slot), shown) << "slot " << slot;
    }
  }
  EXPECT_EQ(SlotText(1), "AT");
  EXPECT_EQ(SlotText(5), "C");  // only the shared boxes
  EXPECT_EQ(SlotText(6), "A");
  // A reveal plays nothing and lists nothing, and leaves the tint as it was.
  EXPECT_EQ(platform->CountSounds("boxfill"), fills);
  EXPECT_EQ(Word().extrawordcnt, 1);  // CAST only
  EXPECT_EQ(Word().l2_letters[0]->GetComponent<engine::Image>()->color, engine::Color::White());
}

TEST_F(Hints, ExactlySixtyDiamondsRevealTheFirstAnswer) {
  SetDiamonds(60);
  PressHint();
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_EQ(SlotText(1), "AT");
  EXPECT_TRUE(SlotFilled(1));
}

}  // namespace
