/*
 * Owns a scene's tree of objects and drives its behaviours through the frame. Objects are held by
 * roots_ or by their parent's child list, while live_ is a flat list of plain pointers to the
 * registered behaviours, each of which remembers its slot. Unregistering nulls the slot instead of
 * erasing it, so loops by index keep their place while hooks switch behaviours on or off;
 * CompactLive closes the gaps later. Destroy only hides and queues an object, and FlushDestroyed
 * calls its hooks and frees it.
 */
#include "platform/scene.h"

#include <algorithm>

#include "platform/behaviour.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

Scene::Scene(Engine& engine, int number, std::string name) : engine_(&engine), number_(number), name_(std::move(name)) {}

Scene::~Scene() {
  // From here on Clone returns null and Destroy does nothing, so the hooks called below cannot
  // queue or copy objects.
  tearingDown_ = true;
  // Switch everything off (disable hooks, registrations end), then the destroy hooks while every
  // object still exists, then free.
  for (size_t i = 0; i < roots_.size(); ++i) roots_[i]->PropagateActive(false);
  for (size_t i = 0; i < roots_.size(); ++i) CallDestroyHooks(*roots_[i]);
  while (!roots_.empty()) roots_.pop_back();
}

GameObject& Scene::CreateObject(std::string name, GameObject* parent) {
  if (parent != nullptr && &parent->GetScene() != this) {
    Log::Error("object \"" + name + "\" created under a parent of another scene; placed at the root");
    parent = nullptr;
  }
  auto obj = std::make_unique<GameObject>(*this, std::move(name));
  GameObject& ref = *obj;
  ref.parent_ = parent;
  ref.activeInHierarchy_ = parent == nullptr || parent->activeInHierarchy_;
  if (parent != nullptr)
    parent->children_.push_back(std::move(obj));
  else
    roots_.push_back(std::move(obj));
  return ref;
}

namespace {
bool Findable(const GameObject& o) { return o.ActiveInHierarchy() && !o.PendingDestroy(); }

// Tests an object before its children and finishes its subtree before the next sibling, so among
// duplicates a match under the first root beats the second root itself.
GameObject* FindIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view name, bool byTag) {
  for (const auto& o : list) {
    if (!Findable(*o)) continue;  // hidden subtrees are never walked
    if ((byTag ? o->Tag() : o->Name()) == name) return o.get();
    if (GameObject* r = FindIn(o->Children(), name, byTag)) return r;
  }
  return nullptr;
}

void FindAllIn(const std::vector<std::unique_ptr<GameObject>>& list, std::string_view tag, std::vector<GameObject*>& out) {
  for (const auto& o : list) {
    if (!Findable(*o)) continue;
    if (o->Tag() == tag) out.push_back(o.get());
    FindAllIn(o->Children(), tag, out);
  }
}

// Hidden objects and those waiting to be freed count too; two roots, one of them with three
// children, give 5.
size_t CountIn(const std::vector<std::unique_ptr<GameObject>>& list) {
  size_t n = list.size();
  for (const auto& o : list) n += CountIn(o->Children());
  return n;
}
}  // namespace

GameObject* Scene::Find(std::string_view name) const { return FindIn(roots_, name, false); }
GameObject* Scene::FindWithTag(std::string_view tag) const { return FindIn(roots_, tag, true); }
void Scene::FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const { FindAllIn(roots_, tag, out); }

size_t Scene::ObjectCount() const { return CountIn(roots_); }

size_t Scene::LiveBehaviourCount() const {
  return static_cast<size_t>(std::count_if(live_.begin(), live_.end(), [](Behaviour* b) { return b != nullptr; }));
}

void Scene::CopyInto(const GameObject& from, GameObject& to) {
  to.tag_ = from.tag_;
  to.activeSelf_ = from.activeSelf_;
  to.transform_.localPosition_ = from.transform_.localPosition_;
  to.transform_.localRotation_ = from.transform_.localRotation_;
  to.transform_.localScale_ = from.transform_.localScale_;
  const DrawnOwner owner(to.EngineMarks());  // a clone's fields mark the engine it is cloned into
  for (const auto& c : from.components_) {
    auto copy = c->CloneComponent();
    copy->owner_ = &to;
    to.components_.push_back(std::move(copy));
    // The owner is set and the copy is in the list before this call, so the hook can reach its
    // object and the components copied ahead of it.
    to.components_.back()->OnAttach();
  }
  for (const auto& ch : from.children_) {
    if (ch->pendingDestroy_) continue;
    GameObject& child = CreateObject(ch->name_, &to);
    child.activeInHierarchy_ = false;
    CopyInto(*ch, child);
    child.activeInHierarchy_ = false;
  }
}

