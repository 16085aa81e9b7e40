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
inline constexpr const char* kBeginner = "BeginnerButton";
inline constexpr const char* kIntermediate = "IntermediateButton";
inline constexpr const char* kAdvanced = "AdvancedButton";
inline constexpr const char* kCategoriesBack = "CategoriesBackButton";
// Level list back buttons and level buttons: "<Category>BackButton", "<Category>Level<n>" with
// Category one of Beginner, Intermediate, Advanced.
}  // namespace menu_names
}  // namespace scenes
