#include "playscreen/levels_handler.h"

#include <cmath>

#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/store.h"
#include "playscreen/categories.h"
#include "playscreen/level_resume.h"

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
  instance = selection;
  loadScene = false;
  Unlock(beginnerlevels, playscreen::kBeginner.progressKey, playscreen::kBeginner.levels - 1);
  Unlock(interlevels, playscreen::kIntermediate.progressKey, playscreen::kIntermediate.levels - 1);
  Unlock(advancelevels, playscreen::kAdvanced.progressKey, playscreen::kAdvanced.levels - 1);
}

void LevelsHandler::Unlock(const engine::ObjectRef& container, const char* progressKey, int lastIndex) {
  engine::GameObject* c = container.Get();
  if (c == nullptr) {
    engine::Log::Warning(std::string("LevelsHandler: no level buttons for ") + progressKey);
    return;
  }
  for (int k = 0; k <= Store().GetInt(progressKey) && k <= lastIndex; ++k) {
    engine::GameObject* child = k < c->ChildCount() ? c->Child(k) : nullptr;
    auto* button = child != nullptr ? child->GetComponent<engine::Button>() : nullptr;
    if (button == nullptr) {
      engine::Log::Warning("LevelsHandler: no level button " + std::to_string(k + 1) + " for " + progressKey);
      break;
    }
    button->interactable = true;
    if (unlockedlook)
      if (auto* img = child->GetComponent<engine::Image>()) img->sprite = unlockedlook;
  }
}

void LevelsHandler::Update() {
  if (!loadScene) return;
  if (auto* t = loadingText.Get()) {
    // Ping-pong of the game time over 1: up during one second, down during the next.
    const double g = std::fmod(Time().GameTime(), 2.0);
    t->color = t->color->WithAlpha(static_cast<float>(g <= 1.0 ? g : 2.0 - g));
  }
}

// A selection names one category alone: the load under way must not switch on two levels.
void LevelsHandler::BeginnerLevelsInput(std::int32_t l) {
  beginnerlvl = l;
  *selection = Selection{true, false, false};
  LevelResume::Choose(Store(), playscreen::kBeginner, l);
  onclicklvl();
}

void LevelsHandler::InterLevelsInput(std::int32_t l) {
  interlvl = l;
  *selection = Selection{false, true, false};
  LevelResume::Choose(Store(), playscreen::kIntermediate, l);
  onclicklvl();
}

void LevelsHandler::AdvanceLevelsInput(std::int32_t l) {
  advancelvl = l;
  *selection = Selection{false, false, true};
  LevelResume::Choose(Store(), playscreen::kAdvanced, l);
  onclicklvl();
}

void LevelsHandler::onclicklvl() {
  if (MainMenu* m = MainMenu::instance.Get()) {
    if (auto* s = m->btnsnd.Get()) s->Play();
  }
  GetEngine().Adverts().ShowInterstitial();
  Time().SetTimeScale(1);
  if (loadScene) return;
  loadScene = true;
  if (auto* img = loadingimg.Get()) img->SetActive(true);
  if (auto* t = loadingText.Get()) t->text = "Loading...";
  StartRoutine(LoadNewScene());
}

engine::Routine LevelsHandler::LoadNewScene() {
  co_await engine::WaitForSeconds{kLoadingSeconds};
  loading_ = GetEngine().LoadSceneAsync(scene);
  while (!loading_->isDone) co_await engine::NextFrame{};
}
