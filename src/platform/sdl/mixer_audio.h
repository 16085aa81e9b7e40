#pragma once
// The engine's audio device on SDL2_mixer: one mixer channel per playing voice, looping clips,
// pause and resume, per-voice and master volume. When no audio device opens the game runs silent:
// one log line, and every call does nothing. The library is loaded and the device opened on a
// thread once the first frame is on screen (StartOpening), and nothing waits for them: what the
// game asks of its voices meanwhile (a play, a pause, a volume) is kept, and done as it was asked
// once the device is taken, at the end of the first frame after it is ready. Only a question about
// the voices (how many play, how loud) waits for the device, starting it if need be, so every
// answer is the true one.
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
  // Readies the audio subsystem (a missing one is said in one line, and the game is silent); the
  // library and the device are opened from StartOpening on.
  MixerAudio();
  // The same, opening at once, but the device opens only once `openAfter` is ready (tests: the
  // calls made before it).
  explicit MixerAudio(std::shared_future<void> openAfter);
  // Starts loading the library and opening the device beside the frames (once; later calls do nothing).
  void StartOpening();
  ~MixerAudio() override;
  MixerAudio(const MixerAudio&) = delete;
  MixerAudio& operator=(const MixerAudio&) = delete;

  // Whether the device opened (waiting for it if it is still opening).
  bool Open() const {
    Settle();
    return open_;
  }
  // Takes the device if it is ready, without waiting for it; true once it has been taken (or
  // found missing).
  bool TakeIfReady();
  // On destruction, stop every sound but leave the device open: the process is about to end,
  // and closing would wait for the audio thread to wake.
  void LeaveDeviceOpen() { leaveOpen_ = true; }

  void Play(int voice, const AudioClipPtr& clip, bool loop, float volume) override;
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
  // A clip as the mixer plays it, made once the device is there: its own samples where they are
  // in the device's format (kept alive by the clip held here), else a converted copy.
  struct Converted {
    AudioClipPtr clip;
    std::vector<std::uint8_t> bytes;  // the converted copy, when one is needed
    bool loaded = false;              // handed to the mixer (chunk may still be null)
    Mix_Chunk* chunk = nullptr;
  };
  // A play asked for before the device was taken, with what was asked of its voice since.
  struct Pending {
    Converted* clip = nullptr;
    bool loop = false;
    float volume = 1;
    bool paused = false;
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
  static Started OpenDeviceBeside();  // OpenDevice on a thread of its own
  // Takes the opened device, waiting for it (or says in one line why there is none), and does
  // what was asked meanwhile.
  void Settle() const;
  bool Settling() const { return awaiting_; }
  void BeginOpening() const;
  void PlayPending() const;
  Converted* Kept(const AudioClipPtr& clip) const;  // null: the clip cannot be played (said in a line)
  Mix_Chunk* Loaded(Converted& c) const;
  void PlayNow(int voice, Converted& clip, bool loop, float volume) const;
  int FreeChannel() const;
  void ApplyVolume(const VoiceState& v) const;
  void ForgetFinished() const;
  void Hold() const;  // the suspension: every voice heard is paused and kept to resume

  // Settled by the first call that needs the device, const or not.
  mutable std::shared_future<Started> starting_;
  mutable bool awaiting_ = false;  // the subsystem is up and the device not yet taken
  mutable bool begun_ = false;     // the opening has started
  mutable const MixerLibrary* mix_ = nullptr;
  mutable bool open_ = false;
  mutable int deviceRate_ = 44100;
  mutable unsigned short deviceFormat_ = 0;
  mutable int deviceChannels_ = 2;
  mutable int channelCount_ = 32;
  bool leaveOpen_ = false;
  float master_ = 1;
  mutable std::map<const AudioClip*, std::unique_ptr<Converted>> chunks_;
  mutable std::map<int, VoiceState> voices_;
  mutable std::map<int, Pending> pending_;  // by voice, so in the order they were played
  bool suspended_ = false;
  mutable std::vector<int> heldChannels_;  // paused by the suspension, resumed when the game comes back
};

}  // namespace engine::sdl
