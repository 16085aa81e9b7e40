#pragma once
// Under each answer of a level, a soft shadow that shows once the answer is found, so a found
// word's boxes read as one piece. Presentation only: it watches the boxes' sprites.
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"

class FoundWordShadows : public engine::BehaviourOf<FoundWordShadows> {
 public:
  struct Word {
    engine::ObjectRef shadow;               // hidden until every box shows the filled sprite
    std::vector<engine::ObjectRef> boxes;
  };
  std::vector<Word> words;
  engine::SpritePtr filled;

  void Update() override;
};
