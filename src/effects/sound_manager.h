#pragma once
// The mute switch: silences every sound of every scene through the global listener volume and is
// remembered across launches under "AudioIsMuted" (1 muted, 0 sound on).
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/object.h"

class SoundManager : public engine::BehaviourOf<SoundManager> {
 public:
  static engine::Ref<SoundManager> SM;  // the live switch, set on start

  engine::ObjectRef mute_btn;    // shown while sound is on; pressing it mutes
  engine::ObjectRef unmute_btn;  // shown while muted; pressing it turns sound back on
  engine::Ref<engine::AudioListener> audioListener;  // the listener on this object, fetched on start
  bool SoundCheck = false;  // true while muted

  void Start() override;
  void OnMute();
  void OnUnMute();

  QUILLORY_OPERATIONS(SoundManager, {"OnMute", &SoundManager::OnMute}, {"OnUnMute", &SoundManager::OnUnMute})

 private:
  void SetShown(const engine::ObjectRef& o, bool shown, const char* what);
  void SetOwnListener(bool enabled);
  void SetCameraListener(bool enabled);
};
