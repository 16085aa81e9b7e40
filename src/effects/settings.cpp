/*
 * Keeps the player's on/off settings in the key-value store and runs the buttons that show and
 * flip them. A press writes the store, applies it to the engine and, for a setting that shapes the
 * look, reloads the active scene. The static reopenRequested carries the request across that
 * reload, where SettingsReopen takes it and fires its binding.
 */
#include "effects/settings.h"

#include <array>

#include "platform/engine.h"
#include "platform/scene.h"

namespace settings {

const Info& Describe(Setting setting) {
  // The enum value is the index, so the entries must stay in the order of Setting: LargeText is 2
  // and takes the third.
  static const std::array<Info, 4> infos{{
      {"ReduceMotion", "Reduce motion", "Letters and panels appear without moving"},
      {"HighContrast", "High contrast", "Stronger colours and borders, easier to read"},
      {"LargeText", "Large text", "Bigger captions and letters"},
      {"TapLetters", "Tap letters", "Tap letters one by one instead of dragging"},
  }};
  return infos[static_cast<std::size_t>(setting)];
}

bool IsOn(const engine::KeyValueStore& store, Setting setting) { return store.GetInt(Describe(setting).key) == 1; }

void Set(engine::KeyValueStore& store, Setting setting, bool on) { store.SetInt(Describe(setting).key, on ? 1 : 0); }

void Apply(engine::Engine& engine) { engine.SetReduceMotion(IsOn(engine.Store(), Setting::ReduceMotion)); }

bool ShapesLook(Setting setting) { return setting == Setting::HighContrast || setting == Setting::LargeText; }

}  // namespace settings

bool SettingSwitch::reopenRequested = false;

void SettingSwitch::Start() { ShowState(); }

void SettingSwitch::Update() { ShowState(); }

void SettingSwitch::Toggle() {
  settings::Set(Store(), setting, !settings::IsOn(Store(), setting));
  settings::Apply(GetEngine());
  ShowState();
  if (settings::ShapesLook(setting)) {
    const engine::Scene* scene = GetEngine().ActiveScene();
    if (scene == nullptr) return;
    reopenRequested = true;
    GetEngine().LoadScene(scene->Number());
  }
}

void SettingsReopen::Update() {
  // Switched off first, so the check is made once, request or not.
  SetEnabled(false);
  if (!SettingSwitch::reopenRequested) return;
  SettingSwitch::reopenRequested = false;
  open.Fire();
}

void SettingSwitch::ShowState() {
  engine::Text* t = caption.Get();
  if (t == nullptr) return;
  const bool on = settings::IsOn(Store(), setting);
  const std::string want = std::string(settings::Describe(setting).name) + (on ? ": on" : ": off");
  // Update comes here every frame, so text and sprite are assigned only when they differ.
  if (t->text != want) t->text = want;
  const engine::SpritePtr& look = on ? onlook : offlook;
  if (engine::Image* f = face.Get(); f != nullptr && look && f->sprite != look) f->sprite = look;
  // Needs both looks set; the caption keeps its present alpha.
  if (onlook && offlook) t->color = (on ? oncaption : offcaption).WithAlpha(t->color->a);
}
