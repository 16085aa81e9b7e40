#pragma once
// The play screen's controller: owns the screen's panels and buttons and hosts the assets that the
// word play and the letter wheel take from it (segment and joint templates, the shuffle button, the
// click and box-fill sounds, the filled sprite of the completion check).
#include <cstdint>
#include <string>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/services.h"
#include "platform/store.h"
#include "platform/ui.h"

class GameManager : public engine::BehaviourOf<GameManager> {
 public:
  // The live controller; set on start, never cleared (the newest started controller wins).
  static engine::Ref<GameManager> instance;

  // Panels of the play screen (authored).
  engine::ObjectRef gameplaypanel;
  engine::ObjectRef completepanel;
  engine::ObjectRef extrapanel;
  engine::ObjectRef likedislikepanel;
  engine::ObjectRef settpanel;
  engine::ObjectRef plusdiamondpanel;
  engine::ObjectRef networkerrorpanel;

  // Completion flags of the beginner, intermediate and advanced category.
  bool iscompletetigerlvls = false;
  bool iscompleterhinolvls = false;
  bool iscompletezebralvls = false;

  std::int32_t cmplvlcnt = 0;          // level number of the completion caption
  engine::Ref<engine::Text> cmplvltxt;  // the completion caption (authored)
  engine::Ref<engine::AudioSource> btnsnd;  // the play screen's click sound (authored)

  // Return requests to the main menu's level lists; they outlive a scene load.
  static bool beg_levels;
  static bool int_levels;
  static bool adv_levels;

  engine::SpritePtr sp;   // the filled sprite that the completion check counts (authored)
  engine::SpritePtr sp1;  // the sprite the box reset gives a box (authored)
  engine::ObjectRef shufflebtn;  // the shuffle button (authored)

  // Link-segment templates; their names fix the clone names ("Plane", "Plane 1" ... "Plane 5").
  engine::ObjectRef plane1, plane2, plane3, plane4, plane5, plane6;
  // Joint templates ("dot", "dot 1" ... "dot 5").
  engine::ObjectRef dot, dot1, dot2, dot3, dot4, dot5;

  engine::Ref<engine::AudioSource> cmpltlvlsnd;  // the level-complete sound (authored)
  bool adddiamonds = false;      // the completion reward has been started in this load
  bool plusadddiamonds = false;  // a rewarded video has been requested from this screen
  std::int32_t diamondstoadd = 30;  // the completion reward
  engine::Ref<engine::Text> totaldiamondstxt;  // the diamond balance display (authored)
  engine::ObjectRef coinsanim;                 // the coin animation of the reward (authored)
  engine::Ref<engine::Text> extrawordanimtxt;  // the extra-word announcement (authored)
  bool isback = false;  // empty the letter boxes at the head of the next frame step
  engine::Ref<engine::AudioSource> boxfillsnd;  // taken on creation from the object tagged "boxesfillsnd"

  static constexpr double kCompleteSoundSeconds = 2.0;  // detection to the level-complete sound
  static constexpr double kCompletePanelSeconds = 3.0;  // each frame step with a flag set to a panel run
  static constexpr double kRewardSeconds = 1.1;         // first panel run to the completion reward
  static constexpr double kExtraWordSeconds = 1.1;      // the extra-word announcement
  static constexpr float kPanelCloseSeconds = 3.0f;     // a panel closed by back
  static constexpr int kVideoReward = 60;

  void Awake() override;
  void Start() override;
  void Update() override;

  // Level completion and advance.
  void completsnd();
  void OnCompleteLvl();
  void offcoinsanim();
  void OnNextbtn();
  void OnLevelsGo();
  void OnGameOver();

  // Diamonds and the rewarded video.
  // Plays the click and shows the plus-diamond panel (also reached by a hint the balance cannot pay).
  void OnPlusdiamondbtn();
  void OnPlusDiamonds();
  // The outcome of a rewarded video asked for by OnPlusDiamonds; reads the live controller. A
  // finished one pays 60 diamonds and closes the plus-diamond panel.
  static void OnRewardedVideoResult(engine::RewardedOutcome outcome);

  // Pause, resume, restart, menu, panels and back.
  void OnPausebtn();
  void OnResumebtn();
  void Onrestartbtn();
  void OnMenubtn();
  void OnMusicbtn();
  void OnExtraWordsPanel();
  void OnLikeDisLikePanel();
  void OnSettPanel();
  void LikeUsbtn();
  void OnBackbtn();
  void backtopos();
  void offextrawordsanim();
  engine::Routine voke(float t, engine::ObjectRef panel);

  // The completion caption for a level number: "Completed Level:", a tab and the number.
  static std::string CompletionCaption(std::int32_t level);
  // Forgets the return requests of an earlier launch (tools and tests run several launches in one process).
  static void ResetLaunch();
  // Whether one of the completion flags is raised.
  bool LevelComplete() const;

  QUILLORY_OPERATIONS(GameManager, {"completsnd", &GameManager::completsnd},
                      {"OnCompleteLvl", &GameManager::OnCompleteLvl}, {"offcoinsanim", &GameManager::offcoinsanim},
                      {"OnNextbtn", &GameManager::OnNextbtn}, {"OnLevelsGo", &GameManager::OnLevelsGo},
                      {"OnGameOver", &GameManager::OnGameOver}, {"OnPlusdiamondbtn", &GameManager::OnPlusdiamondbtn},
                      {"OnPlusDiamonds", &GameManager::OnPlusDiamonds}, {"OnPausebtn", &GameManager::OnPausebtn},
                      {"OnResumebtn", &GameManager::OnResumebtn}, {"Onrestartbtn", &GameManager::Onrestartbtn},
                      {"OnMenubtn", &GameManager::OnMenubtn}, {"OnMusicbtn", &GameManager::OnMusicbtn},
                      {"OnExtraWordsPanel", &GameManager::OnExtraWordsPanel},
                      {"OnLikeDisLikePanel", &GameManager::OnLikeDisLikePanel},
                      {"OnSettPanel", &GameManager::OnSettPanel}, {"LikeUsbtn", &GameManager::LikeUsbtn},
                      {"OnBackbtn", &GameManager::OnBackbtn}, {"backtopos", &GameManager::backtopos},
                      {"offextrawordsanim", &GameManager::offextrawordsanim})

 private:
  void ClearCompletion();
  void ResetBoxes();
  void AnnounceExtraWord();
  void ShowBalance();
  void Shortcuts();
  void CheckCompletion();
  void Click();
  void PauseMusic(bool pause);
  // Shows the play panel, slides the panel, its first `ownChildren` children and the first
  // `childZeroChildren` children of its child 0, and hides it 3 s later.
  void BackRow(const engine::ObjectRef& panel, int ownChildren, int childZeroChildren);

  std::int32_t index = 0;  // run count of the completion check; 0 when the play scene loads
  std::int64_t panelScheduledAt_ = -1;  // scaled tick of the last "OnCompleteLvl" scheduled
};
