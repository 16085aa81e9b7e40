#include "platform/web/browser_page.h"

#include <emscripten.h>
#include <emscripten/eventloop.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/aside.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/sdl/sdl_platform.h"
#include "platform/store.h"

extern "C" void quillory_keep_sdl_helpers();  // browser_page.js

namespace engine::web {

namespace {

struct Page {
  sdl::SdlPlatform* platform = nullptr;
  double last = 0;
  int storeWrites = 0;
  std::string probeAnswer;  // kept until the next question, for the page's script to read
  // At rest the browser's frame callback is paused and a timer steps the game (see Rest).
  bool resting = false;
  long restTimer = 0;
  bool hidden = false;
  int soundOutputs = -1;  // the page's sound outputs are left as the browser starts them until the game says
  // What the frames drawn so far took, for the browser's benchmark: the frames, and the renderer's
  // own count of their draw calls and of the screens of pixels they covered, summed.
  std::uint64_t countedFrames = 0;
  double drawnCalls = 0, drawnScreens = 0;
  const Scene* drawnScene = nullptr;  // the scene the last drawn frame showed
  int drawnSceneNumber = -1;
};
Page page;

// Each frame the browser calls back for costs it about a tenth of a core even when nothing is
// drawn, so while nothing on screen can change the callback is paused: the game steps on a timer,
// at most this far apart or sooner when a delayed call, a timed wait or a decoration frame is due,
// and a touch, a key or a new page size brings the callback back at once (quillory_wake).
constexpr double kRestStep = 0.1;
// Nearer than this, the next frame is due anyway.
constexpr double kShortestRest = 0.02;

// The saved files go to the browser's storage after each change, one copy at a time; the page's
// script (quilloryPage.save) queues a change made while a copy is running.
void SaveToBrowser() {
  EM_ASM({ if (globalThis.quilloryPage) quilloryPage.save(); });
}

// A browser's sound output costs it a few percent of a core while it runs, even in silence, so
// each of the page's two runs only while it is needed (see BrowserAudio::Outputs): muted, or
// between sounds, it is stopped. A sound started in a frame starts its output in that same frame.
void FollowSound() {
  const int outputs = page.platform->GetAudio().Outputs();
  if (outputs == page.soundOutputs) return;
  page.soundOutputs = outputs;
  EM_ASM({ if (globalThis.quilloryPage) quilloryPage.sound($0); }, outputs);
}

// Adds a frame the step drew to the sums the probe's "draws" reports.
void CountDrawing() {
  const std::uint64_t drawn = page.platform->GetEngine().DrawnFrames();
  if (drawn == page.countedFrames) return;
  page.countedFrames = drawn;
  const sdl::SdlRenderer& r = page.platform->GetRenderer();
  const double area = static_cast<double>(r.Width()) * r.Height();
  page.drawnCalls += r.LastFrameCalls();
  if (area > 0) page.drawnScreens += r.LastFramePixels() / area;
}

// The whole canvas as drawn now (empty when it cannot be read).
std::vector<std::uint32_t> CanvasPixels(SDL_Renderer* r) {
  int w = 0, h = 0;
  if (r == nullptr || SDL_GetRendererOutputSize(r, &w, &h) != 0 || w <= 0 || h <= 0) return {};
  std::vector<std::uint32_t> px(static_cast<size_t>(w) * static_cast<size_t>(h));
  if (SDL_RenderReadPixels(r, nullptr, SDL_PIXELFORMAT_ARGB8888, px.data(), w * 4) != 0) return {};
  return px;
}

// The picture now drawn over the kept unchanging layers (drawn three times, so that they are kept)
// against the same picture drawn whole, on this canvas: whether the layers were kept, the canvas's
// pixels, and those that differ with the largest difference in a channel. A GPU may round a blend
// into the kept texture one level apart from the same blend on the canvas.
std::string CompareKeptLayers() {
  SDL_Renderer* r = SDL_GetRenderer(page.platform->Window());
  sdl::SdlRenderer& renderer = page.platform->GetRenderer();
  engine::Engine& engine = page.platform->GetEngine();
  for (int i = 0; i < 3; ++i) renderer.Render(engine);
  const bool kept = renderer.Layers().LastFrameKept();
  const std::vector<std::uint32_t> over = CanvasPixels(r);
  renderer.KeepUnchangingLayers(false);
  renderer.Render(engine);
  renderer.KeepUnchangingLayers(true);
  const std::vector<std::uint32_t> whole = CanvasPixels(r);
  // Pixels that differ, and by how much at most in any channel (-1, -1 when unreadable).
  long differing = over.empty() || over.size() != whole.size() ? -1 : 0;
  int most = differing < 0 ? -1 : 0;
  for (size_t i = 0; differing >= 0 && i < over.size(); ++i) {
    if (over[i] == whole[i]) continue;
    ++differing;
    for (int k = 0; k < 32; k += 8)
      most = std::max(most, std::abs(static_cast<int>((over[i] >> k) & 255) - static_cast<int>((whole[i] >> k) & 255)));
  }
  return std::string("{\"kept\":") + (kept ? "true" : "false") + ",\"pixels\":" + std::to_string(over.size()) +
         ",\"differing\":" + std::to_string(differing) + ",\"most\":" + std::to_string(most) + "}";
}

// The first frame drawn of each scene goes on the page's timeline ("quillory: scene N drawn"),
// where the benchmark finds when the menu first showed.
void MarkSceneDrawn(const Scene* shown) {
  engine::Engine& engine = page.platform->GetEngine();
  if (!engine.LastFrameDrawn() || shown == nullptr) return;
  if (shown == page.drawnScene && shown->Number() == page.drawnSceneNumber) return;
  page.drawnScene = shown;
  page.drawnSceneNumber = shown->Number();
  MarkStart(("scene " + std::to_string(shown->Number()) + " drawn").c_str());
}

// One step of the game, as long as the time since the last one but no longer than `longest` (a
// stalled tab counts as one slow frame, as on the desktop). False once the game has quit.
bool StepGame(double longest) {
  const double now = emscripten_get_now() / 1000.0;
  const double dt = std::clamp(now - page.last, 0.0, longest);
  page.last = now;
  const Scene* shown = page.platform->GetEngine().ActiveScene();  // a scene switch comes after the frame's drawing
  page.platform->LoopFrame(dt, false);
  CountDrawing();
  MarkSceneDrawn(shown);
  if (page.platform->GetEngine().QuitRequested()) {
    // A page cannot close its tab: the loop ends, the saves go out, and the page says goodbye.
    if (page.restTimer != 0) emscripten_clear_timeout(page.restTimer);
    page.restTimer = 0;
    emscripten_cancel_main_loop();
    SaveToBrowser();
    EM_ASM({ if (globalThis.quilloryPage) quilloryPage.quit(); });
    return false;
  }
  const int writes = page.platform->GetEngine().Store().WriteCount();
  if (writes != page.storeWrites) {
    page.storeWrites = writes;
    SaveToBrowser();
  }
  FollowSound();
  return true;
}

// Seconds the game may sleep now: 0 while a frame is due or a finger (or a button) is down.
double RestFor() {
  engine::Engine& engine = page.platform->GetEngine();
  const engine::Input& input = engine.GetInput();
  for (int button = 0; button < 3; ++button)
    if (input.GetMouseButton(button)) return 0;
  const double due = engine.SecondsUntilDue();
  return due < kShortestRest ? 0 : std::min(due, kRestStep);
}

void RestStep(void*);

// A rest long enough first runs the work set aside (see engine::StartAside: the menu's daily
// puzzles are indexed during the splash, not in the menu's first frame); the rest is shortened by
// the time the work took, so nothing due comes later.
double RestAfterAsideWork(double rest) {
  if (rest < kRestStep) return rest;
  const double start = emscripten_get_now() / 1000.0;
  if (!engine::RunWorkSetAside()) return rest;
  return std::max(0.0, rest - (emscripten_get_now() / 1000.0 - start));
}

void Rest(double seconds) {
  page.restTimer = emscripten_set_timeout(RestStep, seconds * 1000.0, nullptr);
}

void Wake() {
  if (!page.resting) return;
  page.resting = false;
  if (page.restTimer != 0) emscripten_clear_timeout(page.restTimer);
  page.restTimer = 0;
  emscripten_resume_main_loop();
}

void RestStep(void*) {
  page.restTimer = 0;
  if (page.hidden) return;
  if (!StepGame(2 * kRestStep)) return;
  const double rest = RestFor();
  if (rest > 0) Rest(RestAfterAsideWork(rest));
  else Wake();
}

void Frame() {
  if (!StepGame(0.1)) return;
  const double rest = RestFor();
  if (rest <= 0 || page.hidden) return;
  emscripten_pause_main_loop();
  page.resting = true;
  Rest(RestAfterAsideWork(rest));
}

}  // namespace

void RunInBrowser(sdl::SdlPlatform& platform) {
  quillory_keep_sdl_helpers();
  page.platform = &platform;
  page.last = emscripten_get_now() / 1000.0;
  page.storeWrites = platform.GetEngine().Store().WriteCount();
  page.countedFrames = platform.GetEngine().DrawnFrames();
  platform.GetEngine().MarkFrame();
  MarkStart("first frame");  // drawn by the start, before the loop
  page.drawnScene = nullptr;
  MarkSceneDrawn(platform.GetEngine().ActiveScene());
  EM_ASM({ if (globalThis.quilloryPage) quilloryPage.started(); });
  Log::Info("the game runs under the browser's frame callback, draws a frame when the picture changes and "
            "steps on a timer at rest");
  emscripten_set_main_loop(Frame, 0, 1);
}

void MarkStart(const char* step) {
  EM_ASM({ if (globalThis.performance && performance.mark) performance.mark('quillory: ' + UTF8ToString($0)); }, step);
}

SDL_Point PageSize() {
  const int w = EM_ASM_INT({ return document.documentElement.clientWidth || window.innerWidth; });
  const int h = EM_ASM_INT({ return document.documentElement.clientHeight || window.innerHeight; });
  return {std::max(w, 100), std::max(h, 100)};
}

SafeInsets PageSafeArea(float canvasWidth) {
  // The page measures its insets in CSS pixels; the canvas has devicePixelRatio pixels for each.
  const double scale = EM_ASM_DOUBLE({
    const c = document.getElementById('canvas');
    return c && c.clientWidth > 0 ? $0 / c.clientWidth : (window.devicePixelRatio || 1);
  }, canvasWidth);
  auto inset = [scale](int side) {
    return static_cast<float>(scale * EM_ASM_DOUBLE({ return globalThis.quilloryPage ? quilloryPage.inset($0) : 0; }, side));
  };
  return {inset(0), inset(1), inset(2), inset(3)};
}

}  // namespace engine::web

