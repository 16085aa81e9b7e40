#pragma once
// The three level categories, in the order used everywhere: beginner, intermediate, advanced. This
// table is the one place that lists them row by row: their names, sizes, saved entries and level
// files, and which of each behaviour's per-category fields (the selection flag, the selected number,
// the completion flag, the return request, the containers) belongs to which category. Code that
// treats the categories alike loops over kCategories and reaches a field through its row.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "menu/main_menu.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_check.h"
#include "playscreen/levels_handler.h"

namespace playscreen {

struct Category {
  std::size_t index;         // its place in kCategories
  const char* name;          // "beginner": as the autoplay report and the level choice print it
  const char* title;         // "Beginner": its caption, and the prefix of its menu objects' names
  int levels;                // numbered 1..levels
  int listColumns;           // level buttons per row of its level list
  const char* progressKey;   // highest completed level number, in the key-value store
  const char* resumeKey;     // the answers found in the level being played (see LevelResume)
  const char* finishedLine;  // logged when next is pressed after the last level
  const char* levelFile;     // its level file among the packaged assets
  const char* containerName; // its level container in the play scene
  const char* categoryButton;     // its button on the menu's category screen
  const char* categoryOperation;  // the MainMenu operation that button runs
  const char* sky;                // the theme's sprite behind its levels and its level list

  // The behaviours' own fields for this category.
  bool LevelsHandler::Selection::*selected;         // isbeginner / isinter / isadvance
  std::int32_t* number;                             // LevelsHandler::beginnerlvl / interlvl / advancelvl
  void (LevelsHandler::*select)(std::int32_t);      // BeginnerLevelsInput / ...
  engine::ObjectRef LevelsHandler::*buttons;        // beginnerlevels / interlevels / advancelevels
  bool GameManager::*complete;                      // iscompletetigerlvls / ...rhino... / ...zebra...
  bool* returnRequest;                              // GameManager::beg_levels / int_levels / adv_levels
  engine::ObjectRef MainMenu::*listPanel;           // beginnerlvlpanel / ...
  engine::ObjectRef LevelCheck::*container;         // beg_levels / inter_levels / adv_levels
  std::int32_t LevelCheck::*shown;                  // beginlvls / interlvls / advlvls
};

inline constexpr Category kBeginner{0,
                                    "beginner",
                                    "Beginner",
                                    45,
                                    5,
                                    "beginnerlvls",
                                    "beginnerfound",
                                    "Beginner Levels Completed!",
                                    "levels/beginner.json",
                                    "beginnerlevels",
                                    "BeginnerButton",
                                    "OnBeginnerCateg",
                                    "sky_beginner",
                                    &LevelsHandler::Selection::isbeginner,
                                    &LevelsHandler::beginnerlvl,
                                    &LevelsHandler::BeginnerLevelsInput,
                                    &LevelsHandler::beginnerlevels,
                                    &GameManager::iscompletetigerlvls,
                                    &GameManager::beg_levels,
                                    &MainMenu::beginnerlvlpanel,
                                    &LevelCheck::beg_levels,
                                    &LevelCheck::beginlvls};
inline constexpr Category kIntermediate{1,
                                        "intermediate",
                                        "Intermediate",
                                        32,
                                        5,
                                        "interlvls",
                                        "interfound",
                                        "Inter Levels Completed!",
                                        "levels/intermediate.json",
                                        "interlevels",
                                        "IntermediateButton",
                                        "OnInterCateg",
                                        "sky_intermediate",
                                        &LevelsHandler::Selection::isinter,
                                        &LevelsHandler::interlvl,
                                        &LevelsHandler::InterLevelsInput,
                                        &LevelsHandler::interlevels,
                                        &GameManager::iscompleterhinolvls,
                                        &GameManager::int_levels,
                                        &MainMenu::intermediatelvlpanel,
                                        &LevelCheck::inter_levels,
                                        &LevelCheck::interlvls};
inline constexpr Category kAdvanced{2,
                                    "advanced",
                                    "Advanced",
                                    42,
                                    6,
                                    "advancelvls",
                                    "advancefound",
                                    "Advance Levels Completed!",
                                    "levels/advanced.json",
                                    "advancelevels",
                                    "AdvancedButton",
                                    "OnAdvanceCateg",
                                    "sky_advanced",
                                    &LevelsHandler::Selection::isadvance,
                                    &LevelsHandler::advancelvl,
                                    &LevelsHandler::AdvanceLevelsInput,
                                    &LevelsHandler::advancelevels,
                                    &GameManager::iscompletezebralvls,
                                    &GameManager::adv_levels,
                                    &MainMenu::advancedlvlpanel,
                                    &LevelCheck::adv_levels,
                                    &LevelCheck::advlvls};
inline constexpr const Category* kCategories[] = {&kBeginner, &kIntermediate, &kAdvanced};

// The category a name ("beginner") names; nullptr for none.
inline const Category* CategoryNamed(std::string_view name) {
  for (const Category* c : kCategories)
    if (name == c->name) return c;
  return nullptr;
}

// The daily puzzle: not one of the numbered runs (its dates and streak live in daily/, and no
// behaviour has a per-category field for it), but its level resumes as theirs do, numbered by the
// day's index in the daily file.
inline constexpr Category kDaily{3,        "daily",  "Daily",  0,       0,       "",      "dailyfound", "",
                                 "levels/daily.json", "dailylevels", "", "", "sky_daily", nullptr, nullptr, nullptr,
                                 nullptr,  nullptr,  nullptr,  nullptr, nullptr, nullptr};

}  // namespace playscreen
