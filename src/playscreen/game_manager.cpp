/*
 * Drives a play session frame by frame: it empties the boxes on request, announces extra words,
 * redraws the balance, reads the keyboard and last looks for a full board. A full board raises the
 * selected category's flag, which schedules the completion panel and writes the progress; the
 * first panel run starts the coin animation, and the reward is paid when that ends. The next,
 * restart and menu handlers leave through a scene load, so what must outlive it goes into the
 * store, the category's level number or the static return requests. Delayed calls wait while the
 * game is paused.
 */
#include "playscreen/game_manager.h"

#include <cstdint>

#include "effects/link_settings.h"
#include "menu/advert_host.h"
#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/time.h"
#include "playscreen/categories.h"
#include "playscreen/unavailable_levels.h"
#include "playscreen/diamond_balance.h"
#include "playscreen/level_resume.h"
#include "playscreen/levels_handler.h"
#include "scenes/scene_numbers.h"
#include "wheel/click_control.h"
#include "wordplay/char_object.h"
#include "wordplay/letter_box.h"

engine::Ref<GameManager> GameManager::instance;
bool GameManager::beg_levels = false;
bool GameManager::int_levels = false;
bool GameManager::adv_levels = false;

namespace {
// Returns a copy, so a caller's loop works on one snapshot even if the handler changes meanwhile.
// With no handler the callers get a default Selection instead of a null to check. Each category's
// `selected` is a member pointer into this copy.
LevelsHandler::Selection CurrentSelection() {
  return LevelsHandler::instance ? *LevelsHandler::instance : LevelsHandler::Selection{};
}

// The image that shows whether a box is filled.
engine::Image* BoxImage(engine::GameObject& box) { return box.GetComponent<engine::Image>(); }

// An empty or dead reference is passed over silently, so callers need no check of their own.
void ShowObject(const engine::ObjectRef& o, bool shown) {
  if (engine::GameObject* obj = o.Get()) obj->SetActive(shown);
}
}  // namespace

void GameManager::ResetLaunch() {
  for (const playscreen::Category* c : playscreen::kCategories) *c->returnRequest = false;
}

bool GameManager::LevelComplete() const {
  for (const playscreen::Category* c : playscreen::kCategories)
    if (this->*c->complete) return true;
  return false;
}

// Start, OnNextbtn and OnMenubtn call this. A flag left up would make the next CheckCompletion
// schedule the completion panel again and write the progress once more.
void GameManager::ClearCompletion() {
  for (const playscreen::Category* c : playscreen::kCategories) this->*c->complete = false;
}

std::string GameManager::CompletionCaption(std::int32_t level) {
  return "Completed Level:\t" + std::to_string(level);
}

// ------------------------------------------------------------------ creation and start

void GameManager::Awake() {
  GetEngine().GetShell().SetResolution(720, 1280, true);
  if (auto* o = FindWithTag("boxesfillsnd")) {
    boxfillsnd = o->GetComponent<engine::AudioSource>();
    if (!boxfillsnd) engine::Log::Warning("GameManager: the object tagged boxesfillsnd has no audio source");
  } else {
    engine::Log::Warning("GameManager: no object tagged boxesfillsnd; words fill their boxes silently");
  }
  // The number is captured while the screen loads. OnNextbtn raises *c->number later, but
  // cmplvlcnt keeps the level that was played, which is what the caption must name. If several
  // categories were selected, the last in table order would win.
  const LevelsHandler::Selection sel = CurrentSelection();
  for (const playscreen::Category* c : playscreen::kCategories)
    if (sel.*c->selected) cmplvlcnt = *c->number;
}

void GameManager::Start() {
  instance = this;
  // OnPausebtn sets the scale to 0 and OnMenubtn leaves without restoring it, so the screen sets
  // normal speed itself.
  Time().SetTimeScale(1);
  ClearCompletion();
}

// ------------------------------------------------------------------ frame step

void GameManager::Update() {
  // Must stay ahead of CheckCompletion, so that boxes being emptied in this frame are no longer
  // counted as filled.
  if (isback) ResetBoxes();
  AnnounceExtraWord();
  ShowBalance();
  Shortcuts();
  CheckCompletion();
}

