#pragma once
// Answers questions about the running game for a tool that drives it from outside (the browser
// tests): what is on screen and where, in logical pixels with the origin bottom-left.
//   "state"       the scene, the screen, the wheel's letters, the level's answers, the buttons
//   "spell WORD"  the points a finger passes through to spell WORD on the wheel
//   "store KEY"   the stored value of KEY (null when absent)
// The answer is one line of JSON; a question it does not know gets {"error": ...}.
#include <string>

#include "scenes/game_driver.h"

namespace scenes {

std::string AnswerProbe(GameDriver& driver, const std::string& question);

}  // namespace scenes
