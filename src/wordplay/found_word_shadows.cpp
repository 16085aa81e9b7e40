/*
 * Shows a word's shadow in the first Update that finds the filled sprite on all its boxes; nothing
 * here hides it again, so later passes skip that word.
 */
#include "wordplay/found_word_shadows.h"

#include "platform/ui.h"

void FoundWordShadows::Update() {
  for (Word& w : words) {
    engine::GameObject* shadow = w.shadow.Get();
    if (shadow == nullptr || shadow->ActiveSelf()) continue;
    // A word without boxes must not count as found.
    bool found = !w.boxes.empty();
    for (const auto& ref : w.boxes) {
      const engine::GameObject* box = ref.Get();
      const auto* image = box != nullptr ? box->GetComponent<engine::Image>() : nullptr;
      found = found && image != nullptr && image->sprite == filled;
    }
    if (found) shadow->SetActive(true);
  }
}
