// Every shipped level's grid, as built: no box overlaps another, every box lies on the board,
// the board lies on the screen, and the gap between neighbours is a small part of a box.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scenes/theme.h"
#include "support/game_fixture.h"

namespace {

using Box = engine::UIRect::Box;

// Moves the lower corner in by `by` and takes twice that off the size, so the centre stays: a 50
// wide box at 10 shrunk by 3 runs from 13 to 57.
Box Shrunk(Box b, float by) { return {b.min + engine::Vec2(by, by), b.size - engine::Vec2(2 * by, 2 * by)}; }
// Strict comparisons, so boxes that only share an edge do not overlap: spans 0 to 10 and 10 to 20
// fail on 10 < 10.
bool Overlap(const Box& a, const Box& b) {
  return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
         b.min.y < a.min.y + a.size.y;
}
// Edges count as inside, with no tolerance for rounding.
bool Inside(const Box& inner, const Box& outer) {
  return inner.min.x >= outer.min.x && inner.min.y >= outer.min.y &&
         inner.min.x + inner.size.x <= outer.min.x + outer.size.x && inner.min.y + inner.size.y <= outer.min.y + outer.size.y;
}

TEST(ShippedLevels, EveryGridsBoxesStandApartOnTheirBoardWithinTheScreen) {
  // A plain TEST has no fixture, so one is made here; TestBody is pure virtual in gtest and needs
  // a body. Nobody calls SetUp on it, and its destructor removes the scene's folder.
  struct Fixture : gametest::GameFixture {
    void TestBody() override {}
  } t;
  t.StartScene(scenes::WordplayTestSceneOptions{});
  // Checked first, because the loop below would pass on an empty list.
  ASSERT_EQ(t.content->levels.size(), 45u + 32u + 42u);
  const Box screen{{0, 0}, {720, 1280}};
  const float pad = static_cast<float>(scenes::Theme::kRaisedBoxPad);
  for (const scenes::BuiltLevel& level : t.content->levels) {
    SCOPED_TRACE(level.category + " level " + std::to_string(level.number));
    engine::GameObject* ui = level.root.Get() ? level.root.Get()->FindChild("ui") : nullptr;
    ASSERT_NE(ui, nullptr);
    engine::GameObject* board = ui->FindChild("board");
    ASSERT_NE(board, nullptr);
    const Box boardBox = board->GetComponent<engine::UIRect>()->ScreenBox();
    EXPECT_TRUE(Inside(boardBox, screen));
    std::vector<Box> boxes;
    for (const auto& child : ui->Children())
      if (child->Tag() == "lbboxes") boxes.push_back(Shrunk(child->GetComponent<engine::UIRect>()->ScreenBox(), pad));
    ASSERT_FALSE(boxes.empty());
    // Stays at 1e9 when no two boxes share a row or column, and the gap check is then skipped.
    float nearest = 1e9f;
    for (size_t i = 0; i < boxes.size(); ++i) {
      EXPECT_TRUE(Inside(boxes[i], boardBox)) << "box " << i;
      for (size_t j = i + 1; j < boxes.size(); ++j) {
        EXPECT_FALSE(Overlap(boxes[i], boxes[j])) << "boxes " << i << " and " << j;
        // Corners less than 1 apart on one axis mean the same row or column; the distance on the
        // other axis less one box is the gap. With 50 wide boxes at 0, 53 and 106 the gaps are 3
        // and 56, and the minimum keeps 3. This relies on equal box sizes.
        const engine::Vec2 d = glm::abs(boxes[i].min - boxes[j].min);
        if (d.y < 1) nearest = std::min(nearest, d.x - boxes[i].size.x);
        if (d.x < 1) nearest = std::min(nearest, d.y - boxes[i].size.y);
      }
    }
    // Neighbours stand a small gap apart: about 6% of a box, never a quarter of one.
    if (nearest < 1e9f) {
      EXPECT_GT(nearest, 0.02f * boxes[0].size.x);
      EXPECT_LT(nearest, 0.12f * boxes[0].size.x);
    }
  }
}

// The grid reads as written: row 0 on top and column 0 on the left, on the screen the player sees.
TEST(ShippedLevels, EveryGridsFirstRowIsOnTopAndItsFirstColumnOnTheLeft) {
  struct Fixture : gametest::GameFixture {
    void TestBody() override {}
  } t;
  t.StartScene(scenes::WordplayTestSceneOptions{});
  for (const scenes::BuiltLevel& level : t.content->levels) {
    SCOPED_TRACE(level.category + " level " + std::to_string(level.number));
    engine::GameObject* ui = level.root.Get() ? level.root.Get()->FindChild("ui") : nullptr;
    ASSERT_NE(ui, nullptr);
    int pairs = 0;
    for (const auto& child : ui->Children()) {
      int col = 0, row = 0;
      // The name carries the grid position: "box 2,1" is column 2, row 1.
      if (child->Tag() != "lbboxes" || std::sscanf(child->Name().c_str(), "box %d,%d", &col, &row) != 2) continue;
      const engine::Vec2 at = child->GetComponent<engine::UIRect>()->ScreenBox().min;
      const std::string below = "box " + std::to_string(col) + "," + std::to_string(row + 1);
      const std::string right = "box " + std::to_string(col + 1) + "," + std::to_string(row);
      // Screen y grows upwards, so the next row must have the smaller y. A hole in the grid finds
      // no box and is passed over.
      if (engine::GameObject* b = ui->FindChild(below)) {
        EXPECT_LT(b->GetComponent<engine::UIRect>()->ScreenBox().min.y, at.y) << below << " is not under " << child->Name();
        ++pairs;
      }
      if (engine::GameObject* r = ui->FindChild(right)) {
        EXPECT_GT(r->GetComponent<engine::UIRect>()->ScreenBox().min.x, at.x) << right << " is not right of " << child->Name();
        ++pairs;
      }
    }
    // Guards against a pass with nothing compared, as when box names stop matching the pattern.
    EXPECT_GT(pairs, 0) << "no neighbouring boxes to compare";
  }
}

}  // namespace