void GameManager::ResetBoxes() {
  if (ClickControl* cc = ClickControl::instance.Get()) {
    for (const engine::ObjectRef& ref : cc->lbboxes) {
      engine::GameObject* box = ref.Get();
      engine::Image* img = box != nullptr ? BoxImage(*box) : nullptr;
      // A box that already shows sp1 counts as empty and keeps its colour and label untouched.
      if (img == nullptr || img->sprite == sp1) continue;
      img->sprite = sp1;
      // Alpha 0 makes the emptied box's image fully transparent.
      img->color = engine::Color{255.0f, 255.0f, 255.0f, 0.0f};
      if (engine::Text* label = wordplay::BoxLabel(*box)) label->text = "";
    }
  } else {
    engine::Log::Warning("GameManager: no letter wheel to empty the boxes of");
  }
  // The saved answers have to go together with the boxes; otherwise the next start of this level
  // would fill them in again from the store.
  if (CharObject* word = CharObject::instance.Get())
    if (auto* resume = word->Owner().GetComponent<LevelResume>()) resume->ForgetFound();
  isback = false;
}

void GameManager::AnnounceExtraWord() {
  if (CharObject::extrawordscntref < 1) return;
  if (engine::Text* t = extrawordanimtxt.Get()) {
    t->Owner().SetActive(true);
    CharObject* co = CharObject::instance.Get();
    t->text = co != nullptr ? co->currentword : std::string();
  }
  // Setting the counter to 0 merges whatever has piled up: a count of 3 gives one announcement,
  // showing the current word, and the next frame returns at the test above.
  CharObject::extrawordscntref = 0;
  Invoke("offextrawordsanim", kExtraWordSeconds);
}

void GameManager::ShowBalance() {
  // Read from the store each frame, so a payment made anywhere shows up without anyone notifying
  // this display.
  if (engine::Text* t = totaldiamondstxt.Get()) t->text = std::to_string(playscreen::DiamondBalance::Read(Store()));
}

void GameManager::Shortcuts() {
  // The keys run the same handlers as the buttons, so they have the same side effects: a click
  // sound, and for P, R and M a request for an interstitial.
  const engine::Input& in = GetInput();
  if (in.GetKeyDown(engine::Key::P)) OnPausebtn();
  if (in.GetKeyDown(engine::Key::C)) OnResumebtn();
  if (in.GetKeyDown(engine::Key::R)) Onrestartbtn();
  if (in.GetKeyDown(engine::Key::M)) OnMenubtn();
  if (in.GetKeyDown(engine::Key::S)) OnMusicbtn();
}

// Counts filled boxes in a row; an unfilled or missing box sets the run back to 0. With 5 boxes
// the run reaches 5 at the last one and raises the flag. As it carries over, the next frame counts
// on to 6, 7 and so on, so the sound is scheduled once and not in each frame. An empty box list
// never completes a level.
void GameManager::CheckCompletion() {
  const LevelsHandler::Selection sel = CurrentSelection();
  for (const playscreen::Category* c : playscreen::kCategories) {
    bool& complete = this->*c->complete;
    if (sel.*c->selected) {
      ClickControl* cc = ClickControl::instance.Get();
      // The count is read anew at every box; it carries over from the previous frame step.
      for (size_t i = 0; cc != nullptr && i < cc->lbboxes.size(); ++i) {
        engine::GameObject* box = cc->lbboxes[i].Get();
        engine::Image* img = box != nullptr ? BoxImage(*box) : nullptr;
        if (img != nullptr && sp != nullptr && img->sprite == sp) {
          ++index;
        } else {
          index = 0;
        }
        if (index == static_cast<std::int32_t>(cc->lbboxes.size())) {
          complete = true;
          engine::Log::Info("completed");
          Invoke("completsnd", kCompleteSoundSeconds);
        }
      }
    }
    // This part runs in each frame while the flag is up, not just in the one that detected the
    // full board, so whatever is added here must tolerate repetition.
    if (complete) {
      // While paused the scaled clock stands still and every frame's call would fall due on the
      // same tick as the one already pending; one is enough, so a long pause piles nothing up.
      if (Time().ScaledTicks() != panelScheduledAt_) {
        Invoke("OnCompleteLvl", kCompletePanelSeconds);
        panelScheduledAt_ = Time().ScaledTicks();
      }
      const std::int32_t level = *c->number;
      // Progress never goes down: replaying level 3 with 7 stored leaves 7, while finishing level
      // 8 stores 8.
      if (level >= Store().GetInt(c->progressKey)) Store().SetInt(c->progressKey, level);
      // After the progress is safe: a finished level is not resumed.
      LevelResume::Forget(Store(), *c);
    }
  }
}

// ------------------------------------------------------------------ completion and advance

void GameManager::completsnd() {
  if (auto* s = cmpltlvlsnd.Get()) s->Play();
}

