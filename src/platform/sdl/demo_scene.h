#pragma once
// A small scene that uses every kind of thing the renderer draws: world sprites, a tiled strip,
// a quad, a line, world labels, and a canvas with nine-sliced boxes, labels, buttons (one locked),
// a faded group, plus sounds. `quillory --demo` shows it; the backend's tests render it.
#include <string>

#include "platform/engine.h"

namespace engine::sdl {

// Registers the demo as scene `number`.
void RegisterDemoScene(Engine& engine, int number);

// Logical screen positions (origin bottom-left) of the demo's parts, for tests.
struct DemoLayout {
  static Vec2 EmptyBox();
  static Vec2 FilledBox();
  static Vec2 VideoButton();
  static Vec2 BuzzButton();
  static Vec2 CopyButton();
  static Vec2 LockedButton();
};

}  // namespace engine::sdl
