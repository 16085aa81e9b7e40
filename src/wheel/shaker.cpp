/*
 * Deals the wheel's cups a random arrangement of their own starting spots. Start gathers cups and
 * spots in matching order, and Shake permutes the indexes and lets each Cup glide by itself.
 */
#include "wheel/shaker.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"

engine::Ref<Shaker> Shaker::instance;

namespace {

// Every active cup of the running scene, in tree order.
void CollectCups(const engine::GameObject& o, std::vector<engine::Ref<Cup>>& out) {
  // An inactive or dying object hides its whole subtree from the shuffle.
  if (!o.ActiveInHierarchy() || o.PendingDestroy()) return;
  for (const auto& c : o.Components())
    if (auto* cup = dynamic_cast<Cup*>(c.get())) out.emplace_back(cup);
  for (const auto& child : o.Children()) CollectCups(*child, out);
}

}  // namespace

void Shaker::Start() {
  instance = this;
  cups.clear();
  spots.clear();
  for (const auto& root : Owner().GetScene().Roots()) CollectCups(*root, cups);
  // Relies on Cup::Awake having stored startPos already.
  for (const auto& cup : cups) spots.push_back(cup->startPos);
}

// Each spot i draws r and takes the first free cup from r on. Example with n = 3 and draws 2, 0,
// 0: perm becomes {1, 2, 0}, so cup 0 moves to spot 1.
void Shaker::Shake() {
  const int n = static_cast<int>(cups.size());
  std::vector<int> perm(static_cast<size_t>(n), -1);
  for (int i = 0; i < n; ++i) {
    const int r = GetEngine().GetRandom().Range(0, n - i);
    for (int k = r; k < n; ++k) {
      if (perm[static_cast<size_t>(k)] == -1) {
        perm[static_cast<size_t>(k)] = i;
        break;
      }
    }
  }
  for (int k = 0; k < n; ++k) {
    const int spot = perm[static_cast<size_t>(k)];
    if (spot < 0) continue;  // cannot happen: n - i cups are free at every draw
    if (Cup* cup = cups[static_cast<size_t>(k)].Get()) {
      cup->MoveToSpot(spots[static_cast<size_t>(spot)]);
    } else {
      engine::Log::Warning("shuffle: a letter of the wheel is gone; it keeps no spot");
    }
  }
  // Re-enabled once the moves are assigned, without waiting for the glides to end.
  if (GameManager* gm = GameManager::instance.Get()) {
    if (engine::GameObject* b = gm->shufflebtn.Get()) {
      if (auto* button = b->GetComponent<engine::Button>()) button->interactable = true;
    }
  }
}
