/*
 * Saves a surface through SDL_image in the browser build and through libpng's simplified write
 * calls elsewhere, converting the pixels first where their layout differs.
 */
#include "png_writer.h"

#include <cstring>

#ifdef __EMSCRIPTEN__
#include <SDL_image.h>
#else
#include <png.h>
#endif

namespace engine::sdl {

bool WritePng(SDL_Surface* surface, const std::string& path, std::string& error) {
#ifdef __EMSCRIPTEN__
  // The browser build's image library has its own writer, and no PNG library beside it.
  if (IMG_SavePNG(surface, path.c_str()) == 0) return true;
  error = IMG_GetError();
  return false;
#else
  // BGRA32 names a byte order in memory, so it matches PNG_FORMAT_BGRA on either endianness. A
  // surface already in it is written in place.
  SDL_Surface* bgra = surface->format->format == SDL_PIXELFORMAT_BGRA32
                          ? surface
                          : SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_BGRA32, 0);
  if (bgra == nullptr) {
    error = SDL_GetError();
    return false;
  }
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bgra->w);
  image.height = static_cast<png_uint_32>(bgra->h);
  image.format = PNG_FORMAT_BGRA;
  image.flags = PNG_IMAGE_FLAG_FAST;
  const bool locked = SDL_MUSTLOCK(bgra) && SDL_LockSurface(bgra) == 0;
  // The pitch serves as the row stride, so padding at the end of a row is skipped; with 8-bit
  // samples, libpng's stride in components equals bytes.
  const bool ok = png_image_write_to_file(&image, path.c_str(), 0, bgra->pixels, bgra->pitch, nullptr) != 0;
  if (locked) SDL_UnlockSurface(bgra);
  if (!ok) error = image.message;
  png_image_free(&image);
  // Only the converted copy is freed here; the caller keeps its own surface.
  if (bgra != surface) SDL_FreeSurface(bgra);
  return ok;
#endif
}

}  // namespace engine::sdl
