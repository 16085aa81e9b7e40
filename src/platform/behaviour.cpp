/*
 * Runs a behaviour's life: its hooks as it is shown and hidden, its operations called by name, and
 * its timed routines. Activation goes through OnBecameActive(), whether the object was shown or
 * SetEnabled() was called, and hiding goes through OnBecameInactive(). live_ ties the two
 * together, so OnDisable() only follows a completed activation. Routines sit in one list that is
 * stepped once per call, and changes that would destroy a running routine wait until the step is
 * over.
 */
#include "platform/behaviour.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"

namespace engine {

GameObject& Contact2D::OtherObject() const { return other->Owner(); }
GameObject& Contact3D::OtherObject() const { return other->Owner(); }

// Awake, start and live state and the routines are not copied, so a copy goes through its own
// Awake and Start.
Behaviour::Behaviour(const Behaviour& o) : Component(o), enabled_(o.enabled_), ambient_(o.ambient_) {}

Behaviour::~Behaviour() = default;

void Behaviour::OnAttach() {}

void Behaviour::OnDetach() {
  // The object is being destroyed: its routines and delayed calls end with it.
  stopRequested_ = false;
  routines_.clear();
  if (live_ && OwnerPtr() != nullptr) Owner().GetScene().UnregisterLive(*this);
}

bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && OwnerPtr() != nullptr && Owner().ActiveInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // On a hidden object only the flag changes; OnBecameActive() reads it when the object is shown.
  if (OwnerPtr() == nullptr || !Owner().ActiveInHierarchy()) return;
  if (enabled)
    OnBecameActive();
  else
    OnBecameInactive();
}

void Behaviour::OnBecameActive() {
  Scene& scene = Owner().GetScene();
  if (scene.Building()) return;  // woken when the builder finishes
  if (!awoken_) {
    // Set before the call, so an Awake that hides and shows its own object is not run a second
    // time.
    awoken_ = true;
    Awake();
    if (OwnerPtr() == nullptr || !Owner().ActiveInHierarchy()) return;  // Awake hid its own object
  }
  // Awake runs even for a disabled behaviour; the rest does not. The live_ test covers an Awake
  // that already led to a full activation through a nested call.
  if (!enabled_ || live_) return;
  OnEnable();
  scene.RegisterLive(*this);
  // Only a behaviour that has not started is queued, so showing it again repeats OnEnable but not
  // Start.
  if (!started_) scene.QueueStart(*this);
}

void Behaviour::OnBecameInactive() {
  // A behaviour that was disabled, or never got past Awake, is not live and gets no OnDisable.
  if (!live_) return;
  Owner().GetScene().UnregisterLive(*this);
  // Like the engines we learn from: hiding an object stops its routines.
  StopAllRoutines();
  OnDisable();
}

bool Behaviour::CallOperation(std::string_view name) {
  const OperationTable* ops = Operations();
  if (ops == nullptr || !ops->Call(*this, name)) {
    Log::Warning("no operation \"" + std::string(name) + "\" on \"" + Owner().Name() + "\"");
    return false;
  }
  return true;
}

void Behaviour::Invoke(std::string_view operation, double seconds) { GetEngine().Invoke(*this, operation, seconds); }
void Behaviour::CancelInvoke() { GetEngine().CancelInvokes(*this); }
void Behaviour::CancelInvoke(std::string_view operation) {
  if (!operation.empty()) GetEngine().CancelInvokes(*this, operation);
}
bool Behaviour::IsInvoking(std::string_view operation) const { return GetEngine().IsInvoking(*this, operation); }

void Behaviour::StartRoutine(Routine routine) {
  if (routine.Done()) return;  // finished within its synchronous first step
  if (OwnerPtr() == nullptr || !IsActiveAndEnabled()) {
    Log::Warning("routine not started: \"" + (OwnerPtr() ? Owner().Name() : std::string("?")) + "\" is inactive");
    return;
  }
  routine.Anchor(GetEngine().RoutineTime());
  routines_.push_back(std::move(routine));
}

void Behaviour::StopAllRoutines() {
  if (stepping_) {
    stopRequested_ = true;  // the running routine's frame must not be destroyed under it
    return;
  }
  routines_.clear();
}

int Behaviour::RunningRoutineCount() const {
  // Finished routines can still be in the list while a step is under way, so they are left out of
  // the count.
  int n = 0;
  for (const auto& r : routines_)
    if (!r.Done()) ++n;
  return n;
}

void Behaviour::AddRoutineWakes(RoutineWake& wake) const {
  for (const auto& r : routines_) r.AddWake(wake);
}

void Behaviour::StepRoutines(const RoutineNow& now) {
  if (routines_.empty()) return;
  stepping_ = true;
  const size_t n = routines_.size();  // routines started during this step first run next frame
  // The size is tested again on each pass because the list may have shrunk during a step, and a
  // requested stop ends the loop before the next routine.
  for (size_t i = 0; i < n && i < routines_.size() && !stopRequested_; ++i) {
    // Step through the handle, not a reference: a resumed routine may start others and grow the list.
    Routine::Handle h = routines_[i].RawHandle();
    if (!h || h.promise().done) continue;
    routines_[i].Step(now);
  }
  stepping_ = false;
  // Carries out the stop that StopAllRoutines() put off, now that no routine's frame is running.
  if (stopRequested_) {
    stopRequested_ = false;
    routines_.clear();
    return;
  }
  // Finished routines are removed only after the loop, so the indexes it uses do not shift.
  std::erase_if(routines_, [](const Routine& r) { return r.Done(); });
}

// This and the shorthands below go through Owner(), so they are for a behaviour attached to an
// object.
Engine& Behaviour::GetEngine() const { return Owner().GetScene().GetEngine(); }
Clock& Behaviour::Time() const { return GetEngine().Time(); }
Input& Behaviour::GetInput() const { return GetEngine().GetInput(); }
KeyValueStore& Behaviour::Store() const { return GetEngine().Store(); }
Camera* Behaviour::MainCamera() const { return GetEngine().MainCamera(); }
GameObject* Behaviour::Find(std::string_view name) const { return GetEngine().Find(name); }
GameObject* Behaviour::FindWithTag(std::string_view tag) const { return GetEngine().FindWithTag(tag); }
std::vector<GameObject*> Behaviour::FindAllWithTag(std::string_view tag) const {
  return GetEngine().FindAllWithTag(tag);
}
GameObject* Behaviour::Clone(const GameObject& original) const { return GetEngine().Clone(original); }
void Behaviour::Destroy(GameObject* object) const { GetEngine().Destroy(object); }

}  // namespace engine
