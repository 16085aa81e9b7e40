// The word play on other screen shapes: the wheel's group moves (its letters through the camera,
// its touch area and buttons on the canvas) and the grid grows into the room above, yet a word
// dragged through the letters where they are drawn still fills its boxes.
#include <gtest/gtest.h>

#include "platform/camera.h"
#include "support/game_fixture.h"

namespace {

struct ShapeCase {
  const char* name;
  int width, height;
  engine::SafeInsets insets;
  // How far the centres of the small grid's top row stand below the top of the safe area: its
  // area's top keeps 55 px below the safe top, its bottom rises with the wheel, and the grid of
  // four rows of capped boxes stands in the middle of that area.
  float topRowBelowSafeTop;
};

class ScreenShapePlay : public gametest::GameFixture, public ::testing::WithParamInterface<ShapeCase> {};

TEST_P(ScreenShapePlay, AWordDraggedThroughTheLettersWhereTheyAreDrawnFillsItsBoxes) {
  const ShapeCase& c = GetParam();
  screen = engine::ScreenShape::ForPixels(c.width, c.height, c.insets);
  StartLevel({gametest::CatsLevel()});
  const engine::Vec2 wheel = scenes::PlayLayout::On(screen).WheelCentre();
  // The letters are drawn round the wheel's centre on the screen, and the touch area is there too.
  for (const engine::Vec2 spot : LetterSpots())
    EXPECT_NEAR(glm::distance(spot, wheel), scenes::PlayLayout::kWheelRadius, 0.5f);
  const auto box = Level().touchArea->GetComponent<engine::UIRect>()->ScreenBox();
  EXPECT_NEAR(box.min.x + box.size.x / 2, wheel.x, 0.01f);
  EXPECT_NEAR(box.min.y + box.size.y / 2, wheel.y, 0.01f);

  Spell("CAT");
  EXPECT_TRUE(SlotFilled(5));
  Spell("CAST");
  EXPECT_TRUE(SlotFilled(9));
  EXPECT_EQ(SlotText(9), "CAST");
}

TEST_P(ScreenShapePlay, TheGridsTopRowStandsItsDistanceBelowTheTopOfTheSafeArea) {
  const ShapeCase& c = GetParam();
  screen = engine::ScreenShape::ForPixels(c.width, c.height, c.insets);
  StartLevel({gametest::CatsLevel()});
  const float safeTop = screen.size.y - screen.safe.top;
  for (const char* name : {"box 0,0", "box 1,0", "box 2,0"}) {
    engine::GameObject* box = Level().root->FindChild("ui")->FindChild(name);
    ASSERT_NE(box, nullptr) << name;
    const auto on = box->GetComponent<engine::UIRect>()->ScreenBox();
    EXPECT_NEAR(safeTop - (on.min.y + on.size.y / 2), c.topRowBelowSafeTop, 0.5f) << name;
  }
}

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapePlay,
                         ::testing::Values(ShapeCase{"Design", 720, 1280, {}, 137.5f},
                                           ShapeCase{"TallPhone", 1080, 2400, {}, 257.5f},
                                           ShapeCase{"Tablet", 1536, 2048, {}, 137.5f},
                                           ShapeCase{"TallPhoneWithNotch", 1080, 2400, {90, 0, 0, 0}, 235.0f},
                                           ShapeCase{"RoundCorners", 1080, 2400, {0, 60, 40, 40}, 289.3f}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
