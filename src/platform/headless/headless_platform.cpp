/*
 * Builds an engine on recording services and drives it from code. The constructor hands the
 * services to the engine and keeps plain pointers to them, so the recorders can be read while the
 * engine lives. Input calls only queue events; Step ticks the engine by the fixed frame step, and
 * the tap, drag and key helpers do both.
 */
#include "platform/headless/headless_platform.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/store.h"

namespace engine::headless {

// The request is recorded even when no video is ready; in that case the callback is dropped and
// false returned.
bool RecordingAdverts::ShowRewardedVideo(std::function<void(RewardedOutcome)> onResult) {
  requests.push_back("rewarded video");
  if (!videoReady) return false;
  if (engine_ != nullptr) {
    // Copied now, so changing the outcome during the wait affects only later videos.
    const RewardedOutcome o = outcome;
    engine_->Post([onResult = std::move(onResult), o] { if (onResult) onResult(o); }, videoSeconds);
  }
  return true;
}

int RecordingAdverts::Count(const std::string& request) const {
  return static_cast<int>(std::count(requests.begin(), requests.end(), request));
}

HeadlessPlatform::HeadlessPlatform(Options options) : options_(std::move(options)) {
  // The log's echo settings are shared by the whole process, so they are kept here and put back by
  // the destructor.
  echoWas_ = Log::Echo();
  echoFromWas_ = Log::EchoFrom();
  Log::SetEcho(options_.echoLog || options_.echoProblems);
  // With both options set echoLog wins, and lines from Info up are echoed.
  Log::SetEchoFrom(options_.echoLog ? LogLevel::Info : LogLevel::Warning);
  EngineServices s;
  s.files = std::make_unique<FolderFileSystem>(options_.assetsFolder, options_.dataFolder);
  s.store = KeyValueStore::Open(s.files->PersistentDataPath() + "/prefs.db");
  auto shell = std::make_unique<RecordingShell>();
  shell_ = shell.get();
  // The adverts hold a reference to enginePtr_, not its value: it is still null here, because the
  // engine needs its services first, and is filled in once the engine exists.
  auto adverts = std::make_unique<RecordingAdverts>(enginePtr_);
  adverts_ = adverts.get();
  // The bridge is given the shell object itself. Moving the unique_ptr below passes on ownership
  // but leaves the object where it is, so that reference and shell_ stay good.
  auto bridge = std::make_unique<DesktopAndroidBridge>(*shell);
  bridge_ = bridge.get();
  s.shell = std::move(shell);
  s.adverts = std::move(adverts);
  s.bridge = std::move(bridge);
  s.randomSeed = options_.seed;
  engine_ = std::make_unique<Engine>(std::move(s));
  enginePtr_ = engine_.get();
  // A source without a clip is recorded under an empty clip name.
  engine_->Audio().SetPlayObserver([this](const AudioSource& src, float volume) {
    sounds_.push_back({src.clip ? src.clip->name : std::string(), src.Owner().Name(), volume,
                       engine_->Time().FrameCount(), engine_->Time().RealTime()});
  });
}

HeadlessPlatform::~HeadlessPlatform() {
  engine_.reset();  // the store's last lines, if any, are echoed as the run's
  Log::SetEcho(echoWas_);
  Log::SetEchoFrom(echoFromWas_);
}

void HeadlessPlatform::Step(int frames) {
  for (int i = 0; i < frames; ++i) engine_->Tick(options_.frameStep);
}

int HeadlessPlatform::FramesIn(double seconds) const {
  // At a step of 1/60, 0.5 seconds gives 30 frames. Rounding keeps a quotient that falls just
  // under a whole number from losing a frame.
  return static_cast<int>(std::llround(seconds / options_.frameStep));
}

void HeadlessPlatform::Advance(double seconds) { Step(FramesIn(seconds)); }

void HeadlessPlatform::PointerDown(Vec2 p) { engine_->QueueInput(engine::PointerDown{p, 0}); }
void HeadlessPlatform::PointerMove(Vec2 p) { engine_->QueueInput(engine::PointerMove{p}); }
void HeadlessPlatform::PointerUp(Vec2 p) { engine_->QueueInput(engine::PointerUp{p, 0}); }

// The callbacks capture this platform, so the driver must not outlive it.
engine::GestureDriver HeadlessPlatform::Gestures() {
  return {[this](Vec2 p) { PointerDown(p); }, [this](Vec2 p) { PointerMove(p); }, [this](Vec2 p) { PointerUp(p); },
          [this] { Step(); }};
}

void HeadlessPlatform::Tap(Vec2 p) { Gestures().Tap(p); }

void HeadlessPlatform::Drag(const std::vector<Vec2>& points, int framesPerLeg) { Gestures().Drag(points, framesPerLeg); }

void HeadlessPlatform::PressKey(Key key) {
  engine_->QueueInput(engine::KeyDown{key});
  Step();
  engine_->QueueInput(engine::KeyUp{key});
  Step();
}

void HeadlessPlatform::SetFocus(bool hasFocus) { engine_->QueueInput(engine::FocusChange{hasFocus}); }

void HeadlessPlatform::SendLifecycle(AppLifecycle phase) { engine_->QueueInput(LifecycleChange{phase}); }

void HeadlessPlatform::EnterBackground() {
  SendLifecycle(AppLifecycle::WillEnterBackground);
  SendLifecycle(AppLifecycle::DidEnterBackground);
}

void HeadlessPlatform::EnterForeground() {
  SendLifecycle(AppLifecycle::WillEnterForeground);
  SendLifecycle(AppLifecycle::DidEnterForeground);
}

int HeadlessPlatform::CountSounds(const std::string& clip) const {
  return static_cast<int>(std::count_if(sounds_.begin(), sounds_.end(), [&](const SoundEvent& e) { return e.clip == clip; }));
}

}  // namespace engine::headless
