#pragma once
// The game's three scenes, addressed by number everywhere: behaviours that switch scenes need only
// these, not the scene builders.

namespace scenes {

inline constexpr int kSplashScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kPlayScene = 2;

}  // namespace scenes