// Runs many times, because CheckCompletion schedules it again for as long as the flag is up.
// Showing and hiding the panels can be repeated freely; the one-time part sits behind adddiamonds.
void GameManager::OnCompleteLvl() {
  ShowObject(completepanel, true);
  for (const engine::ObjectRef* p : {&extrapanel, &settpanel, &likedislikepanel, &plusdiamondpanel, &networkerrorpanel})
    ShowObject(*p, false);
  if (auto* t = cmplvltxt.Get()) t->text = CompletionCaption(cmplvlcnt);
  // Without this latch each repeated run would ask for the advert again and start another payment
  // of diamondstoadd.
  if (!adddiamonds) {
    GetEngine().Adverts().ShowLevelComplete();
    ShowObject(coinsanim, true);
    Invoke("offcoinsanim", kRewardSeconds);
    adddiamonds = true;
  }
}

// The reward is paid here, when the animation is over, and not when the panel opens. OnCompleteLvl
// schedules this once per controller.
void GameManager::offcoinsanim() {
  ShowObject(coinsanim, false);
  playscreen::DiamondBalance::Add(Store(), diamondstoadd);
}

void GameManager::OnNextbtn() {
  Click();
  GetEngine().Adverts().ShowInterstitial();
  ClearCompletion();
  const LevelsHandler::Selection sel = CurrentSelection();
  for (const playscreen::Category* c : playscreen::kCategories) {
    if (!(sel.*c->selected)) continue;
    // On the last level, say number 45 of 45, there is nothing to advance to, so the player
    // returns to the level list.
    if (*c->number >= c->levels) {
      engine::Log::Info(c->finishedLine);
      OnLevelsGo();
    } else if (playscreen::UnavailableLevels::Of(GetEngine()).Refused(*c, *c->number + 1)) {
      // No empty board: the list shows the next level as not available, and a tap on it says why.
      OnLevelsGo();
    } else {
      // The number must be raised before the scene loads, because LevelCheck::Start reads it there
      // to pick the level: going from 7 to 8 shows child 7 of the container.
      ++*c->number;
      GetEngine().LoadScene(scenes::kPlayScene);
    }
  }
}

void GameManager::OnLevelsGo() {
  Click();
  GetEngine().Adverts().ShowInterstitial();
  const LevelsHandler::Selection sel = CurrentSelection();
  // Each selected category in turn asks for its own list alone.
  for (const playscreen::Category* c : playscreen::kCategories) {
    if (!(sel.*c->selected)) continue;
    // Sets one request and clears the others, so a request left from an earlier visit cannot open
    // a second list. If two categories were selected, the later one in table order would remain.
    for (const playscreen::Category* other : playscreen::kCategories) *other->returnRequest = other == c;
  }
  GetEngine().LoadScene(scenes::kMenuScene);
}

void GameManager::OnGameOver() { GetEngine().Adverts().ShowLevelFailed(); }

// ------------------------------------------------------------------ diamonds

void GameManager::OnPlusdiamondbtn() {
  Click();
  if (auto* p = plusdiamondpanel.Get()) {
    p->SetActive(true);
  } else {
    engine::Log::Warning("GameManager: no plus-diamond panel to show");
  }
}

void GameManager::OnPlusDiamonds() {
  Click();
  // Raised before the request, so that a result arriving during the call below already finds it
  // set.
  plusadddiamonds = true;
  AdvertHost::ShowRewardedVideo(GetEngine(), &GameManager::OnRewardedVideoResult);
}

// Static, because the video can outlast the screen that asked for it; the controller is looked up
// only when the result arrives. Payment needs a Finished outcome, a live controller and that
// controller's own request flag, so one that asked for no video is not paid.
void GameManager::OnRewardedVideoResult(engine::RewardedOutcome outcome) {
  engine::Log::Info(std::string("rewarded video: ") + engine::ToString(outcome));
  if (outcome != engine::RewardedOutcome::Finished) return;
  GameManager* gm = instance.Get();
  if (gm == nullptr) {
    engine::Log::Warning("rewarded video finished, but the play screen that asked for it is gone");
    return;
  }
  if (!gm->plusadddiamonds) return;
  playscreen::DiamondBalance::Add(gm->Store(), kVideoReward);
  // Paid: the panel that asked for diamonds has done its work (the balance counts up on screen).
  if (engine::GameObject* p = gm->plusdiamondpanel.Get()) p->SetActive(false);
}

// ------------------------------------------------------------------ pause, restart, menu, panels

void GameManager::Click() {
  if (auto* s = btnsnd.Get()) s->Play();
}

