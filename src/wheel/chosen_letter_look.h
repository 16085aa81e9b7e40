#pragma once
// A letter of the wheel shows that it is in the word being spelled: while chosen, its disc is
// filled with the category's accent. It only presents the letter's own state (its trigger's once
// flag); contacts and positions stay as they are.
#include "platform/behaviour.h"
#include "platform/render.h"

class ChosenLetterLook : public engine::BehaviourOf<ChosenLetterLook> {
 public:
  engine::Ref<engine::SpriteRenderer> face;  // the letter's disc
  engine::Color plain = engine::Color::White();
  engine::Color chosen = engine::Color::White();

  void Update() override;
};
