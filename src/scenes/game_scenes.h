#pragma once
// The game's three scenes (numbered in scene_numbers.h) and the small authoring helpers the scene
// builders share (panels, labels, buttons and their animations). Scenes are authored on the
// 720 x 1280 design screen and laid out by anchors for the screen they are built on.
#include <string>

#include "platform/assets.h"
#include "platform/math.h"
#include "platform/screen.h"
#include "scenes/theme.h"
#include "scenes/scene_numbers.h"

namespace engine {
class Engine;
class Scene;
class GameObject;
class Behaviour;
class KeyValueStore;
}  // namespace engine
class SoundManager;

namespace scenes {

// Registers the splash (0), the main menu (1) and the play scene (2). Call once per launch: it also
// starts the launch with fresh selection, return requests and rate-prompt state.
void RegisterGameScenes(engine::Engine& engine);

// Brings the saved values the game reads back into their ranges, with one line each, and saves
// the repaired values: a category's progress outside 0..its size, a balance below 0. Each launch
// does it first.
void RepairSavedRanges(engine::KeyValueStore& store);

// Builders of each scene (registered by RegisterGameScenes).
void BuildSplashScene(engine::Scene& scene);
void BuildMenuScene(engine::Scene& scene);
void BuildPlayScene(engine::Scene& scene);

// Picks the theme's look (High contrast, Large text) from the scene's store; every builder calls
// it first, so a screen is built in the look the player chose. While the returned scope lives the
// theme reads its prebuilt sprites from the scene's packaged assets.
[[nodiscard]] Theme::AssetsScope UseStoredLook(engine::Scene& scene);

namespace widgets {

// The design screen everything is authored on.
inline constexpr float kScreenWidth = engine::ScreenShape::kDesignWidth;
inline constexpr float kScreenHeight = engine::ScreenShape::kDesignHeight;
// Anchors of the groups (see ScreenShape::Offset): by the top edge of the safe area, by its
// bottom edge, or in its middle; all of them centred across.
inline constexpr engine::Vec2 kAnchorTop{0.5f, 1.0f};
inline constexpr engine::Vec2 kAnchorBottom{0.5f, 0.0f};
inline constexpr engine::Vec2 kAnchorCentre{0.5f, 0.5f};

// While one lives, every widget made below (images, labels, buttons and the parts of each) stands
// where the group anchored at `anchor` goes on the scene's screen: its design centre plus the
// group's offset. Scopes nest; the innermost holds. Only the scene builders open them.
class AnchorScope {
 public:
  AnchorScope(const engine::Scene& scene, engine::Vec2 anchor);
  ~AnchorScope();
  AnchorScope(const AnchorScope&) = delete;
  AnchorScope& operator=(const AnchorScope&) = delete;
  // The offset widgets get now (zero with no scope open).
  static engine::Vec2 Offset();

 private:
  engine::Vec2 previous_;
};

// The logical screen the scene is being built for.
const engine::ScreenShape& ScreenFor(const engine::Scene& scene);
inline constexpr double kSlideSeconds = 0.5;
inline constexpr double kEntrySeconds = 0.3;
// Where leaving screens slide to: sideways off the screen, or down below it.
inline constexpr engine::Vec3 kSlideLeft{-800, 0, 0};
inline constexpr engine::Vec3 kSlideDown{0, -1400, 0};

// "Main Camera", tagged "MainCamera", with a camera and a listener (disabled: the sound switch's
// own listener is the one normally on).
engine::GameObject& MakeCamera(engine::Scene& scene);
// The screen-space canvas root, at the screen origin so children use screen pixels.
engine::GameObject& MakeCanvas(engine::Scene& scene, const std::string& name, int sortOrder = 0);
// A picture over the whole screen, insets included (a backdrop).
engine::GameObject& MakeBackdrop(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                                 engine::SpritePtr sprite, engine::Color tint = engine::Color::White(),
                                 bool blocksPointer = false);
// A full-screen container; with `dim` it also blocks the pointer behind a translucent veil.
engine::GameObject& MakeScreen(engine::Scene& scene, engine::GameObject& parent, const std::string& name, bool active,
                               bool dim);
engine::GameObject& MakeImage(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 centre, engine::Vec2 size, engine::SpritePtr sprite,
                              engine::Color tint = engine::Color::White(), bool blocksPointer = false);
engine::GameObject& MakeLabel(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                              engine::Vec2 centre, engine::Vec2 size, const std::string& text, int fontSize,
                              engine::Color colour, bool bold = false);
// A button with a caption (child 0, "Text") bound to an operation of `target` (none when empty).
engine::GameObject& MakeButton(engine::Scene& scene, engine::GameObject& parent, const std::string& name,
                               engine::Vec2 centre, engine::Vec2 size, const std::string& caption,
                               engine::Behaviour* target, const std::string& operation,
                               const std::string& sprite = "button", int fontSize = 40);
// The player's switches, one under another, the first centred at `top`: the sound switch (in a
// container named "SoundSwitch", returned) and one switch per setting, each with the line that
// says what it does under it. `pitch` is the distance from one switch to the next.
engine::GameObject& MakeSettingSwitches(engine::Scene& scene, engine::GameObject& parent, SoundManager& sound,
                                        float top, float pitch);
inline constexpr float kSettingPitch = 116;
// Puts a round button's caption on a capsule of its own across the button's foot, a little wider
// than the button: a word does not fit on the circle itself. Its text shrinks to the capsule.
void PutOnTag(engine::GameObject& caption, float buttonSize);
// The caption colour that reads on a button sprite in the current look.
engine::Color CaptionOn(const std::string& sprite);
// "slideverse": a slide by `offset` pixels (real time, so it still moves while the game is paused).
void AddSlideOut(engine::GameObject& object, engine::Vec3 offset);
// A fade-in each time the object is shown.
void AddEntryFade(engine::GameObject& object);
// A child audio source with the theme's clip.
engine::GameObject& MakeSound(engine::Scene& scene, engine::GameObject* parent, const std::string& name,
                              const std::string& clip, bool loop = false, bool playOnAwake = false);

}  // namespace widgets
}  // namespace scenes
