#include "sdl_shell.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#endif

#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine::sdl {

namespace {
constexpr double kShakeSeconds = 0.3;
constexpr double kNoticeSeconds = 2.0;
}  // namespace

SDL_Point FitToDisplay(int width, int height, SDL_Rect usable) {
  if (width <= 0 || height <= 0) return {360, 640};
  // Leave room for the title bar and the panel.
  const double availW = std::max(160, usable.w - 16), availH = std::max(160, usable.h - 48);
  const double f = std::min({1.0, availW / width, availH / height});
  return {std::max(1, static_cast<int>(std::lround(width * f))), std::max(1, static_cast<int>(std::lround(height * f)))};
}

void SdlShell::OpenURL(const std::string& url) {
  links_.push_back(url);
  Log::Info("opening link " + url);
  if (!openLinks_) return;
#ifdef __EMSCRIPTEN__
  // A new tab; where the browser refuses one (an installed page may), its share sheet offers the link.
  EM_ASM({ if (globalThis.quilloryPage) quilloryPage.open(UTF8ToString($0)); }, url.c_str());
  return;
#endif
  if (SDL_OpenURL(url.c_str()) != 0) Log::Warning(std::string("cannot open the link: ") + SDL_GetError());
}

bool SdlShell::ShareText(const std::string& subject, const std::string& text) {
#ifdef __EMSCRIPTEN__
  // The browser's share sheet (Web Share), where it has one.
  if (openLinks_ &&
      EM_ASM_INT({ return globalThis.quilloryPage ? quilloryPage.share(UTF8ToString($0), UTF8ToString($1)) : 0; },
                 subject.c_str(), text.c_str()) != 0) {
    Log::Info("shared through the browser's share sheet");
    return true;
  }
#endif
  (void)subject;
  (void)text;
  return false;
}

void SdlShell::Vibrate() {
  ++vibrations_;
  if (engine_ != nullptr) engine_->MarkFrame();
  shakeLeft_ = kShakeSeconds;
  shakeTime_ = 0;
}

void SdlShell::Quit() {
  Log::Info("quit requested");
  if (engine_ != nullptr) engine_->RequestQuit();
}

void SdlShell::SetResolution(int width, int height, bool fullScreen) {
  if (window_ == nullptr) return;
#ifdef __EMSCRIPTEN__
  // In a browser the page decides: the canvas fills it at the device's pixel ratio.
  Log::Info("resolution " + std::to_string(width) + "x" + std::to_string(height) + " asked; the page keeps its size");
  (void)fullScreen;
  return;
#endif
  const int display = std::max(0, SDL_GetWindowDisplayIndex(window_));
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(display, &usable) != 0) SDL_GetDisplayBounds(display, &usable);
  // The request is for the design screen; the window keeps the shape of the screen it imitates
  // (a tall phone stays tall), scaled as asked.
  if (engine_ != nullptr) {
    const Vec2 logical = engine_->Screen().size;
    width = static_cast<int>(std::lround(width * logical.x / ScreenShape::kDesignWidth));
    height = static_cast<int>(std::lround(height * logical.y / ScreenShape::kDesignHeight));
  }
  const SDL_Point size = FitToDisplay(width, height, usable);
  int cw = 0, ch = 0;
  SDL_GetWindowSize(window_, &cw, &ch);
  if (cw == size.x && ch == size.y) return;
  // On desktop a full-screen request still gets a window: the game is a portrait phone screen.
  (void)fullScreen;
  SDL_SetWindowSize(window_, size.x, size.y);
  SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED_DISPLAY(display), SDL_WINDOWPOS_CENTERED_DISPLAY(display));
}

void SdlShell::SetClipboardText(const std::string& text) {
  clipboard_ = text;
#ifdef __EMSCRIPTEN__
  // The page's clipboard, where the browser allows it (a secure page, after a gesture).
  EM_ASM({ if (navigator.clipboard) navigator.clipboard.writeText(UTF8ToString($0)).catch(() => {}); }, text.c_str());
#endif
  if (SDL_WasInit(SDL_INIT_VIDEO) != 0 && SDL_SetClipboardText(text.c_str()) == 0) return;
  Log::Warning("no system clipboard here; the text is kept by the game only");
}

void SdlShell::ShowNotice(const std::string& text) {
  allNotices_.push_back(text);
  notices_.push_back({text, 0});
  if (notices_.size() > 3) notices_.erase(notices_.begin());
  if (engine_ != nullptr) engine_->MarkFrame();
}

void SdlShell::Update(double seconds) {
  // A notice fading or the picture shaking changes every frame, up to the frame it ends on.
  if ((!notices_.empty() || shakeLeft_ > 0) && engine_ != nullptr) engine_->MarkFrame();
  if (shakeLeft_ > 0) {
    shakeLeft_ = std::max(0.0, shakeLeft_ - seconds);
    shakeTime_ += seconds;
  }
  for (Notice& n : notices_) n.age += seconds;
  std::erase_if(notices_, [](const Notice& n) { return n.age >= kNoticeSeconds; });
}

Vec2 SdlShell::ShakeOffset() const {
  if (shakeLeft_ <= 0) return {0, 0};
  const double strength = 14.0 * (shakeLeft_ / kShakeSeconds);
  return {static_cast<float>(std::sin(shakeTime_ * 95.0) * strength),
          static_cast<float>(std::cos(shakeTime_ * 71.0) * strength * 0.4)};
}

void SdlShell::DrawOverlay(SdlRenderer& r) {
  float y = 1040;
  for (auto it = notices_.rbegin(); it != notices_.rend(); ++it) {
    // Fades in over 0.15 s and out over the last 0.4 s.
    const double fade = std::min({1.0, it->age / 0.15, (kNoticeSeconds - it->age) / 0.4});
    const float a = static_cast<float>(std::clamp(fade, 0.0, 1.0));
    const float w = std::min(620.0f, 80.0f + 20.0f * static_cast<float>(it->text.size()));
    r.FillRounded({360 - w / 2, y, w, 72}, Color{0.08f, 0.09f, 0.14f, 0.88f * a});
    r.DrawText(it->text, 30, Color{1, 1, 1, a}, {360 - w / 2, y, w, 72}, TextAlign::Center, TextVAlign::Middle, true);
    y -= 84;
  }
}

}  // namespace engine::sdl
