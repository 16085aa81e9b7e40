#include "playscreen/category_sky.h"

#include "platform/log.h"
#include "playscreen/levels_handler.h"

void CategorySky::Awake() {
  const LevelsHandler::Selection sel = LevelsHandler::instance ? *LevelsHandler::instance : LevelsHandler::Selection{};
  const bool flags[3] = {sel.isbeginner, sel.isinter, sel.isadvance};
  engine::SpriteRenderer* r = backdrop.Get();
  if (r == nullptr) {
    engine::Log::Warning("CategorySky: no backdrop to paint");
    return;
  }
  for (std::size_t i = 0; i < skies.size(); ++i)
    if (flags[i] && skies[i]) r->sprite = skies[i];
}
