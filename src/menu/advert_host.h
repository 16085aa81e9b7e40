#pragma once
// The object that hosts the advert service for the whole run: it lives in the splash scene, outlives
// every scene load, removes any second copy of itself, and counts the launches for the rate prompt.
#include <functional>

#include "platform/behaviour.h"
#include "platform/services.h"

namespace engine {
class Engine;
}

class AdvertHost : public engine::BehaviourOf<AdvertHost> {
 public:
  static engine::Ref<AdvertHost> instance;

  void Awake() override;
  void Start() override;

  // Asks the advert service for a rewarded video; `onResult` gets its outcome later. With no video
  // ready, the play screen's network-error panel is shown and its plus-diamond panel hidden at once,
  // and nothing is reported.
  static void ShowRewardedVideo(engine::Engine& engine, std::function<void(engine::RewardedOutcome)> onResult);

 private:
  bool duplicate_ = false;
};
