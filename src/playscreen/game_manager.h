#pragma once
// The play screen's controller: owns the screen's panels and buttons and hosts the assets that the
// word play and the letter wheel take from it (segment and joint templates, the shuffle button, the
// click and box-fill sounds, the filled sprite of the completion check).
#include <cstdint>

#include "platform/assets.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/object.h"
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

  void Awake() override;
  void Start() override;

  // Plays the click and shows the plus-diamond panel (also reached by a hint the balance cannot pay).
  void OnPlusdiamondbtn();

  QUILLORY_OPERATIONS(GameManager, {"OnPlusdiamondbtn", &GameManager::OnPlusdiamondbtn})

 private:
  std::int32_t index = 0;  // run count of the completion check; 0 when the play scene loads
};
