// The anchor a drag on the play screen is measured against: a bare SDL2 program that draws the
// least a word wheel's drag must show, in a window with the renderer the game asks for (the
// default one, synced to the display): a full-screen backdrop, a grid of twelve boxes, the wheel's
// disc, seven letters in their circles, the link from letter to letter and the spelled word. A
// timer of its own drags the mouse round the wheel, as the idle benchmark drags the game; every
// motion draws a frame. After a 3 s warm-up it counts 10 s and prints
//   drag frames N cpu S
// (frames drawn, CPU seconds of the process over that span), then quits.
//   bare_sdl_drag FONT
// Built for the browser (a page of its own beside the game's, see scripts/web-bench.sh) it runs
// under the browser's frame callback on a canvas that fills the page at the device's pixel ratio,
// as the game's does; the page drags it with a finger, and reads the frames it drew and where its
// letters are (bare_drag_frames, bare_drag_wheel) to time them itself.
#include <SDL.h>
#include <SDL_ttf.h>
#include <sys/resource.h>
#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 720, kHeight = 1280;
// The wheel sits this far above the bottom of the screen (a taller browser page moves it down).
constexpr float kWheelX = 360, kWheelAboveBottom = 280, kWheelRadius = 150;

// A texture of one colour with a soft round shape, as the game's sprites are.
SDL_Texture* Disc(SDL_Renderer* r, int size, SDL_Color c) {
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  const float half = static_cast<float>(size) / 2;
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - half, static_cast<float>(y) + 0.5f - half);
      const float a = std::fmin(1.0f, std::fmax(0.0f, half - d));
      px[y * size + x] = SDL_MapRGBA(s->format, c.r, c.g, c.b, static_cast<Uint8>(a * 255));
    }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  return t;
}

// The backdrop: a vertical gradient, a narrow opaque texture stretched over the screen.
SDL_Texture* Backdrop(SDL_Renderer* r) {
  constexpr int kRows = 64;
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 4, kRows, 32, SDL_PIXELFORMAT_ARGB8888);
  if (s == nullptr) return nullptr;
  auto* px = static_cast<Uint32*>(s->pixels);
  for (int y = 0; y < kRows; ++y) {
    const Uint32 c = SDL_MapRGBA(s->format, static_cast<Uint8>(20 + y * 60 / kRows),
                                 static_cast<Uint8>(30 + y * 40 / kRows), 90, 255);
    for (int x = 0; x < 4; ++x) px[y * 4 + x] = c;
  }
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  if (t != nullptr) SDL_SetTextureBlendMode(t, SDL_BLENDMODE_NONE);  // opaque: nothing under it to blend with
  return t;
}

SDL_Texture* Caption(SDL_Renderer* r, TTF_Font* font, const char* text, int& w, int& h) {
  SDL_Surface* s = TTF_RenderUTF8_Blended(font, text, SDL_Color{250, 250, 255, 255});
  if (s == nullptr) return nullptr;
  w = s->w;
  h = s->h;
  SDL_Texture* t = SDL_CreateTextureFromSurface(r, s);
  SDL_FreeSurface(s);
  return t;
}

// What a frame draws, made once.
struct Picture {
  int height = kHeight;  // logical; the width is always kWidth
  SDL_Texture* backdrop = nullptr;
  SDL_Texture* wheel = nullptr;
  SDL_Texture* circle = nullptr;
  SDL_Texture* box = nullptr;
  std::vector<SDL_Texture*> letters;
  std::vector<SDL_Point> sizes;
  SDL_Texture* word = nullptr;
  int wordW = 0, wordH = 0;
  float WheelY() const { return static_cast<float>(height) - kWheelAboveBottom; }
};

SDL_FPoint LetterAt(const Picture& p, int k) {
  const double a = k * 2 * M_PI / 7;
  return {kWheelX + kWheelRadius * static_cast<float>(std::sin(a)),
          p.WheelY() - kWheelRadius * static_cast<float>(std::cos(a))};
}

