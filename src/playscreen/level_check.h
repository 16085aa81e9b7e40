#pragma once
// In the play scene: switches on the selected level of the selected category and shows its number.
#include <array>
#include <cstdint>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

class LevelCheck : public engine::BehaviourOf<LevelCheck> {
 public:
  static engine::Ref<LevelCheck> instance;  // set on creation

  engine::ObjectRef beg_levels;    // level containers: child n - 1 holds level n, all hidden as authored
  engine::ObjectRef inter_levels;
  engine::ObjectRef adv_levels;
  engine::Ref<engine::Text> leveltitletxt;
  std::int32_t beginlvls = 0;  // the level number shown, per category
  std::int32_t interlvls = 0;
  std::int32_t advlvls = 0;

  void Awake() override;
  void Start() override;

 private:
  void ShowLevel(const engine::ObjectRef& container, std::int32_t number, const char* category);
};

// Shows the object that belongs to the selected category and keeps the menu's banner hidden.
class CategoryCheck : public engine::BehaviourOf<CategoryCheck> {
 public:
  std::array<engine::ObjectRef, 3> category;  // beginner, intermediate, advanced

  void Awake() override;
  void Start() override;
};

// A testing aid: steps through the children of one container with a button.
class testing_gameplay : public engine::BehaviourOf<testing_gameplay> {
 public:
  engine::ObjectRef getlevels;
  std::int32_t lvls = 0;

  void Start() override;
  // Shows the next child and hides the current one; past the last child nothing changes.
  void gotonext();

  QUILLORY_OPERATIONS(testing_gameplay, {"gotonext", &testing_gameplay::gotonext})
};
