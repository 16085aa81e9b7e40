#pragma once
// The game in a web page: the frame loop under the browser's frame callback, the page's safe
// area, saves kept in the browser's storage, the page hidden and shown as the game going to the
// background and back, and the calls the page's script makes into the game.
#include <SDL.h>

#include "platform/screen.h"

namespace engine::sdl {
class SdlPlatform;
}

namespace engine::web {

// Runs the game from the browser's frame callback, one LoopFrame a frame; never returns (the
// platform and everything on the caller's stack stay alive for the page's lifetime).
void RunInBrowser(sdl::SdlPlatform& platform);

// The page's size in CSS pixels: the window the game opens (SDL gives the canvas the device's
// pixel ratio on top).
SDL_Point PageSize();

// The page's safe-area insets (CSS env(safe-area-inset-*)) in pixels of a canvas `canvasWidth`
// pixels wide that fills the page.
SafeInsets PageSafeArea(float canvasWidth);

// Marks a step of the game's start on the page's timeline ("quillory: " + step, a User Timing
// mark), where the browser's profiler and the benchmark find it.
void MarkStart(const char* step);

}  // namespace engine::web
