// The anchor the game's start-up is measured against: a bare SDL2 program that does the least a
// game must do to show its first frame: it opens a font, draws one 720 x 1280 frame (a
// background, a few panels and a caption) on a software surface and writes it as a PNG, with
// SDL_image's writer or, given --fast-png, with libpng's fast setting as the game writes its
// screenshots (the writer is most of either program's time, so the two are compared both ways).
//   bare_sdl_frame FONT OUT.png [--fast-png]
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <png.h>

#include <cstdio>
#include <cstring>

namespace {

bool SaveFastPng(SDL_Surface* frame, const char* path) {
  SDL_Surface* bgra = SDL_ConvertSurfaceFormat(frame, SDL_PIXELFORMAT_BGRA32, 0);
  if (bgra == nullptr) return false;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(bgra->w);
  image.height = static_cast<png_uint_32>(bgra->h);
  image.format = PNG_FORMAT_BGRA;
  image.flags = PNG_IMAGE_FLAG_FAST;
  const bool ok = png_image_write_to_file(&image, path, 0, bgra->pixels, bgra->pitch, nullptr) != 0;
  if (!ok) std::fprintf(stderr, "bare_sdl_frame: %s\n", image.message);
  png_image_free(&image);
  SDL_FreeSurface(bgra);
  return ok;
}

}  // namespace

int main(int argc, char** argv) {
  const bool fastPng = argc == 4 && std::strcmp(argv[3], "--fast-png") == 0;
  if (argc != 3 && !fastPng) {
    std::fprintf(stderr, "usage: bare_sdl_frame FONT OUT.png [--fast-png]\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare_sdl_frame: %s\n", SDL_GetError());
    return 1;
  }
  TTF_Font* font = TTF_OpenFont(argv[1], 56);
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
  SDL_Renderer* r = frame != nullptr ? SDL_CreateSoftwareRenderer(frame) : nullptr;
  if (font == nullptr || r == nullptr) {
    std::fprintf(stderr, "bare_sdl_frame: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetRenderDrawColor(r, 28, 34, 64, 255);
  SDL_RenderClear(r);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  for (int i = 0; i < 5; ++i) {
    SDL_SetRenderDrawColor(r, 255, 178, 62, 200);
    const SDL_Rect panel{160, 300 + i * 150, 400, 110};
    SDL_RenderFillRect(r, &panel);
  }
  SDL_Surface* text = TTF_RenderUTF8_Blended(font, "Quillory", SDL_Color{250, 250, 255, 255});
  SDL_Texture* t = text != nullptr ? SDL_CreateTextureFromSurface(r, text) : nullptr;
  if (t != nullptr) {
    const SDL_Rect at{360 - text->w / 2, 200, text->w, text->h};
    SDL_RenderCopy(r, t, nullptr, &at);
  }
  SDL_RenderPresent(r);
  int saved = 0;
  if (fastPng) {
    saved = SaveFastPng(frame, argv[2]) ? 0 : 1;
  } else if ((saved = IMG_SavePNG(frame, argv[2])) != 0) {
    std::fprintf(stderr, "bare_sdl_frame: %s\n", IMG_GetError());
  }
  if (t != nullptr) SDL_DestroyTexture(t);
  if (text != nullptr) SDL_FreeSurface(text);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(frame);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return saved == 0 ? 0 : 1;
}
