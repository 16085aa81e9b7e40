#include "mixer_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <string>

#include <algorithm>
#include <chrono>
#include <cstring>

#include "mixer_library.h"
#include "platform/aside.h"
#include "platform/log.h"

namespace engine::sdl {

MixerAudio::MixerAudio() {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    Log::Warning(std::string("no audio device (") + SDL_GetError() + "); the game runs silently");
    return;
  }
  awaiting_ = true;
}

MixerAudio::MixerAudio(std::shared_future<void> openAfter) : MixerAudio() {
  if (!awaiting_) return;
  begun_ = true;
  starting_ = StartAside([openAfter] {
    openAfter.wait();
    return OpenDeviceBeside();
  });
}

void MixerAudio::StartOpening() { BeginOpening(); }

void MixerAudio::BeginOpening() const {
  if (!awaiting_ || begun_) return;
  begun_ = true;
  starting_ = StartAside(&MixerAudio::OpenDeviceBeside);
}

MixerAudio::Started MixerAudio::OpenDevice() {
  Started s;
  std::string error;
  const MixerLibrary* mix = LoadMixerLibrary(error);
  if (mix == nullptr) {
    s.problem = "no sound library (" + error + "); the game runs silently";
    return s;
  }
  // Mono, as every sound of the game is: a clip plays as it is, with no conversion of its samples
  // (the music's, 8 s of them, took 3 ms of the first menu frame). The system sends the one
  // channel to both speakers; a device that wants two gets them and the clips are converted.
  if (mix->OpenAudio(44100, AUDIO_S16SYS, 1, 1024) != 0) {
    s.problem = std::string("no audio device (") + SDL_GetError() + "); the game runs silently";
    return s;
  }
  mix->QuerySpec(&s.rate, &s.format, &s.channels);
  s.count = mix->AllocateChannels(32);
  s.mix = mix;
  return s;
}

// On a thread SDL did not start, what SDL keeps for the thread (its error text) is freed by hand.
MixerAudio::Started MixerAudio::OpenDeviceBeside() {
  Started s = OpenDevice();
  SDL_TLSCleanup();
  return s;
}

bool MixerAudio::TakeIfReady() {
  if (!Settling()) return true;
  if (!begun_ || starting_.wait_for(std::chrono::seconds(0)) != std::future_status::ready) return false;
  Settle();
  return true;
}

void MixerAudio::Settle() const {
  if (!Settling()) return;
  BeginOpening();  // a question before the first frame: the answer is wanted now
  const Started s = starting_.get();
  starting_ = {};
  awaiting_ = false;
  if (s.mix == nullptr) {
    Log::Warning(s.problem);
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    pending_.clear();
    return;
  }
  mix_ = s.mix;
  deviceRate_ = s.rate;
  deviceFormat_ = s.format;
  deviceChannels_ = s.channels;
  channelCount_ = s.count;
  open_ = true;
  PlayPending();
}

// What was asked before the device was there, done in the order it was asked.
void MixerAudio::PlayPending() const {
  std::map<int, Pending> asked;
  asked.swap(pending_);
  for (auto& [voice, p] : asked) {
    PlayNow(voice, *p.clip, p.loop, p.volume);
    auto it = voices_.find(voice);
    if (p.paused && it != voices_.end()) mix_->Pause(it->second.channel);
  }
  if (suspended_) Hold();
}

