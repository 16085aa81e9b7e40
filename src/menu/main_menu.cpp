/*
 * Runs the menu's screens as objects that are switched on and off, with a slide animation for the
 * one being left. A step forward or back shows the next screen at once, triggers the slide on the
 * old one, and starts routines that hide it and set back buttons after kTransitionSeconds. The
 * category table supplies the level lists and a request flag for each; Update polls those flags
 * and opens a requested list directly. The rate prompt depends on LaunchStep having counted the
 * launch in the store before Start reads it.
 */
#include "menu/main_menu.h"

#include <algorithm>

#include "effects/link_settings.h"
#include "platform/animator.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "playscreen/game_manager.h"

engine::Ref<MainMenu> MainMenu::instance;

namespace {
constexpr const char* kRateKey = "Rate";
constexpr const char* kPlayedKey = "Played";
// Kept outside the menu object, so a menu built again during the same launch still knows that the
// prompt was offered.
bool rateOfferedThisLaunch = false;
}  // namespace

// ------------------------------------------------------------------ helpers

namespace menu {
bool IsActive(const engine::ObjectRef& o) {
  const engine::GameObject* obj = o.Get();
  return obj != nullptr && obj->ActiveSelf();
}

// A missing object costs a warning and nothing more, so the rest of a transition still runs.
void Show(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.Get()) {
    obj->SetActive(shown);
  } else {
    engine::Log::Warning("menu: a screen object to show or hide is missing");
  }
}

engine::ObjectRef ChildOf(const engine::ObjectRef& o, int index) {
  engine::GameObject* obj = o.Get();
  if (obj == nullptr) return {};
  return engine::ObjectRef(obj->Child(index));
}

void SendTrigger(engine::GameObject* o, const char* trigger) {
  if (o == nullptr) {
    engine::Log::Warning(std::string("menu: no object to receive \"") + trigger + "\"");
    return;
  }
  auto* anim = o->GetComponent<engine::Animator>();
  if (anim == nullptr) {
    engine::Log::Warning("menu: \"" + o->Name() + "\" has no animator for \"" + trigger + "\"");
    return;
  }
  anim->SetTrigger(trigger);
}

void SetInteractable(engine::GameObject* o, bool interactable) {
  auto* b = o != nullptr ? o->GetComponent<engine::Button>() : nullptr;
  if (b == nullptr) {
    engine::Log::Warning("menu: no button to make (non-)interactable");
    return;
  }
  b->interactable = interactable;
}
}  // namespace menu

using menu::IsActive;
using menu::Show;

// ------------------------------------------------------------------ launch and lifecycle

void MainMenu::LaunchStep(engine::KeyValueStore& store) {
  const engine::KeyValueStore::Batch oneWrite(store);  // a launch on the way to its first frame
  // Written only when absent: the 0 left by rating or declining has to outlast later launches.
  if (!store.HasKey(kRateKey)) store.SetInt(kRateKey, 1);
  store.SetInt(kPlayedKey, store.GetInt(kPlayedKey) + 1);
  rateOfferedThisLaunch = false;
}

bool MainMenu::RateOfferedThisLaunch() { return rateOfferedThisLaunch; }
void MainMenu::ResetLaunch() { rateOfferedThisLaunch = false; }

void MainMenu::Awake() {
  GetEngine().GetShell().SetResolution(720, 1280, true);
  GetEngine().Adverts().ShowBanner();
  // Set without a check for an earlier menu, so the latest one to wake is the one that others
  // reach.
  instance = this;
  // Puts the clock back to normal speed, whatever scale was in force before the menu opened.
  Time().SetTimeScale(1);
}

void MainMenu::Start() {
  // Offered at most once per launch, and never with a count of 0 (just after "later"), so "later"
  // really puts the next offer three launches away.
  const int played = Store().GetInt(kPlayedKey);
  // Counts of 3, 6 and 9 qualify; 4 does not. The flag is needed because coming back to the menu
  // within one launch finds the same count in the store.
  if (Store().GetInt(kRateKey) == 1 && played > 0 && played % 3 == 0 && !rateOfferedThisLaunch) {
    rateOfferedThisLaunch = true;
    Show(rateus_panel, true);
  }
}

