#pragma once
// Scene 0: the splash, with the object that hosts the advert service for the whole run.
namespace engine {
class Scene;
}
namespace scenes {
void BuildSplashScene(engine::Scene& scene);
}