MixerAudio::~MixerAudio() {
  if (Settling() && !begun_) {
    // Never opened (the game ended before its first rest): there is nothing to open just to close.
    pending_.clear();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return;
  }
  Settle();
  if (!open_) return;
  mix_->HaltChannel(-1);
  for (auto& [clip, c] : chunks_)
    if (c->chunk != nullptr) mix_->FreeChunk(c->chunk);
  chunks_.clear();
  if (leaveOpen_) return;
  mix_->CloseAudio();
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// The clip, kept for the mixer (its samples are not copied unless the device wants another format).
MixerAudio::Converted* MixerAudio::Kept(const AudioClipPtr& clip) const {
  if (!clip) return nullptr;
  auto it = chunks_.find(clip.get());
  if (it != chunks_.end()) return it->second->chunk == nullptr && it->second->loaded ? nullptr : it->second.get();
  auto conv = std::make_unique<Converted>();
  conv->clip = clip;
  Converted* c = conv.get();
  chunks_[clip.get()] = std::move(conv);
  if (clip->samples.empty() || clip->sampleRate <= 0) {
    Log::Warning("sound \"" + clip->name + "\" has no samples; not played");
    c->loaded = true;  // and never will be
    return nullptr;
  }
  return c;
}

// Hands a kept clip to the mixer once: as it is where it is in the device's format, else converted.
Mix_Chunk* MixerAudio::Loaded(Converted& c) const {
  if (c.loaded) return c.chunk;
  c.loaded = true;
  const AudioClip& clip = *c.clip;
  const size_t inBytes = clip.samples.size() * sizeof(std::int16_t);
  SDL_AudioCVT cvt;
  const int built = SDL_BuildAudioCVT(&cvt, AUDIO_S16SYS, 1, clip.sampleRate, deviceFormat_,
                                      static_cast<Uint8>(deviceChannels_), deviceRate_);
  if (built < 0) {
    Log::Warning("sound \"" + clip.name + "\" cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  if (built == 0) {
    // The device plays the clip's own samples, which the clip held here keeps alive.
    c.chunk = mix_->QuickLoad_RAW(reinterpret_cast<Uint8*>(const_cast<std::int16_t*>(clip.samples.data())),
                                  static_cast<Uint32>(inBytes));
    return c.chunk;
  }
  c.bytes.resize(inBytes * static_cast<size_t>(std::max(1, cvt.len_mult)));
  std::memcpy(c.bytes.data(), clip.samples.data(), inBytes);
  cvt.buf = c.bytes.data();
  cvt.len = static_cast<int>(inBytes);
  if (SDL_ConvertAudio(&cvt) != 0) {
    Log::Warning("sound \"" + clip.name + "\" cannot be converted: " + SDL_GetError());
    return nullptr;
  }
  c.bytes.resize(static_cast<size_t>(cvt.len_cvt));
  c.chunk = mix_->QuickLoad_RAW(c.bytes.data(), static_cast<Uint32>(c.bytes.size()));
  return c.chunk;
}

void MixerAudio::ForgetFinished() const {
  for (auto it = voices_.begin(); it != voices_.end();) {
    const int ch = it->second.channel;
    if (ch < 0 || (!mix_->Playing(ch) && !mix_->Paused(ch)))
      it = voices_.erase(it);
    else
      ++it;
  }
}

int MixerAudio::FreeChannel() const {
  ForgetFinished();
  std::vector<bool> used(static_cast<size_t>(channelCount_), false);
  for (auto& [voice, v] : voices_)
    if (v.channel >= 0 && v.channel < channelCount_) used[static_cast<size_t>(v.channel)] = true;
  for (int ch = 0; ch < channelCount_; ++ch)
    if (!used[static_cast<size_t>(ch)] && !mix_->Playing(ch)) return ch;
  // Every channel busy: take the oldest voice's channel (voices are numbered in play order).
  if (!voices_.empty()) {
    auto oldest = voices_.begin();
    const int ch = oldest->second.channel;
    mix_->HaltChannel(ch);
    voices_.erase(oldest);
    return ch;
  }
  return -1;
}

void MixerAudio::ApplyVolume(const VoiceState& v) const {
  if (v.channel < 0) return;
  const float level = std::clamp(v.volume, 0.0f, 1.0f) * std::clamp(master_, 0.0f, 1.0f);
  mix_->Volume(v.channel, static_cast<int>(level * MIX_MAX_VOLUME + 0.5f));
}

void MixerAudio::PlayNow(int voice, Converted& clip, bool loop, float volume) const {
  auto old = voices_.find(voice);
  if (old != voices_.end()) {
    if (old->second.channel >= 0) mix_->HaltChannel(old->second.channel);
    voices_.erase(old);
  }
  Mix_Chunk* chunk = Loaded(clip);
  if (chunk == nullptr) return;
  const int ch = FreeChannel();
  if (ch < 0) return;
  VoiceState v{ch, volume};
  ApplyVolume(v);
  if (mix_->PlayChannel(ch, chunk, loop ? -1 : 0) < 0) {
    Log::Warning("sound \"" + clip.clip->name + "\" did not play: " + SDL_GetError());
    return;
  }
  voices_[voice] = v;
}

void MixerAudio::Play(int voice, const AudioClipPtr& clip, bool loop, float volume) {
  if (!Settling() && !open_) return;
  pending_.erase(voice);
  Converted* c = Kept(clip);
  if (c == nullptr) {
    Stop(voice);
    return;
  }
  if (Settling()) {
    pending_[voice] = {c, loop, volume, false};
    return;
  }
  PlayNow(voice, *c, loop, volume);
}

void MixerAudio::Pause(int voice) {
  if (auto p = pending_.find(voice); p != pending_.end()) p->second.paused = true;
  if (!open_) return;
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.channel >= 0) mix_->Pause(it->second.channel);
}

void MixerAudio::Resume(int voice) {
  if (auto p = pending_.find(voice); p != pending_.end()) p->second.paused = false;
  if (!open_) return;
  auto it = voices_.find(voice);
  if (it != voices_.end() && it->second.channel >= 0) mix_->Resume(it->second.channel);
}

void MixerAudio::Stop(int voice) {
  pending_.erase(voice);
  if (!open_) return;
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  if (it->second.channel >= 0) mix_->HaltChannel(it->second.channel);
  voices_.erase(it);
}

void MixerAudio::SetVolume(int voice, float volume) {
  if (auto p = pending_.find(voice); p != pending_.end()) p->second.volume = volume;
  auto it = voices_.find(voice);
  if (it == voices_.end()) return;
  it->second.volume = volume;
  if (open_) ApplyVolume(it->second);
}

void MixerAudio::SetMasterVolume(float volume) {
  master_ = std::clamp(volume, 0.0f, 1.0f);
  if (!open_) return;
  for (auto& [voice, v] : voices_) ApplyVolume(v);
}

void MixerAudio::Hold() const {
  heldChannels_.clear();
  for (auto& [voice, v] : voices_)
    if (v.channel >= 0 && mix_->Playing(v.channel) && !mix_->Paused(v.channel)) {
      mix_->Pause(v.channel);
      heldChannels_.push_back(v.channel);
    }
}

void MixerAudio::SetSuspended(bool suspended) {
  if (suspended == suspended_) return;
  suspended_ = suspended;
  if (!open_) return;
  if (suspended) {
    Hold();
  } else {
    for (int ch : heldChannels_) mix_->Resume(ch);
    heldChannels_.clear();
  }
}

int MixerAudio::ActiveVoiceCount() const {
  Settle();
  if (!open_) return 0;
  int n = 0;
  for (auto& [voice, v] : voices_)
    if (v.channel >= 0 && (mix_->Playing(v.channel) || mix_->Paused(v.channel))) ++n;
  return n;
}

int MixerAudio::PlayingVoiceCount() const {
  Settle();
  if (!open_) return 0;
  int n = 0;
  for (auto& [voice, v] : voices_)
    if (v.channel >= 0 && mix_->Playing(v.channel) && !mix_->Paused(v.channel)) ++n;
  return n;
}

bool MixerAudio::Audible() const { return Open() && !suspended_ && master_ > 0 && PlayingVoiceCount() > 0; }

int MixerAudio::ChannelVolume(int voice) const {
  Settle();
  auto it = voices_.find(voice);
  if (!open_ || it == voices_.end() || it->second.channel < 0) return -1;
  const int ch = it->second.channel;
  if (!mix_->Playing(ch) && !mix_->Paused(ch)) return -1;  // it has ended
  return mix_->Volume(ch, -1);
}

bool MixerAudio::VoicePaused(int voice) const {
  Settle();
  auto it = voices_.find(voice);
  return open_ && it != voices_.end() && it->second.channel >= 0 && mix_->Paused(it->second.channel) != 0;
}

}  // namespace engine::sdl
