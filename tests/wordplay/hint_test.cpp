// Hints reveal whole answers in slot order for 60 diamonds.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/store.h"
#include "playscreen/categories.h"
#include "support/game_fixture.h"

namespace {

using gametest::CatsLevel;

class Hints : public gametest::GameFixture {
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

// Boxes of the switched-on level that show no letter yet.
int EmptyBoxes(engine::Engine& eng) {
  int n = 0;
  for (engine::GameObject* b : eng.FindAllWithTag("lbboxes"))
    if (b->Child(0)->GetComponent<engine::Text>()->text->empty()) ++n;
  return n;
}

TEST_F(Hints, HintsRevealInSlotOrderFinishSlotsThatCrossingsStartedAndCostNothingWhenAllIsShown) {
  SetDiamonds(60 * 4);
  Spell("CAST");  // its C and A are the first boxes of CAT and ACT: both are started, not done
  ASSERT_EQ(SlotText(5) + "|" + SlotText(6), "C|A");
  const int fills = platform->CountSounds("boxfill");
  struct Step {
    int diamondsAfter;
    std::vector<int> shownSlots;
    bool hinted;
    int emptyAfter;
  };
  const Step steps[] = {
      {180, {1, 9}, true, 4},           // AT, the first answer
      {120, {1, 5, 9}, true, 2},        // CAT: its A and T were still empty
      {60, {1, 5, 6, 9}, true, 0},      // ACT: its C and T
      {60, {1, 5, 6, 9}, false, 0},     // every box shows its letter: nothing to reveal, free
  };
  for (const auto& s : steps) {
    PressHint();
    EXPECT_EQ(Diamonds(), s.diamondsAfter);
    EXPECT_EQ(Word().hinted, s.hinted);
    EXPECT_EQ(EmptyBoxes(platform->GetEngine()), s.emptyAfter);
    for (int slot : {1, 5, 6, 9}) {
      const bool shown = std::find(s.shownSlots.begin(), s.shownSlots.end(), slot) != s.shownSlots.end();
      EXPECT_EQ(SlotFilled(slot), shown) << "slot " << slot;
    }
  }
  EXPECT_EQ(SlotText(1) + "|" + SlotText(5) + "|" + SlotText(6) + "|" + SlotText(9), "AT|CAT|ACT|CAST");
  // A reveal plays nothing and lists nothing, and leaves the tint as it was.
  EXPECT_EQ(platform->CountSounds("boxfill"), fills);
  EXPECT_EQ(Word().extrawordcnt, 1);  // CAST only
  EXPECT_EQ(Word().l2_letters[0]->GetComponent<engine::Image>()->color, engine::Color::White());
}

TEST_F(Hints, ABoxThatIsGoneIsSkippedAndDoesNotHoldTheNextHintsUp) {
  SetDiamonds(60 * 2);
  engine::GameObject* lastOfAt = Word().l2_letters[1].Get();
  platform->GetEngine().Destroy(lastOfAt);
  platform->Step();
  PressHint();  // AT: its first box gets its A
  EXPECT_EQ(Word().l2_letters[0]->Child(0)->GetComponent<engine::Text>()->text, "A");
  PressHint();  // AT can show no more: CAT is next
  EXPECT_EQ(SlotText(5), "CAT");
  EXPECT_EQ(Diamonds(), 0);
}

TEST_F(Hints, ExactlySixtyDiamondsRevealTheFirstAnswer) {
  SetDiamonds(60);
  PressHint();
  EXPECT_EQ(Diamonds(), 0);
  EXPECT_EQ(SlotText(1), "AT");
  EXPECT_TRUE(SlotFilled(1));
}

// Every shipped level, whatever the level files hold: hints alone finish the grid, each paid hint
// shows at least one more letter, and the hint after the last costs nothing.
TEST(ShippedLevelHints, HintsAloneFinishEveryShippedGridAndEachFillsAnEmptyBox) {
  struct Fixture : gametest::GameFixture {
    void TestBody() override {}
  } t;
  t.StartScene(scenes::WordplayTestSceneOptions{});
  ASSERT_TRUE(t.content->errors.empty()) << t.content->errors.front();
  engine::Engine& eng = t.platform->GetEngine();
  std::vector<std::pair<std::string, int>> shipped;
  for (const auto& l : t.content->levels) shipped.emplace_back(l.category, l.number);
  for (const playscreen::Category* c : playscreen::kCategories) {
    const playscreen::Category& category = *c;
    const bool any = std::any_of(shipped.begin(), shipped.end(), [&](const auto& l) { return l.first == category.name; });
    EXPECT_TRUE(any) << "no shipped " << category.name << " levels";
  }
  int scene = 10;
  for (const auto& [category, number] : shipped) {
    SCOPED_TRACE(category + " level " + std::to_string(number));
    scenes::WordplayTestSceneOptions o;
    o.category = category;
    o.level = number;
    t.content = scenes::RegisterWordplayTestScene(eng, scene, o);
    eng.LoadSceneNow(scene++);
    t.platform->Step();
    ASSERT_FALSE(t.content->Find(category, number)->rejected);
    CharObject& word = t.Word();
    int answers = 0;
    for (const auto& slot : word.Slots()) answers += slot.answer->empty() ? 0 : 1;
    eng.Store().SetInt("Diamonds", 60 * (answers + 1));
    int empty = EmptyBoxes(eng);
    ASSERT_GT(empty, 0);
    int hints = 0;
    while (empty > 0 && hints < answers) {
      word.OnHint();
      ++hints;
      ASSERT_TRUE(word.hinted) << "hint " << hints << " with " << empty << " boxes empty";
      const int now = EmptyBoxes(eng);
      ASSERT_LT(now, empty) << "hint " << hints << " filled no empty box";
      empty = now;
    }
    EXPECT_EQ(empty, 0) << "after " << hints << " hints";
    for (const auto& slot : word.Slots()) {
      if (slot.answer->empty()) continue;
      std::string shown;
      for (const auto& b : *slot.boxes) shown += b->Child(0)->GetComponent<engine::Text>()->text;
      EXPECT_EQ(shown, *slot.answer);
    }
    for (engine::GameObject* b : eng.FindAllWithTag("lbboxes"))
      EXPECT_EQ(b->GetComponent<engine::Image>()->sprite, t.Manager().sp) << b->Name();
    const int before = eng.Store().GetInt("Diamonds");
    word.OnHint();
    EXPECT_FALSE(word.hinted);
    EXPECT_EQ(eng.Store().GetInt("Diamonds"), before);
    EXPECT_EQ(before, 60 * (answers + 1 - hints));
  }
}

}  // namespace
