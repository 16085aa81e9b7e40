#pragma once
// The headless backend: a fixed frame step, time that moves only when asked, injected input and
// recorders for every side effect (sounds, vibrations, links, adverts, bridge calls, quits).
// Tests and tools drive the whole game through it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/gesture.h"
#include "platform/log.h"
#include "platform/services.h"

namespace engine::headless {

struct SoundEvent {
  std::string clip;
  std::string source;      // name of the object that played it
  float listenerVolume;    // the global volume at that moment: 0 means nobody heard it
  std::uint64_t frame;
  double time;             // real seconds since start
};

class RecordingShell : public Shell {
 public:
  void OpenURL(const std::string& url) override { links.push_back(url); }
  void Vibrate() override { ++vibrations; }
  void Quit() override { ++quits; }
  void SetResolution(int w, int h, bool full) override { resolutions.push_back({w, h, full}); }
  void SetClipboardText(const std::string& text) override { clipboard = text; }
  void ShowNotice(const std::string& text) override { notices.push_back(text); }

  struct Resolution { int width, height; bool fullScreen; };
  std::vector<std::string> links;
  int vibrations = 0;
  int quits = 0;
  std::vector<Resolution> resolutions;
  std::string clipboard;
  std::vector<std::string> notices;
};

// Adverts whose rewarded-video outcome the test chooses; every request is recorded by name.
class RecordingAdverts : public AdvertService {
 public:
  explicit RecordingAdverts(Engine*& engine) : engine_(engine) {}
  void ShowBanner() override { requests.push_back("banner"); }
  void HideBanner() override { requests.push_back("hide banner"); }
  void ShowInterstitial() override { requests.push_back("interstitial"); }
  void ShowLevelComplete() override { requests.push_back("level complete"); }
  void ShowLevelFailed() override { requests.push_back("level failed"); }
  bool IsRewardedVideoReady() const override { return videoReady; }
  bool ShowRewardedVideo(std::function<void(RewardedOutcome)> onResult) override;
  int Count(const std::string& request) const;

  std::vector<std::string> requests;
  bool videoReady = true;
  RewardedOutcome outcome = RewardedOutcome::Finished;
  double videoSeconds = 0.5;  // real time until the outcome arrives

 private:
  Engine*& engine_;
};

struct Options {
  std::string assetsFolder;  // packaged assets (ab.db, levels/, fonts/)
  std::string dataFolder;    // the persistent data folder; created when missing
  std::uint64_t seed = 1;
  double frameStep = 1.0 / 60.0;
  bool echoLog = false;      // also print the log to stderr
  bool echoProblems = false; // print the log's warnings and errors to stderr (a run from the command line)
};

class HeadlessPlatform {
 public:
  explicit HeadlessPlatform(Options options);
  ~HeadlessPlatform();

  Engine& GetEngine() { return *engine_; }
  const Options& GetOptions() const { return options_; }

  // Runs frames of the fixed step.
  void Step(int frames = 1);
  // Runs as many frames as fit in the seconds (rounded to the nearest frame).
  void Advance(double seconds);
  int FramesIn(double seconds) const;

  // Input, delivered at the start of the next frame. Positions are logical screen pixels.
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  // Press, one frame, release, one frame.
  void Tap(Vec2 p);
  // Presses at the first point, moves through the others `framesPerLeg` frames a leg, releases at
  // the last point; runs the frames.
  void Drag(const std::vector<Vec2>& points, int framesPerLeg = 4);
  engine::GestureDriver Gestures();
  void PressKey(Key key);  // down in the next frame, up in the one after; runs both
  void SetFocus(bool hasFocus);
  // The phone's lifecycle, delivered at the start of the next frame: one event, or the pair a
  // phone sends when the game leaves (will and did enter background) or comes back.
  void SendLifecycle(AppLifecycle phase);
  void EnterBackground();
  void EnterForeground();

  // Recorders.
  const std::vector<SoundEvent>& Sounds() const { return sounds_; }
  int CountSounds(const std::string& clip) const;
  void ClearSounds() { sounds_.clear(); }
  RecordingShell& GetShell() { return *shell_; }
  RecordingAdverts& GetAdverts() { return *adverts_; }
  DesktopAndroidBridge& GetBridge() { return *bridge_; }

 private:
  Options options_;
  Engine* enginePtr_ = nullptr;
  RecordingShell* shell_ = nullptr;
  RecordingAdverts* adverts_ = nullptr;
  DesktopAndroidBridge* bridge_ = nullptr;
  std::unique_ptr<Engine> engine_;
  std::vector<SoundEvent> sounds_;
  bool echoWas_ = true;
  LogLevel echoFromWas_ = LogLevel::Info;
};

}  // namespace engine::headless
