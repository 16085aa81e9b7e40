/*
 * Runs the game one frame at a time and decides when a frame needs drawing. Tick() hands queued
 * input to RunFrame(), which steps physics, dispatches pointers, runs starts, updates, delayed
 * calls, routines and animations, then draws if marked, frees destroyed objects and switches scene
 * last. Two scenes live side by side: a persistent one that outlasts switches and an active one
 * that SwitchScene() replaces. Change counts, kept per engine and once for all engines, are
 * compared with the values seen at the last drawn frame. Delayed calls follow scaled time and
 * belong to a behaviour; posted tasks follow unscaled time and have no owner.
 */
#include "platform/engine.h"

#include <algorithm>
#include <atomic>
#include <limits>
#include <optional>

#include "platform/animator.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/store.h"
#include "platform/ui.h"

namespace engine {

namespace {
// Silent stand-ins for services a backend did not provide.
class NullAdverts : public AdvertService {
 public:
  void ShowBanner() override {}
  void HideBanner() override {}
  void ShowInterstitial() override {}
  void ShowLevelComplete() override {}
  void ShowLevelFailed() override {}
  bool IsRewardedVideoReady() const override { return false; }
  // False tells the caller that no video started; the callback is dropped and never called.
  bool ShowRewardedVideo(std::function<void(RewardedOutcome)>) override { return false; }
};

class NullShell : public Shell {
 public:
  void OpenURL(const std::string&) override {}
  void Vibrate() override {}
  void Quit() override {}
  void SetResolution(int, int, bool) override {}
  void SetClipboardText(const std::string&) override {}
  void ShowNotice(const std::string&) override {}
};

class MemoryFiles : public FolderFileSystem {
 public:
  MemoryFiles() : FolderFileSystem("assets", "/tmp/quillory-data") {}
};
}  // namespace

Engine::Engine(EngineServices services)
    : services_(std::move(services)), audio_(services_.audio.get()), random_(services_.randomSeed) {
  if (!services_.files) services_.files = std::make_unique<MemoryFiles>();
  if (!services_.store) services_.store = KeyValueStore::InMemory();
  if (!services_.adverts) services_.adverts = std::make_unique<NullAdverts>();
  if (!services_.shell) services_.shell = std::make_unique<NullShell>();
  // The bridge is built on a reference to the shell, so the shell must be filled in first.
  if (!services_.bridge) services_.bridge = std::make_unique<DesktopAndroidBridge>(*services_.shell);
  if (!services_.dates) services_.dates = std::make_unique<LocalDateService>();
  persistent_ = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
}

// Puts an empty in-memory store in place rather than null, because Suspend() still calls Flush()
// on whatever store is there.
void Engine::CloseStore() {
  services_.store = KeyValueStore::InMemory();
}

void Engine::SetDates(std::unique_ptr<DateService> dates) {
  services_.dates = dates ? std::move(dates) : std::make_unique<LocalDateService>();
}

// Both scenes were built with a reference to this engine, so they are torn down here, while the
// engine's other members still exist.
Engine::~Engine() {
  active_.reset();
  persistent_.reset();
}

namespace {
// Changes made where no engine is known (a shared texture, a field made outside any scene),
// counted for every engine: each draws when the count moved since its last drawn frame.
DrawnMarks g_everyEngine;
// A depth rather than a flag, so that leaving an inner ambient scope does not end the outer one.
// Being per thread, it leaves marks made on other threads alone.
thread_local int t_ambientDepth = 0;
thread_local DrawnMarks* t_drawnOwner = nullptr;
}  // namespace

void MarkFrame() { MarkFrame(nullptr); }

// Relaxed order is enough: readers only ask whether the count moved, and no other data is
// published through it.
void MarkFrame(DrawnMarks* marks) {
  DrawnMarks& m = marks != nullptr ? *marks : g_everyEngine;
  (t_ambientDepth > 0 ? m.ambient : m.changes).fetch_add(1, std::memory_order_relaxed);
}

// The previous owner is kept and restored, so scopes nest; they must end in the reverse order of
// their start, on the same thread.
DrawnOwner::DrawnOwner(DrawnMarks* marks) : previous_(t_drawnOwner) { t_drawnOwner = marks; }
DrawnOwner::~DrawnOwner() { t_drawnOwner = previous_; }
DrawnMarks* DrawnOwner::Current() { return t_drawnOwner; }

// Passing false adds nothing to the depth, but it does not cancel an enclosing ambient scope
// either.
AmbientMarks::AmbientMarks(bool ambient) : ambient_(ambient) {
  if (ambient_) ++t_ambientDepth;
}
AmbientMarks::~AmbientMarks() {
  if (ambient_) --t_ambientDepth;
}
bool AmbientMarks::Active() { return t_ambientDepth > 0; }

// Marks made while the renderer runs are ignored; otherwise drawing would ask for the next frame
// itself and the loop would never rest.
void Engine::MarkFrame() {
  if (drawing_) return;
  (AmbientMarks::Active() ? ambientMarked_ : frameMarked_) = true;
}

// A change can arrive three ways: the flag set by Engine::MarkFrame(), this engine's own count, or
// the count shared by every engine. Counts are compared for being different from the last seen
// value, so they never need resetting.
bool Engine::FrameMarked() const {
  return frameMarked_ || marks_.changes.load(std::memory_order_relaxed) != seenChanges_ ||
         g_everyEngine.changes.load(std::memory_order_relaxed) != seenEveryEngineChanges_;
}

bool Engine::AmbientMarked() const {
  return ambientMarked_ || marks_.ambient.load(std::memory_order_relaxed) != seenAmbientChanges_ ||
         g_everyEngine.ambient.load(std::memory_order_relaxed) != seenEveryEngineAmbient_;
}

// Paces decoration by the time since the last frame drawn for a real change: kAmbientInterval at
// first, kAmbientRestingInterval from kAmbientRestAfter on, and no ambient frames once
// kAmbientStillAfter has passed. A real change starts the sequence over.
bool Engine::AmbientFrameDue() const {
  if (!AmbientMarked()) return false;
  const std::int64_t now = clock_.UnscaledTicks();
  if (now - lastRealDrawTicks_ >= Clock::ToTicks(kAmbientStillAfter)) return false;
  const bool resting = now - lastRealDrawTicks_ >= Clock::ToTicks(kAmbientRestAfter);
  return now - lastDrawnTicks_ >= Clock::ToTicks(resting ? kAmbientRestingInterval : kAmbientInterval);
}

// Tells how many real seconds may pass before the next frame has work: 0 means at once, infinity
// means that nothing is scheduled. It gathers the earliest due time on the scaled and the unscaled
// clock separately, since the two can only be compared after conversion.
double Engine::SecondsUntilDue() const {
  if (!pendingInput_.empty() || pendingLoad_ >= 0 || asyncLoad_ >= 0 || FrameMarked()) return 0;
  // A frame drawn for a change (not the decoration's): whatever moved may move again next frame (an
  // animation marks each frame only as it runs).
  if (lastFrameDrawn_ && lastDrawnTicks_ == lastRealDrawTicks_) return 0;
  RoutineWake wake;
  for (const DelayedCall& c : calls_)
    if (c.owner.Valid()) wake.scaledUntil = std::min(wake.scaledUntil, c.dueTicks);
  for (const PostedTask& t : tasks_) wake.unscaledUntil = std::min(wake.unscaledUntil, t.dueTicks);
  bool everyFrame = false;
  auto visit = [&](Behaviour& b) {
    RoutineWake own;
    b.AddRoutineWakes(own);
    // A routine that resumes each frame keeps the loop awake, unless its behaviour is ambient;
    // decoration is paced by the ambient interval below.
    if (own.nextFrame && !b.Ambient()) everyFrame = true;
    wake.scaledUntil = std::min(wake.scaledUntil, own.scaledUntil);
    wake.unscaledUntil = std::min(wake.unscaledUntil, own.unscaledUntil);
  };
  persistent_->ForEachLive(visit);
  if (active_) active_->ForEachLive(visit);
  if (everyFrame) return 0;
  const std::int64_t now = clock_.UnscaledTicks();
  double seconds = std::numeric_limits<double>::infinity();
  if (wake.unscaledUntil != INT64_MAX) seconds = std::min(seconds, Clock::ToSeconds(wake.unscaledUntil - now));
  // Scaled time runs at TimeScale(), so 1 scaled second at scale 0.5 is 2 real seconds. At scale 0
  // it stands still, so scaled waits set no limit, which also avoids dividing by zero.
  if (wake.scaledUntil != INT64_MAX && clock_.TimeScale() > 0)
    seconds = std::min(seconds, Clock::ToSeconds(wake.scaledUntil - clock_.ScaledTicks()) / clock_.TimeScale());
  // These bands must match AmbientFrameDue(); if they differed, the loop would wake with nothing
  // to draw or sleep past a due frame.
  if (AmbientMarked() && now - lastRealDrawTicks_ < Clock::ToTicks(kAmbientStillAfter)) {
    const bool resting = now - lastRealDrawTicks_ >= Clock::ToTicks(kAmbientRestAfter);
    const std::int64_t next = lastDrawnTicks_ + Clock::ToTicks(resting ? kAmbientRestingInterval : kAmbientInterval);
    seconds = std::min(seconds, Clock::ToSeconds(next - now));
  }
  // Something already overdue gives a negative wait, which counts as due now.
  return std::max(seconds, 0.0);
}

// Takes the current counts as seen instead of zeroing them: the shared count is also compared by
// other engines, which would take a reset for a change or miss one.
void Engine::ClearFrameMark() {
  frameMarked_ = false;
  ambientMarked_ = false;
  seenChanges_ = marks_.changes.load(std::memory_order_relaxed);
  seenAmbientChanges_ = marks_.ambient.load(std::memory_order_relaxed);
  seenEveryEngineChanges_ = g_everyEngine.changes.load(std::memory_order_relaxed);
  seenEveryEngineAmbient_ = g_everyEngine.ambient.load(std::memory_order_relaxed);
}

// ------------------------------------------------------------------ the frame

void Engine::Tick(double unscaledSeconds) {
  // While suspended, a tick runs no frame until a foreground event is queued.
  // ResumeFromBackground() takes the duration by reference and may shorten it for the frame that
  // follows.
  if (suspended_ && !ResumeFromBackground(unscaledSeconds)) return;
  RunFrame(unscaledSeconds);
  if (input_.InBackground()) {
    // One more frame with no time passing lets what the last events handed over by flag (a word
    // released by the lost focus, the completion check after it) reach the store before the game
    // stops; then nothing runs until it comes back.
    RunFrame(0);
    Suspend();
  }
}

// Finds the first lifecycle change to a foreground phase and drops the input queued before it.
// With touch, quit, foreground, touch queued, the quit is remembered, the first two events go, and
// the last two reach the coming frame.
bool Engine::ResumeFromBackground(double& unscaledSeconds) {
  auto back = std::find_if(pendingInput_.begin(), pendingInput_.end(), [](const InputEvent& e) {
    auto* l = std::get_if<LifecycleChange>(&e);
    return l != nullptr && !IsBackground(l->phase);
  });
  const bool quit = std::any_of(pendingInput_.begin(), back, [](const InputEvent& e) { return std::holds_alternative<QuitRequest>(e); });
  if (quit) quitRequested_ = true;
  // What happened while hidden (touches, keys) was not meant for the game.
  pendingInput_.erase(pendingInput_.begin(), back);
  // With no foreground event everything was erased above, so an empty queue means the game stays
  // suspended.
  if (pendingInput_.empty()) return false;
  suspended_ = false;
  audio_.SetSuspended(false);
  // However long the game was away, the frame that brings it back lasts no longer than the last one.
  if (lastFrameSeconds_ > 0) unscaledSeconds = std::min(unscaledSeconds, lastFrameSeconds_);
  Log::Info("the game is back in the foreground");
  return true;
}

// A failed flush is only logged; the engine is suspended all the same.
void Engine::Suspend() {
  suspended_ = true;
  audio_.SetSuspended(true);
  if (!services_.store->Flush()) Log::Error("the game went to the background with progress that could not be saved");
  Log::Info("the game went to the background");
}

void Engine::RunFrame(double unscaledSeconds) {
  // The zero-length frame that Tick() runs before suspending is not recorded, so the cap used on
  // return is still the length of a real frame.
  if (unscaledSeconds > 0) lastFrameSeconds_ = unscaledSeconds;
  clock_.BeginFrame(unscaledSeconds);

  // The pointer is sampled once a frame, so a press that follows a cancelled one waits for the
  // next frame: the cancelled press ends where its finger last was.
  auto cancel = std::find_if(pendingInput_.begin(), pendingInput_.end(), [](const InputEvent& e) {
    auto* c = std::get_if<PointerCancel>(&e);
    return c != nullptr && c->finger == 0;
  });
  // Without a cancel the search starts at the end and the whole queue belongs to this frame. With
  // down, cancel, move, up, this frame takes down and cancel, and the next takes move and up.
  auto later = std::find_if(cancel == pendingInput_.end() ? cancel : cancel + 1, pendingInput_.end(), [](const InputEvent& e) {
    return std::holds_alternative<PointerDown>(e) || std::holds_alternative<PointerMove>(e);
  });
  // Copied before the erase, which invalidates the iterators.
  std::vector<InputEvent> thisFrame(pendingInput_.begin(), later);
  pendingInput_.erase(pendingInput_.begin(), later);
  input_.BeginFrame(thisFrame);
  if (input_.QuitRequested()) quitRequested_ = true;

  // Contacts first: what a body moved through in the last frame counts before a release this
  // frame ends the press.
  physics_.Step();

  DispatchPointer();
  for (bool focus : input_.FocusChanges()) {
    persistent_->DispatchFocus(focus);
    if (active_) active_->DispatchFocus(focus);
  }

  // Starts run in both scenes before any update, so an update in one scene can rely on the starts
  // just run in the other.
  persistent_->RunStarts();
  if (active_) active_->RunStarts();
  persistent_->RunUpdates();
  if (active_) active_->RunUpdates();

  RunDelayedCalls();

  persistent_->RunRoutines();
  if (active_) active_->RunRoutines();

  RunAnimations();

  lastFrameDrawn_ = false;
  // In the background nothing is drawn; the first frame back is.
  if (input_.InBackground()) frameMarked_ = true;
  if (renderer_ != nullptr && !input_.InBackground() && drawPolicy_ != DrawPolicy::None &&
      (FrameMarked() || AmbientFrameDue() || drawPolicy_ == DrawPolicy::EveryFrame)) {
    // Noted before ClearFrameMark() wipes the evidence. A frame drawn only for decoration leaves
    // this time behind lastDrawnTicks_, which is how SecondsUntilDue() tells the two kinds apart.
    if (FrameMarked()) lastRealDrawTicks_ = clock_.UnscaledTicks();
    drawing_ = true;
    renderer_->Render(*this);
    drawing_ = false;
    ClearFrameMark();  // what the drawing itself set (scratch labels) is no change
    lastDrawnTicks_ = clock_.UnscaledTicks();
    lastFrameDrawn_ = true;
    ++drawnFrames_;
  }

  // Destroyed objects are flushed only after every phase and the drawing are done.
  persistent_->FlushDestroyed();
  if (active_) active_->FlushDestroyed();

  // An asynchronous load waits for a frame later than the one that asked for it, so the requester
  // can see its operation unfinished for a while.
  if (asyncLoad_ >= 0 && clock_.FrameCount() > asyncRequestFrame_) {
    const int n = asyncLoad_;
    auto op = asyncOp_;
    asyncLoad_ = -1;
    asyncOp_.reset();
    // A plain LoadScene() made meanwhile wins; the operation is still reported as done.
    if (pendingLoad_ < 0) pendingLoad_ = n;
    if (op) {
      op->isDone = true;
      op->progress = 1;
    }
  }
  if (pendingLoad_ >= 0) {
    const int n = pendingLoad_;
    // Cleared before the switch, so a LoadScene() made while the new scene is being built is kept
    // for the end of the next frame.
    pendingLoad_ = -1;
    SwitchScene(n);
  }
}

// ------------------------------------------------------------------ scenes

void Engine::RegisterScene(int number, std::string name, SceneBuilder builder) {
  builders_[number] = {std::move(name), std::move(builder)};
}

// Only notes the number; the switch comes at the end of RunFrame(), so the calling scene lives
// through the rest of the frame. The last valid request in a frame wins.
void Engine::LoadScene(int number) {
  if (!HasScene(number)) {
    Log::Error("LoadScene: there is no scene number " + std::to_string(number));
    return;
  }
  pendingLoad_ = number;
}

std::shared_ptr<AsyncOperation> Engine::LoadSceneAsync(int number) {
  auto op = std::make_shared<AsyncOperation>();
  if (!HasScene(number)) {
    Log::Error("LoadSceneAsync: there is no scene number " + std::to_string(number));
    return op;  // never done
  }
  asyncLoad_ = number;
  asyncRequestFrame_ = clock_.FrameCount();
  asyncOp_ = op;
  return op;
}

// Unlike LoadScene(), this destroys the active scene within the call, so pointers into that scene
// are dead on return.
void Engine::LoadSceneNow(int number) {
  if (!HasScene(number)) {
    Log::Error("LoadScene: there is no scene number " + std::to_string(number));
    return;
  }
  SwitchScene(number);
}

void Engine::SwitchScene(int number) {
  // The old scene ends with everything it scheduled; persistent objects and static state stay.
  active_.reset();
  // A waiting screen change is applied between the scenes, so the new one is built against the new
  // values.
  if (pendingScreen_) {
    screen_ = *pendingScreen_;
    pendingScreen_.reset();
  }
  // Calls owned by behaviours of the old scene go with it. Posted tasks have no owner and stay
  // queued.
  std::erase_if(calls_, [](const DelayedCall& c) { return !c.owner.Valid(); });
  pressedUi_ = nullptr;
  dragTarget_ = nullptr;
  fingerPresses_.clear();
  // The result is used without a check: callers must have confirmed the number with HasScene().
  auto it = builders_.find(number);
  MarkFrame();  // a new scene: a new picture
  // active_ is set before the builder runs, so Find() and Clone() called from the builder already
  // work on the new scene.
  active_ = std::make_unique<Scene>(*this, number, it->second.first);
  active_->BeginBuild();
  it->second.second(*active_);
  active_->EndBuild();
}

void Engine::DontDestroyOnLoad(GameObject& object) { persistent_->Adopt(object); }

// The active scene is searched first, so its object hides a persistent one of the same name.
GameObject* Engine::Find(std::string_view name) const {
  if (active_)
    if (GameObject* o = active_->Find(name)) return o;
  return persistent_->Find(name);
}

GameObject* Engine::FindWithTag(std::string_view tag) const {
  if (active_)
    if (GameObject* o = active_->FindWithTag(tag)) return o;
  return persistent_->FindWithTag(tag);
}

std::vector<GameObject*> Engine::FindAllWithTag(std::string_view tag) const {
  std::vector<GameObject*> out;
  if (active_) active_->FindAllWithTag(tag, out);
  persistent_->FindAllWithTag(tag, out);
  return out;
}

// The copy goes into the active scene even when the original is persistent, and so ends with that
// scene.
GameObject* Engine::Clone(const GameObject& original) {
  Scene* target = active_ ? active_.get() : persistent_.get();
  return target->Clone(original);
}

void Engine::Destroy(GameObject* object) {
  if (object == nullptr) {
    Log::Warning("Destroy: no object given");
    return;
  }
  // The object's own scene does the work, so persistent and active objects are handled alike.
  object->GetScene().Destroy(object);
}

Camera* Engine::MainCamera() const {
  GameObject* o = FindWithTag("MainCamera");
  return o != nullptr ? o->GetComponent<Camera>() : nullptr;
}

size_t Engine::LiveObjectCount() const {
  return persistent_->ObjectCount() + (active_ ? active_->ObjectCount() : 0);
}

// ------------------------------------------------------------------ delayed calls

void Engine::Invoke(Behaviour& owner, std::string_view operation, double seconds) {
  // The name is checked when scheduling, so a misspelt operation is reported here and not when it
  // falls due.
  const OperationTable* ops = owner.Operations();
  if (ops == nullptr || !ops->Has(operation)) {
    Log::Warning("Invoke: no operation \"" + std::string(operation) + "\" on \"" + owner.Owner().Name() + "\"");
    return;
  }
  calls_.push_back({Ref<Behaviour>(&owner), std::string(operation), clock_.ScaledTicks() + Clock::ToTicks(seconds), ++seq_});
}

// An empty operation name cancels everything this owner has scheduled.
void Engine::CancelInvokes(const Behaviour& owner, std::string_view operation) {
  std::erase_if(calls_, [&](const DelayedCall& c) {
    return c.owner.Get() == &owner && (operation.empty() || c.operation == operation);
  });
}

bool Engine::IsInvoking(const Behaviour& owner, std::string_view operation) const {
  return std::any_of(calls_.begin(), calls_.end(), [&](const DelayedCall& c) {
    return c.owner.Get() == &owner && (operation.empty() || c.operation == operation);
  });
}

// Uses unscaled time, so a task still falls due while the time scale is 0.
void Engine::Post(std::function<void()> task, double seconds) {
  tasks_.push_back({std::move(task), clock_.UnscaledTicks() + Clock::ToTicks(seconds), ++seq_});
}

namespace {
// Takes out the earliest entry due by `now` among those scheduled before `cutoff`, oldest first on ties.
template <class Entry>
std::optional<Entry> PopEarliestDue(std::vector<Entry>& list, std::uint64_t cutoff, std::int64_t now) {
  // With cutoff 5 and now 40, entries (seq 1, due 50), (2, 30), (3, 30) and (7, 10) give 2, then
  // 3, then nothing: 1 is not due yet and 7 came after the cutoff.
  auto best = list.end();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->seq > cutoff || it->dueTicks > now) continue;
    if (best == list.end() || it->dueTicks < best->dueTicks || (it->dueTicks == best->dueTicks && it->seq < best->seq))
      best = it;
  }
  if (best == list.end()) return std::nullopt;
  // The entry leaves the list before its caller runs it, so the callback is free to add to or
  // erase from the list.
  Entry e = std::move(*best);
  list.erase(best);
  return e;
}
}  // namespace

