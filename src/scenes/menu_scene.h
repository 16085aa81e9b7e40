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
inline constexpr const char* kDaily = "DailyButton";
inline constexpr const char* kDailyCalendar = "DailyCalendarButton";
// The calendar's days: "Day<n>", n from 1 to 42, six weeks from the Monday on or before the 1st.
// The category buttons are named in the category table (playscreen::Category::categoryButton); the
// level lists' back buttons and level buttons are "<title>BackButton" and "<title>Level<n>", with the
// category's title ("Beginner").
}  // namespace menu_names
}  // namespace scenes
