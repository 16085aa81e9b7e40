/*
 * Turns the game's sound on and off and keeps the buttons, the global volume and two audio
 * listeners in step. Start restores the stored state; OnMute and OnUnMute make the same changes on
 * a press and store the choice. Muted means volume 0, this object's listener off and the main
 * camera's on; unmuted is the reverse.
 */
#include "effects/sound_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"

engine::Ref<SoundManager> SoundManager::SM;

namespace {
constexpr const char* kMutedKey = "AudioIsMuted";
}

void SoundManager::Start() {
  SM = this;
  // Fetched before the branches below, because SetOwnListener silently does nothing while this
  // reference is empty.
  audioListener = Owner().GetComponent<engine::AudioListener>();
  // A value other than 0 or 1 matches neither branch and leaves the scene as it is.
  if (Store().GetInt(kMutedKey) == 1) {
    SoundCheck = true;
    SetShown(mute_btn, false, "mute_btn");
    SetShown(unmute_btn, true, "unmute_btn");
    GetEngine().Audio().SetListenerVolume(0);
    SetOwnListener(false);
    SetCameraListener(true);
  }
  if (Store().GetInt(kMutedKey) == 0) {
    SoundCheck = false;
    SetShown(mute_btn, true, "mute_btn");
    SetShown(unmute_btn, false, "unmute_btn");
    GetEngine().Audio().SetListenerVolume(1);
    SetOwnListener(true);
    SetCameraListener(false);
  }
}

void SoundManager::OnMute() {
  SoundCheck = true;
  SetShown(mute_btn, false, "mute_btn");
  SetShown(unmute_btn, true, "unmute_btn");
  Store().SetInt(kMutedKey, 1);
  SetOwnListener(false);
  // Set before the camera is looked up, so a scene without a "Main Camera" is still muted.
  GetEngine().Audio().SetListenerVolume(0);
  SetCameraListener(true);
}

void SoundManager::OnUnMute() {
  SoundCheck = false;
  SetShown(mute_btn, true, "mute_btn");
  SetShown(unmute_btn, false, "unmute_btn");
  Store().SetInt(kMutedKey, 0);
  SetOwnListener(true);
  GetEngine().Audio().SetListenerVolume(1);
  SetCameraListener(false);
}

// A missing button costs one warning and the caller carries on with volume and listeners.
void SoundManager::SetShown(const engine::ObjectRef& o, bool shown, const char* what) {
  if (auto* obj = o.Get()) {
    obj->SetActive(shown);
  } else {
    engine::Log::Warning(std::string("SoundManager: no ") + what + " to show or hide");
  }
}

void SoundManager::SetOwnListener(bool enabled) {
  if (auto* l = audioListener.Get()) l->enabled = enabled;
}

void SoundManager::SetCameraListener(bool enabled) {
  // Looked up by name at each call, so no camera reference is kept between presses.
  engine::GameObject* cam = Find("Main Camera");
  auto* listener = cam != nullptr ? cam->GetComponent<engine::AudioListener>() : nullptr;
  if (listener == nullptr) {
    engine::Log::Warning("SoundManager: no \"Main Camera\" with a listener in this scene");
    return;
  }
  listener->enabled = enabled;
}
