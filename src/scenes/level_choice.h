#pragma once
// Which level the program opens: read from the command line ("beginner:3"), or the player's
// current level from the saved progress, and handed to the play scene as a level button would.
#include <optional>
#include <string>

#include "platform/store.h"
#include "playscreen/categories.h"

namespace scenes {

struct LevelChoice {
  const playscreen::Category* category = nullptr;
  int number = 0;
};

// "beginner:3" -> beginner level 3; a category may be shortened to its first letters ("adv:2").
// Nullopt for an unknown category or a number outside the category.
std::optional<LevelChoice> ParseLevelChoice(const std::string& text);
// The level after the saved progress of the first unfinished category; the last level when every
// category is finished.
LevelChoice CurrentLevel(const engine::KeyValueStore& store);
// The ranges ParseLevelChoice accepts, for a message: "beginner 1-45, intermediate 1-32, ...".
std::string LevelRanges();
// Leaves the selection a level button of the main menu leaves, so the play scene opens the level.
void SelectLevel(const LevelChoice& choice);

}  // namespace scenes