void MainMenu::Update() {
  if (GetInput().GetKey(engine::Key::Escape)) Show(quitpanel, true);
  for (const playscreen::Category* c : playscreen::kCategories) OpenRequestedList(*c->returnRequest, this->*c->listPanel);
}

// Jumps to a list with no slide or wait, so it does directly what the timed routines do elsewhere.
// The back button of the categories screen is enabled too, because a step back from the list lands
// there and BackRow does not enable it.
void MainMenu::OpenRequestedList(bool& request, const engine::ObjectRef& list) {
  if (!request) return;
  Show(mainpanel, false);
  Show(list, true);
  menu::SetInteractable(menu::ChildOf(categoriespanel, 3).Get(), true);
  menu::SetInteractable(menu::ChildOf(list, 1).Get(), true);
  // The parameter refers to the flag itself; left set, it would open the list again on the next
  // Update.
  request = false;
}

// ------------------------------------------------------------------ forward transitions

void MainMenu::Click() {
  if (auto* s = btnsnd.Get()) s->Play();
}

void MainMenu::Slide(engine::GameObject* o) { menu::SendTrigger(o, "slideverse"); }

void MainMenu::SlideChildren(const engine::ObjectRef& panel, int first, int last) {
  engine::GameObject* p = panel.Get();
  if (p == nullptr) {
    engine::Log::Warning("MainMenu: a screen to slide out is missing");
    return;
  }
  for (int i = first; i <= last; ++i) Slide(p->Child(i));
}

void MainMenu::OnPlay() {
  Click();
  Show(adv, false);
  if (!IsActive(mainpanel)) return;
  Show(categoriespanel, true);
  // Back is enabled after the same wait that hides the main screen. A step back taken sooner would
  // show mainpanel again, only for the pending voke to hide it.
  StartRoutine(vokeinteractbackbtn(kTransitionSeconds, menu::ChildOf(categoriespanel, 3)));
  // Children 0..6, and the daily puzzle's buttons the screen holds after them.
  const engine::GameObject* screen = mainpanel.Get();
  // Nine children give a last index of 8, so the two beyond the fixed seven slide as well; seven
  // children give 6.
  SlideChildren(mainpanel, 0, std::max(6, screen != nullptr ? screen->ChildCount() - 1 : 6));
  StartRoutine(voke(kTransitionSeconds, mainpanel));
}

// The same sequence as OnPlay, one screen deeper. The range 0 to 3 takes in child 3, so the
// categories screen's own back button slides out with the rest.
void MainMenu::OpenLevelList(const engine::ObjectRef& list) {
  Click();
  if (!IsActive(categoriespanel)) return;
  Show(list, true);
  StartRoutine(vokeinteractbackbtn(kTransitionSeconds, menu::ChildOf(list, 1)));
  SlideChildren(categoriespanel, 0, 3);
  StartRoutine(voke(kTransitionSeconds, categoriespanel));
}

void MainMenu::OnBeginnerCateg() { OpenLevelList(beginnerlvlpanel); }
void MainMenu::OnInterCateg() { OpenLevelList(intermediatelvlpanel); }
void MainMenu::OnAdvanceCateg() { OpenLevelList(advancedlvlpanel); }

void MainMenu::OnMusicbtn() {
  Click();
  Show(musicsettpanel, true);
}

void MainMenu::OnMoreAppsbtn() {
  Click();
  Show(moreappspanel, true);
}

void MainMenu::OnQuitbtn() {
  Click();
  Show(quitpanel, true);
}

// ------------------------------------------------------------------ back

void MainMenu::BackRow(const engine::ObjectRef& panel, int lastSlidChild, int backChild) {
  SlideChildren(panel, 0, lastSlidChild);
  StartRoutine(voke(kTransitionSeconds, panel));
  // Switched off once the screen is gone, ready for its next visit, when OnPlay or OpenLevelList
  // enables it again at the end of the slide.
  StartRoutine(notvokeinteractbackbtn(kTransitionSeconds, menu::ChildOf(panel, backChild)));
}

