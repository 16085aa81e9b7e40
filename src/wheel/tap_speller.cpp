#include "wheel/tap_speller.h"

#include "effects/settings.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "wheel/click_control.h"
#include "wheel/letter_trigger.h"
#include "wheel/mouse_drag.h"

namespace {
engine::Vec2 CentreOf(const engine::GameObject& o) {
  if (const auto* r = o.GetComponent<engine::UIRect>()) {
    const auto box = r->ScreenBox();
    return box.min + box.size * 0.5f;
  }
  return {0, 0};
}
}  // namespace

bool TapSpeller::TapMode() const { return settings::IsOn(Store(), settings::Setting::TapLetters); }

engine::GameObject* TapSpeller::LetterAt(engine::Vec2 screen) const {
  const ClickControl* cc = control.Get();
  const engine::Camera* camera = MainCamera();
  if (cc == nullptr || camera == nullptr) return nullptr;
  for (const engine::ObjectRef& ref : cc->buttons) {
    engine::GameObject* letter = ref.Get();
    if (letter == nullptr || !letter->ActiveInHierarchy()) continue;
    const engine::Vec2 at = camera->WorldToScreenPoint(letter->GetTransform().Position());
    if (glm::distance(at, screen) <= letterRadius) return letter;
  }
  return nullptr;
}

bool TapSpeller::OnCheck(engine::Vec2 screen) const {
  const engine::GameObject* check = checkbutton.Get();
  return check != nullptr && check->ActiveInHierarchy() && glm::distance(CentreOf(*check), screen) <= checkRadius;
}

void TapSpeller::OnPress() {
  pressFrame_ = Time().FrameCount();
  ClickControl* cc = control.Get();
  if (cc == nullptr) {
    engine::Log::Warning("TapSpeller: no wheel to spell on");
    return;
  }
  if (!TapMode()) {
    dragging_ = true;
    cc->OnDown();
    return;
  }
  const engine::Vec2 at = GetInput().PointerPosition();
  if (!cc->check) Reset();  // a focus change may have ended the last word
  if (Spelling() && OnCheck(at)) {
    Send();
    return;
  }
  engine::GameObject* letter = LetterAt(at);
  if (!Spelling()) {
    if (letter == nullptr) return;  // a tap beside the letters with no word begun does nothing
    first_ = letter;
    letters_ = 0;
    Take(*letter);
    cc->OnDown();
    ShowCheck(true);
    return;
  }
  if (letter == nullptr) return Cancel();
  if (letter == last_.Get()) return letters_ >= 2 ? Send() : Cancel();
  if (letter == first_.Get()) return Cancel();
  if (const trigger* t = letter->GetComponent<trigger>(); t != nullptr && t->once) return;  // already in the word
  Take(*letter);
}

void TapSpeller::OnRelease() {
  if (!dragging_) return;  // a tap's release changes nothing: the word grows tap by tap
  dragging_ = false;
  if (ClickControl* cc = control.Get()) cc->OnUp();
}

void TapSpeller::Update() {
  // A press ended elsewhere (a focus change releases it as a drag would): start afresh.
  if (Spelling()) {
    const ClickControl* cc = control.Get();
    if (cc == nullptr || !cc->check) Reset();
  }
  // A press outside the wheel's area (a button, the grid, the backdrop) gives the tapped word up,
  // as a tap beside the letters does; the area's own presses arrive before this step.
  if (Spelling() && GetInput().GetMouseButtonDown(0) && pressFrame_ != Time().FrameCount()) Cancel();
}

void TapSpeller::Take(engine::GameObject& letter) {
  last_ = &letter;
  ++letters_;
  MouseDrag* drag = MouseDrag::instance.Get();
  if (drag == nullptr) {
    engine::Log::Warning("TapSpeller: no pointer marker; the letter cannot be reached");
    return;
  }
  const engine::Vec3 p = letter.GetTransform().Position();
  drag->PinAt({p.x, p.y, MouseDrag::kMarkerZ});
}

void TapSpeller::Send() {
  if (ClickControl* cc = control.Get()) cc->OnUp();
  Reset();
}

void TapSpeller::Cancel() {
  if (ClickControl* cc = control.Get()) cc->OnCancel();
  Reset();
}

void TapSpeller::Reset() {
  if (MouseDrag* drag = MouseDrag::instance.Get(); drag != nullptr && drag->Pinned()) {
    drag->Unpin();
    drag->GetTransform().SetPosition(drag->mouseoriginalpos);
  }
  first_ = nullptr;
  last_ = nullptr;
  letters_ = 0;
  ShowCheck(false);
}

void TapSpeller::ShowCheck(bool shown) {
  if (engine::GameObject* c = checkbutton.Get(); c != nullptr && c->ActiveSelf() != shown) c->SetActive(shown);
}
