/*
 * Turns typed text or saved progress into a category and number, and publishes a chosen pair
 * through a fresh LevelsHandler selection and the category's own number.
 */
#include "scenes/level_choice.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <memory>

#include "playscreen/levels_handler.h"

namespace scenes {

std::optional<LevelChoice> ParseLevelChoice(const std::string& text) {
  const auto colon = text.find(':');
  if (colon == std::string::npos || colon == 0) return std::nullopt;
  std::string name = text.substr(0, colon);
  std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::tolower(c); });
  const std::string digits = text.substr(colon + 1);
  char* end = nullptr;
  const long number = std::strtol(digits.c_str(), &end, 10);
  // Empty digits must be refused separately, since the end pointer then also rests on the
  // terminator; "3x" stops at the x.
  if (digits.empty() || *end != '\0') return std::nullopt;
  // The first category in list order that starts with the typed name decides, so an out-of-range
  // number never falls through to a later one.
  for (const playscreen::Category* c : playscreen::kCategories)
    if (std::string(c->name).rfind(name, 0) == 0) {
      if (number < 1 || number > c->levels) return std::nullopt;
      return LevelChoice{c, static_cast<int>(number)};
    }
  return std::nullopt;
}

LevelChoice CurrentLevel(const engine::KeyValueStore& store) {
  for (const playscreen::Category* c : playscreen::kCategories) {
    const int done = store.GetInt(c->progressKey);
    // With 5 done this gives level 6; a negative saved value still gives level 1.
    if (done < c->levels) return {c, std::max(1, done + 1)};
  }
  return {&playscreen::kAdvanced, playscreen::kAdvanced.levels};
}

std::string LevelRanges() {
  std::string out;
  for (const playscreen::Category* c : playscreen::kCategories)
    out += std::string(out.empty() ? "" : ", ") + c->name + " 1-" + std::to_string(c->levels);
  return out;
}

void SelectLevel(const LevelChoice& choice) {
  auto sel = std::make_shared<LevelsHandler::Selection>();
  // Replaced before the null check, so a choice without a category still clears the previous
  // selection.
  LevelsHandler::instance = sel;
  if (choice.category == nullptr) return;
  (*sel).*choice.category->selected = true;
  *choice.category->number = choice.number;
}

}  // namespace scenes