GameObject* Scene::Clone(const GameObject& original) {
  if (tearingDown_) return nullptr;
  GameObject& root = CreateObject(original.Name() + "(Clone)", nullptr);
  // Assemble the copy switched off, then switch it on as a whole so Awake sees a complete object.
  root.activeInHierarchy_ = false;
  const Vec3 worldPos = original.GetTransform().Position();
  const Quat worldRot = original.GetTransform().Rotation();
  const Vec3 worldScale = original.GetTransform().LossyScale();
  CopyInto(original, root);
  // Replaces the local values CopyInto wrote. The copy has no parent, so the original's world pose
  // becomes its local one: a child at x 2 under an unrotated, unscaled parent at x 5 is cloned to
  // x 7.
  root.transform_.localPosition_ = worldPos;
  root.transform_.localRotation_ = worldRot;
  root.transform_.localScale_ = worldScale;
  const bool activeSelf = root.activeSelf_;
  // Cleared so that SetActive starts from a switched-off object; an original that is off itself
  // gives a copy that stays off.
  root.activeSelf_ = false;
  root.activeInHierarchy_ = false;
  root.SetActive(activeSelf);
  return &root;
}

void Scene::Destroy(GameObject* object) {
  if (tearingDown_) return;
  if (object == nullptr) {
    Log::Warning("Destroy: no object given");
    return;
  }
  if (object->pendingDestroy_) {
    Log::Warning("Destroy: \"" + object->Name() + "\" is already destroyed");
    return;
  }
  // Gone at once for finding and frame steps; the memory goes at the end of the frame.
  object->pendingDestroy_ = true;
  object->PropagateActive(false);
  destroyQueue_.push_back(object->Handle());
}

// Goes from parent to children. Live behaviours are unregistered first so live_ keeps no pointer
// to memory about to be freed, and one that was not awoken gets no OnDestroy.
void Scene::CallDestroyHooks(GameObject& o) {
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) {
      if (b->live_) UnregisterLive(*b);
      if (b->awoken_) b->OnDestroy();
    }
  }
  for (size_t i = 0; i < o.children_.size(); ++i) CallDestroyHooks(*o.children_[i]);
}

void Scene::FlushDestroyed() {
  while (!destroyQueue_.empty()) {
    std::vector<ObjectHandle> queue;
    // Swapping the queue out lets the hooks call Destroy during the walk: new entries land in the
    // emptied queue and the outer loop takes them in another round.
    queue.swap(destroyQueue_);
    for (const ObjectHandle& h : queue) {
      GameObject* o = h.Get();
      if (o == nullptr) continue;  // went with a destroyed ancestor
      CallDestroyHooks(*o);
      auto& list = o->parent_ != nullptr ? o->parent_->children_ : roots_;
      auto it = std::find_if(list.begin(), list.end(), [o](const auto& p) { return p.get() == o; });
      if (it != list.end()) list.erase(it);
    }
  }
  if (liveDirty_) CompactLive();
}

