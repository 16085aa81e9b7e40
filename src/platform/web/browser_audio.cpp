/*
 * Passes the engine's sound commands on to the page's script, if its output could be opened. Play
 * first turns a clip into the script's id through ClipFor, which hands the samples over on first
 * use and remembers the answer by the clip's address. Master volume and suspension are also kept
 * here, because Outputs combines them with the script's count of playing voices.
 */
#include "platform/web/browser_audio.h"

#include <algorithm>

#include "platform/log.h"

// browser_audio.js
extern "C" {
int quillory_sound_open();
int quillory_sound_clip(const std::int16_t* samples, int count, int rate);
void quillory_sound_play(int voice, int clip, int loop, float volume);
void quillory_sound_pause(int voice);
void quillory_sound_resume(int voice);
void quillory_sound_stop(int voice);
void quillory_sound_volume(int voice, float volume);
void quillory_sound_master(float volume);
void quillory_sound_hold(int hold);
// Called with 1 for looped voices and with 0 for the others, so a full count needs both calls.
int quillory_sound_playing(int loops);
}

namespace engine::web {

BrowserAudio::BrowserAudio() {
  open_ = quillory_sound_open() != 0;
  if (!open_) Log::Warning("this browser has no sound output; the game runs silently");
}

int BrowserAudio::ClipFor(const AudioClip& clip) {
  auto it = clips_.find(&clip);
  // A clip freed and another made at the same address: made again.
  if (it != clips_.end() && (it->second.name != clip.name || it->second.sampleCount != clip.samples.size()))
    it = clips_.erase(it);
  if (it != clips_.end()) return it->second.id;
  Clip made{clip.name, clip.samples.size(), -1};
  if (clip.samples.empty() || clip.sampleRate <= 0)
    Log::Warning("sound \"" + clip.name + "\" has no samples; not played");
  else
    made.id = quillory_sound_clip(clip.samples.data(), static_cast<int>(clip.samples.size()), clip.sampleRate);
  if (made.id < 0 && !clip.samples.empty()) Log::Warning("sound \"" + clip.name + "\" cannot be played by this browser");
  // A failure is stored too, with id -1, so a clip that cannot play is tried and warned about
  // once, not at each Play.
  clips_[&clip] = made;
  return made.id;
}

void BrowserAudio::Play(int voice, const AudioClipPtr& clip, bool loop, float volume) {
  if (!open_ || !clip) return;
  const int id = ClipFor(*clip);
  if (id < 0) {
    // The voice is stopped even though nothing new starts, or its previous sound would go on in
    // place of this one.
    quillory_sound_stop(voice);
    return;
  }
  quillory_sound_play(voice, id, loop ? 1 : 0, std::clamp(volume, 0.0f, 1.0f));
}

void BrowserAudio::Pause(int voice) {
  if (open_) quillory_sound_pause(voice);
}

void BrowserAudio::Resume(int voice) {
  if (open_) quillory_sound_resume(voice);
}

void BrowserAudio::Stop(int voice) {
  if (open_) quillory_sound_stop(voice);
}

void BrowserAudio::SetVolume(int voice, float volume) {
  if (open_) quillory_sound_volume(voice, std::clamp(volume, 0.0f, 1.0f));
}

void BrowserAudio::SetMasterVolume(float volume) {
  // Kept even without an output; Outputs takes 0 as muted.
  master_ = std::clamp(volume, 0.0f, 1.0f);
  if (open_) quillory_sound_master(master_);
}

void BrowserAudio::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (open_) quillory_sound_hold(suspended ? 1 : 0);
}

int BrowserAudio::PlayingVoiceCount() const {
  return open_ ? quillory_sound_playing(1) + quillory_sound_playing(0) : 0;
}

int BrowserAudio::Outputs() const {
  if (!open_ || suspended_ || master_ <= 0) return 0;
  // The flags add up: looped music playing with no short sound gives 4 + 1 = 5, and silence with
  // the sound on gives 4.
  return kSoundOn | (quillory_sound_playing(1) > 0 ? kMusicHeard : 0) | (quillory_sound_playing(0) > 0 ? kEffectsHeard : 0);
}

}  // namespace engine::web
