/*
 * Turns the stored progress into captions and button looks. Start and later callers go through
 * Refresh, which reads one progress number per category, writes its caption and, if the list has
 * buttons, derives a state for each and hands it to ShowButton. Nothing here writes to the store,
 * so Refresh can be repeated at any time.
 */
#include "playscreen/level_progress_view.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"
#include "platform/store.h"
#include "playscreen/unavailable_levels.h"

// With progress 7, levels 1-7 are done, 8 is current and 9 onward are locked. Progress 0 makes
// level 1 the current one.
LevelProgressView::LevelState LevelProgressView::StateOf(int level, int progress) {
  if (level <= progress) return LevelState::Done;
  if (level == progress + 1) return LevelState::Current;
  return LevelState::Locked;
}

std::string LevelProgressView::DoneCaption(int progress, const playscreen::Category& category) {
  // A stored 52 in a category of 45 reads "45 of 45 done". std::clamp requires that levels is not
  // below 0.
  return std::to_string(std::clamp(progress, 0, category.levels)) + " of " + std::to_string(category.levels) + " done";
}

// Judges the whole sprite by its centre pixel, so it suits looks with an even middle. Without a
// sprite or texture the answer is white.
engine::Color LevelProgressView::ReadableOn(const engine::SpritePtr& look) {
  const engine::Color light = engine::Color::White(), dark = engine::Color::Rgb(24, 24, 36);
  if (!look || !look->texture) return light;
  const engine::Texture& t = *look->texture;
  const engine::Color c = t.GetPixel(t.Width() / 2, t.Height() / 2);
  auto lum = [](engine::Color k) {
    // Undoes the sRGB curve, since luminance has to be summed from linear values; components are
    // expected in 0 to 1.
    auto lin = [](float v) { return v <= 0.04045f ? v / 12.92f : std::pow((v + 0.055f) / 1.055f, 2.4f); };
    return 0.2126f * lin(k.r) + 0.7152f * lin(k.g) + 0.0722f * lin(k.b);
  };
  // Contrast against white is 1.05 / (L + 0.05); against the dark one (L + 0.05) / (L(dark) + 0.05).
  const float l = lum(c);
  // On a white pixel white scores 1 and the dark colour about 17.6, so dark wins; on black white
  // scores 21. The switch lies near a luminance of 0.2, and a tie gives white.
  return 1.05f / (l + 0.05f) >= (l + 0.05f) / (lum(dark) + 0.05f) ? light : dark;
}

void LevelProgressView::Start() { Refresh(); }

void LevelProgressView::Refresh() {
  for (const List& list : lists) {
    if (list.category == nullptr) continue;
    const int progress = Store().GetInt(list.category->progressKey);
    if (engine::Text* t = list.count.Get()) t->text = DoneCaption(progress, *list.category);
    // A list not shown yet has no buttons: it is shown when it is made.
    engine::GameObject* buttons = list.buttons.Get();
    if (buttons == nullptr) continue;
    const playscreen::UnavailableLevels& unavailable = playscreen::UnavailableLevels::Of(GetEngine());
    for (int k = 0; k < buttons->ChildCount(); ++k)
      if (engine::GameObject* b = buttons->Child(k)) {
        // Child k stands for level k + 1. A refusal overrides the progress, so even a finished
        // level shows as unavailable.
        const LevelState state = unavailable.Refused(*list.category, k + 1) ? LevelState::Unavailable : StateOf(k + 1, progress);
        ShowButton(*b, state, list.currentlook ? list.currentlook : currentlook);
      }
  }
}

void LevelProgressView::ShowButton(engine::GameObject& button, LevelState state, const engine::SpritePtr& current) {
  const std::pair<const char*, LevelState> marks[] = {{"Tick", LevelState::Done},
                                                      {"Highlight", LevelState::Current},
                                                      {"Lock", LevelState::Locked},
                                                      {"Unavailable", LevelState::Unavailable}};
  // Marks are switched off as well as on, so a repeated Refresh leaves no mark of an earlier state
  // behind.
  for (const auto& [name, shownIn] : marks)
    if (engine::GameObject* mark = button.FindChild(name)) mark->SetActive(state == shownIn);
  // An unavailable level has no look of its own and shares the locked one.
  const engine::SpritePtr& look =
      state == LevelState::Done ? donelook : state == LevelState::Current ? current : lockedlook;
  if (auto* image = button.GetComponent<engine::Image>(); image != nullptr && look) image->sprite = look;
  // Only the hue changes; the caption keeps its authored transparency.
  if (engine::GameObject* caption = button.FindChild("Text"))
    if (auto* t = caption->GetComponent<engine::Text>()) t->color = ReadableOn(look).WithAlpha(t->color->a);
}
