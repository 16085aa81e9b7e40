#pragma once
// Shows the running level's bonus-word list on the play screen's bonus-words panel: each word on
// a chip of its own, and a tap on a chip opens the word's card.
#include <vector>

#include "platform/behaviour.h"
#include "platform/ui.h"

class WordCard;

class ExtraWordsView : public engine::BehaviourOf<ExtraWordsView> {
 public:
  engine::Ref<engine::Text> list;         // the panel's label: the note when no word is listed yet
  std::vector<engine::ObjectRef> chips;   // one button per word, in the order found
  engine::Ref<WordCard> card;
  static constexpr const char* kNone = "No bonus words yet.";

  void Update() override;
  // Opens the card on the word shown on chip `index`; nothing when the chip shows none.
  void OpenChip(int index);
};

// On each chip of the bonus-word panel.
class ExtraWordChip : public engine::BehaviourOf<ExtraWordChip> {
 public:
  engine::Ref<ExtraWordsView> view;
  int index = 0;
  void OnTap();
  QUILLORY_OPERATIONS(ExtraWordChip, {"OnTap", &ExtraWordChip::OnTap})
};