bool Make(SDL_Renderer* r, TTF_Font* font, Picture& p) {
  p.backdrop = Backdrop(r);
  p.wheel = Disc(r, 420, SDL_Color{250, 245, 235, 230});
  p.circle = Disc(r, 110, SDL_Color{255, 160, 40, 255});
  p.box = Disc(r, 80, SDL_Color{240, 240, 250, 255});
  for (const char* l : {"Q", "U", "I", "L", "O", "R", "Y"}) {
    int w = 0, h = 0;
    p.letters.push_back(Caption(r, font, l, w, h));
    p.sizes.push_back({w, h});
  }
  p.word = Caption(r, font, "QUILL", p.wordW, p.wordH);
  return p.backdrop != nullptr && p.wheel != nullptr && p.circle != nullptr && p.box != nullptr && p.word != nullptr;
}

// One frame: the finger at (mx, my), linked from the first letter.
void Draw(SDL_Renderer* r, const Picture& p, int mx, int my) {
  SDL_RenderCopy(r, p.backdrop, nullptr, nullptr);
  for (int k = 0; k < 12; ++k) {
    const SDL_Rect at{120 + (k % 6) * 84, 300 + (k / 6) * 84, 80, 80};
    SDL_RenderCopy(r, p.box, nullptr, &at);
  }
  const int wheelY = static_cast<int>(p.WheelY());
  const SDL_Rect wheelAt{static_cast<int>(kWheelX) - 210, wheelY - 210, 420, 420};
  SDL_RenderCopy(r, p.wheel, nullptr, &wheelAt);
  SDL_SetRenderDrawColor(r, 255, 160, 40, 255);
  const SDL_FPoint first = LetterAt(p, 0);
  for (int w = -4; w <= 4; ++w) SDL_RenderDrawLineF(r, first.x + w, first.y, static_cast<float>(mx + w), static_cast<float>(my));
  for (int k = 0; k < 7; ++k) {
    const SDL_FPoint at = LetterAt(p, k);
    const SDL_Rect disc{static_cast<int>(at.x) - 55, static_cast<int>(at.y) - 55, 110, 110};
    if (k < 2) SDL_RenderCopy(r, p.circle, nullptr, &disc);
    const auto i = static_cast<std::size_t>(k);
    const SDL_Rect glyph{static_cast<int>(at.x) - p.sizes[i].x / 2, static_cast<int>(at.y) - p.sizes[i].y / 2,
                         p.sizes[i].x, p.sizes[i].y};
    SDL_RenderCopy(r, p.letters[i], nullptr, &glyph);
  }
  const SDL_Rect wordAt{360 - p.wordW / 2, 720, p.wordW, p.wordH};
  SDL_RenderCopy(r, p.word, nullptr, &wordAt);
  SDL_RenderPresent(r);
}

#ifndef __EMSCRIPTEN__
constexpr double kWarmSeconds = 3.0, kMeasureSeconds = 10.0;

double Now() { return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count(); }

double CpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
}

// The mouse goes round the wheel through every letter, a turn every 2.5 s.
Uint32 Feed(Uint32 interval, void* param) {
  const double t = Now() - *static_cast<double*>(param);
  SDL_Event e{};
  e.type = SDL_MOUSEMOTION;
  e.motion.windowID = 1;
  e.motion.x = static_cast<int>(kWheelX + kWheelRadius * std::sin(t * 2.5));
  e.motion.y = static_cast<int>(kHeight - kWheelAboveBottom - kWheelRadius * std::cos(t * 2.5));
  e.motion.state = SDL_BUTTON_LMASK;
  SDL_PushEvent(&e);
  return interval;
}
#else
// In the page: the browser's frame callback draws a frame when a finger (or the mouse) has moved.
struct Page {
  SDL_Renderer* renderer = nullptr;
  Picture picture;
  long frames = 0;
  int mx = 0, my = 0;
  std::string wheel;  // kept for the page's script to read
};
Page page;

void PageFrame() {
  bool moved = false;
  SDL_Event e;
  while (SDL_PollEvent(&e))
    if (e.type == SDL_MOUSEMOTION) {
      page.mx = e.motion.x;
      page.my = e.motion.y;
      moved = true;
    }
  if (!moved) return;
  Draw(page.renderer, page.picture, page.mx, page.my);
  ++page.frames;
}
#endif

}  // namespace

