#include "platform/web/browser_page.h"

#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>
#include <string>

#include "platform/log.h"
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
};
Page page;

// The saved files go to the browser's storage after each change, one copy at a time; the page's
// script (quilloryPage.save) queues a change made while a copy is running.
void SaveToBrowser() {
  EM_ASM({ if (globalThis.quilloryPage) quilloryPage.save(); });
}

void Frame() {
  const double now = emscripten_get_now() / 1000.0;
  // A long gap (a stalled tab) counts as one slow frame, as on the desktop.
  const double dt = std::clamp(now - page.last, 0.0, 0.1);
  page.last = now;
  page.platform->LoopFrame(dt, false);
  if (page.platform->GetEngine().QuitRequested()) {
    // A page cannot close its tab: the loop ends, the saves go out, and the page says goodbye.
    emscripten_cancel_main_loop();
    SaveToBrowser();
    EM_ASM({ if (globalThis.quilloryPage) quilloryPage.quit(); });
    return;
  }
  const int writes = page.platform->GetEngine().Store().WriteCount();
  if (writes != page.storeWrites) {
    page.storeWrites = writes;
    SaveToBrowser();
  }
}

}  // namespace

void RunInBrowser(sdl::SdlPlatform& platform) {
  quillory_keep_sdl_helpers();
  page.platform = &platform;
  page.last = emscripten_get_now() / 1000.0;
  page.storeWrites = platform.GetEngine().Store().WriteCount();
  platform.GetEngine().MarkFrame();
  EM_ASM({ if (globalThis.quilloryPage) quilloryPage.started(); });
  Log::Info("the game runs under the browser's frame callback and draws a frame when the picture changes");
  emscripten_set_main_loop(Frame, 0, 1);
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
  page.last = emscripten_get_now() / 1000.0;  // the time away is not game time
  if (hidden != 0) engine::web::SaveToBrowser();
}

// A question for the game's probe (see SdlPlatform::SetProbe), or "advert" for the advert
// stand-in over the game (whether it shows, and its close button in logical pixels, y down); the
// answer lives until the next question.
EMSCRIPTEN_KEEPALIVE const char* quillory_probe(const char* question) {
  using engine::web::page;
  if (page.platform == nullptr || question == nullptr) {
    page.probeAnswer = "null";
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
