#pragma once
// Scene 1: the main menu with its screens and prompts, the level lists and the loading screen.
namespace engine {
class Scene;
}
namespace scenes {
void BuildMenuScene(engine::Scene& scene);

// Names of the menu's objects that tests and the autoplay press.
namespace menu_names {
inline constexpr const char* kPlay = "PlayButton";
inline constexpr const char* kCategoriesBack = "CategoriesBackButton";
// The category buttons are named in the category table (playscreen::Category::categoryButton); the
// level lists' back buttons and level buttons are "<title>BackButton" and "<title>Level<n>", with the
// category's title ("Beginner").
}  // namespace menu_names
}  // namespace scenes
