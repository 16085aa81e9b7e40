#pragma once
// A small scene that uses every kind of thing the renderer draws: world sprites, a tiled strip,
// a quad, a line, world labels, and a canvas with nine-sliced boxes, labels, buttons (one locked),
// a faded group, plus sounds, in the game's look. `quillory --demo` shows it; the SDL backend's
// tests render it.
#include <string>

#include "platform/engine.h"

namespace scenes {

// Registers the demo as scene `number`.
void RegisterDemoScene(engine::Engine& engine, int number);

// Logical screen positions (origin bottom-left) of the demo's parts, for tests.
struct DemoLayout {
  static engine::Vec2 EmptyBox();
  static engine::Vec2 FilledBox();
  static engine::Vec2 VideoButton();
  static engine::Vec2 BuzzButton();
  static engine::Vec2 CopyButton();
  static engine::Vec2 LockedButton();
};

}  // namespace scenes