// The calls the page's script makes.
extern "C" {

// The page hidden (true) or shown again: the game goes to the background or comes back at once,
// so the press ends and the store is flushed before the browser stops the frame callback.
EMSCRIPTEN_KEEPALIVE void quillory_page_hidden(int hidden) {
  using engine::web::page;
  if (page.platform == nullptr) return;
  page.platform->SetInBackground(hidden != 0);
  page.platform->LoopFrame(0, hidden != 0);
  engine::web::CountDrawing();
  engine::web::FollowSound();  // in the background nothing is heard: the sound outputs stop
  page.last = emscripten_get_now() / 1000.0;  // the time away is not game time
  page.hidden = hidden != 0;
  if (page.hidden) {
    // Nothing steps while hidden: the timer of a rest stops, and the browser holds its frames.
    if (page.restTimer != 0) emscripten_clear_timeout(page.restTimer);
    page.restTimer = 0;
    engine::web::SaveToBrowser();
  } else {
    engine::web::Wake();
  }
}

// A touch, a click, a key or a new page size: the frame callback comes back if the game rests.
EMSCRIPTEN_KEEPALIVE void quillory_wake() {
  if (engine::web::page.platform != nullptr) engine::web::Wake();
}

// A question for the game's probe (see SdlPlatform::SetProbe), "advert" for the advert stand-in
// over the game (whether it shows, and its close button in logical pixels, y down), "rest" for
// the frame loop's rest (see Rest), "draws" for the frames drawn since the start with their draw
// calls and screens of pixels summed (see CountDrawing), or "layers" for the picture over the kept
// unchanging layers against the picture drawn whole (see CompareKeptLayers); the answer lives
// until the next question.
EMSCRIPTEN_KEEPALIVE const char* quillory_probe(const char* question) {
  using engine::web::page;
  if (page.platform == nullptr || question == nullptr) {
    page.probeAnswer = "null";
  } else if (std::string(question) == "rest") {
    // Whether the frame callback rests, and the game's real-time clock (it keeps the page's time).
    page.probeAnswer = std::string("{\"resting\":") + (page.resting ? "true" : "false") +
                       ",\"seconds\":" + std::to_string(page.platform->GetEngine().Time().RealTime()) + "}";
  } else if (std::string(question) == "draws") {
    page.probeAnswer = "{\"frames\":" + std::to_string(page.countedFrames) +
                       ",\"calls\":" + std::to_string(page.drawnCalls) +
                       ",\"screens\":" + std::to_string(page.drawnScreens) + "}";
  } else if (std::string(question) == "layers") {
    page.probeAnswer = engine::web::CompareKeptLayers();
  } else if (std::string(question) == "advert") {
    const auto& adverts = page.platform->GetAdverts();
    const engine::sdl::ScreenRect close = adverts.CloseButton();
    page.probeAnswer = std::string("{\"modal\":") + (adverts.Modal() ? "true" : "false") +
                       ",\"interstitial\":" + (adverts.InterstitialShowing() ? "true" : "false") + ",\"close\":[" +
                       std::to_string(close.x) + "," + std::to_string(close.y) + "," + std::to_string(close.w) + "," +
                       std::to_string(close.h) + "]}";
  } else {
    page.probeAnswer = page.platform->AskProbe(question);
  }
  return page.probeAnswer.c_str();
}

}  // extern "C"
