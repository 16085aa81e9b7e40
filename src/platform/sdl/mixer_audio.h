#pragma once
// The engine's audio device on SDL2_mixer: one mixer channel per playing voice, looping clips,
// pause and resume, per-voice and master volume. When no audio device opens the game runs silent:
// one log line, and every call does nothing.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace engine::sdl {

class MixerAudio : public AudioDevice {
 public:
  // Opens the default audio device; on failure logs one line and stays silent.
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  bool Open() const { return open_; }
  // On destruction, stop every sound but leave the device open: the process is about to end,
  // and closing would wait for the audio thread to wake.
  void LeaveDeviceOpen() { leaveOpen_ = true; }

  void Play(int voice, const AudioClip& clip, bool loop, float volume) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;
  void SetSuspended(bool suspended) override;

  float MasterVolume() const { return master_; }
  // Voices the mixer is playing or holding paused right now.
  int ActiveVoiceCount() const;
  // Of those, the ones being heard (not paused).
  int PlayingVoiceCount() const;
  // Whether anything can be heard now: a voice playing while the game is in front and not muted.
  bool Audible() const;
  // The mixer's volume (0..128) of a voice's channel; -1 when the voice has none.
  int ChannelVolume(int voice) const;
  bool VoicePaused(int voice) const;

 private:
  struct Converted {
    std::string name;
    size_t sampleCount = 0;
    std::vector<std::uint8_t> bytes;
    Mix_Chunk* chunk = nullptr;
  };
  struct VoiceState {
    int channel = -1;
    float volume = 1;
  };
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();
  void ApplyVolume(const VoiceState& v) const;
  void ForgetFinished();

  bool open_ = false;
  bool leaveOpen_ = false;
  int deviceRate_ = 44100;
  unsigned short deviceFormat_ = 0;
  int deviceChannels_ = 2;
  int channelCount_ = 32;
  float master_ = 1;
  std::map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
  std::map<int, VoiceState> voices_;
  bool suspended_ = false;
  std::vector<int> heldChannels_;  // paused by the suspension, resumed when the game comes back
};

}  // namespace engine::sdl
