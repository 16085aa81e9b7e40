/*
 * Runs one press on the letter wheel from touch to release, and passes shuffle requests on. OnDown
 * empties the word, clones the first link segment and sets check; while check holds, Update drives
 * MouseDrag each frame. OnUp, OnCancel and a focus change all finish through EndPress, which
 * resets the shared flags, and only an evaluated ending raises checkonup. The word, the drag and
 * the play screen are reached through their static instances, and each is tested for null before
 * use.
 */
#include "wheel/click_control.h"

#include <array>
#include <memory>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "wheel/finger.h"
#include "wheel/letter_trigger.h"
#include "wheel/mouse_drag.h"
#include "wheel/shaker.h"
#include "wordplay/char_object.h"

engine::Ref<ClickControl> ClickControl::instance;

namespace {

// Clone names of the joints and segments, in the order they are removed.
constexpr std::array<const char*, 12> kCloneNames = {
    "Plane(Clone)",   "Plane 1(Clone)", "Plane 2(Clone)", "Plane 3(Clone)", "Plane 4(Clone)", "Plane 5(Clone)",
    "dot(Clone)",     "dot 1(Clone)",   "dot 2(Clone)",   "dot 3(Clone)",   "dot 4(Clone)",   "dot 5(Clone)"};

std::vector<engine::ObjectRef> Refs(const std::vector<engine::GameObject*>& objects) {
  return {objects.begin(), objects.end()};
}

}  // namespace

void ClickControl::CollectBoxes() { lbboxes = Refs(FindAllWithTag("lbboxes")); }

void ClickControl::Awake() {
  instance = this;
  CollectBoxes();
  rb2d = Find("Rigidbody2D");
  if (!rb2d) engine::Log::Warning("ClickControl: no pointer marker named Rigidbody2D; letters cannot be touched");
}

void ClickControl::Start() {
  buttons = Refs(FindAllWithTag("buttons"));
  // Gathered again after Awake, so boxes tagged in between are in the list too.
  CollectBoxes();
}

void ClickControl::Update() {
  if (check) {
    if (MouseDrag* m = MouseDrag::instance.Get()) m->OnMouseDrag();
    // Lowers the signal left by the previous release; with no press held it stays raised.
    checkonup = false;
  }
  if (shuffle) {
    if (Shaker* s = Shaker::instance.Get()) {
      s->Shake();
    } else {
      engine::Log::Warning("shuffle: the level has no Shaker");
    }
    // Cleared even when no Shaker exists, so one request logs one warning instead of one per
    // frame.
    shuffle = false;
  }
}

// The argument is ignored, so gaining focus during a press ends it as well.
void ClickControl::OnApplicationFocus(bool /*hasFocus*/) {
  // Switching away mid-drag ends the press as a release would; while idle there is nothing to end.
  if (check) OnUp();
}

void ClickControl::PlaceAtFinger(const char* cloneName) {
  auto finger = wheel::Finger(*this, 10);
  if (!finger) return;
  if (engine::GameObject* o = Find(cloneName)) o->GetTransform().SetPosition(*finger);
}

void ClickControl::OnDown() {
  // Clears segments left from an earlier press before new ones are cloned under the same names.
  OnDestroyPlanes();
  CharObject* word = CharObject::instance.Get();
  if (word != nullptr) {
    // The word is emptied before the first OnMouseDrag below, so that call never works on the
    // previous word.
    word->wordlength = 0;
    if (engine::Text* t = word->DebugText.Get()) t->text = "";
    word->currentword.clear();
  } else {
    engine::Log::Warning("ClickControl: no word play is running; the press spells nothing");
  }
  if (MouseDrag* m = MouseDrag::instance.Get()) m->OnMouseDrag();
  check = true;
  if (GameManager* gm = GameManager::instance.Get()) {
    if (engine::GameObject* t = gm->plane1.Get()) Clone(*t);
    if (engine::GameObject* t = gm->dot.Get()) Clone(*t);
  } else {
    engine::Log::Warning("ClickControl: no play screen controller; no link segment is drawn");
  }
  isroped1 = true;
  if (word != nullptr) {
    if (engine::GameObject* s = word->spelledword.Get()) s->SetActive(true);
    word->once = false;
  }
  // EndPress resets once, so the first dot and segment are put at the finger once per press; a
  // second OnDown without a release skips this.
  if (!once) {
    PlaceAtFinger("dot(Clone)");
    PlaceAtFinger("Plane(Clone)");
    once = true;
  }
}

