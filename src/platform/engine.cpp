#include "platform/engine.h"

#include <algorithm>
#include <atomic>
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
  if (!services_.bridge) services_.bridge = std::make_unique<DesktopAndroidBridge>(*services_.shell);
  persistent_ = std::make_unique<Scene>(*this, -1, "DontDestroyOnLoad");
}

Engine::~Engine() {
  active_.reset();
  persistent_.reset();
}

namespace {
// Changes of drawn fields, counted for every engine: a field does not know its engine, so each
// engine draws when the count moved since its last drawn frame (at worst a frame more, never one
// stale).
std::atomic<std::uint64_t> g_drawnChanges{0};
}  // namespace

void MarkFrame() { g_drawnChanges.fetch_add(1, std::memory_order_relaxed); }

bool Engine::FrameMarked() const {
  return frameMarked_ || g_drawnChanges.load(std::memory_order_relaxed) != seenChanges_;
}

void Engine::ClearFrameMark() {
  frameMarked_ = false;
  seenChanges_ = g_drawnChanges.load(std::memory_order_relaxed);
}

// ------------------------------------------------------------------ the frame

void Engine::Tick(double unscaledSeconds) {
  clock_.BeginFrame(unscaledSeconds);

  input_.BeginFrame(pendingInput_);
  pendingInput_.clear();
  if (input_.QuitRequested()) quitRequested_ = true;

  // Contacts first: what a body moved through in the last frame counts before a release this
  // frame ends the press.
  physics_.Step();

  DispatchPointer();
  for (bool focus : input_.FocusChanges()) {
    persistent_->DispatchFocus(focus);
    if (active_) active_->DispatchFocus(focus);
  }

  persistent_->RunStarts();
  if (active_) active_->RunStarts();
  persistent_->RunUpdates();
  if (active_) active_->RunUpdates();

  RunDelayedCalls();

  persistent_->RunRoutines();
  if (active_) active_->RunRoutines();

  RunAnimations();

  lastFrameDrawn_ = false;
  if (renderer_ != nullptr && drawPolicy_ != DrawPolicy::None && (FrameMarked() || drawPolicy_ == DrawPolicy::EveryFrame)) {
    drawing_ = true;
    renderer_->Render(*this);
    drawing_ = false;
    ClearFrameMark();  // what the drawing itself set (scratch labels) is no change
    lastFrameDrawn_ = true;
    ++drawnFrames_;
  }

  persistent_->FlushDestroyed();
  if (active_) active_->FlushDestroyed();

  if (asyncLoad_ >= 0 && clock_.FrameCount() > asyncRequestFrame_) {
    const int n = asyncLoad_;
    auto op = asyncOp_;
    asyncLoad_ = -1;
    asyncOp_.reset();
    if (pendingLoad_ < 0) pendingLoad_ = n;
    if (op) {
      op->isDone = true;
      op->progress = 1;
    }
  }
  if (pendingLoad_ >= 0) {
    const int n = pendingLoad_;
    pendingLoad_ = -1;
    SwitchScene(n);
  }
}

// ------------------------------------------------------------------ scenes

void Engine::RegisterScene(int number, std::string name, SceneBuilder builder) {
  builders_[number] = {std::move(name), std::move(builder)};
}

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
  if (pendingScreen_) {
    screen_ = *pendingScreen_;
    pendingScreen_.reset();
  }
  std::erase_if(calls_, [](const DelayedCall& c) { return !c.owner.Valid(); });
  pressedUi_ = nullptr;
  dragTarget_ = nullptr;
  auto it = builders_.find(number);
  MarkFrame();  // a new scene: a new picture
  active_ = std::make_unique<Scene>(*this, number, it->second.first);
  active_->BeginBuild();
  it->second.second(*active_);
  active_->EndBuild();
}

void Engine::DontDestroyOnLoad(GameObject& object) { persistent_->Adopt(object); }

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

GameObject* Engine::Clone(const GameObject& original) {
  Scene* target = active_ ? active_.get() : persistent_.get();
  return target->Clone(original);
}

void Engine::Destroy(GameObject* object) {
  if (object == nullptr) {
    Log::Warning("Destroy: no object given");
    return;
  }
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
  const OperationTable* ops = owner.Operations();
  if (ops == nullptr || !ops->Has(operation)) {
    Log::Warning("Invoke: no operation \"" + std::string(operation) + "\" on \"" + owner.Owner().Name() + "\"");
    return;
  }
  calls_.push_back({Ref<Behaviour>(&owner), std::string(operation), clock_.ScaledTicks() + Clock::ToTicks(seconds), ++seq_});
}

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