void Scene::Adopt(GameObject& root) {
  Scene& from = root.GetScene();
  if (&from == this) return;
  if (root.parent_ != nullptr) {
    Log::Error("only a root object can outlive scene loads: \"" + root.Name() + "\"");
    return;
  }
  auto it = std::find_if(from.roots_.begin(), from.roots_.end(), [&](const auto& p) { return p.get() == &root; });
  if (it == from.roots_.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  from.roots_.erase(it);
  std::function<void(GameObject&)> move = [&](GameObject& o) {
    o.scene_ = this;
    for (auto& c : o.components_) {
      if (auto* b = dynamic_cast<Behaviour*>(c.get()); b != nullptr && b->live_) {
        from.UnregisterLive(*b);
        RegisterLive(*b);
        // The old scene's queue may still hold this behaviour; whichever queue runs first sets
        // started_, and the other then skips it.
        if (!b->started_) QueueStart(*b);
      }
    }
    for (auto& ch : o.children_) move(*ch);
  };
  move(*owned);
  GameObject& moved = *owned;
  roots_.push_back(std::move(owned));
  if (!building_) ActivateBehaviours(moved);  // moved while its old scene was still being built
}

void Scene::ActivateBehaviours(GameObject& o) {
  if (!o.ActiveInHierarchy()) return;
  for (size_t i = 0; i < o.components_.size(); ++i) {
    if (auto* b = dynamic_cast<Behaviour*>(o.components_[i].get())) {
      if (!b->live_ || !b->awoken_) b->OnBecameActive();
    }
  }
  for (size_t i = 0; i < o.children_.size(); ++i) ActivateBehaviours(*o.children_[i]);
}

void Scene::EndBuild() {
  // Cleared first because Adopt reads it: an object brought in by one of the Awakes below is not
  // in the snapshot and has to be woken at once.
  building_ = false;
  // Wake from a snapshot: an Awake may move its object to the persistent scene or add roots.
  std::vector<ObjectHandle> roots;
  roots.reserve(roots_.size());
  for (const auto& r : roots_) roots.push_back(r->Handle());
  for (const ObjectHandle& h : roots)
    if (GameObject* o = h.Get()) ActivateBehaviours(*o);
}

void Scene::RegisterLive(Behaviour& b) {
  b.live_ = true;
  b.liveIndex_ = static_cast<int>(live_.size());
  live_.push_back(&b);
}

void Scene::UnregisterLive(Behaviour& b) {
  if (b.liveIndex_ >= 0 && b.liveIndex_ < static_cast<int>(live_.size()) && live_[static_cast<size_t>(b.liveIndex_)] == &b) {
    live_[static_cast<size_t>(b.liveIndex_)] = nullptr;
    liveDirty_ = true;
  }
  b.live_ = false;
  b.liveIndex_ = -1;
}

void Scene::QueueStart(Behaviour& b) { pendingStarts_.emplace_back(&b); }

// Keeps the order and rewrites each index: A, null, B becomes A, B, and B's liveIndex_ goes from 2
// to 1, without which UnregisterLive would miss its slot. Running it inside a loop over live_
// would shift entries under that loop's index.
void Scene::CompactLive() {
  size_t w = 0;
  for (size_t r = 0; r < live_.size(); ++r) {
    if (live_[r] == nullptr) continue;
    live_[w] = live_[r];
    live_[w]->liveIndex_ = static_cast<int>(w);
    ++w;
  }
  live_.resize(w);
  liveDirty_ = false;
}

void Scene::RunStarts() {
  if (pendingStarts_.empty()) return;
  std::vector<Ref<Behaviour>> starts;
  starts.swap(pendingStarts_);  // behaviours switched on by a Start hook start next frame
  for (auto& r : starts) {
    Behaviour* b = r.Get();
    // An entry can be stale by now: the behaviour may be gone, switched off, or already started
    // through a second entry.
    if (b == nullptr || !b->live_ || b->started_) continue;
    b->started_ = true;
    b->Start();
  }
}

void Scene::RunUpdates() {
  const size_t n = live_.size();  // behaviours added during the update get theirs next frame
  for (size_t i = 0; i < n; ++i) {
    // Read from the list on each turn, since an earlier Update may have nulled this slot or made
    // live_ grow and move its storage.
    Behaviour* b = live_[i];
    if (b == nullptr || !b->started_) continue;
    AmbientMarks ambient(b->ambient_);
    b->Update();
  }
  if (liveDirty_) CompactLive();
}

void Scene::RunRoutines() {
  const size_t n = live_.size();
  // Taken once, so the waits anchored in this pass count from the same moment whatever their place
  // in the list.
  const RoutineNow now = engine_->RoutineTime();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = live_[i];
    if (b == nullptr) continue;
    AmbientMarks ambient(b->ambient_);
    b->StepRoutines(now);
  }
  if (liveDirty_) CompactLive();
}

void Scene::DispatchFocus(bool hasFocus) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i) {
    Behaviour* b = live_[i];
    if (b != nullptr) b->OnApplicationFocus(hasFocus);
  }
}

// Behaviours registered by fn are not visited in this pass, and those it unregisters before their
// turn are skipped.
void Scene::ForEachLive(const std::function<void(Behaviour&)>& fn) {
  const size_t n = live_.size();
  for (size_t i = 0; i < n; ++i)
    if (live_[i] != nullptr) fn(*live_[i]);
}

}  // namespace engine
