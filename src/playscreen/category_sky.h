#pragma once
// In the play scene: the backdrop shows the sky of the selected category (dawn, day or night),
// so a player can tell a beginner level from an advanced one at a glance.
#include <array>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/render.h"

class CategorySky : public engine::BehaviourOf<CategorySky> {
 public:
  engine::Ref<engine::SpriteRenderer> backdrop;
  std::array<engine::SpritePtr, 3> skies;  // beginner, intermediate, advanced

  void Awake() override;
};
