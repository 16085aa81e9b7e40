#pragma once
// The engine's audio device on SDL2_mixer: one mixer channel per playing voice, looping clips,
// pause and resume, per-voice and master volume. When no audio device opens the game runs silent:
// one log line, and every call does nothing. The library is loaded and the device opened on a
// thread beside the first frames; the first call that needs them waits for them (the platform
// asks after its first frame), so no sound is ever missed, only nothing waits for them sooner.
#include <future>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/audio.h"

struct Mix_Chunk;

namespace engine::sdl {

struct MixerLibrary;

class MixerAudio : public AudioDevice {
 public:
  // Starts opening the default audio device; on failure it logs one line and stays silent.
  MixerAudio();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Whether the device opened (waiting for it if it is still opening).
  bool Open() const {
    Settle();
    return open_;
  }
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
  // What opening the library and the device came to, on the thread that opened them.
  struct Started {
    const MixerLibrary* mix = nullptr;  // null: silent, for `problem`
    std::string problem;
    int rate = 44100;
    unsigned short format = 0;
    int channels = 2;
    int count = 32;
  };
  static Started OpenDevice();
  // Takes the opened device once it is ready (or says in one line why there is none).
  void Settle() const;
  Mix_Chunk* ChunkFor(const AudioClip& clip);
  int FreeChannel();
  void ApplyVolume(const VoiceState& v) const;
  void ForgetFinished();

  // Settled by the first call that needs the device, const or not.
  mutable std::shared_future<Started> starting_;
  mutable const MixerLibrary* mix_ = nullptr;
  mutable bool open_ = false;
  mutable int deviceRate_ = 44100;
  mutable unsigned short deviceFormat_ = 0;
  mutable int deviceChannels_ = 2;
  mutable int channelCount_ = 32;
  bool leaveOpen_ = false;
  float master_ = 1;
  std::map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
  std::map<int, VoiceState> voices_;
  bool suspended_ = false;
  std::vector<int> heldChannels_;  // paused by the suspension, resumed when the game comes back
};

}  // namespace engine::sdl
