#pragma once
// The main menu: its screens (main, categories, three level lists, music settings, more apps) and
// prompts (quit, rate), the slide-out transitions between them, back navigation and the Escape key,
// the return to a level list from the play screen, and the rate prompt's launch counters.
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"

namespace engine {
class KeyValueStore;
}

class MainMenu : public engine::BehaviourOf<MainMenu> {
 public:
  static constexpr float kTransitionSeconds = 1.5f;
  static engine::Ref<MainMenu> instance;  // the live main menu, set on creation

  engine::ObjectRef mainpanel;             // children 0..6 slide out when the screen is left
  engine::ObjectRef categoriespanel;       // children 0..3 slide; child 3 is its back button
  engine::ObjectRef beginnerlvlpanel;      // children 0..2 slide; child 1 is its back button
  engine::ObjectRef intermediatelvlpanel;  // same layout
  engine::ObjectRef advancedlvlpanel;      // same layout
  engine::ObjectRef musicsettpanel;
  engine::ObjectRef moreappspanel;
  engine::ObjectRef quitpanel;
  engine::ObjectRef rateus_panel;
  engine::ObjectRef adv;  // belongs to the main screen but lies outside mainpanel
  engine::Ref<engine::AudioSource> btnsnd;

  void Awake() override;
  void Start() override;
  void Update() override;

  void OnPlay();
  void OnBeginnerCateg();
  void OnInterCateg();
  void OnAdvanceCateg();
  void OnBackbtn();
  void OnMusicbtn();
  void OnMoreAppsbtn();
  void GoToMoreappsbtn();
  void LikeUsbtn();
  void OnQuitbtn();
  void OnYesQuitbtn();
  void OnNoQuitbtn();
  void ratepressed();
  void laterpressed();
  void nothankspressed();
  void OnClear();
  void stopcourotines();

  engine::Routine voke(float t, engine::ObjectRef panel);
  engine::Routine vokeinteractbackbtn(float t, engine::ObjectRef btn);
  engine::Routine notvokeinteractbackbtn(float t, engine::ObjectRef btn);

  // Runs once per launch, when the advert host starts: creates "Rate" with 1 when absent, counts the
  // launch in "Played", and allows the rate prompt to be offered again in this launch.
  static void LaunchStep(engine::KeyValueStore& store);
  // Whether the rate prompt has been offered in this launch (it is offered at most once).
  static bool RateOfferedThisLaunch();
  // Forgets the launch's state (a new launch in the same process: tools and tests).
  static void ResetLaunch();

  QUILLORY_OPERATIONS(MainMenu, {"OnPlay", &MainMenu::OnPlay}, {"OnBeginnerCateg", &MainMenu::OnBeginnerCateg},
                      {"OnInterCateg", &MainMenu::OnInterCateg}, {"OnAdvanceCateg", &MainMenu::OnAdvanceCateg},
                      {"OnBackbtn", &MainMenu::OnBackbtn}, {"OnMusicbtn", &MainMenu::OnMusicbtn},
                      {"OnMoreAppsbtn", &MainMenu::OnMoreAppsbtn}, {"GoToMoreappsbtn", &MainMenu::GoToMoreappsbtn},
                      {"LikeUsbtn", &MainMenu::LikeUsbtn}, {"OnQuitbtn", &MainMenu::OnQuitbtn},
                      {"OnYesQuitbtn", &MainMenu::OnYesQuitbtn}, {"OnNoQuitbtn", &MainMenu::OnNoQuitbtn},
                      {"ratepressed", &MainMenu::ratepressed}, {"laterpressed", &MainMenu::laterpressed},
                      {"nothankspressed", &MainMenu::nothankspressed}, {"OnClear", &MainMenu::OnClear},
                      {"stopcourotines", &MainMenu::stopcourotines})

 private:
  void Click();
  // Sends "slideverse" to children [first, last] of a panel.
  void SlideChildren(const engine::ObjectRef& panel, int first, int last);
  void Slide(engine::GameObject* o);
  void OpenLevelList(const engine::ObjectRef& list);
  void BackRow(const engine::ObjectRef& panel, int lastSlidChild, int backChild);
  void OpenRequestedList(bool& request, const engine::ObjectRef& list);
};

// Helpers shared by the screen controllers.
namespace menu {
bool IsActive(const engine::ObjectRef& o);
void Show(const engine::ObjectRef& o, bool shown);
// The child at index of a referenced object, as a reference (empty when either is missing).
engine::ObjectRef ChildOf(const engine::ObjectRef& o, int index);
// Sends an animator trigger; a missing object or animator logs one line and is skipped.
void SendTrigger(engine::GameObject* o, const char* trigger);
void SetInteractable(engine::GameObject* o, bool interactable);
}  // namespace menu