void Engine::RunDelayedCalls() {
  // Calls scheduled while this phase runs wait for the next frame, even with no delay. One at a
  // time: a call may cancel or add others.
  const std::uint64_t cutoff = seq_;
  while (auto call = PopEarliestDue(calls_, cutoff, clock_.ScaledTicks()))
    if (Behaviour* b = call->owner.Get()) b->CallOperation(call->operation);
  std::erase_if(calls_, [](const DelayedCall& c) { return !c.owner.Valid(); });

  // Tasks use the cutoff taken before the calls ran, so a task posted by one of those calls also
  // waits for the next frame.
  while (auto task = PopEarliestDue(tasks_, cutoff, clock_.UnscaledTicks()))
    if (task->task) task->task();
}

// ------------------------------------------------------------------ animations

void Engine::RegisterAnimator(Animator* a, bool active) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (active && it == animators_.end()) animators_.push_back(a);
  // The slot is emptied, not erased, because this can happen during RunAnimations(), where erasing
  // would shift the entries still to come.
  if (!active && it != animators_.end()) *it = nullptr;
}

void Engine::RunAnimations() {
  const double scaled = clock_.DeltaTime(), unscaled = clock_.UnscaledDeltaTime();
  // The count is fixed up front, so an animator registered during the loop first advances next
  // frame. Indexing stays valid even if that registration reallocates the list.
  const size_t n = animators_.size();
  for (size_t i = 0; i < n; ++i)
    if (animators_[i] != nullptr) animators_[i]->Advance(scaled, unscaled);
  std::erase(animators_, nullptr);
}

