#pragma once
// Shows the running level's bonus-word list on the play screen's bonus-words panel.
#include "platform/behaviour.h"
#include "platform/ui.h"

class ExtraWordsView : public engine::BehaviourOf<ExtraWordsView> {
 public:
  engine::Ref<engine::Text> list;  // the panel's label
  static constexpr const char* kNone = "No bonus words yet.";

  void Update() override;
};
