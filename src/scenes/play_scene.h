#pragma once
// Scene 2: the play screen holding every level of every category, the selected one switched on.
namespace engine {
class Scene;
}
namespace scenes {
void BuildPlayScene(engine::Scene& scene);

// Names of the play screen's objects that tests and the autoplay press.
namespace play_names {
inline constexpr const char* kNext = "NextButton";
inline constexpr const char* kLevels = "LevelsButton";
inline constexpr const char* kCompleteMenu = "CompleteMenuButton";
inline constexpr const char* kPause = "PauseButton";
inline constexpr const char* kResume = "ResumeButton";
inline constexpr const char* kPlusDiamond = "PlusDiamondButton";
inline constexpr const char* kWatchVideo = "WatchVideoButton";
inline constexpr const char* kSettings = "SettingsButton";
inline constexpr const char* kBonusWords = "BonusWordsButton";
inline constexpr const char* kLikePrompt = "LikePromptButton";
// The daily puzzle's completion card and its buttons.
inline constexpr const char* kDailyCard = "DailyCompletePanel";
inline constexpr const char* kDailyShare = "DailyShareButton";
inline constexpr const char* kDailyMenu = "DailyMenuButton";
}  // namespace play_names
}  // namespace scenes