// ------------------------------------------------------------------ UI pointer dispatch

void Engine::RegisterCanvas(Canvas* c, bool active) {
  auto it = std::find(canvases_.begin(), canvases_.end(), c);
  if (active && it == canvases_.end()) {
    canvases_.push_back(c);
    // Stable, so canvases of equal sortOrder keep their registration order; UiUnder() walks from
    // the back and tries the later one first.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](Canvas* a, Canvas* b) { return a->sortOrder < b->sortOrder; });
  }
  if (!active && it != canvases_.end()) canvases_.erase(it);
}

namespace {
bool IsPointerTarget(const GameObject& o) {
  if (o.GetComponent<Button>() != nullptr || o.GetComponent<PointerArea>() != nullptr) return true;
  const Image* img = o.GetComponent<Image>();
  return img != nullptr && img->raycastTarget;
}

// The topmost element under the point: later siblings and children draw over earlier ones.
GameObject* HitTest(GameObject& o, Vec2 p) {
  // An inactive or dying object hides its whole branch from the pointer.
  if (!o.ActiveInHierarchy() || o.PendingDestroy()) return nullptr;
  const auto& ch = o.Children();
  // Children are tried before the object's own box and are not limited by it, so a child that
  // sticks out of its parent can still be hit.
  for (size_t i = ch.size(); i-- > 0;)
    if (GameObject* hit = HitTest(*ch[i], p)) return hit;
  const UIRect* rect = o.GetComponent<UIRect>();
  if (rect != nullptr && IsPointerTarget(o) && rect->ScreenBox().Contains(p)) return &o;
  return nullptr;
}

// Climbs from the element hit to the nearest ancestor that reacts, so a press on an image inside a
// button reaches the button. Null means the hit element merely blocks what lies behind it.
GameObject* Handler(GameObject* hit) {
  for (GameObject* o = hit; o != nullptr; o = o->Parent())
    if (o->GetComponent<Button>() != nullptr || o->GetComponent<PointerArea>() != nullptr) return o;
  return nullptr;
}

// Lets go of a pressed button; a release still over it (and not a cancel) clicks it.
void ReleaseButton(GameObject& handler, Vec2 at, bool cancelled) {
  auto* button = handler.GetComponent<Button>();
  if (button == nullptr) return;
  const bool wasPressed = button->Pressed();
  // The pressed state is read first and cleared before the bindings fire, so the button is already
  // released when they run.
  button->SetPressed(false);
  const UIRect* rect = handler.GetComponent<UIRect>();
  if (!cancelled && wasPressed && button->interactable && handler.ActiveInHierarchy() && rect != nullptr &&
      rect->ScreenBox().Contains(at)) {
    // Copy: an operation may rebind or destroy the button.
    const auto bindings = button->onClick;
    for (const auto& b : bindings) b.Fire();
  }
}
}  // namespace

