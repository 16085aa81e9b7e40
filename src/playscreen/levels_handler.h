#pragma once
// Level selection in the main menu: unlocks the level buttons from the saved progress, records the
// chosen category and level, and loads the play scene after a short "Loading..." wait.
#include <cstdint>
#include <memory>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace playscreen {
struct Category;
}

class LevelsHandler : public engine::BehaviourOf<LevelsHandler> {
 public:
  static constexpr double kLoadingSeconds = 3.0;

  // The category flags of a selection. They belong to the handler that made the selection and stay
  // readable after the menu scene ends (the play scene reads them), until the next handler starts.
  struct Selection {
    bool isbeginner = false;
    bool isinter = false;
    bool isadvance = false;
  };
  // The selection record of the live (or last) handler; set on start.
  static std::shared_ptr<Selection> instance;
  // The selected level number of each category; they last for the whole run.
  static std::int32_t beginnerlvl;
  static std::int32_t interlvl;
  static std::int32_t advancelvl;

  engine::ObjectRef beginnerlevels;  // the level buttons of each list, in level order
  engine::ObjectRef interlevels;
  engine::ObjectRef advancelevels;
  std::shared_ptr<Selection> selection = std::make_shared<Selection>();  // this handler's flags
  bool loadScene = false;  // the play scene load is under way
  std::int32_t scene = 2;  // the scene a level button loads
  engine::Ref<engine::Text> loadingText;
  engine::ObjectRef loadingimg;  // hidden until a level is chosen
  engine::SpritePtr unlockedlook;  // the look an unlocked level button takes (none: left as authored)

  void Start() override;
  void Update() override;
  // Makes exactly the levels the stored progress opens usable, locking the others again (after
  // the saved data was erased, so no list shows a level the progress no longer opens). A level
  // that cannot be played stays locked whatever the progress.
  void ShowStoredLocks();

  // Level buttons: select level l of the category and start loading the play scene.
  void BeginnerLevelsInput(std::int32_t l);
  void InterLevelsInput(std::int32_t l);
  void AdvanceLevelsInput(std::int32_t l);
  void onclicklvl();
  engine::Routine LoadNewScene();
  // Opens the levels the saved progress reaches on every list made so far (on start, and again
  // when a list is made the first time it is shown).
  void UnlockLists();

  // The load under way (for tests and tools); empty before it starts.
  const std::shared_ptr<engine::AsyncOperation>& Loading() const { return loading_; }
  // Forgets the selection of an earlier launch (tools and tests run several launches in one process).
  static void ResetLaunch();

 private:
  void Choose(const playscreen::Category& category, std::int32_t l);
  void Unlock(const playscreen::Category& category);
  void Relock(const playscreen::Category& category);
  std::shared_ptr<engine::AsyncOperation> loading_;
};
