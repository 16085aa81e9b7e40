/*
 * Moves its object from its starting place to pointB and back, then makes the shuffle button
 * usable and switches itself off. Awake has to set pointB before Start launches the routine that
 * reads it. The two legs run one after the other because MoveObject keeps its progress in the
 * shared members i and rate, which two moves at once would overwrite.
 */
#include "wheel/shufflescript.h"

#include <algorithm>
#include <glm/common.hpp>

#include "platform/log.h"
#include "platform/time.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"

engine::Ref<shufflescript> shufflescript::instance;

void shufflescript::Awake() {
  instance = this;
  if (engine::GameObject* o = FindWithTag("shuffletransform")) {
    pointB = o->GetTransform().Position();
  } else {
    engine::Log::Warning("shufflescript: no object tagged shuffletransform; the start motion stays in place");
    pointB = GetTransform().Position();
  }
}

void shufflescript::Start() { StartRoutine(StartMotion()); }

engine::Routine shufflescript::StartMotion() {
  engine::ObjectRef self = &Owner();
  const engine::Vec3 pointA = GetTransform().Position();
  co_await MoveObject(self, pointA, pointB, 3);
  co_await MoveObject(self, pointB, pointA, 3);
  if (GameManager* gm = GameManager::instance.Get()) {
    if (engine::GameObject* b = gm->shufflebtn.Get()) {
      if (auto* button = b->GetComponent<engine::Button>()) button->interactable = true;
    }
  }
  // The motion runs once per scene: the script switches itself off for good.
  SetEnabled(false);
}

engine::Routine shufflescript::MoveObject(engine::ObjectRef thisTransform, engine::Vec3 startPos, engine::Vec3 endPos,
                                          float time) {
  i = 0;
  // Progress per second, so the argument is not a duration in seconds: a time of 3 gives a rate of
  // 3.33 and a leg of about 0.3 s.
  rate = 10.0f / time;
  do {
    i += static_cast<float>(Time().DeltaTime()) * rate;
    engine::GameObject* o = thisTransform.Get();
    if (o == nullptr) co_return;
    // The last step can carry i past 1, say from 0.98 to 1.03; the clamp makes the object land
    // exactly on endPos.
    o->GetTransform().SetPosition(glm::mix(startPos, endPos, std::clamp(i, 0.0f, 1.0f)));
    co_await engine::NextFrame{};
  } while (i < 1);
}
