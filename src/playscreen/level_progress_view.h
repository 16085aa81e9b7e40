#pragma once
// Progress you can see in the main menu: "n of 45 done" under each category, and on each level
// button whether the level is done (a tick), the one to play next (highlighted), still locked (a
// lock) or not available, because it could not be read (a cross). It only shows the saved progress; which buttons can be pressed stays LevelsHandler's rule.
#include <array>
#include <string>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/ui.h"
#include "playscreen/categories.h"

class LevelProgressView : public engine::BehaviourOf<LevelProgressView> {
 public:
  enum class LevelState { Done, Current, Locked, Unavailable };

  // One category: its level buttons (in level order, each with the marks "Tick", "Lock",
  // "Unavailable" and "Highlight" as children) and the caption under its name on the category screen.
  struct List {
    const playscreen::Category* category = nullptr;
    engine::ObjectRef buttons;
    engine::Ref<engine::Text> count;
    engine::SpritePtr currentlook;  // the category's own highlight; unset: the shared one
  };
  std::array<List, 3> lists;  // beginner, intermediate, advanced
  engine::SpritePtr donelook, currentlook, lockedlook;

  // Level n with the category's progress entry p: done up to p, then the one to play (p + 1), then
  // locked; the same levels the unlocking opens.
  static LevelState StateOf(int level, int progress);
  // "n of 45 done"; progress outside 0 .. levels is held to it.
  static std::string DoneCaption(int progress, const playscreen::Category& category);
  // Of white and near-black, the caption colour that reads better on the middle of a button's sprite.
  static engine::Color ReadableOn(const engine::SpritePtr& look);

  void Start() override;
  // Shows the stored progress again (after the data was cleared).
  void Refresh();

 private:
  void ShowButton(engine::GameObject& button, LevelState state, const engine::SpritePtr& current);
};