void MainMenu::OnBackbtn() {
  Click();
  // Categories must be tested before the level lists. The list branch shows categoriespanel, so
  // testing it afterwards would find it active and go back two screens on one press.
  if (IsActive(categoriespanel)) {
    Show(mainpanel, true);
    Show(adv, true);
    BackRow(categoriespanel, 3, 3);
  }
  for (const playscreen::Category* c : playscreen::kCategories) {
    const engine::ObjectRef& list = this->*c->listPanel;
    if (!IsActive(list)) continue;
    Show(categoriespanel, true);
    BackRow(list, 2, 1);
  }
  if (IsActive(musicsettpanel)) {
    Show(mainpanel, true);
    Slide(musicsettpanel.Get());
    StartRoutine(voke(kTransitionSeconds, musicsettpanel));
  }
  if (IsActive(moreappspanel)) {
    Show(mainpanel, true);
    Slide(moreappspanel.Get());
    StartRoutine(voke(kTransitionSeconds, moreappspanel));
  }
  // The prompts open over a screen without hiding it, so closing one has no screen to bring back.
  for (const engine::ObjectRef* prompt : {&quitpanel, &rateus_panel}) {
    if (!IsActive(*prompt)) continue;
    Slide(prompt->Get());
    StartRoutine(voke(kTransitionSeconds, *prompt));
  }
}

// ------------------------------------------------------------------ links, quit, rate, clear

void MainMenu::GoToMoreappsbtn() { GetEngine().GetShell().OpenURL(effects::LinkSettings::Get().DeveloperPageLink()); }

void MainMenu::LikeUsbtn() { GetEngine().GetShell().OpenURL(effects::LinkSettings::Get().StorePageLink()); }

void MainMenu::OnYesQuitbtn() {
  Click();
  GetEngine().GetShell().Quit();
  GetEngine().RequestQuit();
}

void MainMenu::OnNoQuitbtn() {
  Click();
  Show(quitpanel, false);
}

void MainMenu::ratepressed() {
  // Start offers the prompt only while this entry is 1, so the 0 ends the offers for as long as
  // the entry stays.
  Store().SetInt(kRateKey, 0);
  GetEngine().GetShell().OpenURL(effects::LinkSettings::Get().StorePageLink());
  OnBackbtn();
}

void MainMenu::laterpressed() {
  OnBackbtn();
  // Rate is left at 1, so the offer stands: the next launches count 1, 2 and 3, and at 3 the test
  // in Start passes again.
  Store().SetInt(kPlayedKey, 0);
}

void MainMenu::nothankspressed() {
  Store().SetInt(kRateKey, 0);
  OnBackbtn();
}

// Empties the whole store, the rate prompt's entries included, but changes nothing on screen;
// ErasePrompt refreshes the views after calling this.
void MainMenu::OnClear() { Store().DeleteAll(); }

void MainMenu::stopcourotines() {
  // Drops the pending hides and button changes, so that none of them acts on a screen opened
  // later.
  StopAllRoutines();
  for (const engine::ObjectRef* p : {&mainpanel, &categoriespanel, &musicsettpanel, &moreappspanel, &quitpanel})
    Show(*p, false);
  for (const playscreen::Category* c : playscreen::kCategories) Show(this->*c->listPanel, false);
}

// ------------------------------------------------------------------ timed routines

engine::Routine MainMenu::voke(float t, engine::ObjectRef panel) {
  co_await engine::WaitForSeconds{t};
  // Looked up after the wait, since the object may have gone in the meantime.
  if (engine::GameObject* p = panel.Get()) {
    p->SetActive(false);
  } else {
    engine::Log::Warning("MainMenu: the screen to hide is gone");
  }
}

// The reference is taken by value because callers pass a temporary from ChildOf; a C++ reference
// to it would dangle once the routine is suspended.
engine::Routine MainMenu::vokeinteractbackbtn(float t, engine::ObjectRef btn) {
  co_await engine::WaitForSeconds{t};
  menu::SetInteractable(btn.Get(), true);
}

engine::Routine MainMenu::notvokeinteractbackbtn(float t, engine::ObjectRef btn) {
  co_await engine::WaitForSeconds{t};
  menu::SetInteractable(btn.Get(), false);
}
