#pragma once
// Scene objects: a tree of named, tagged GameObjects with a transform and components.
//
// Lifetime rules: the scene owns its objects, an object owns its children and components.
// Anything held elsewhere is a Ref<T>: a generation-counted handle that reports "gone" once the
// object is destroyed, so a stale reference can be tested instead of dangling.
#include <cassert>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/drawn.h"
#include "platform/math.h"

namespace engine {

class Engine;
class GameObject;
class Scene;
class Component;

class ObjectTable;
using ObjectTablePtr = std::shared_ptr<ObjectTable>;

// One engine's slot table behind its ObjectHandles: a slot's generation rises each time it is
// freed, so old handles to it stop resolving. Handles share ownership of the table, so a handle
// kept past its engine (in a static, say) still reads "gone" instead of freed memory.
class ObjectTable {
 public:
  static ObjectTablePtr Make();

  GameObject* Resolve(std::uint32_t index, std::uint32_t generation) const {
    if (index == 0 || index > slots_.size()) return nullptr;
    const Slot& s = slots_[index - 1];
    return s.generation == generation ? s.object : nullptr;
  }
  size_t LiveCount() const { return slots_.size() - free_.size(); }

 private:
  friend class GameObject;
  struct Slot {
    GameObject* object = nullptr;
    std::uint32_t generation = 1;
  };
  // Returns the slot's index + 1 and its generation.
  std::pair<std::uint32_t, std::uint32_t> Take(GameObject* object);
  void Release(std::uint32_t index, const GameObject* object);
  std::vector<Slot> slots_;
  std::vector<std::uint32_t> free_;
};

inline ObjectTablePtr ObjectTable::Make() { return std::make_shared<ObjectTable>(); }

// Identifies one object for as long as it lives; valid() turns false once it is destroyed.
class ObjectHandle {
 public:
  ObjectHandle() = default;
  bool Valid() const { return Get() != nullptr; }
  GameObject* Get() const { return table_ ? table_->Resolve(index_, generation_) : nullptr; }
  friend bool operator==(const ObjectHandle&, const ObjectHandle&) = default;

 private:
  friend class GameObject;
  ObjectHandle(ObjectTablePtr table, std::uint32_t index, std::uint32_t generation)
      : table_(std::move(table)), index_(index), generation_(generation) {}
  ObjectTablePtr table_;                // the owning engine's table
  std::uint32_t index_ = 0;             // slot + 1; 0 means "no object"
  std::uint32_t generation_ = 0;
};

// Aborts with a message: for programmer errors that cannot be recovered (a dereferenced gone Ref).
[[noreturn]] void FailAssert(const char* what);

// A reference to an object (T = GameObject) or to one of its components, safe to keep anywhere.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target);  // NOLINT: implicit, like a pointer
  T* Get() const { return handle_.Valid() ? target_ : nullptr; }
  bool Valid() const { return Get() != nullptr; }
  explicit operator bool() const { return Valid(); }
  T* operator->() const {
    T* t = Get();
    if (t == nullptr) FailAssert("dereferenced a reference to an object that is gone");
    return t;
  }
  T& operator*() const { return *operator->(); }
  bool operator==(const Ref& o) const { return Get() == o.Get(); }
  bool operator==(const T* o) const { return Get() == o; }

 private:
  ObjectHandle handle_;
  T* target_ = nullptr;
};

// Position, rotation and scale relative to the parent. World values are derived on demand.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(&owner) {}

  Vec3 LocalPosition() const { return localPosition_; }
  void SetLocalPosition(Vec3 p) { Change(localPosition_, p); }
  Quat LocalRotation() const { return localRotation_; }
  void SetLocalRotation(Quat q) { Change(localRotation_, q); }
  Vec3 LocalScale() const { return localScale_; }
  void SetLocalScale(Vec3 s) { Change(localScale_, s); }

  Vec3 Position() const;  // world
  void SetPosition(Vec3 world);
  Quat Rotation() const;  // world
  void SetRotation(Quat world);
  Vec3 LossyScale() const;
  // The world position of a point given in this transform's local space.
  Vec3 TransformPoint(Vec3 local) const;
  Vec3 Right() const { return Rotation() * Vec3(1, 0, 0); }

  GameObject& Owner() const { return *owner_; }

 private:
  friend class GameObject;
  friend class Scene;
  // Writes a local value; a shown object that really moves marks the next frame.
  template <class V>
  void Change(V& field, const V& value) {
    if (field == value) return;
    field = value;
    MarkIfShown();
  }
  void MarkIfShown() const;
  GameObject* owner_;
  Vec3 localPosition_{0, 0, 0};
  Quat localRotation_{1, 0, 0, 0};
  Vec3 localScale_{1, 1, 1};
};

