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

void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapePlay,
                         ::testing::Values(ShapeCase{"Design", 720, 1280, {}}, ShapeCase{"TallPhone", 1080, 2400, {}},
                                           ShapeCase{"Tablet", 1536, 2048, {}},
                                           ShapeCase{"TallPhoneWithNotch", 1080, 2400, {90, 0, 0, 0}},
                                           ShapeCase{"RoundCorners", 1080, 2400, {0, 60, 40, 40}}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
