#pragma once
// Behaviours: the game's code attached to scene objects.
//
// Hooks, in the order the engine calls them (see Engine::Tick for the whole frame):
//   Awake        when the object first becomes active in the hierarchy
//   OnEnable     each time it becomes active (after Awake the first time)
//   Start        once, before its first Update
//   Update       every frame while active
//   OnTriggerEnter2D / OnTriggerExit2D, OnTriggerEnter / OnTriggerExit (3D), OnMouseDrag,
//   OnApplicationFocus, OnDisable, OnDestroy
// Behaviours inside an inactive subtree get no Update, contacts or routine steps.
//
// Operations by name: each behaviour class lists its callable operations once (Operations()),
// and that one table serves delayed calls (Invoke("OnCompleteLvl", 3)) and button bindings.
#include <functional>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/object.h"
#include "platform/routine.h"

namespace engine {

class Behaviour;
class Collider2D;
class BoxCollider;
class Engine;
class Clock;
class Input;
class KeyValueStore;
class Camera;

// A behaviour class's table of operations callable by name.
class OperationTable {
 public:
  virtual ~OperationTable() = default;
  virtual bool Has(std::string_view name) const = 0;
  // Calls the operation on the behaviour; false when the name is unknown.
  virtual bool Call(Behaviour& target, std::string_view name) const = 0;
  virtual std::vector<std::string> Names() const = 0;
};

template <class T>
class OperationTableOf final : public OperationTable {
 public:
  using Op = void (T::*)();
  OperationTableOf(std::initializer_list<std::pair<const char*, Op>> ops) {
    for (auto& [n, f] : ops) ops_.emplace_back(n, f);
  }
  bool Has(std::string_view name) const override { return Find(name) != nullptr; }
  bool Call(Behaviour& target, std::string_view name) const override;
  std::vector<std::string> Names() const override {
    std::vector<std::string> out;
    for (auto& [n, f] : ops_) out.push_back(n);
    return out;
  }

 private:
  const Op* Find(std::string_view name) const {
    for (auto& [n, f] : ops_)
      if (n == name) return &f;
    return nullptr;
  }
  std::vector<std::pair<std::string, Op>> ops_;
};

// Parameters of a 2D contact report; kept small so it can grow.
struct Contact2D {
  Collider2D* other = nullptr;  // the other object's collider
  GameObject& OtherObject() const;
};
struct Contact3D {
  BoxCollider* other = nullptr;
  GameObject& OtherObject() const;
};

class Behaviour : public Component {
 public:
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  // Active and enabled: the engine runs its hooks.
  bool IsActiveAndEnabled() const;

  // Hooks; all default to nothing.
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() {}
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnTriggerEnter2D(const Contact2D&) {}
  virtual void OnTriggerExit2D(const Contact2D&) {}
  virtual void OnTriggerEnter(const Contact3D&) {}
  virtual void OnTriggerExit(const Contact3D&) {}
  virtual void OnMouseDrag() {}
  virtual void OnApplicationFocus(bool /*hasFocus*/) {}

  // The class's operations callable by name; none unless the class lists them.
  virtual const OperationTable* Operations() const { return nullptr; }
  // Calls an operation by name now; logs and returns false when there is none of that name.
  bool CallOperation(std::string_view name);

  // Delayed calls by operation name, in scaled seconds; killed with their owner.
  void Invoke(std::string_view operation, double seconds);
  void CancelInvoke();
  void CancelInvoke(std::string_view operation);
  bool IsInvoking(std::string_view operation) const;

  // An ambient behaviour is slow decoration: what its Update and routines change is drawn at the
  // engine's ambient interval instead of the next frame (see AmbientMarks).
  bool Ambient() const { return ambient_; }
  void SetAmbient(bool ambient) { ambient_ = ambient; }

  // Timed routines owned by this behaviour.
  void StartRoutine(Routine routine);
  void StopAllRoutines();
  int RunningRoutineCount() const;
  // Adds when its routines can next resume (engine-internal, for a loop that sleeps).
  void AddRoutineWakes(RoutineWake& wake) const;

  // Shorthand for the engine's services.
  Engine& GetEngine() const;
  Clock& Time() const;
  Input& GetInput() const;
  KeyValueStore& Store() const;
  Camera* MainCamera() const;
  // Objects found in the running scenes: active ones only, never those being destroyed.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
  // Copies an object (with its children and components) named "<name>(Clone)" at the scene root.
  GameObject* Clone(const GameObject& original) const;
  // Destroys at the end of the frame; a null or already destroyed object logs one line.
  void Destroy(GameObject* object) const;

  // Engine-internal.
  bool Awoken() const { return awoken_; }
  bool Started() const { return started_; }
  void StepRoutines(const RoutineNow& now);

 protected:
  Behaviour() = default;
  Behaviour(const Behaviour& o);
  Behaviour& operator=(const Behaviour&) = delete;

  void OnBecameActive() override;
  void OnBecameInactive() override;
  void OnAttach() override;
  void OnDetach() override;

 private:
  friend class Scene;
  bool enabled_ = true;
  bool awoken_ = false;
  bool started_ = false;
  bool live_ = false;         // registered with the scene's update list
  int liveIndex_ = -1;
  bool ambient_ = false;
  bool stepping_ = false;        // routines are being resumed
  bool stopRequested_ = false;   // StopAllRoutines called from inside a routine
  std::vector<Routine> routines_;
};

// Base for the game's behaviours: gives the class its clone operation.
template <class T>
class BehaviourOf : public ComponentOf<T, Behaviour> {};

template <class T>
bool OperationTableOf<T>::Call(Behaviour& target, std::string_view name) const {
  const Op* f = Find(name);
  if (f == nullptr) return false;
  auto* t = dynamic_cast<T*>(&target);
  if (t == nullptr) return false;
  (t->**f)();
  return true;
}

// Declares a behaviour's operation table inside its class:
//   QUILLORY_OPERATIONS(GameManager, {"OnPausebtn", &GameManager::OnPausebtn}, ...)
#define QUILLORY_OPERATIONS(Class, ...)                                   \
  const ::engine::OperationTable* Operations() const override {          \
    static const ::engine::OperationTableOf<Class> table{__VA_ARGS__};   \
    return &table;                                                        \
  }

}  // namespace engine
