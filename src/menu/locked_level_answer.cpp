/*
 * Answers a press on a disabled level button with a shake and a timed line of text. Update works
 * out which list and level were pressed, Answer chooses the wording and shows the line, and
 * HideNotice takes it away after a wait. The last two share covered_, which remembers the note
 * hidden under the line so that it can come back.
 */
#include "menu/locked_level_answer.h"

#include <algorithm>

#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/tween.h"
#include "playscreen/unavailable_levels.h"

std::string LockedLevelAnswer::Line(int progress, const playscreen::Category& category) {
  // A stored progress of 3 names level 4. The clamp holds odd values in range: -5 gives level 1,
  // and 20 in a category of 20 levels gives 20, not 21. It needs a category with at least one
  // level.
  return "Finish level " + std::to_string(std::clamp(progress + 1, 1, category.levels)) + " first";
}

std::string LockedLevelAnswer::UnavailableLine(int level) { return "Level " + std::to_string(level) + " can't be read"; }

void LockedLevelAnswer::Update() {
  const engine::Input& in = GetInput();
  if (!in.GetMouseButtonDown(0)) return;
  engine::GameObject* pressed = GetEngine().UiUnder(in.PointerPosition(), nullptr);
  if (pressed == nullptr) return;
  for (const List& list : lists) {
    engine::GameObject* buttons = list.buttons.Get();
    // Only a direct child of a list's buttons object matches; a hit reported on something nested
    // inside a button is passed over.
    if (buttons == nullptr || list.category == nullptr || pressed->Parent() != buttons) continue;
    const auto* button = pressed->GetComponent<engine::Button>();
    if (button == nullptr || button->interactable) return;
    // Levels count from 1 and children from 0, so child 4 is level 5; Answer subtracts the 1
    // again.
    for (int k = 0; k < buttons->ChildCount(); ++k)
      if (buttons->Child(k) == pressed) Answer(list, k + 1);
    return;
  }
}

void LockedLevelAnswer::Answer(const List& list, int level) {
  engine::GameObject* buttons = list.buttons.Get();
  engine::GameObject* button = buttons != nullptr && level >= 1 && level <= buttons->ChildCount() ? buttons->Child(level - 1) : nullptr;
  if (button == nullptr || list.category == nullptr) {
    engine::Log::Warning("locked level: no button for level " + std::to_string(level) + "; nothing to answer");
    return;
  }
  Shake(*button);
  engine::GameObject* n = notice.Get();
  engine::GameObject* label = n != nullptr && n->ChildCount() > 0 ? n->Child(0) : nullptr;
  auto* text = label != nullptr ? label->GetComponent<engine::Text>() : nullptr;
  if (text == nullptr) {
    engine::Log::Warning("locked level: no line to say which level opens it");
    return;
  }
  // The unreadable case is tested first, since naming a level to finish would not help there.
  text->text = playscreen::UnavailableLevels::Of(GetEngine()).Refused(*list.category, level)
                   ? UnavailableLine(level)
                   : Line(Store().GetInt(list.category->progressKey), *list.category);
  n->SetActive(true);
  // Text under the line's backing would show through it.
  if (engine::GameObject* note = list.note.Get()) {
    note->SetActive(false);
    covered_ = note;
  }
  StopAllRoutines();  // another tap shows the line for the full time again
  StartRoutine(HideNotice());
}

void LockedLevelAnswer::Shake(engine::GameObject& button) {
  engine::Tweener& tw = engine::Tweener::Of(button);
  tw.Complete();  // a shake in progress ends where the button rests
  // Taken only after Complete. Read in the middle of a shake, an offset of 9 would become the new
  // resting place and repeated taps would push the button sideways.
  const engine::Vec3 rest = button.GetTransform().LocalPosition();
  auto at = [rest](float dx) { return rest + engine::Vec3(dx, 0, 0); };
  // The swings shrink from 10 to 3 units on alternating sides and finish exactly on rest, 0.31 s
  // in all.
  tw.Chain()
      .MoveTo(at(-10), 0.05, engine::Ease::OutQuad)
      .MoveTo(at(9), 0.08, engine::Ease::InOutCubic)
      .MoveTo(at(-6), 0.07, engine::Ease::InOutCubic)
      .MoveTo(at(3), 0.06, engine::Ease::InOutCubic)
      .MoveTo(rest, 0.05, engine::Ease::OutQuad);
}

engine::Routine LockedLevelAnswer::HideNotice() {
  co_await engine::WaitForSeconds{kNoticeSeconds};
  if (engine::GameObject* n = notice.Get()) n->SetActive(false);
  if (engine::GameObject* note = covered_.Get()) note->SetActive(true);
  // Emptied so that a later line which covers no note does not switch this one on.
  covered_ = {};
}
