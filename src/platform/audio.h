#pragma once
// Audio sources, listeners and the global listener volume. A backend's AudioDevice makes the
// sound; with none (no audio device, headless) the game runs silent and the state still works.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/object.h"

namespace engine {

class AudioSource;

// The backend's mixer. Voices are numbered by the engine.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;
  // The clip is shared, so a device may keep playing it (or keep it for later) without a copy.
  virtual void Play(int voice, const AudioClipPtr& clip, bool loop, float volume) = 0;
  virtual void Pause(int voice) = 0;
  virtual void Resume(int voice) = 0;
  virtual void Stop(int voice) = 0;
  virtual void SetVolume(int voice, float volume) = 0;
  // Volume of everything, the global listener volume (0 silences every source).
  virtual void SetMasterVolume(float volume) = 0;
  // The game went to the background (true) or came back (false): everything audible holds still
  // and carries on where it was; a voice the game itself paused stays paused.
  virtual void SetSuspended(bool /*suspended*/) {}
};

class AudioSource : public ComponentOf<AudioSource> {
 public:
  AudioSource() = default;
  explicit AudioSource(AudioClipPtr clip, bool loop = false) : clip(std::move(clip)), loop(loop) {}
  AudioSource(const AudioSource& o);
  ~AudioSource() override;

  AudioClipPtr clip;
  bool loop = false;
  float volume = 1.0f;
  bool playOnAwake = false;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  bool IsPlaying() const;
  bool IsPaused() const { return paused_; }

 protected:
  void OnBecameActive() override;
  void OnBecameInactive() override;

 private:
  int voice_ = 0;
  bool playing_ = false;
  bool paused_ = false;
  double startedAt_ = 0;      // real time the current play began, less paused time
  double pausedAt_ = 0;
};

// A listener; the game keeps exactly one enabled. The global volume is AudioSystem's.
class AudioListener : public ComponentOf<AudioListener> {
 public:
  bool enabled = true;
};

// Engine-side audio state: the global listener volume and what is playing.
class AudioSystem {
 public:
  explicit AudioSystem(AudioDevice* device) : device_(device) {}
  float ListenerVolume() const { return volume_; }
  void SetListenerVolume(float v);
  AudioDevice* Device() const { return device_; }
  int NextVoice() { return ++lastVoice_; }
  // Told of every Play with the listener volume at that moment (the headless recorder).
  void SetPlayObserver(std::function<void(const AudioSource&, float listenerVolume)> fn) { observer_ = std::move(fn); }
  void NotePlayed(const AudioSource& source);
  // Held while the game is in the background (Engine::Suspended).
  void SetSuspended(bool suspended);
  bool Suspended() const { return suspended_; }

 private:
  AudioDevice* device_;
  std::function<void(const AudioSource&, float)> observer_;
  float volume_ = 1.0f;
  int lastVoice_ = 0;
  bool suspended_ = false;
};

}  // namespace engine
