#pragma once
// The program's scripted actions (--spell, --tap, --click, --press, --open-panel, --wait,
// --autoplay), run in the order given through the game driver, for screenshots and for
// watching a level play itself.
#include <optional>
#include <string>

#include "platform/input.h"
#include "scenes/game_driver.h"

namespace scenes {

struct ScriptedAction {
  std::string kind;   // the flag without its dashes: "spell", "tap", ...
  std::string value;  // its value; empty for "autoplay"
};

// The key a --press value names: a letter, a digit, Escape (esc, back), Return (enter), Space,
// Backspace; any letter case.
std::optional<engine::Key> ParseKey(std::string name);

// Runs one action, then one frame. A value that cannot be read stops the run: false, with the
// reason in `error`. Something missing from the screen (a button, a panel, a wheel letter) is
// logged and skipped, so a script written for one screen still runs on another.
bool RunScriptedAction(GameDriver& driver, const ScriptedAction& action, std::string& error);

}  // namespace scenes