void ClickControl::OnUp() { EndPress(true); }

// While idle this returns early, leaving the last released word untouched. The word is emptied
// after EndPress because the final sweep there can still add a letter.
void ClickControl::OnCancel() {
  if (!check) return;
  EndPress(false);
  if (CharObject* word = CharObject::instance.Get()) {
    word->currentword.clear();
    word->wordlength = 0;
  }
}

void ClickControl::EndPress(bool evaluate) {
  // A press already ended (by a focus change) is not ended a second time by its release.
  if (!check) return;
  // The finger may lift in the same frame as its last move: sweep there before the marker is
  // parked, so a letter reached in that frame still joins the word.
  if (MouseDrag* m = MouseDrag::instance.Get()) m->SweepToFinger();
  isroped1 = isroped2 = isroped3 = isroped4 = isroped5 = isroped6 = false;
  once = false;
  check = false;
  OnDestroyPlanes();
  if (evaluate) checkonup = true;
  CharObject* word = CharObject::instance.Get();
  if (word != nullptr) {
    word->letternum = 0;
    if (engine::GameObject* s = word->spelledword.Get()) s->SetActive(false);
  }
  engine::GameObject* marker = rb2d.Get();
  MouseDrag* drag = MouseDrag::instance.Get();
  if (marker != nullptr && drag != nullptr) marker->GetTransform().SetPosition(drag->mouseoriginalpos);
  // Runs after the sweep, which may have marked one more letter. The list dates from Start, so
  // entries whose object is gone are skipped.
  for (const engine::ObjectRef& b : buttons) {
    engine::GameObject* letter = b.Get();
    if (letter == nullptr) continue;
    if (trigger* t = letter->GetComponent<trigger>()) t->once = false;
  }
}

// Removes at most one object per name in a call; names with no object are passed over.
void ClickControl::OnDestroyPlanes() {
  for (const char* name : kCloneNames)
    if (engine::GameObject* o = Find(name)) Destroy(o);
}

void ClickControl::OnShuffle() {
  GameManager* gm = GameManager::instance.Get();
  if (gm != nullptr) {
    if (engine::AudioSource* s = gm->btnsnd.Get()) s->Play();
  }
  if (trigger* t = trigger::instance.Get()) t->once = false;
  // Only a request: the shake itself happens in the next Update. The button is disabled below and
  // nothing in this class enables it again.
  shuffle = true;
  if (gm != nullptr) {
    if (engine::GameObject* b = gm->shufflebtn.Get()) {
      if (auto* button = b->GetComponent<engine::Button>()) button->interactable = false;
    }
  }
}

void ClickControl::unshuffle() {}

void ClickControl::DrawLine(engine::Vec3 start, engine::Vec3 end, engine::Color color, float /*duration*/) {
  engine::GameObject& o = Owner().GetScene().CreateObject("");
  o.GetTransform().SetPosition(start);
  auto& line = o.AddComponent<engine::LineRenderer>();
  line.material = std::make_shared<engine::Material>();
  line.material->shader = "Particles/Additive";
  line.startColor = line.endColor = color;
  line.startWidth = line.endWidth = 0.1f;
  line.points = {start, end};
  // The points are already world positions, so the object's own position, also set to start, does
  // not shift the line.
  line.useWorldSpace = true;
}
