#pragma once
// The engine: one frame loop over the running scenes and the services the game reaches.
//
// Frame order, the same for every backend:
//   clock -> input sampled -> physics contacts -> UI presses and focus -> Start hooks -> Update ->
//   delayed calls due -> routines due -> animations -> render -> destroy queue -> pending scene load
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "platform/audio.h"
#include "platform/dates.h"
#include "platform/drawn.h"
#include "platform/files.h"
#include "platform/input.h"
#include "platform/physics.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "platform/time.h"

namespace engine {

class Animator;
class Canvas;
class Renderer;
class KeyValueStore;
class Behaviour;
class Button;
class PointerArea;

// What a backend hands the engine. Missing pieces get silent stand-ins.
struct EngineServices {
  std::unique_ptr<FileSystem> files;
  std::unique_ptr<KeyValueStore> store;
  std::unique_ptr<AudioDevice> audio;
  std::unique_ptr<AdvertService> adverts;
  std::unique_ptr<Shell> shell;
  std::unique_ptr<AndroidBridge> bridge;
  std::unique_ptr<DateService> dates;  // the device's local date when absent
  std::uint64_t randomSeed = 0x5eed;
};

class Engine {
 public:
  explicit Engine(EngineServices services);
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  // --- the frame ---
  void QueueInput(const InputEvent& e) { pendingInput_.push_back(e); }
  void Tick(double unscaledSeconds);
  void SetRenderer(Renderer* r) { renderer_ = r; }
  // In the background (see AppLifecycle) no frame runs: time stands still, nothing is drawn, the
  // sounds are held, and the store has been flushed. Tick only looks for the way back.
  bool Suspended() const { return suspended_; }
  bool QuitRequested() const { return quitRequested_; }
  void RequestQuit() { quitRequested_ = true; }

  // --- drawing follows marks ---
  // EveryFrame: the render phase always draws (screenshots, tests). MarkedFrames: it draws only
  // when something that can change the picture changed since the last drawn frame (the
  // interactive loop). None: it draws nothing and keeps the mark (a hidden window).
  enum class DrawPolicy { EveryFrame, MarkedFrames, None };
  // Ambient changes alone are drawn four times a second: a soft pulse then steps by a few levels
  // of 255, which the eye hardly tells from a smooth one, and the processor and the screen rest in
  // between. Once nothing but ambient changes has been drawn for two seconds (the player put the
  // phone down, or is thinking), twice a second; after five, not at all: the picture holds still
  // until something else changes, and that frame shows the decoration where it has got to (it
  // never stops running). A frame costs a software rasteriser ~9 ms, so 2% of a core over a 10-s
  // rest leaves room for about ten of them.
  static constexpr double kAmbientInterval = 0.25;
  static constexpr double kAmbientRestingInterval = 0.5;
  static constexpr double kAmbientRestAfter = 2.0;
  static constexpr double kAmbientStillAfter = 5.0;
  void SetDrawPolicy(DrawPolicy p) { drawPolicy_ = p; }
  DrawPolicy GetDrawPolicy() const { return drawPolicy_; }
  // The picture may have changed: the next render phase draws (inside AmbientMarks, the first one
  // past the ambient interval). Ignored while a frame is drawn.
  void MarkFrame();
  bool FrameMarked() const;
  // The count this engine's drawn fields mark (DrawnOwner gives it to the fields of a component
  // added to one of its objects).
  DrawnMarks* Marks() { return &marks_; }
  // Only ambient changes since the last drawn frame, and whether the interval for them has passed.
  bool AmbientMarked() const;
  bool AmbientFrameDue() const;
  void ClearFrameMark();
  // Real seconds until the next frame has work the game would notice: 0 while a frame is marked or
  // the last one drew a change, input waits, a scene load is pending or a routine of anything but
  // the decoration waits for the next frame; else until the soonest delayed call, posted task, routine's timed wait or ambient
  // frame; infinity when none is. Between those, frames change nothing on screen but the
  // decoration's progress, so a loop that sleeps may step the game less often.
  double SecondsUntilDue() const;
  // Whether the last Tick drew a frame, and how many frames have been drawn.
  bool LastFrameDrawn() const { return lastFrameDrawn_; }
  std::uint64_t DrawnFrames() const { return drawnFrames_; }

  // --- scenes by number ---
  void RegisterScene(int number, std::string name, SceneBuilder builder);
  // Replaces the running scene at the end of this frame; an unknown number logs and does nothing.
  void LoadScene(int number);
  // Loads at the end of the next frame; the flag turns true when the new scene runs.
  std::shared_ptr<AsyncOperation> LoadSceneAsync(int number);
  // Loads a scene now, outside any frame (start-up and tests).
  void LoadSceneNow(int number);
  Scene* ActiveScene() const { return active_.get(); }
  // Objects marked to outlive loads live here.
  Scene& PersistentScene() { return *persistent_; }
  void DontDestroyOnLoad(GameObject& object);
  bool HasScene(int number) const { return builders_.count(number) > 0; }
  int PendingSceneLoad() const { return pendingLoad_; }
  // Data kept for as long as this engine runs, one value of each type, made on first use: what
  // the game reads once a session and reuses at every scene load.
  template <class T>
  T& SessionData() {
    std::shared_ptr<void>& slot = sessionData_[std::type_index(typeid(T))];
    if (!slot) slot = std::make_shared<T>();
    return *static_cast<T*>(slot.get());
  }

  // --- finding objects in the running scenes (active scene first) ---
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  GameObject* Clone(const GameObject& original);
  void Destroy(GameObject* object);
  Camera* MainCamera() const;

