/*
 * Runs a looping hand over the letters of one answer until a press hides it or a filled box ends
 * it. Start picks the letter objects once and begins the loop; Update then reads their screen
 * positions each frame and restarts the loop when they have come to rest somewhere new. Path
 * supplies the positions, Follow builds the tween from them, and followed_ and lastSeen_ hold what
 * Update compares against.
 */
#include "playscreen/first_level_guide.h"

#include <cctype>
#include <glm/geometric.hpp>

#include "effects/settings.h"
#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/input.h"
#include "platform/log.h"
#include "platform/tween.h"
#include "playscreen/game_manager.h"

namespace {
// For a three-letter answer one round lasts 0.2 + 2 * (0.55 + 0.2) + 0.8 = 2.5 seconds.
constexpr double kLegSeconds = 0.55, kRestSeconds = 0.2, kLoopPause = 0.8;

// Whether two lists of spots differ by more than a pixel anywhere.
bool Apart(const std::vector<engine::Vec2>& a, const std::vector<engine::Vec2>& b) {
  // Lists of different length count as apart, which also keeps the loop below within both.
  if (a.size() != b.size()) return true;
  for (size_t i = 0; i < a.size(); ++i)
    if (glm::distance(a[i], b[i]) > 1.0f) return true;
  return false;
}
}  // namespace

void FirstLevelGuide::Start() {
  // A level reopened with an answer already in its boxes counts as done, so the entry is written
  // before the check that reads it.
  if (AnyBoxFilled()) Store().SetInt(kStoreKey, 1);
  if (Store().GetInt(kStoreKey) == 1) {
    Hide();
    SetEnabled(false);
    return;
  }
  if (engine::GameObject* g = guide.Get()) g->SetActive(true);
  if (engine::Text* t = caption.Get())
    t->text = settings::IsOn(Store(), settings::Setting::TapLetters) ? kTapCaption : kDragCaption;
  // The objects are kept, not their positions, so Path can find them again after they move.
  letters_ = PickLetters();
  const std::vector<engine::Vec2> path = Path();
  if (hand.Get() == nullptr || path.empty()) {
    engine::Log::Warning("first level guide: no hand or no path for " + answer + "; the caption alone shows");
    return;
  }
  Follow(path);
  lastSeen_ = path;
}

void FirstLevelGuide::Update() {
  // The first answer found (spelled, hinted or restored) ends the guide for good.
  if (AnyBoxFilled()) {
    Store().SetInt(kStoreKey, 1);
    Hide();
    SetEnabled(false);
    return;
  }
  // This hides the guide without writing the store entry, so it can show again at the next Start
  // until a box is filled.
  if (GetInput().GetMouseButtonDown(0) && !OnShuffleButton()) Hide();
  // followed_ is empty when Start found no hand or no path; the caption then stays up with no loop
  // to restart.
  if (!Showing() || followed_.empty()) return;
  // Once shuffled letters have settled (where they stood a frame ago), the loop starts over on
  // their new spots.
  const std::vector<engine::Vec2> path = Path();
  // While letters slide, path differs from lastSeen_ and nothing happens; on the first still frame
  // it matches lastSeen_ but not followed_, so the hand starts over. Without the last test the
  // loop would restart every frame and never leave the first letter.
  if (!path.empty() && !Apart(path, lastSeen_) && Apart(path, followed_)) Follow(path);
  lastSeen_ = path;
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
    // The test for a null filled matters: without it, an image with no sprite would equal an unset
    // filled and end the guide at once.
    if (image != nullptr && filled != nullptr && image->sprite == filled) return true;
  }
  return false;
}

bool FirstLevelGuide::OnShuffleButton() const {
  const GameManager* gm = GameManager::instance.Get();
  const engine::GameObject* shuffle = gm != nullptr ? gm->shufflebtn.Get() : nullptr;
  const auto* rect = shuffle != nullptr ? shuffle->GetComponent<engine::UIRect>() : nullptr;
  return rect != nullptr && shuffle->ActiveInHierarchy() && rect->ScreenBox().Contains(GetInput().PointerPosition());
}

std::vector<engine::ObjectRef> FirstLevelGuide::PickLetters() const {
  std::vector<engine::ObjectRef> picked;
  std::vector<engine::GameObject*> letters = FindAllWithTag("buttons");
  // Each wheel letter serves once, so an answer with a double letter needs two separate buttons
  // carrying it.
  std::vector<bool> used(letters.size(), false);
  for (char c : answer) {
    bool found = false;
    for (size_t i = 0; i < letters.size() && !found; ++i) {
      if (used[i] || letters[i]->ChildCount() == 0) continue;
      const auto* label = letters[i]->Child(0)->GetComponent<engine::Text>();
      // Case is ignored. The casts to unsigned char are needed because toupper is undefined for
      // negative char values.
      if (label == nullptr || label->text->size() != 1 ||
          std::toupper(static_cast<unsigned char>(label->text[0])) != std::toupper(static_cast<unsigned char>(c)))
        continue;
      used[i] = found = true;
      picked.emplace_back(letters[i]);
    }
    // A partly spelled answer is dropped whole, so the hand never traces a wrong word.
    if (!found) return {};
  }
  return picked;
}

std::vector<engine::Vec2> FirstLevelGuide::Path() const {
  std::vector<engine::Vec2> path;
  const engine::Camera* camera = MainCamera();
  if (camera == nullptr || letters_.empty()) return path;
  for (const engine::ObjectRef& ref : letters_) {
    const engine::GameObject* letter = ref.Get();
    // An empty result, not a shortened path, lets Update leave the running loop alone.
    if (letter == nullptr) return {};
    path.push_back(camera->WorldToScreenPoint(letter->GetTransform().Position()));
  }
  return path;
}

void FirstLevelGuide::Follow(const std::vector<engine::Vec2>& path) {
  engine::GameObject* h = hand.Get();
  if (h == nullptr || path.empty()) return;
  // The previous loop has to stop first, or it would go on alongside the new one toward the old
  // spots.
  if (auto* t = h->GetComponent<engine::Tweener>()) t->Kill();
  // From letter to letter, a rest on each, a pause at the end, and round again.
  auto at = [&](engine::Vec2 p) { return engine::Vec3(p - tipOffset, 0); };
  // tipOffset is subtracted so that the fingertip, not the image's centre, lands on the letter.
  h->GetTransform().SetLocalPosition(at(path.front()));
  engine::TweenChain& chain = engine::Tweener::Of(*h).Chain();
  // The chain opens by setting the position again, so each later round starts at the first letter
  // and not where the last one ended.
  chain.Set(engine::TweenProperty::LocalPosition, engine::Vec4(at(path.front()), 0)).Wait(kRestSeconds);
  for (size_t i = 1; i < path.size(); ++i) chain.MoveTo(at(path[i]), kLegSeconds, engine::Ease::InOutCubic).Wait(kRestSeconds);
  chain.Wait(kLoopPause).Loop();
  // Recorded so that Update can tell when the letters have left the spots this loop visits.
  followed_ = path;
}
