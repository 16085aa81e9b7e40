/*
 * Plays clips through the backend's device while keeping the play state here, measured on the
 * engine's real time. Because of that, IsPlaying() gives the same answers with no device at all. A
 * source reaches the AudioSystem through its owner's scene, and takes a new voice number from it
 * for each Play().
 */
#include "platform/audio.h"

#include "platform/engine.h"

namespace engine {

namespace {
AudioSystem* System(const Component& c) {
  if (c.OwnerPtr() == nullptr) return nullptr;
  return &c.Owner().GetScene().GetEngine().Audio();
}
double Now(const Component& c) { return c.Owner().GetScene().GetEngine().Time().RealTime(); }
}  // namespace

// Copies the settings only. Voice and play state start afresh, so a copy never stops or pauses the
// original's voice.
AudioSource::AudioSource(const AudioSource& o)
    : ComponentOf<AudioSource>(o), clip(o.clip), loop(o.loop), volume(o.volume), playOnAwake(o.playOnAwake) {}

AudioSource::~AudioSource() {
  if (playing_ && voice_ != 0 && OwnerPtr() != nullptr) {
    if (AudioSystem* s = System(*this); s != nullptr && s->Device() != nullptr) s->Device()->Stop(voice_);
  }
}

void AudioSource::Play() {
  AudioSystem* s = System(*this);
  if (s == nullptr || !clip) return;
  // The old voice must be stopped before voice_ is overwritten, or nothing could reach it any
  // more.
  if (s->Device() != nullptr && playing_ && voice_ != 0) s->Device()->Stop(voice_);
  voice_ = s->NextVoice();
  playing_ = true;
  paused_ = false;
  startedAt_ = Now(*this);
  s->NotePlayed(*this);
  if (s->Device() != nullptr) s->Device()->Play(voice_, clip, loop, volume);
}

void AudioSource::Stop() {
  AudioSystem* s = System(*this);
  if (s != nullptr && s->Device() != nullptr && voice_ != 0) s->Device()->Stop(voice_);
  playing_ = false;
  paused_ = false;
}

void AudioSource::Pause() {
  if (!IsPlaying()) return;
  AudioSystem* s = System(*this);
  paused_ = true;
  pausedAt_ = Now(*this);
  if (s != nullptr && s->Device() != nullptr) s->Device()->Pause(voice_);
}

void AudioSource::UnPause() {
  if (!paused_) return;
  AudioSystem* s = System(*this);
  paused_ = false;
  // Moves the start by the length of the pause: started at 10, paused at 12 and resumed at 15
  // gives 13, so 2 seconds still count as played.
  startedAt_ += Now(*this) - pausedAt_;
  if (s != nullptr && s->Device() != nullptr) s->Device()->Resume(voice_);
}

bool AudioSource::IsPlaying() const {
  if (!playing_ || !clip || OwnerPtr() == nullptr) return false;
  if (paused_) return false;
  if (loop) return true;
  // Nothing clears playing_ when a clip runs out; its end is worked out from the time here.
  return Now(*this) - startedAt_ < clip->Length();
}

void AudioSource::OnBecameActive() {
  if (playOnAwake && !playing_) Play();
}

void AudioSource::OnBecameInactive() {
  if (playing_) Stop();
}

void AudioSystem::SetListenerVolume(float v) {
  volume_ = v < 0 ? 0 : (v > 1 ? 1 : v);
  if (device_ != nullptr) device_->SetMasterVolume(volume_);
}

void AudioSystem::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (device_ != nullptr) device_->SetSuspended(suspended);
}

void AudioSystem::NotePlayed(const AudioSource& source) {
  if (observer_) observer_(source, volume_);
}

}  // namespace engine