// Reports two things: the return value is the object that reacts, while hit is the topmost element
// even if nothing reacts. DispatchPointer() needs both to tell a blocked press from one on empty
// space.
GameObject* Engine::UiUnder(Vec2 p, GameObject** hit) const {
  GameObject* top = nullptr;
  for (size_t i = canvases_.size(); i-- > 0 && top == nullptr;) top = HitTest(canvases_[i]->Owner(), p);
  if (hit != nullptr) *hit = top;
  return Handler(top);
}

void Engine::DispatchPointer() {
  for (const auto& t : input_.PointerTransitions()) {
    if (t.button != 0) continue;
    if (t.down) {
      GameObject* hit = nullptr;
      GameObject* handler = UiUnder(t.position, &hit);
      pressedUi_ = handler;
      dragTarget_ = nullptr;
      if (handler != nullptr) {
        if (auto* area = handler->GetComponent<PointerArea>()) {
          for (const auto& b : area->onDown) b.Fire();
        }
        // A button that is not interactable is left unpressed, so enabling it before the release
        // does not produce a click.
        if (auto* button = handler->GetComponent<Button>()) button->SetPressed(button->interactable);
      } else if (hit == nullptr) {
        // The world gets the press only where no UI element was hit; an image that merely blocks
        // keeps it from the bodies below.
        if (Camera* cam = MainCamera()) {
          const Vec3 w = cam->ScreenToWorldPoint(Vec3(t.position, 0));
          auto under = physics_.OverlapPoint(Vec2(w));
          if (!under.empty()) dragTarget_ = &under.front()->Owner();
        }
      }
    } else {
      // A release, or a cancel: the press is taken away, so an area's press ends as a focus change
      // ends it and a button lets go without a click; a release that may still come belongs to
      // no press.
      GameObject* handler = pressedUi_.Get();
      // Forgotten before the bindings fire, so a press is ended only once.
      pressedUi_ = nullptr;
      dragTarget_ = nullptr;
      if (handler == nullptr) continue;
      // The area is told of the end wherever the pointer is, unlike a button, which must still be
      // under it to click.
      if (auto* area = handler->GetComponent<PointerArea>()) {
        for (const auto& b : area->onUp) b.Fire();
      }
      ReleaseButton(*handler, t.position, t.cancel);
    }
  }
  // Runs after the main pointer, so the check for a pressed area sees this frame's state.
  DispatchOtherFingers();
  if (GameObject* drag = dragTarget_.Get(); drag != nullptr && input_.GetMouseButton(0) && drag->ActiveInHierarchy()) {
    // The size is read anew each round because OnMouseDrag() may change the component list.
    for (size_t i = 0; i < drag->Components().size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(drag->Components()[i].get()); b != nullptr && b->IsActiveAndEnabled())
        b->OnMouseDrag();
  }
}

