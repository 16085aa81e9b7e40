#pragma once
// Tells the player when no spelled word can be credited because the game's word list is damaged
// (it could not be read, or it holds no word): a card over the level as it opens, closed by its
// OK button. Without it every word would be refused with no reason given; the miss message says
// it too.
#include "platform/behaviour.h"
#include "platform/object.h"

class WordListNotice : public engine::BehaviourOf<WordListNotice> {
 public:
  static constexpr const char* kTitle = "Word list damaged";
  static constexpr const char* kReason = "The game's word list is damaged, so no word can count. Installing the game again mends it.";

  engine::ObjectRef panel;  // the card and its veil, hidden as authored

  void Start() override;
  void OnClose();

  QUILLORY_OPERATIONS(WordListNotice, {"OnClose", &WordListNotice::OnClose})
};