// The music object is found by name at each call, so renaming "AudioManager" breaks the link. A
// missing one only logs a warning, and the callers still go on to change the time scale.
void GameManager::PauseMusic(bool pause) {
  engine::GameObject* am = Find("AudioManager");
  auto* music = am != nullptr ? am->GetComponent<engine::AudioSource>() : nullptr;
  if (music == nullptr) {
    engine::Log::Warning("GameManager: no \"AudioManager\" with the music to pause or resume");
    return;
  }
  if (pause) {
    music->Pause();
  } else {
    music->UnPause();
  }
}

void GameManager::OnPausebtn() {
  Click();
  PauseMusic(true);
  GetEngine().Adverts().ShowInterstitial();
  // Scale 0 also holds back the delayed calls: a completion panel due in 1 s opens 1 s after the
  // game resumes.
  Time().SetTimeScale(0);
}

void GameManager::OnResumebtn() {
  Click();
  PauseMusic(false);
  Time().SetTimeScale(1);
}

void GameManager::Onrestartbtn() {
  Click();
  // Must come before the scene load; otherwise LevelResume::Start would put the old answers back
  // into the restarted level.
  LevelResume::ForgetSelected(Store());
  GetEngine().Adverts().ShowInterstitial();
  Time().SetTimeScale(1);
  GetEngine().LoadScene(scenes::kPlayScene);
}

// Unlike a restart, this keeps the saved answers, so the level can be resumed from the menu later.
void GameManager::OnMenubtn() {
  Click();
  GetEngine().Adverts().ShowInterstitial();
  ClearCompletion();
  GetEngine().LoadScene(scenes::kMenuScene);
}

void GameManager::OnMusicbtn() { Click(); }

void GameManager::OnExtraWordsPanel() {
  Click();
  ShowObject(extrapanel, true);
}

void GameManager::OnLikeDisLikePanel() {
  Click();
  ShowObject(likedislikepanel, true);
}

void GameManager::OnSettPanel() {
  Click();
  ShowObject(settpanel, true);
}

void GameManager::LikeUsbtn() {
  Click();
  GetEngine().GetShell().OpenURL(effects::LinkSettings::Get().StorePageLink());
}

// The trigger goes to the panel and to the chosen descendants separately. For settpanel with (1,
// 4) that makes six: the panel, its child 0 and that child's children 0-3. The two counts must
// match the authored hierarchy.
void GameManager::BackRow(const engine::ObjectRef& panel, int ownChildren, int childZeroChildren) {
  ShowObject(gameplaypanel, true);
  engine::GameObject* p = panel.Get();
  menu::SendTrigger(p, "slideverse");
  for (int i = 0; i < ownChildren && p != nullptr; ++i) menu::SendTrigger(p->Child(i), "slideverse");
  engine::GameObject* first = childZeroChildren > 0 && p != nullptr ? p->Child(0) : nullptr;
  for (int i = 0; i < childZeroChildren && first != nullptr; ++i) menu::SendTrigger(first->Child(i), "slideverse");
  StartRoutine(voke(kPanelCloseSeconds, panel));
}

// Every row whose panel is shown at its turn slides out and is hidden 3 s later.
void GameManager::OnBackbtn() {
  Click();
  if (menu::IsActive(extrapanel)) BackRow(extrapanel, 4, 0);               // the panel, children 0-3
  if (menu::IsActive(likedislikepanel)) BackRow(likedislikepanel, 1, 3);   // child 0 and its children 0-2
  if (menu::IsActive(settpanel)) BackRow(settpanel, 1, 4);                 // child 0 and its children 0-3
  if (menu::IsActive(plusdiamondpanel)) BackRow(plusdiamondpanel, 0, 0);
  if (menu::IsActive(networkerrorpanel)) BackRow(networkerrorpanel, 0, 0);
}

void GameManager::backtopos() { isback = true; }

void GameManager::offextrawordsanim() {
  if (engine::Text* t = extrawordanimtxt.Get()) t->Owner().SetActive(false);
}

// A coroutine outlives the call that starts it, so the panel is taken by value; a reference
// parameter could dangle after the wait. The object is looked up again afterwards because it may
// have been destroyed in the meantime.
engine::Routine GameManager::voke(float t, engine::ObjectRef panel) {
  co_await engine::WaitForSeconds{t};
  if (engine::GameObject* p = panel.Get()) {
    p->SetActive(false);
  } else {
    engine::Log::Warning("GameManager: the panel to hide is gone");
  }
}
