#include "playscreen/game_manager.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/time.h"

engine::Ref<GameManager> GameManager::instance;
bool GameManager::beg_levels = false;
bool GameManager::int_levels = false;
bool GameManager::adv_levels = false;

void GameManager::Awake() {
  GetEngine().GetShell().SetResolution(720, 1280, true);
  if (auto* o = FindWithTag("boxesfillsnd")) {
    boxfillsnd = o->GetComponent<engine::AudioSource>();
    if (!boxfillsnd) engine::Log::Warning("GameManager: the object tagged boxesfillsnd has no audio source");
  } else {
    engine::Log::Warning("GameManager: no object tagged boxesfillsnd; words fill their boxes silently");
  }
}

void GameManager::Start() {
  instance = this;
  Time().SetTimeScale(1);
  iscompletetigerlvls = false;
  iscompleterhinolvls = false;
  iscompletezebralvls = false;
}

void GameManager::OnPlusdiamondbtn() {
  if (auto* s = btnsnd.Get()) s->Play();
  if (auto* p = plusdiamondpanel.Get()) {
    p->SetActive(true);
  } else {
    engine::Log::Warning("GameManager: no plus-diamond panel to show");
  }
}
