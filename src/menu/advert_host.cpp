/*
 * Keeps one advert host alive across scene loads and passes rewarded-video requests to the advert
 * service. Awake settles which copy stays; the flag it sets on a surplus copy makes Start do
 * nothing there. The static request method uses no host at all: it turns the service's refusal
 * into a change of panels on the play screen.
 */
#include "menu/advert_host.h"

#include "menu/main_menu.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "playscreen/game_manager.h"

engine::Ref<AdvertHost> AdvertHost::instance;

void AdvertHost::Awake() {
  if (AdvertHost* live = instance.Get(); live != nullptr && live != this) {
    duplicate_ = true;
    engine::Log::Info("AdvertHost: one already runs; removing this copy");
    Destroy(&Owner());
    return;
  }
  instance = this;
}

void AdvertHost::Start() {
  // Keeps a copy that is being removed from counting the same launch a second time.
  if (duplicate_) return;
  // Moved here rather than on creation: the scene is still being woken then.
  if (Owner().Parent() == nullptr) {
    GetEngine().DontDestroyOnLoad(Owner());
  } else {
    engine::Log::Warning("AdvertHost: not a root object, so it cannot outlive scene loads");
  }
  MainMenu::LaunchStep(Store());
}

void AdvertHost::ShowRewardedVideo(engine::Engine& engine, std::function<void(engine::RewardedOutcome)> onResult) {
  if (engine.Adverts().ShowRewardedVideo(std::move(onResult))) return;
  engine::Log::Info("rewarded video not ready");
  GameManager* gm = GameManager::instance.Get();
  if (gm == nullptr) {
    engine::Log::Warning("rewarded video not ready, and no play screen to tell");
    return;
  }
  if (auto* p = gm->networkerrorpanel.Get()) p->SetActive(true);
  if (auto* p = gm->plusdiamondpanel.Get()) p->SetActive(false);
}
