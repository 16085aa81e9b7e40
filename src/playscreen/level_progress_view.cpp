#include "playscreen/level_progress_view.h"

#include <algorithm>

#include "platform/log.h"
#include "platform/store.h"

LevelProgressView::LevelState LevelProgressView::StateOf(int level, int progress) {
  if (level <= progress) return LevelState::Done;
  if (level == progress + 1) return LevelState::Current;
  return LevelState::Locked;
}

std::string LevelProgressView::DoneCaption(int progress, const playscreen::Category& category) {
  return std::to_string(std::clamp(progress, 0, category.levels)) + " of " + std::to_string(category.levels) + " done";
}

void LevelProgressView::Start() { Refresh(); }

void LevelProgressView::Refresh() {
  for (const List& list : lists) {
    if (list.category == nullptr) continue;
    const int progress = Store().GetInt(list.category->progressKey);
    if (engine::Text* t = list.count.Get()) t->text = DoneCaption(progress, *list.category);
    engine::GameObject* buttons = list.buttons.Get();
    if (buttons == nullptr) {
      engine::Log::Warning(std::string("level progress: no level buttons for ") + list.category->name);
      continue;
    }
    for (int k = 0; k < buttons->ChildCount(); ++k)
      if (engine::GameObject* b = buttons->Child(k))
        ShowButton(*b, StateOf(k + 1, progress), list.currentlook ? list.currentlook : currentlook);
  }
}

void LevelProgressView::ShowButton(engine::GameObject& button, LevelState state, const engine::SpritePtr& current) {
  const std::pair<const char*, LevelState> marks[] = {
      {"Tick", LevelState::Done}, {"Highlight", LevelState::Current}, {"Lock", LevelState::Locked}};
  for (const auto& [name, shownIn] : marks)
    if (engine::GameObject* mark = button.FindChild(name)) mark->SetActive(state == shownIn);
  const engine::SpritePtr& look =
      state == LevelState::Done ? donelook : state == LevelState::Current ? current : lockedlook;
  if (auto* image = button.GetComponent<engine::Image>(); image != nullptr && look) image->sprite = look;
}
