#pragma once
// The engine's audio device in a web page, on the browser's own audio graph: each clip becomes an
// audio buffer once, each voice a buffer source with its own gain, mixed by the browser's audio
// thread (nothing is mixed in the game's code, and nothing runs on the page's thread while sound
// plays). Looped clips (the music) play on an output with a long buffer, which the browser wakes
// for only a few times a second; the others (a tap's sounds) on a prompt one that runs only while
// they play or a finger is on the game. The page makes both outputs (quillorySound, see page.js)
// and runs or stops each as the game needs it (see Outputs). A short sound played while muted is
// silent and not kept for later, as in the mixer. Without the outputs the game runs silent.
#include <map>
#include <string>

#include "platform/audio.h"

namespace engine::web {

class BrowserAudio : public AudioDevice {
 public:
  // What Outputs() asks of the page: the music's output heard, the prompt one heard, and whether
  // the sound is on at all (not muted, the game in front), so that a touch may wake the prompt one.
  static constexpr int kMusicHeard = 1;
  static constexpr int kEffectsHeard = 2;
  static constexpr int kSoundOn = 4;

  BrowserAudio();
  BrowserAudio(const BrowserAudio&) = delete;
  BrowserAudio& operator=(const BrowserAudio&) = delete;

  bool Open() const { return open_; }
  // The page's audio graph is made at once.
  void StartOpening() {}
  bool TakeIfReady() { return true; }
  void LeaveDeviceOpen() {}  // a page's sound ends with the page

  void Play(int voice, const AudioClipPtr& clip, bool loop, float volume) override;
  void Pause(int voice) override;
  void Resume(int voice) override;
  void Stop(int voice) override;
  void SetVolume(int voice, float volume) override;
  void SetMasterVolume(float volume) override;
  void SetSuspended(bool suspended) override;

  // Voices being heard right now (playing, not paused).
  int PlayingVoiceCount() const;
  // Whether anything can be heard now: a voice playing while the game is in front and not muted.
  bool Audible() const { return (Outputs() & (kMusicHeard | kEffectsHeard)) != 0; }
  // Which of the page's outputs must run (kMusicHeard, kEffectsHeard, kSoundOn).
  int Outputs() const;

 private:
  struct Clip {
    std::string name;
    size_t sampleCount = 0;
    int id = -1;  // the page's audio buffer; -1 when the clip cannot play
  };
  int ClipFor(const AudioClip& clip);

  bool open_ = false;
  float master_ = 1;
  bool suspended_ = false;
  std::map<const AudioClip*, Clip> clips_;
};

}  // namespace engine::web
