#pragma once
// The game's three scenes, addressed by number everywhere.
namespace engine {
class Engine;
}

namespace scenes {

inline constexpr int kSplashScene = 0;
inline constexpr int kMenuScene = 1;
inline constexpr int kPlayScene = 2;

// Registers the splash (0), the main menu (1) and the play scene (2). Call once per launch: it also
// starts the launch with fresh selection, return requests and rate-prompt state.
void RegisterGameScenes(engine::Engine& engine);

}  // namespace scenes
