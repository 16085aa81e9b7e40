/*
 * Turns the marker's contact with a letter into one more letter of the spelled word and one more
 * link of the drawn line. The word and its counters live in CharObject, the templates in
 * GameManager and the live-segment flags in ClickControl, all reached through static instances and
 * checked for null. The word must grow first, because its new length picks the link step.
 */
#include "wheel/letter_trigger.h"

#include <array>
#include <string>

#include "platform/log.h"
#include "platform/physics.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "wheel/click_control.h"
#include "wheel/finger.h"
#include "wordplay/char_object.h"

engine::Ref<trigger> trigger::instance;

namespace {

// What reaching the n-th letter (n = 2..6) makes: the joint and segment templates and clones, and
// the segment flag that becomes live (all older ones stop).
struct LinkStep {
  engine::ObjectRef GameManager::*joint;
  const char* jointClone;
  engine::ObjectRef GameManager::*segment;
  const char* segmentClone;
  bool ClickControl::*flag;
};
// The segment fields run one ahead of their clone names: plane2 pairs with "Plane 1(Clone)". The
// segment made at the press, isroped1, has no row.
const std::array<LinkStep, 5> kLinkSteps = {{
    {&GameManager::dot1, "dot 1(Clone)", &GameManager::plane2, "Plane 1(Clone)", &ClickControl::isroped2},
    {&GameManager::dot2, "dot 2(Clone)", &GameManager::plane3, "Plane 2(Clone)", &ClickControl::isroped3},
    {&GameManager::dot3, "dot 3(Clone)", &GameManager::plane4, "Plane 3(Clone)", &ClickControl::isroped4},
    {&GameManager::dot4, "dot 4(Clone)", &GameManager::plane5, "Plane 4(Clone)", &ClickControl::isroped5},
    {&GameManager::dot5, "dot 5(Clone)", &GameManager::plane6, "Plane 5(Clone)", &ClickControl::isroped6},
}};
constexpr std::array<bool ClickControl::*, 6> kSegmentFlags = {&ClickControl::isroped1, &ClickControl::isroped2,
                                                                &ClickControl::isroped3, &ClickControl::isroped4,
                                                                &ClickControl::isroped5, &ClickControl::isroped6};

}  // namespace

void trigger::Awake() {
  instance = this;
  // A missing sound costs only the click; the letter can still be selected.
  if (engine::GameObject* o = FindWithTag("wordclicksnd")) wordclicksound = o->GetComponent<engine::AudioSource>();
  if (!wordclicksound) engine::Log::Warning("letter " + Owner().Name() + ": no click sound tagged wordclicksnd");
}

void trigger::OnTriggerEnter2D(const engine::Contact2D& contact) {
  // While once is set, dragging back over the letter neither adds it again nor clicks.
  if (contact.other == nullptr || !contact.OtherObject().CompareTag("baller") || once) return;
  if (engine::AudioSource* s = wordclicksound.Get()) s->Play();

  std::string letter;
  engine::GameObject* labelObject = Owner().ChildCount() > 0 ? Owner().Child(0) : nullptr;
  engine::Text* label = labelObject != nullptr ? labelObject->GetComponent<engine::Text>() : nullptr;
  if (label != nullptr) {
    letter = label->text;
  } else {
    engine::Log::Warning("letter " + Owner().Name() + " has no label; it adds nothing to the word");
  }

  CharObject* word = CharObject::instance.Get();
  if (word == nullptr) {
    engine::Log::Warning("letter touched with no word play running");
    // Marked here too, so another touch repeats neither the click nor the warning.
    once = true;
    return;
  }
  word->currentword += letter;
  word->wordlength += 1;
  // letternum is the zero-based slot to fill; it advances below even when the list has no room.
  if (word->letternum >= 0 && word->letternum < static_cast<std::int32_t>(word->selectedletter.size())) {
    word->selectedletter[static_cast<size_t>(word->letternum)] = letter;
  } else {
    engine::Log::Warning("selected letter " + std::to_string(word->letternum + 1) + " has no place in a list of " +
                         std::to_string(word->selectedletter.size()) + "; not recorded");
  }
  word->letternum += 1;
  engine::Log::Info(word->currentword);

  const size_t n = word->currentword.size();
  if (n >= 2 && n <= 6) {
    const LinkStep& step = kLinkSteps[n - 2];
    ClickControl* cc = ClickControl::instance.Get();
    GameManager* gm = GameManager::instance.Get();
    if (cc != nullptr) {
      // Example: at n = 3 this clears isroped1 and isroped2, and row 1 then sets isroped3, so a
      // single segment follows the finger.
      for (size_t k = 0; k + 1 < n; ++k) cc->*kSegmentFlags[k] = false;
    }
    // One reading places both joint and segment, so they start at the same point.
    auto finger = wheel::Finger(*this, 10);
    if (gm != nullptr) {
      if (engine::GameObject* t = (gm->*step.joint).Get()) Clone(*t);
      // Looked up by name after cloning, so the table's names must match what Clone produces.
      if (engine::GameObject* j = Find(step.jointClone); j != nullptr && finger) j->GetTransform().SetPosition(*finger);
      if (engine::GameObject* t = (gm->*step.segment).Get()) Clone(*t);
    }
    if (cc != nullptr) cc->*step.flag = true;
    if (engine::GameObject* s = Find(step.segmentClone); s != nullptr && finger) s->GetTransform().SetPosition(*finger);
  }
  once = true;
}

void trigger::OnTriggerExit(const engine::Contact3D& /*contact*/) { isselected = false; }