// Base of everything that can be attached to a GameObject.
class Component {
 public:
  virtual ~Component() = default;
  GameObject& Owner() const { return *owner_; }
  GameObject* OwnerPtr() const { return owner_; }
  Transform& GetTransform() const;
  // A copy for a clone of the owning object; implemented by ComponentOf<T>.
  virtual std::unique_ptr<Component> CloneComponent() const = 0;

 protected:
  Component() = default;
  Component(const Component&) : owner_(nullptr) {}
  Component& operator=(const Component&) { return *this; }

  // Activation of the owner in the hierarchy changed (engine-internal hooks for registration).
  virtual void OnAttach() {}
  virtual void OnBecameActive() {}
  virtual void OnBecameInactive() {}
  virtual void OnDetach() {}

 private:
  friend class GameObject;
  friend class Scene;
  GameObject* owner_ = nullptr;
};

// Gives a component type its clone operation.
template <class Derived, class Base = Component>
class ComponentOf : public Base {
 public:
  std::unique_ptr<Component> CloneComponent() const override {
    return std::make_unique<Derived>(static_cast<const Derived&>(*this));
  }
};

class GameObject {
 public:
  GameObject(const GameObject&) = delete;
  GameObject& operator=(const GameObject&) = delete;
  ~GameObject();

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // The object's own flag, and whether it and every ancestor are active.
  bool ActiveSelf() const { return activeSelf_; }
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  // Destroy requested; the object goes at the end of the frame and is no longer found.
  bool PendingDestroy() const { return pendingDestroy_; }

  Transform& GetTransform() { return transform_; }
  const Transform& GetTransform() const { return transform_; }
  Scene& GetScene() const { return *scene_; }
  ObjectHandle Handle() const { return handle_; }

  GameObject* Parent() const { return parent_; }
  int ChildCount() const { return static_cast<int>(children_.size()); }
  // The child at index, or nullptr (and one log line) when there is none.
  GameObject* Child(int index) const;
  // The first direct child of that name, or nullptr.
  GameObject* FindChild(std::string_view name) const;
  // Creates a child; it starts active.
  GameObject& CreateChild(std::string name);
  // Moves this object under another parent (nullptr: to the scene root), keeping local values.
  void SetParent(GameObject* parent);
  int SiblingIndex() const;
  // The count the drawn fields of this object's components mark.
  DrawnMarks* EngineMarks() const;

  template <class T, class... Args>
  T& AddComponent(Args&&... args) {
    const DrawnOwner owner(EngineMarks());  // its drawn fields mark this object's engine
    auto c = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *c;
    Attach(std::move(c));
    return ref;
  }
  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_)
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  T* GetComponentInChildren() const {
    if (auto* t = GetComponent<T>()) return t;
    for (const auto& ch : children_)
      if (auto* t = ch->GetComponentInChildren<T>()) return t;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  const std::vector<std::unique_ptr<GameObject>>& Children() const { return children_; }

  // Scene-internal: use Scene::CreateObject.
  GameObject(Scene& scene, std::string name);

 private:
  friend class Scene;
  friend class Transform;
  void Attach(std::unique_ptr<Component> c);
  void PropagateActive(bool parentActive);
  void SetActiveInHierarchy(bool now);

  std::string name_;
  std::string tag_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool pendingDestroy_ = false;
  Scene* scene_;
  GameObject* parent_ = nullptr;
  Transform transform_;
  ObjectHandle handle_;
  std::vector<std::unique_ptr<GameObject>> children_;
  std::vector<std::unique_ptr<Component>> components_;
};

template <class T>
Ref<T>::Ref(T* target) : target_(target) {
  if (target == nullptr) return;
  if constexpr (std::is_same_v<T, GameObject>) {
    handle_ = target->Handle();
  } else {
    handle_ = target->Owner().Handle();
  }
}

using ObjectRef = Ref<GameObject>;

// Objects alive in that engine (its scenes, and any torn-down object not yet freed), for leak
// checks in tests and the soak run.
size_t LiveGameObjectCount(const Engine& engine);

}  // namespace engine
