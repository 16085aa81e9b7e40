/*
 * Waits kSeconds through a named delayed call, then loads the menu scene.
 */
#include "menu/splash_screen.h"

#include "platform/engine.h"
#include "scenes/scene_numbers.h"

void SplashScreen::Start() { Invoke("MainMenu", kSeconds); }

void SplashScreen::MainMenu() { GetEngine().LoadScene(scenes::kMenuScene); }
