#pragma once
// Screens written as PNG files (--screenshot, --frames, the reference pictures).
#include <SDL.h>

#include <string>

namespace engine::sdl {

// Writes the surface's pixels as an 8-bit RGBA PNG; false, with the reason in `error`, when it
// cannot. Rows are stored unfiltered and deflated quickly: for a screen's picture (gradients,
// panels, text) that is a file about a fifth larger than trying every filter on every row, in
// a third of the time. The pixels read back are the same either way.
bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error);

}  // namespace engine::sdl
