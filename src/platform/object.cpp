/*
 * Keeps the tree of game objects: their slots in the handle table, their place in the world and
 * whether they are active. World position, rotation and scale are not stored but worked out by
 * climbing the parents at each call. The active state is stored, and PropagateActive pushes
 * changes from parent to children, running the components' hooks on the way. An object is owned by
 * its parent's list or the scene's roots, and changes to shown objects mark the frame in the
 * engine.
 */
#include "platform/object.h"

#include <cstdio>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"

namespace engine {

[[noreturn]] void FailAssert(const char* what) {
  std::fprintf(stderr, "fatal: %s\n", what);
  std::abort();
}

size_t LiveGameObjectCount(const Engine& engine) { return engine.Objects().LiveCount(); }

// Reuses the slot freed last before adding a new one. The returned index is one more than the
// slot's place, which leaves 0 for no object: the first object sits in slot 0 and gets index 1.
std::pair<std::uint32_t, std::uint32_t> ObjectTable::Take(GameObject* object) {
  std::uint32_t i;
  if (!free_.empty()) {
    i = free_.back();
    free_.pop_back();
  } else {
    i = static_cast<std::uint32_t>(slots_.size());
    slots_.push_back({});
  }
  slots_[i].object = object;
  return {i + 1, slots_[i].generation};
}

void ObjectTable::Release(std::uint32_t index, const GameObject* object) {
  if (index == 0 || index > slots_.size()) return;
  Slot& s = slots_[index - 1];
  // A slot already released, or since given to another object, is left alone, so one object cannot
  // free it twice.
  if (s.object != object) return;
  s.object = nullptr;
  // The slot's next user gets a new generation, which tells its handles from those of the object
  // that left.
  ++s.generation;
  free_.push_back(index - 1);
}

// ---------------------------------------------------------------- Transform

Vec3 Transform::Position() const {
  // The local position is a point in the parent's space. The parent's TransformPoint asks for its
  // own Position in turn, so the calls climb to the root.
  const GameObject* p = owner_->Parent();
  if (p == nullptr) return localPosition_;
  return p->GetTransform().TransformPoint(localPosition_);
}

Vec3 Transform::TransformPoint(Vec3 local) const {
  const Vec3 mine = Position();
  // Scales, then rotates, then moves: with scale 2, no rotation and position (10, 0, 0), local (3,
  // 0, 0) becomes (16, 0, 0).
  return mine + Rotation() * (LossyScale() * local);
}

void Transform::SetPosition(Vec3 world) {
  const GameObject* p = owner_->Parent();
  if (p == nullptr) {
    SetLocalPosition(world);
    return;
  }
  const Transform& pt = p->GetTransform();
  // Undoes TransformPoint in reverse order: for that same parent, world x 16 gives 6 after the
  // subtraction and 3 after the division by the scale.
  Vec3 d = glm::inverse(pt.Rotation()) * (world - pt.Position());
  const Vec3 s = pt.LossyScale();
  // An axis the parent scales to zero cannot be undone, so its local coordinate becomes 0 instead
  // of a division by zero.
  SetLocalPosition(Vec3(s.x != 0 ? d.x / s.x : 0, s.y != 0 ? d.y / s.y : 0, s.z != 0 ? d.z / s.z : 0));
}

Quat Transform::Rotation() const {
  const GameObject* p = owner_->Parent();
  return p == nullptr ? localRotation_ : p->GetTransform().Rotation() * localRotation_;
}

void Transform::SetRotation(Quat world) {
  const GameObject* p = owner_->Parent();
  SetLocalRotation(p == nullptr ? world : glm::inverse(p->GetTransform().Rotation()) * world);
}

void Transform::MarkIfShown() const {
  // A change to a hidden object marks nothing; the frame is marked when the object is shown.
  if (owner_->ActiveInHierarchy()) owner_->GetScene().GetEngine().MarkFrame();
}

Vec3 Transform::LossyScale() const {
  const GameObject* p = owner_->Parent();
  // Scales multiply axis by axis, taking no account of rotations between the levels.
  return p == nullptr ? localScale_ : p->GetTransform().LossyScale() * localScale_;
}

Transform& Component::GetTransform() const { return owner_->GetTransform(); }

// ---------------------------------------------------------------- GameObject

GameObject::GameObject(Scene& scene, std::string name) : name_(std::move(name)), scene_(&scene), transform_(*this) {
  ObjectTablePtr table = scene.GetEngine().ObjectSlots();
  const auto [index, generation] = table->Take(this);
  handle_ = ObjectHandle(std::move(table), index, generation);
}

GameObject::~GameObject() {
  // Children first, then components, then the slot: handles are gone before memory is.
  children_.clear();
  // Every component is detached, newest first, before any is destroyed, so a hook never meets a
  // sibling component that is already gone.
  for (auto it = components_.rbegin(); it != components_.rend(); ++it) (*it)->OnDetach();
  components_.clear();
  if (handle_.table_) handle_.table_->Release(handle_.index_, this);
}

GameObject* GameObject::Child(int index) const {
  if (index < 0 || index >= static_cast<int>(children_.size())) {
    Log::Warning("object \"" + name_ + "\" has no child " + std::to_string(index) + " (it has " +
                 std::to_string(children_.size()) + ")");
    return nullptr;
  }
  return children_[static_cast<size_t>(index)].get();
}

GameObject* GameObject::FindChild(std::string_view name) const {
  for (const auto& c : children_)
    if (c->name_ == name) return c.get();
  return nullptr;
}

GameObject& GameObject::CreateChild(std::string name) { return scene_->CreateObject(std::move(name), this); }

DrawnMarks* GameObject::EngineMarks() const { return scene_->GetEngine().Marks(); }

// Searches the parent's children, or the scene's roots for an object without a parent; -1 when the
// object is not in that list.
int GameObject::SiblingIndex() const {
  const auto& list = parent_ != nullptr ? parent_->children_ : scene_->Roots();
  for (size_t i = 0; i < list.size(); ++i)
    if (list[i].get() == this) return static_cast<int>(i);
  return -1;
}

void GameObject::SetParent(GameObject* parent) {
  if (parent == parent_) return;
  // Climbs from the new parent to the root. Meeting this object, even as the new parent itself,
  // would close a loop cut off from the scene.
  for (GameObject* p = parent; p != nullptr; p = p->parent_)
    if (p == this) {
      Log::Error("cannot make \"" + name_ + "\" a child of its own descendant");
      return;
    }
  // Holds the object between the two lists; erasing its old entry while that still owned it would
  // destroy it.
  std::unique_ptr<GameObject> self;
  auto& from = parent_ != nullptr ? parent_->children_ : const_cast<std::vector<std::unique_ptr<GameObject>>&>(scene_->Roots());
  for (auto it = from.begin(); it != from.end(); ++it)
    if (it->get() == this) {
      self = std::move(*it);
      from.erase(it);
      break;
    }
  if (!self) return;
  // The local position, rotation and scale stay as they are, so the place in the world follows the
  // new parent. The object becomes the last of its new siblings.
  parent_ = parent;
  if (parent != nullptr) {
    parent->children_.push_back(std::move(self));
  } else {
    const_cast<std::vector<std::unique_ptr<GameObject>>&>(scene_->Roots()).push_back(std::move(self));
  }
  if (activeInHierarchy_) scene_->GetEngine().MarkFrame();  // moved in the tree: placed and ordered anew
  PropagateActive(parent == nullptr || parent->activeInHierarchy_);
}

// The owner is set and the component stored before any hook runs. OnAttach comes before
// OnBecameActive, which for an inactive object waits until it is activated.
void GameObject::Attach(std::unique_ptr<Component> c) {
  c->owner_ = this;
  Component* raw = c.get();
  components_.push_back(std::move(c));
  raw->OnAttach();
  if (activeInHierarchy_) {
    scene_->GetEngine().MarkFrame();  // a renderer added to a shown object
    raw->OnBecameActive();
  }
}

void GameObject::SetActive(bool active) {
  // An object waiting to be destroyed can be switched off but not on again.
  if (pendingDestroy_ && active) return;
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // Under an inactive parent this only records the wish in activeSelf_; the object becomes active
  // when the parent does.
  PropagateActive(parent_ == nullptr || parent_->activeInHierarchy_);
}

void GameObject::PropagateActive(bool parentActive) {
  const bool now = parentActive && activeSelf_ && !pendingDestroy_ && !scene_->TearingDown();
  // Children depend on this object only through this value, so when it stays the same the whole
  // subtree can be skipped.
  if (now == activeInHierarchy_) return;
  SetActiveInHierarchy(now);
  // Children see the change after their parent, in order. Index loop: hooks may add children.
  for (size_t i = 0; i < children_.size(); ++i) children_[i]->PropagateActive(now);
}

void GameObject::SetActiveInHierarchy(bool now) {
  activeInHierarchy_ = now;
  scene_->GetEngine().MarkFrame();  // shown or hidden
  for (size_t i = 0; i < components_.size(); ++i) {
    // The nested switch has already run hooks for the newer state; going on would tell the
    // remaining components the older one last.
    if (now != activeInHierarchy_) break;  // a hook switched the object again
    if (now)
      components_[i]->OnBecameActive();
    else
      components_[i]->OnBecameInactive();
  }
}

}  // namespace engine