void Engine::DispatchOtherFingers() {
  for (const auto& t : input_.OtherFingers()) {
    if (t.down) {
      // While the pointer drags across an area (the wheel) another finger changes nothing.
      const GameObject* primary = pressedUi_.Get();
      if (primary != nullptr && primary->GetComponent<PointerArea>() != nullptr) continue;
      GameObject* handler = UiUnder(t.position, nullptr);
      // Areas answer to the main pointer only; other fingers can press nothing but buttons.
      if (handler == nullptr || handler->GetComponent<PointerArea>() != nullptr) continue;
      auto* button = handler->GetComponent<Button>();
      if (button == nullptr) continue;
      button->SetPressed(button->interactable);
      // Keeps one entry per finger, so a second down without a release replaces the first.
      std::erase_if(fingerPresses_, [&](const auto& p) { return p.first == t.finger; });
      fingerPresses_.emplace_back(t.finger, Ref<GameObject>(handler));
    } else {
      auto it = std::find_if(fingerPresses_.begin(), fingerPresses_.end(), [&](const auto& p) { return p.first == t.finger; });
      if (it == fingerPresses_.end()) continue;
      GameObject* handler = it->second.Get();
      // Erased before the release is handled: a click may switch the scene, which clears this list
      // and would leave the iterator dangling.
      fingerPresses_.erase(it);
      if (handler != nullptr) ReleaseButton(*handler, t.position, t.cancel);
    }
  }
}

}  // namespace engine
