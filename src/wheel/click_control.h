#pragma once
// The letter wheel's press-drag-release cycle: a press on the wheel starts a word, the pointer
// marker follows the finger while the letters it touches join the word, and the release hands
// the word to the word play through `checkonup`.
#include <vector>

#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/object.h"

class ClickControl : public engine::BehaviourOf<ClickControl> {
 public:
  static engine::Ref<ClickControl> instance;  // set on creation

  bool once = false;       // the first joint and segment of this press sit at the finger
  bool check = false;      // a press is in progress
  bool checkonup = false;  // a released word waits for evaluation
  engine::ObjectRef rb2d;  // the pointer marker, the object named "Rigidbody2D"
  bool shuffle = false;    // a shuffle was requested
  std::vector<engine::ObjectRef> buttons;  // the wheel's letters (tag "buttons")
  std::vector<engine::ObjectRef> lbboxes;  // the grid's letter boxes (tag "lbboxes")
  // Which link segment follows the finger: 1 made at the press, 2..6 at the 2nd..6th letter.
  bool isroped1 = false, isroped2 = false, isroped3 = false, isroped4 = false, isroped5 = false, isroped6 = false;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnApplicationFocus(bool hasFocus) override;

  void OnDown();
  void OnUp();
  // Ends the press as a release does, but hands no word to the word play (a tapped word given up).
  void OnCancel();
  void OnDestroyPlanes();
  void OnShuffle();
  void unshuffle();
  // Draws one straight line in the world (a diagnostic aid; the line stays).
  void DrawLine(engine::Vec3 start, engine::Vec3 end, engine::Color color, float duration);

  QUILLORY_OPERATIONS(ClickControl, {"OnDown", &ClickControl::OnDown}, {"OnUp", &ClickControl::OnUp},
                      {"OnCancel", &ClickControl::OnCancel},
                      {"OnDestroyPlanes", &ClickControl::OnDestroyPlanes}, {"OnShuffle", &ClickControl::OnShuffle},
                      {"unshuffle", &ClickControl::unshuffle})

 private:
  void CollectBoxes();
  void EndPress(bool evaluate);
  void PlaceAtFinger(const char* cloneName);
};
