#pragma once
// A scene: the objects of one screen of the game, built in code by its builder function.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/object.h"

namespace engine {

class Behaviour;
class Engine;

class Scene {
 public:
  Scene(Engine& engine, int number, std::string name);
  ~Scene();
  Scene(const Scene&) = delete;
  Scene& operator=(const Scene&) = delete;

  int Number() const { return number_; }
  const std::string& Name() const { return name_; }
  Engine& GetEngine() const { return *engine_; }

  // Creates an object, active, at the root or under a parent of this scene.
  GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
  const std::vector<std::unique_ptr<GameObject>>& Roots() const { return roots_; }

  // Finds among active objects not being destroyed, in tree order; hidden subtrees are not walked.
  GameObject* Find(std::string_view name) const;
  GameObject* FindWithTag(std::string_view tag) const;
  void FindAllWithTag(std::string_view tag, std::vector<GameObject*>& out) const;

  // A copy of the original and its subtree, named "<name>(Clone)", at this scene's root.
  GameObject* Clone(const GameObject& original);
  // Deferred to the end of the frame; the object and its subtree stop being found at once.
  void Destroy(GameObject* object);

  // Moves a root object (with its subtree) from another scene into this one.
  void Adopt(GameObject& root);

  // Building: while a builder runs, Awake waits; EndBuild wakes every active object in tree order.
  bool Building() const { return building_; }
  bool TearingDown() const { return tearingDown_; }
  void BeginBuild() { building_ = true; }
  void EndBuild();

  // Frame phases (engine-internal).
  void RunStarts();
  void RunUpdates();
  void RunRoutines();
  void FlushDestroyed();
  void DispatchFocus(bool hasFocus);
  void ForEachLive(const std::function<void(Behaviour&)>& fn);

  // Behaviours that receive Update, and the count of objects, for tests and the soak checks.
  size_t LiveBehaviourCount() const;
  size_t ObjectCount() const;

  // Engine-internal registration of active, enabled behaviours.
  void RegisterLive(Behaviour& b);
  void UnregisterLive(Behaviour& b);
  void QueueStart(Behaviour& b);

 private:
  void ActivateBehaviours(GameObject& o);
  void CallDestroyHooks(GameObject& o);
  void CopyInto(const GameObject& from, GameObject& to);
  void CompactLive();

  Engine* engine_;
  int number_;
  std::string name_;
  bool building_ = false;
  bool tearingDown_ = false;
  std::vector<std::unique_ptr<GameObject>> roots_;
  std::vector<Behaviour*> live_;
  bool liveDirty_ = false;
  std::vector<Ref<Behaviour>> pendingStarts_;
  std::vector<ObjectHandle> destroyQueue_;
};

// The game's scenes by number; each builder authors its scene's objects.
using SceneBuilder = std::function<void(Scene&)>;

// The is-done flag of an asynchronous load, polled each frame.
struct AsyncOperation {
  bool isDone = false;
  float progress = 0;
};

}  // namespace engine
