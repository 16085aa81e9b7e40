#include "playscreen/first_level_guide.h"

#include <cctype>

#include "effects/settings.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/tween.h"

namespace {
constexpr double kLegSeconds = 0.55, kRestSeconds = 0.2, kLoopPause = 0.8;
}

void FirstLevelGuide::Start() {
  if (AnyBoxFilled()) Store().SetInt(kStoreKey, 1);
  if (Store().GetInt(kStoreKey) == 1) {
    Hide();
    SetEnabled(false);
    return;
  }
  if (engine::GameObject* g = guide.Get()) g->SetActive(true);
  if (engine::Text* t = caption.Get())
    t->text = settings::IsOn(Store(), settings::Setting::TapLetters) ? kTapCaption : kDragCaption;
  engine::GameObject* h = hand.Get();
  const std::vector<engine::Vec2> path = Path();
  if (h == nullptr || path.empty()) {
    engine::Log::Warning("first level guide: no hand or no path for " + answer + "; the caption alone shows");
    return;
  }
  // From letter to letter, a rest on each, a pause at the end, and round again.
  auto at = [&](engine::Vec2 p) { return engine::Vec3(p - tipOffset, 0); };
  h->GetTransform().SetLocalPosition(at(path.front()));
  engine::TweenChain& chain = engine::Tweener::Of(*h).Chain();
  chain.Set(engine::TweenProperty::LocalPosition, engine::Vec4(at(path.front()), 0)).Wait(kRestSeconds);
  for (size_t i = 1; i < path.size(); ++i) chain.MoveTo(at(path[i]), kLegSeconds, engine::Ease::InOutCubic).Wait(kRestSeconds);
  chain.Wait(kLoopPause).Loop();
}

void FirstLevelGuide::Update() {
  // The first answer found (spelled, hinted or restored) ends the guide for good.
  if (AnyBoxFilled()) {
    Store().SetInt(kStoreKey, 1);
    Hide();
    SetEnabled(false);
    return;
  }
  if (GetInput().GetMouseButtonDown(0)) Hide();
}

bool FirstLevelGuide::Showing() const {
  const engine::GameObject* g = guide.Get();
  return g != nullptr && g->ActiveInHierarchy();
}

void FirstLevelGuide::Hide() {
  if (engine::GameObject* h = hand.Get())
    if (auto* t = h->GetComponent<engine::Tweener>()) t->Kill();
  if (engine::GameObject* g = guide.Get(); g != nullptr && g->ActiveSelf()) g->SetActive(false);
}

bool FirstLevelGuide::AnyBoxFilled() const {
  for (const engine::ObjectRef& ref : boxes) {
    const engine::GameObject* b = ref.Get();
    const auto* image = b != nullptr ? b->GetComponent<engine::Image>() : nullptr;
    if (image != nullptr && filled != nullptr && image->sprite == filled) return true;
  }
  return false;
}

std::vector<engine::Vec2> FirstLevelGuide::Path() const {
  std::vector<engine::Vec2> path;
  const engine::Camera* camera = MainCamera();
  if (camera == nullptr) return path;
  std::vector<engine::GameObject*> letters = FindAllWithTag("buttons");
  std::vector<bool> used(letters.size(), false);
  for (char c : answer) {
    bool found = false;
    for (size_t i = 0; i < letters.size() && !found; ++i) {
      if (used[i] || letters[i]->ChildCount() == 0) continue;
      const auto* label = letters[i]->Child(0)->GetComponent<engine::Text>();
      if (label == nullptr || label->text->size() != 1 ||
          std::toupper(static_cast<unsigned char>(label->text[0])) != std::toupper(static_cast<unsigned char>(c)))
        continue;
      used[i] = found = true;
      path.push_back(camera->WorldToScreenPoint(letters[i]->GetTransform().Position()));
    }
    if (!found) return {};
  }
  return path;
}
