#pragma once
// A category's level list in the main menu. The panel itself (its name, its sky, its entry fade)
// is made with the menu; its title, back button and level buttons are made the first time it is
// shown, so the menu's first frame does not pay for 119 buttons that nobody sees yet. Once made,
// the buttons are handed to LevelsHandler, LevelProgressView and LockedLevelAnswer, which show the
// saved progress on them and answer taps on them.
#include "platform/behaviour.h"
#include "platform/object.h"

class MainMenu;
class LevelsHandler;
class LevelProgressView;
class LockedLevelAnswer;

namespace engine {
class Scene;
}

namespace playscreen {
struct Category;
}

namespace scenes {

// The menu's back buttons stand above the 56 px advert banner along the bottom, with a margin.
inline constexpr float kMenuBackY = 130;
// Gives a part of a menu screen its slide to the left when the screen is left.
engine::GameObject& SlidLeft(engine::GameObject& o);

// Makes child 0 the title, child 1 the back button (usable 1.5 s after the list opens), child 2
// the grid of level buttons, locked as authored until the progress unlocks them, and, when some
// levels could not be read, child 3 the note that says which.
class LevelListBuilder : public engine::BehaviourOf<LevelListBuilder> {
 public:
  const playscreen::Category* category = nullptr;
  engine::Ref<MainMenu> menu;
  engine::Ref<LevelsHandler> levels;
  engine::Ref<LevelProgressView> progress;
  engine::Ref<LockedLevelAnswer> locked;

  void Awake() override;
  bool Built() const { return built_; }

 private:
  bool built_ = false;
};

// The hidden panel "<Category>LevelsPanel" with its sky; its content waits for its first showing.
engine::GameObject& MakeLevelListPanel(engine::Scene& s, engine::GameObject& canvas, MainMenu& menu, LevelsHandler& levels,
                                       LevelProgressView& progress, LockedLevelAnswer& locked,
                                       const playscreen::Category& category);

}  // namespace scenes