  // --- delayed calls by operation name (scaled time), keyed by owner ---
  void Invoke(Behaviour& owner, std::string_view operation, double seconds);
  void CancelInvokes(const Behaviour& owner, std::string_view operation = {});
  bool IsInvoking(const Behaviour& owner, std::string_view operation) const;
  size_t PendingCallCount() const { return calls_.size(); }
  // A task on the main loop after `seconds` of real time (backend callbacks such as advert results).
  void Post(std::function<void()> task, double seconds = 0);

  // --- services ---
  Clock& Time() { return clock_; }
  const Clock& Time() const { return clock_; }
  Input& GetInput() { return input_; }
  Physics& GetPhysics() { return physics_; }
  AudioSystem& Audio() { return audio_; }
  KeyValueStore& Store() { return *services_.store; }
  // Closes the store file (its last try at saving what a refused write held back, and its word on
  // what is lost); the store is in memory from then on. For a process about to end.
  void CloseStore();
  FileSystem& Files() { return *services_.files; }
  AdvertService& Adverts() { return *services_.adverts; }
  Shell& GetShell() { return *services_.shell; }
  AndroidBridge& Bridge() { return *services_.bridge; }
  // Today's date, from the date service (the device's local date unless one was set).
  const DateService& Dates() const { return *services_.dates; }
  void SetDates(std::unique_ptr<DateService> dates);
  Random& GetRandom() { return random_; }
  // Reduce motion: every tween ends at once (the player's setting; motion only presents).
  void SetReduceMotion(bool on) { reduceMotion_ = on; }
  bool ReduceMotion() const { return reduceMotion_; }
  // The logical screen and its safe area, as the backend reports them. Scenes are laid out for the
  // shape in force when they are built.
  const ScreenShape& Screen() const { return screen_; }
  void SetScreen(const ScreenShape& shape) {
    screen_ = shape;
    pendingScreen_.reset();
  }
  // A new shape while a scene runs (a resized window): it takes effect when the next scene is
  // built, so the running scene keeps the layout it was built for.
  void RequestScreen(const ScreenShape& shape) { pendingScreen_ = shape; }

  // Engine-internal registries of active components.
  void RegisterCanvas(Canvas* c, bool active);
  void RegisterAnimator(Animator* a, bool active);
  const std::vector<Canvas*>& Canvases() const { return canvases_; }
  size_t LiveObjectCount() const;
  // This engine's object slots: every handle to one of its objects resolves through them.
  const ObjectTable& Objects() const { return *objects_; }
  const ObjectTablePtr& ObjectSlots() const { return objects_; }
  // The clock as routines see it: waits set now count from here.
  RoutineNow RoutineTime() const { return {clock_.FrameCount(), clock_.ScaledTicks(), clock_.UnscaledTicks()}; }

  // The UI element that takes a press at p (a button or an area), and the topmost element hit.
  GameObject* UiUnder(Vec2 p, GameObject** hit) const;

 private:
  std::map<std::type_index, std::shared_ptr<void>> sessionData_;
  struct DelayedCall {
    Ref<Behaviour> owner;
    std::string operation;
    std::int64_t dueTicks;
    std::uint64_t seq;
  };
  struct PostedTask {
    std::function<void()> task;
    std::int64_t dueTicks;
    std::uint64_t seq;
  };
  void DispatchPointer();
  void DispatchOtherFingers();
  void RunDelayedCalls();
  void RunAnimations();
  void SwitchScene(int number);
  void RunFrame(double unscaledSeconds);
  bool ResumeFromBackground(double& unscaledSeconds);
  void Suspend();

  // First, so that they outlive every object of the scenes below.
  ObjectTablePtr objects_ = ObjectTable::Make();
  DrawnMarks marks_;  // changes of this engine's drawn fields
  EngineServices services_;
  Clock clock_;
  Input input_;
  Physics physics_;
  AudioSystem audio_;
  Random random_;
  std::vector<InputEvent> pendingInput_;
  std::map<int, std::pair<std::string, SceneBuilder>> builders_;
  std::unique_ptr<Scene> persistent_;
  std::unique_ptr<Scene> active_;
  int pendingLoad_ = -1;
  int asyncLoad_ = -1;
  std::uint64_t asyncRequestFrame_ = 0;
  std::shared_ptr<AsyncOperation> asyncOp_;
  std::vector<DelayedCall> calls_;
  std::vector<PostedTask> tasks_;
  std::uint64_t seq_ = 0;
  std::vector<Canvas*> canvases_;
  std::vector<Animator*> animators_;
  Renderer* renderer_ = nullptr;
  DrawPolicy drawPolicy_ = DrawPolicy::EveryFrame;
  bool frameMarked_ = true;  // the first frame is always drawn
  bool drawing_ = false;
  std::uint64_t seenChanges_ = 0;  // the drawn-field changes counted when the last frame was drawn
  std::uint64_t seenAmbientChanges_ = 0;
  std::uint64_t seenEveryEngineChanges_ = 0;  // and of the changes counted for every engine
  std::uint64_t seenEveryEngineAmbient_ = 0;
  bool ambientMarked_ = false;
  std::int64_t lastDrawnTicks_ = 0;      // unscaled clock at the last drawn frame
  std::int64_t lastRealDrawTicks_ = 0;   // and at the last one drawn for a change not ambient
  bool lastFrameDrawn_ = false;
  std::uint64_t drawnFrames_ = 0;
  bool quitRequested_ = false;
  bool reduceMotion_ = false;
  ScreenShape screen_;
  std::optional<ScreenShape> pendingScreen_;
  bool suspended_ = false;
  double lastFrameSeconds_ = 0;
  // The UI element holding the current press.
  Ref<GameObject> pressedUi_;
  Ref<GameObject> dragTarget_;
  // Buttons held by fingers other than the pointer's, by finger.
  std::vector<std::pair<int, Ref<GameObject>>> fingerPresses_;
};

}  // namespace engine
