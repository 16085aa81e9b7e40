/*
 * Paints the play scene's backdrop once, in Awake, from the selection flags that LevelsHandler
 * holds.
 */
#include "playscreen/category_sky.h"

#include "platform/log.h"
#include "playscreen/categories.h"
#include "playscreen/levels_handler.h"

void CategorySky::Awake() {
  const LevelsHandler::Selection sel = LevelsHandler::instance ? *LevelsHandler::instance : LevelsHandler::Selection{};
  engine::SpriteRenderer* r = backdrop.Get();
  if (r == nullptr) {
    engine::Log::Warning("CategorySky: no backdrop to paint");
    return;
  }
  // With no flag set, or an empty slot in skies, the sprite stays as it was.
  for (const playscreen::Category* c : playscreen::kCategories)
    if (sel.*c->selected && c->index < skies.size() && skies[c->index]) r->sprite = skies[c->index];
}