#ifdef __EMSCRIPTEN__
// The page's questions: the frames drawn so far, and the screen's logical size with the letters'
// centres in it (y up, as the game's probe gives them).
extern "C" EMSCRIPTEN_KEEPALIVE long bare_drag_frames() { return page.frames; }
extern "C" EMSCRIPTEN_KEEPALIVE const char* bare_drag_wheel() {
  const int h = page.picture.height;
  page.wheel = "{\"screen\":[" + std::to_string(kWidth) + "," + std::to_string(h) + "],\"letters\":[";
  for (int k = 0; k < 7; ++k) {
    const SDL_FPoint at = LetterAt(page.picture, k);
    page.wheel += (k > 0 ? ",[" : "[") + std::to_string(at.x) + "," + std::to_string(static_cast<float>(h) - at.y) + "]";
  }
  page.wheel += "]}";
  return page.wheel.c_str();
}

int main() {
  if (SDL_Init(SDL_INIT_VIDEO) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare_sdl_drag: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  // The canvas fills the page (its CSS size; SDL adds the pixel ratio), made for GL from the start.
  const int w = EM_ASM_INT({ return document.documentElement.clientWidth || window.innerWidth; });
  const int h = EM_ASM_INT({ return document.documentElement.clientHeight || window.innerHeight; });
  SDL_Window* window = SDL_CreateWindow("drag", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, w, h,
                                        SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* r =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  TTF_Font* font = TTF_OpenFont("/font.ttf", 64);
  // The screen is as wide as the desktop's and as tall as the page's shape makes it.
  page.picture.height = w > 0 ? static_cast<int>(std::lround(kWidth * static_cast<double>(h) / w)) : kHeight;
  if (r == nullptr || font == nullptr) {
    std::fprintf(stderr, "bare_sdl_drag: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(r, kWidth, page.picture.height);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  if (!Make(r, font, page.picture)) {
    std::fprintf(stderr, "bare_sdl_drag: %s\n", SDL_GetError());
    return 1;
  }
  page.renderer = r;
  Draw(r, page.picture, static_cast<int>(kWheelX), static_cast<int>(page.picture.WheelY()));
  EM_ASM({ if (globalThis.bareDragReady) bareDragReady(); });
  emscripten_set_main_loop(PageFrame, 0, 1);
  return 0;
}
#else
int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: bare_sdl_drag FONT\n");
    return 2;
  }
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_TIMER) != 0 || TTF_Init() != 0) {
    std::fprintf(stderr, "bare_sdl_drag: %s\n", SDL_GetError());
    return 1;
  }
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_Window* window = SDL_CreateWindow("drag", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, 0);
  SDL_Renderer* r =
      window != nullptr ? SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC) : nullptr;
  if (r == nullptr && window != nullptr) r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  TTF_Font* font = TTF_OpenFont(argv[1], 64);
  if (r == nullptr || font == nullptr) {
    std::fprintf(stderr, "bare_sdl_drag: %s\n", SDL_GetError());
    return 1;
  }
  SDL_RenderSetLogicalSize(r, kWidth, kHeight);
  SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
  Picture picture;
  Make(r, font, picture);

  double start = Now();
  SDL_AddTimer(16, Feed, &start);
  double warmEnd = 0, cpu0 = 0;
  long frames = 0;
  int mx = 0, my = 0;
  for (bool run = true; run;) {
    SDL_Event e;
    if (!SDL_WaitEvent(&e)) break;
    bool moved = false;
    do {
      if (e.type == SDL_QUIT) run = false;
      if (e.type == SDL_MOUSEMOTION) {
        mx = e.motion.x;
        my = e.motion.y;
        moved = true;
      }
    } while (SDL_PollEvent(&e));
    if (!moved) continue;
    Draw(r, picture, mx, my);

    const double now = Now();
    if (warmEnd == 0 && now - start >= kWarmSeconds) {
      warmEnd = now;
      cpu0 = CpuSeconds();
      frames = 0;
    } else if (warmEnd != 0) {
      ++frames;
      if (now - warmEnd >= kMeasureSeconds) {
        std::printf("drag frames %ld cpu %.3f\n", frames, CpuSeconds() - cpu0);
        std::fflush(stdout);
        run = false;
      }
    }
  }
  SDL_Quit();
  return 0;
}
#endif
