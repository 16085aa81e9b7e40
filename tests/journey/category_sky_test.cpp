// Each category's levels stand under a sky of their own.
#include <gtest/gtest.h>

#include "support/game_fixture.h"
#include "platform/render.h"
#include "scenes/theme.h"

namespace journey {

using gametest::GameTest;
namespace {

TEST_F(GameTest, ThePlayBackdropShowsTheSkyOfTheChosenCategory) {
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"BeginnerButton", "BeginnerLevel1", "sky_beginner"},
      {"IntermediateButton", "IntermediateLevel1", "sky_intermediate"},
      {"AdvancedButton", "AdvancedLevel1", "sky_advanced"},
  };
  for (const auto& [category, level, sky] : cases) {
    Reinstall();  // a fresh install each time, so no prompt of a later launch covers the menu
    ToMenu();
    OpenLevel(category, level);
    engine::GameObject* backdrop = E().Find("Background");
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->GetComponent<engine::SpriteRenderer>()->sprite, scenes::Theme::Get().Sprite(sky)) << category;
  }
}

}  // namespace
}  // namespace journey
