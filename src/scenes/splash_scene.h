#pragma once
// Scene 0: the splash, with the object that hosts the advert service for the whole run.
#include <string>
#include <vector>

namespace engine {
class Scene;
}
namespace scenes {
void BuildSplashScene(engine::Scene& scene);
// The sprites of the splash and of the main menu's first frame that the build made: the splash
// reads their pictures ahead (Theme::ReadAhead), so the first frame that shows them waits for none.
const std::vector<std::string>& ReadAheadSprites();
}
