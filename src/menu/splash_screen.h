#pragma once
// The splash: shows for one second of game time, then opens the main menu.
#include "platform/behaviour.h"

class SplashScreen : public engine::BehaviourOf<SplashScreen> {
 public:
  static constexpr double kSeconds = 1.0;
  void Start() override;
  // Loads the main menu scene.
  void MainMenu();

  QUILLORY_OPERATIONS(SplashScreen, {"MainMenu", &SplashScreen::MainMenu})
};
