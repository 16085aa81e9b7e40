#pragma once
// The first level's guide: the first time beginner level 1 opens, a hand moves from letter to
// letter along one answer, looping, over one line that says how to spell. When a shuffle moves the
// letters, the hand follows them to where they settle. It goes at the first press (a press on the
// Shuffle button is no try at spelling, so the hand keeps going), and for good once an answer of
// the level is found (a store entry remembers it; clearing
// saved data brings it back). It only shows: it reads the boxes and the pointer and changes no
// state of the play.
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"

class FirstLevelGuide : public engine::BehaviourOf<FirstLevelGuide> {
 public:
  static constexpr const char* kStoreKey = "FirstLevelGuideDone";
  static constexpr const char* kDragCaption = "Drag across the letters to make a word";
  static constexpr const char* kTapCaption = "Tap each letter of a word, then tap the last one again";

  engine::ObjectRef guide;              // the hand and the caption, shown while the guide runs
  engine::ObjectRef hand;               // a UI image moved along the answer's letters
  engine::Ref<engine::Text> caption;
  std::string answer;                   // the word the hand spells
  std::vector<engine::ObjectRef> boxes;  // the level's letter boxes
  engine::SpritePtr filled;             // the sprite of a filled box
  engine::Vec2 tipOffset{0, 0};         // from the hand image's centre to its fingertip

  void Start() override;
  void Update() override;
  bool Showing() const;

 private:
  void Hide();
  bool AnyBoxFilled() const;
  bool OnShuffleButton() const;
  // The wheel's letters that spell the answer, in order; empty when one is missing.
  std::vector<engine::ObjectRef> PickLetters() const;
  // Where those letters stand on screen now; empty when one is gone.
  std::vector<engine::Vec2> Path() const;
  // The hand's loop along `path`, from its first letter.
  void Follow(const std::vector<engine::Vec2>& path);

  std::vector<engine::ObjectRef> letters_;
  std::vector<engine::Vec2> followed_;  // the spots the running loop goes through
  std::vector<engine::Vec2> lastSeen_;  // the letters' spots a frame ago, to see them settle
};
