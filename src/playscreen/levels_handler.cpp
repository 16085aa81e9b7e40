/*
 * Opens level buttons from the stored progress and turns a tap on one into a loaded play scene. A
 * tap passes through Choose, which records the number and the category flag and settles the resume
 * entry, then through onclicklvl, which starts the LoadNewScene routine. The flags live in a
 * record shared with the static instance, so Start has to publish it before a choice can be read
 * elsewhere. The loadScene flag ties the parts together: it drives the pulse in Update and keeps a
 * second load from starting.
 */
#include "playscreen/levels_handler.h"

#include <cmath>

#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "playscreen/categories.h"
#include "playscreen/level_resume.h"
#include "playscreen/unavailable_levels.h"

std::shared_ptr<LevelsHandler::Selection> LevelsHandler::instance = std::make_shared<LevelsHandler::Selection>();
std::int32_t LevelsHandler::beginnerlvl = 0;
std::int32_t LevelsHandler::interlvl = 0;
std::int32_t LevelsHandler::advancelvl = 0;

void LevelsHandler::ResetLaunch() {
  instance = std::make_shared<Selection>();
  beginnerlvl = interlvl = advancelvl = 0;
}

void LevelsHandler::Start() {
  // A fresh record: the one the play scene read stays with whoever still holds it.
  selection = std::make_shared<Selection>();
  // Both pointers name one record from here on, so flags that Choose writes through selection are
  // seen through instance.
  instance = selection;
  loadScene = false;
  UnlockLists();
}

void LevelsHandler::UnlockLists() {
  for (const playscreen::Category* c : playscreen::kCategories) Unlock(*c);
}

void LevelsHandler::Unlock(const playscreen::Category& category) {
  // A list not shown yet has no buttons: they are unlocked when it is made.
  engine::GameObject* c = (this->*category.buttons).Get();
  if (c == nullptr) return;
  const playscreen::UnavailableLevels& unavailable = playscreen::UnavailableLevels::Of(GetEngine());
  // Progress counts from 0 while levels count from 1: a stored 0 opens level 1, a stored 4 opens
  // levels 1 to 5. The second test ends the walk when progress equals the number of levels.
  for (int k = 0; k <= Store().GetInt(category.progressKey) && k < category.levels; ++k) {
    engine::GameObject* child = k < c->ChildCount() ? c->Child(k) : nullptr;
    auto* button = child != nullptr ? child->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
      engine::Log::Warning("LevelsHandler: no level button " + std::to_string(k + 1) + " for " + category.progressKey);
      break;
    }
    if (unavailable.Refused(category, k + 1)) continue;  // stays locked: there is nothing to play
    button->interactable = true;
    if (unlockedlook)
      if (auto* img = child->GetComponent<engine::Image>()) img->sprite = unlockedlook;
  }
}

void LevelsHandler::ShowStoredLocks() {
  for (const playscreen::Category* c : playscreen::kCategories) Relock(*c);
}

void LevelsHandler::Relock(const playscreen::Category& category) {
  engine::GameObject* c = (this->*category.buttons).Get();
  if (c == nullptr) return;
  const playscreen::UnavailableLevels& unavailable = playscreen::UnavailableLevels::Of(GetEngine());
  const int progress = Store().GetInt(category.progressKey);
  for (int k = 0; k < c->ChildCount(); ++k) {
    engine::GameObject* child = c->Child(k);
    // Assigns both ways for each button, where Unlock can only open, so progress that went down
    // locks buttons again.
    if (auto* button = child != nullptr ? child->GetComponent<engine::Button>() : nullptr)
      button->interactable = k <= progress && k < category.levels && !unavailable.Refused(category, k + 1);
  }
}

void LevelsHandler::Update() {
  if (!loadScene) return;
  if (auto* t = loadingText.Get()) {
    // Ping-pong of the game time over 1: up during one second, down during the next.
    const double g = std::fmod(Time().GameTime(), 2.0);
    // At 3.25 s the remainder is 1.25 and the alpha 0.75, on the way down.
    t->color = t->color->WithAlpha(static_cast<float>(g <= 1.0 ? g : 2.0 - g));
  }
}

void LevelsHandler::BeginnerLevelsInput(std::int32_t l) { Choose(playscreen::kBeginner, l); }
void LevelsHandler::InterLevelsInput(std::int32_t l) { Choose(playscreen::kIntermediate, l); }
void LevelsHandler::AdvanceLevelsInput(std::int32_t l) { Choose(playscreen::kAdvanced, l); }

// A selection names one category alone: the load under way must not switch on two levels.
void LevelsHandler::Choose(const playscreen::Category& category, std::int32_t l) {
  *category.number = l;
  *selection = Selection{};
  (*selection).*category.selected = true;
  LevelResume::Choose(Store(), category, l);
  onclicklvl();
}

void LevelsHandler::onclicklvl() {
  if (MainMenu* m = MainMenu::instance.Get()) {
    if (auto* s = m->btnsnd.Get()) s->Play();
  }
  GetEngine().Adverts().ShowInterstitial();
  Time().SetTimeScale(1);
  // Choose has already replaced the selection by now, so another tap during the wait changes the
  // chosen level but starts no second load.
  if (loadScene) return;
  loadScene = true;
  if (auto* img = loadingimg.Get()) img->SetActive(true);
  if (auto* t = loadingText.Get()) t->text = "Loading...";
  StartRoutine(LoadNewScene());
}

engine::Routine LevelsHandler::LoadNewScene() {
  // loading_ stays empty until this wait is over.
  co_await engine::WaitForSeconds{kLoadingSeconds};
  loading_ = GetEngine().LoadSceneAsync(scene);
  while (!loading_->isDone) co_await engine::NextFrame{};
}
