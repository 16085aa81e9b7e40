/*
 * Fills the splash scene with its camera, canvas, backdrop, glow and labels, then adds the objects
 * that run the splash and the adverts. The look is applied first, since the theme's sprites and
 * the read-ahead both depend on it.
 */
#include "scenes/splash_scene.h"

#include "effects/lightanim.h"
#include "menu/advert_host.h"
#include "menu/splash_screen.h"
#include "platform/engine.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "scenes/game_scenes.h"
#include "scenes/theme.h"

namespace scenes {

const std::vector<std::string>& ReadAheadSprites() {
  // Bare names: the theme adds "sprites/" and ".png", and passes over a name that has no such
  // asset.
  static const std::vector<std::string> names{"background", "glow",         "button",
                                              "button_secondary", "button_round", "icon_calendar"};
  return names;
}

void BuildSplashScene(engine::Scene& scene) {
  using namespace widgets;
  const auto assets = UseStoredLook(scene);
  // Decoded while this scene runs its frame and the menu is built.
  Theme::Get().ReadAhead(scene.GetEngine().Files(), ReadAheadSprites());
  const Palette& p = Theme::Get().Colors();
  MakeCamera(scene);
  engine::GameObject& canvas = MakeCanvas(scene, "Canvas");
  // Asking for a sprite claims its read-ahead picture, so this and the glow must come after
  // ReadAhead; otherwise they would already be made and left out of the batch.
  MakeBackdrop(scene, canvas, "Background", Theme::Get().Sprite("background"));
  const AnchorScope centred(scene, kAnchorCentre);
  engine::GameObject& glow = MakeImage(scene, canvas, "Glow", {360, 760}, {560, 560}, Theme::Get().Sprite("glow"));
  glow.AddComponent<lightanim>();
  MakeLabel(scene, canvas, "Title", {360, 760}, {640, 140}, "Quillory", 96, p.text, true);
  MakeLabel(scene, canvas, "Tagline", {360, 640}, {640, 110}, "Spell your way through 119 puzzles", 32, p.textDim);

  scene.CreateObject("SplashScreen").AddComponent<SplashScreen>();
  // Outlives every load; a second copy (the splash loaded again) removes itself.
  scene.CreateObject("AdvertHost").AddComponent<AdvertHost>();
}

}  // namespace scenes
