/*
 * Sets up the play scene from the menu's choice: one class titles and switches on the selected
 * level, another switches on the selected category's object and hides the banner, and a third
 * steps through a container's children for testing. The first two read the same LevelsHandler
 * selection and walk the category table, whose member pointers and indexes say which fields belong
 * to a category. They only switch objects on, so the scene must start with levels and category
 * objects hidden.
 */
#include "playscreen/level_check.h"

#include "platform/engine.h"
#include "platform/log.h"
#include "playscreen/categories.h"
#include "playscreen/levels_handler.h"

engine::Ref<LevelCheck> LevelCheck::instance;

void LevelCheck::Awake() { instance = this; }

void LevelCheck::Start() {
  const LevelsHandler::Selection sel = LevelsHandler::instance ? *LevelsHandler::instance : LevelsHandler::Selection{};
  for (const playscreen::Category* c : playscreen::kCategories) {
    if (!(sel.*c->selected)) continue;
    const std::int32_t number = *c->number;
    if (auto* t = leveltitletxt.Get()) t->text = std::to_string(number);
    // `shown` and `container` are member pointers, so the table decides which number field and
    // which container of this class a category uses.
    this->*c->shown = number;
    if (c == &playscreen::kBeginner) engine::Log::Info("wooo: " + std::to_string(number));
    // ShowLevel checks only the upper bound. This test keeps number 0 from becoming child index
    // -1; the title is still written.
    if (number >= 1) ShowLevel(this->*c->container, number, c->name);
  }
}

void LevelCheck::ShowLevel(const engine::ObjectRef& container, std::int32_t number, const char* category) {
  engine::GameObject* c = container.Get();
  if (c == nullptr) {
    engine::Log::Warning(std::string("LevelCheck: no ") + category + " level container");
    return;
  }
  // Levels count from 1 and children from 0: with 45 children, level 45 is child 44 and level 46
  // is refused here.
  if (number > c->ChildCount()) {
    engine::Log::Warning(std::string("LevelCheck: there is no ") + category + " level " + std::to_string(number) +
                         " (the category has " + std::to_string(c->ChildCount()) + ")");
    return;
  }
  c->Children()[static_cast<size_t>(number - 1)]->SetActive(true);
}

// ------------------------------------------------------------------ CategoryCheck

void CategoryCheck::Awake() {
  GetEngine().Adverts().HideBanner();
  const LevelsHandler::Selection sel = LevelsHandler::instance ? *LevelsHandler::instance : LevelsHandler::Selection{};
  for (const playscreen::Category* c : playscreen::kCategories) {
    if (!(sel.*c->selected)) continue;
    // The array access is unchecked, so c->index must stay within 0 to 2.
    if (auto* o = category[c->index].Get()) {
      o->SetActive(true);
    } else {
      engine::Log::Warning("CategoryCheck: no object for category " + std::to_string(c->index));
    }
  }
}

// Repeats the call from Awake, so a banner shown between the two steps is hidden as well.
void CategoryCheck::Start() { GetEngine().Adverts().HideBanner(); }

// ------------------------------------------------------------------ testing_gameplay

void testing_gameplay::Start() {
  engine::GameObject* c = getlevels.Get();
  if (c == nullptr) {
    engine::Log::Warning("testing_gameplay: no container to step through");
    return;
  }
  // There is no early exit, so the last active child wins: with 2 and 5 active, lvls becomes 5.
  // With none active it keeps its value.
  for (int i = 0; i < c->ChildCount(); ++i) {
    if (!c->Children()[static_cast<size_t>(i)]->ActiveSelf()) continue;
    engine::Log::Info(std::to_string(i) + " is active");
    lvls = i;
  }
  engine::Log::Info(std::to_string(lvls));
}

void testing_gameplay::gotonext() {
  engine::GameObject* c = getlevels.Get();
  if (c == nullptr) {
    engine::Log::Warning("testing_gameplay: no container to step through");
    return;
  }
  const int next = lvls + 1;
  // lvls changes only after this check, so a refused step leaves the position intact: from child
  // 44 of 45, next is 45 and nothing moves.
  if (next < 1 || next >= c->ChildCount()) {
    engine::Log::Warning("testing_gameplay: no child " + std::to_string(next) + " to go on to");
    return;
  }
  lvls = next;
  c->Children()[static_cast<size_t>(lvls)]->SetActive(true);
  c->Children()[static_cast<size_t>(lvls - 1)]->SetActive(false);
}
