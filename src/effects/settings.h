#pragma once
// The player's settings beside the sound switch: store entries (1 on, absent or 0 off) read
// through this one place, so every screen sees the same values and clearing saved data resets
// them all. Applying one that the engine carries (Reduce motion) happens here too.
#include <string>

#include "platform/behaviour.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace settings {

enum class Setting { ReduceMotion, HighContrast, LargeText, TapLetters };

struct Info {
  const char* key;      // the store entry
  const char* name;     // the switch's caption: "Reduce motion"
  const char* summary;  // one line on what it does
};
const Info& Describe(Setting setting);

bool IsOn(const engine::KeyValueStore& store, Setting setting);
void Set(engine::KeyValueStore& store, Setting setting, bool on);
// Hands the engine the settings it carries (Reduce motion), as stored now.
void Apply(engine::Engine& engine);
// True for the settings that shape how screens are built (High contrast, Large text): a change
// shows once the screen is built again.
bool ShapesLook(Setting setting);
// The one line under the sound switch in the settings.
inline constexpr const char* kSoundSummary = "Music and sound effects";

}  // namespace settings

// A switch button for one setting: "Reduce motion: off"; a press flips it. The caption follows the
// store, so it is right again after saved data is cleared.
class SettingSwitch : public engine::BehaviourOf<SettingSwitch> {
 public:
  settings::Setting setting = settings::Setting::ReduceMotion;
  engine::Ref<engine::Text> caption;
  // Every switch shows its state alike, by word and by colour: the button's look and its caption's
  // colour when on and when off (as the sound switch's two buttons show them). Unset: left as built.
  engine::Ref<engine::Image> face;
  engine::SpritePtr onlook, offlook;
  engine::Color oncaption = engine::Color::White(), offcaption = engine::Color::White();

  void Start() override;
  void Update() override;
  // A switch that shapes the look rebuilds the screen at once and asks it to reopen the settings.
  void Toggle();
  // Set by a look switch before the screen is built again; taken by SettingsReopen.
  static bool reopenRequested;

  QUILLORY_OPERATIONS(SettingSwitch, {"Toggle", &SettingSwitch::Toggle})

 private:
  void ShowState();
};

// Reopens the settings on the first frame of a screen rebuilt by a look switch, through the
// screen's own open operation (bound at build time), so the player sees the change where they made it.
class SettingsReopen : public engine::BehaviourOf<SettingsReopen> {
 public:
  engine::Binding open;
  void Update() override;
};
