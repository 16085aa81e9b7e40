#pragma once
// A locked level answers a tap: the button gives a small shake and a line says which level opens
// it ("Finish level 4 first"), or, for a level that could not be read, that it cannot be
// ("Level 5 can't be read"), so a tap is never met with nothing. The buttons stay locked; this
// only tells the player why.
#include <array>
#include <string>

#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"
#include "playscreen/categories.h"

class LockedLevelAnswer : public engine::BehaviourOf<LockedLevelAnswer> {
 public:
  static constexpr double kNoticeSeconds = 1.6;

  struct List {
    const playscreen::Category* category = nullptr;
    engine::ObjectRef buttons;  // the level buttons, in level order
    engine::ObjectRef note;     // the list's note of levels that could not be read, under the line
  };
  std::array<List, 3> lists;  // beginner, intermediate, advanced
  engine::ObjectRef notice;   // the line's backing, with the line's label as a child; hidden as authored

  // The line for a locked level of a category whose progress entry holds `progress`.
  static std::string Line(int progress, const playscreen::Category& category);
  // The line for a level that cannot be played.
  static std::string UnavailableLine(int level);

  void Update() override;
  // The answer to a press on locked level `level` (from 1) of `list`.
  void Answer(const List& list, int level);

 private:
  void Shake(engine::GameObject& button);
  engine::Routine HideNotice();
  engine::ObjectRef covered_;  // the note hidden while the line shows over it
};
