#include "scenes/level_list.h"

#include <algorithm>
#include <optional>
#include <string>

#include "menu/locked_level_answer.h"
#include "menu/main_menu.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "playscreen/level_progress_view.h"
#include "playscreen/levels_handler.h"
#include "playscreen/unavailable_levels.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/theme.h"

namespace scenes {

namespace {
using namespace widgets;
using engine::GameObject;
using engine::Vec2;

// The level buttons of one list, in a grid between the title and the back button.
GameObject& MakeLevelGrid(engine::Scene& s, GameObject& panel, LevelsHandler& levels, const playscreen::Category& list) {
  GameObject& grid = SlidLeft(s.CreateObject("Levels", &panel));
  grid.AddComponent<engine::UIRect>(ScreenFor(s).size, Vec2(0, 0));
  const AnchorScope centred(s, kAnchorCentre);
  const Palette& p = Theme::Get().Colors();
  const int n = list.levels;
  const float pitchX = 640.0f / static_cast<float>(list.listColumns);
  const float pitchY = 98.0f;
  const Vec2 size(pitchX - 20, 82);
  for (int i = 0; i < n; ++i) {
    const int col = i % list.listColumns, row = i / list.listColumns;
    const Vec2 centre(40 + pitchX * (static_cast<float>(col) + 0.5f), 1030 - pitchY * static_cast<float>(row));
    GameObject& b = MakeButton(s, grid, std::string(list.title) + "Level" + std::to_string(i + 1), centre, size,
                               std::to_string(i + 1), nullptr, "", "button_locked", 36);
    // A narrow button (six to a row) holds a two-digit number only a little larger in large text.
    auto* number = b.Child(0)->GetComponent<engine::Text>();
    number->fontSize = std::min(number->fontSize.Get(), static_cast<int>(size.x * 0.5f));
    auto* button = b.GetComponent<engine::Button>();
    button->interactable = false;
    // The marks of the level's state, shown one at a time by LevelProgressView; the tick and the
    // lock sit in the corners, clear of a two-digit number.
    MakeImage(s, b, "Highlight", centre, size + Vec2(10, 10), Theme::Get().Sprite("ring")).SetActive(false);
    MakeImage(s, b, "Tick", centre + Vec2(size.x / 2 - 18, size.y / 2 - 12), {24, 24}, Theme::Get().Sprite("icon_tick"))
        .SetActive(false);
    const Vec2 corner = centre + Vec2(size.x / 2 - 18, -size.y / 2 + 14);
    MakeImage(s, b, "Lock", corner, {24, 24}, Theme::Get().Sprite("icon_lock"), p.textDim).SetActive(false);
    MakeImage(s, b, "Unavailable", corner, {24, 24}, Theme::Get().Sprite("icon_cross"), p.error).SetActive(false);
    const int level = i + 1;
    const engine::Ref<LevelsHandler> handler(&levels);
    const auto select = list.select;
    button->AddListener([handler, level, select] {
      if (LevelsHandler* h = handler.Get()) (h->*select)(level);
    });
  }
  return grid;
}
}  // namespace

GameObject& SlidLeft(GameObject& o) {
  AddSlideOut(o, kSlideLeft);
  return o;
}

void LevelListBuilder::Awake() {
  MainMenu* m = menu.Get();
  LevelsHandler* handler = levels.Get();
  if (built_) return;
  if (m == nullptr || handler == nullptr || category == nullptr) {
    engine::Log::Warning("level list: no menu, level handler or category to build it for");
    return;
  }
  built_ = true;
  engine::Scene& s = Owner().GetScene();
  GameObject& panel = Owner();
  const playscreen::Category& list = *category;
  const Palette& p = Theme::Get().Colors();
  std::optional<AnchorScope> anchor(std::in_place, s, kAnchorTop);
  GameObject& title = SlidLeft(MakeLabel(s, panel, "Title", {360, 1180}, {640, 90}, list.title, 56, p.text, true));
  MakeLabel(s, title, "Subtitle", {360, 1122}, {680, 40},
            std::to_string(list.levels) + " levels - finish one to open the next", 26, p.textDim);
  // Clear of the advert banner along the bottom edge.
  anchor.emplace(s, kAnchorBottom);
  GameObject& back = SlidLeft(MakeButton(s, panel, std::string(list.title) + "BackButton", {130, kMenuBackY}, {200, 84},
                                         "Back", m, "OnBackbtn", "button_secondary", 36));
  back.GetComponent<engine::Button>()->interactable = false;
  anchor.reset();
  GameObject& grid = MakeLevelGrid(s, panel, *handler, list);
  // Child 3, beside the back button: which levels could not be read (their buttons carry a
  // cross). The level files are read now if no play scene has read them yet; the line a tap on
  // such a level shows lies over this note.
  LevelLibrary::Of(s.GetEngine());
  const std::string note = playscreen::UnavailableLevels::Note(playscreen::UnavailableLevels::Of(s.GetEngine()).In(list));
  if (!note.empty()) {
    anchor.emplace(s, kAnchorBottom);
    GameObject& label = SlidLeft(MakeLabel(s, panel, "UnavailableNote", {475, kMenuBackY}, {410, 84}, note, 26, p.textDim));
    anchor.reset();
    if (LockedLevelAnswer* answer = locked.Get()) answer->lists[list.index].note = &label;
  }
  // The progress shown on the new buttons, as it would have been had they been made with the menu.
  handler->*list.buttons = &grid;
  handler->UnlockLists();
  if (LockedLevelAnswer* answer = locked.Get()) answer->lists[list.index].buttons = &grid;
  if (LevelProgressView* view = progress.Get()) {
    view->lists[list.index].buttons = &grid;
    view->Refresh();
  }
}

GameObject& MakeLevelListPanel(engine::Scene& s, GameObject& canvas, MainMenu& menu, LevelsHandler& levels,
                               LevelProgressView& progress, LockedLevelAnswer& locked, const playscreen::Category& category) {
  GameObject& panel = MakeScreen(s, canvas, std::string(category.title) + "LevelsPanel", false, false);
  // The category's own sky, as behind its levels; it fades in with the list.
  panel.AddComponent<engine::Image>(Theme::Get().Sprite(category.sky)).raycastTarget = false;
  AddEntryFade(panel);
  auto& builder = panel.AddComponent<LevelListBuilder>();
  builder.category = &category;
  builder.menu = &menu;
  builder.levels = &levels;
  builder.progress = &progress;
  builder.locked = &locked;
  return panel;
}

}  // namespace scenes
