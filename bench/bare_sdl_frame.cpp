// The anchor the game's start-up is measured against: a bare SDL2 program that does the least a
// game must do to show its first frame: it opens a font, draws one 720 x 1280 frame (a
// background, a few panels and a caption) on a software surface and writes it as a PNG.
//   bare_sdl_frame FONT OUT.png
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: bare_sdl_frame FONT OUT.png\n");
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
  const int saved = IMG_SavePNG(frame, argv[2]);
  if (saved != 0) std::fprintf(stderr, "bare_sdl_frame: %s\n", IMG_GetError());
  if (t != nullptr) SDL_DestroyTexture(t);
  if (text != nullptr) SDL_FreeSurface(text);
  SDL_DestroyRenderer(r);
  SDL_FreeSurface(frame);
  TTF_CloseFont(font);
  TTF_Quit();
  SDL_Quit();
  return saved == 0 ? 0 : 1;
}
