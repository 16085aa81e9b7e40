#pragma once
// The word card: a tap on a found answer in the grid, or on a word in the bonus list, shows the
// word, its part of speech and a one-line meaning from the dictionary. It only reads: the level's
// state is the same with the card open or shut.
#include <string>

#include "platform/behaviour.h"
#include "platform/ui.h"

class WordCard : public engine::BehaviourOf<WordCard> {
 public:
  engine::ObjectRef panel;  // shown while the card is open
  engine::Ref<engine::Text> wordtxt, postxt, meaningtxt;

  static constexpr const char* kNoMeaning = "No meaning stored for this word";

  // Opens the card on a word (any letter case); a word with no stored meaning says so.
  void Show(const std::string& word);
  // The found answer a tapped grid box belongs to (the first in slot order that is filled), or
  // "" when the box's answers are not found yet.
  static std::string FoundAnswerAt(const engine::GameObject& box);
  void OnClose();
  bool IsOpen() const;

  QUILLORY_OPERATIONS(WordCard, {"OnClose", &WordCard::OnClose})
};

// On each grid box: a tap opens the card on the found answer the box belongs to.
class WordCardTap : public engine::BehaviourOf<WordCardTap> {
 public:
  engine::Ref<WordCard> card;
  void OnTap();
  QUILLORY_OPERATIONS(WordCardTap, {"OnTap", &WordCardTap::OnTap})
};