void Engine::Post(std::function<void()> task, double seconds) {
  tasks_.push_back({std::move(task), clock_.UnscaledTicks() + Clock::ToTicks(seconds), ++seq_});
}

namespace {
// Takes out the earliest entry due by `now` among those scheduled before `cutoff`, oldest first on ties.
template <class Entry>
std::optional<Entry> PopEarliestDue(std::vector<Entry>& list, std::uint64_t cutoff, std::int64_t now) {
  auto best = list.end();
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (it->seq > cutoff || it->dueTicks > now) continue;
    if (best == list.end() || it->dueTicks < best->dueTicks || (it->dueTicks == best->dueTicks && it->seq < best->seq))
      best = it;
  }
  if (best == list.end()) return std::nullopt;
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

  while (auto task = PopEarliestDue(tasks_, cutoff, clock_.UnscaledTicks()))
    if (task->task) task->task();
}

// ------------------------------------------------------------------ animations

void Engine::RegisterAnimator(Animator* a, bool active) {
  auto it = std::find(animators_.begin(), animators_.end(), a);
  if (active && it == animators_.end()) animators_.push_back(a);
  if (!active && it != animators_.end()) *it = nullptr;
}

void Engine::RunAnimations() {
  const double scaled = clock_.DeltaTime(), unscaled = clock_.UnscaledDeltaTime();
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
  if (!o.ActiveInHierarchy() || o.PendingDestroy()) return nullptr;
  const auto& ch = o.Children();
  for (size_t i = ch.size(); i-- > 0;)
    if (GameObject* hit = HitTest(*ch[i], p)) return hit;
  const UIRect* rect = o.GetComponent<UIRect>();
  if (rect != nullptr && IsPointerTarget(o) && rect->ScreenBox().Contains(p)) return &o;
  return nullptr;
}

GameObject* Handler(GameObject* hit) {
  for (GameObject* o = hit; o != nullptr; o = o->Parent())
    if (o->GetComponent<Button>() != nullptr || o->GetComponent<PointerArea>() != nullptr) return o;
  return nullptr;
}
}  // namespace

void Engine::DispatchPointer() {
  for (const auto& t : input_.PointerTransitions()) {
    if (t.button != 0) continue;
    if (t.down) {
      GameObject* hit = nullptr;
      for (size_t i = canvases_.size(); i-- > 0 && hit == nullptr;) hit = HitTest(canvases_[i]->Owner(), t.position);
      GameObject* handler = Handler(hit);
      pressedUi_ = handler;
      dragTarget_ = nullptr;
      if (handler != nullptr) {
        if (auto* area = handler->GetComponent<PointerArea>()) {
          for (const auto& b : area->onDown) b.Fire();
        }
        if (auto* button = handler->GetComponent<Button>()) button->SetPressed(button->interactable);
      } else if (hit == nullptr) {
        if (Camera* cam = MainCamera()) {
          const Vec3 w = cam->ScreenToWorldPoint(Vec3(t.position, 0));
          auto under = physics_.OverlapPoint(Vec2(w));
          if (!under.empty()) dragTarget_ = &under.front()->Owner();
        }
      }
    } else {
      GameObject* handler = pressedUi_.Get();
      pressedUi_ = nullptr;
      dragTarget_ = nullptr;
      if (handler == nullptr) continue;
      if (auto* area = handler->GetComponent<PointerArea>()) {
        for (const auto& b : area->onUp) b.Fire();
      }
      if (auto* button = handler->GetComponent<Button>()) {
        const bool wasPressed = button->Pressed();
        button->SetPressed(false);
        const UIRect* rect = handler->GetComponent<UIRect>();
        if (wasPressed && button->interactable && handler->ActiveInHierarchy() && rect != nullptr &&
            rect->ScreenBox().Contains(t.position)) {
          // Copy: an operation may rebind or destroy the button.
          const auto bindings = button->onClick;
          for (const auto& b : bindings) b.Fire();
        }
      }
    }
  }
  if (GameObject* drag = dragTarget_.Get(); drag != nullptr && input_.GetMouseButton(0) && drag->ActiveInHierarchy()) {
    for (size_t i = 0; i < drag->Components().size(); ++i)
      if (auto* b = dynamic_cast<Behaviour*>(drag->Components()[i].get()); b != nullptr && b->IsActiveAndEnabled())
        b->OnMouseDrag();
  }
}

}  // namespace engine
