#pragma once
// The device around the game on desktop: links open in the system's handler, vibration is shown
// as a short shake of the picture, the clipboard is the system's, notices are small toasts, and
// a resolution request becomes a window size that fits the display.
#include <SDL.h>

#include <string>
#include <vector>

#include "platform/services.h"
#include "sdl_renderer.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

class SdlShell : public Shell, public Overlay {
 public:
  // window may be null (offscreen): resolution requests are then only logged.
  explicit SdlShell(SDL_Window* window) : window_(window) {}
  void SetEngine(Engine* engine) { engine_ = engine; }

  void OpenURL(const std::string& url) override;
  bool ShareText(const std::string& subject, const std::string& text) override;
  void Vibrate() override;
  void Quit() override;
  void SetResolution(int width, int height, bool fullScreen) override;
  void SetClipboardText(const std::string& text) override;
  void ShowNotice(const std::string& text) override;

  // Advances the shake and the notices by real time.
  void Update(double seconds);
  // The picture's offset this frame.
  Vec2 ShakeOffset() const;
  void DrawOverlay(SdlRenderer& r) override;

  // What happened, for tests and the command line's report.
  const std::vector<std::string>& OpenedLinks() const { return links_; }
  int Vibrations() const { return vibrations_; }
  const std::string& Clipboard() const { return clipboard_; }
  const std::vector<std::string>& Notices() const { return allNotices_; }
  bool NoticeShowing() const { return !notices_.empty(); }
  bool Shaking() const { return shakeLeft_ > 0; }
  // Opening links is off in tests and screenshots (only recorded).
  void SetOpenLinks(bool open) { openLinks_ = open; }

 private:
  struct Notice {
    std::string text;
    double age = 0;
  };
  SDL_Window* window_;
  Engine* engine_ = nullptr;
  std::vector<std::string> links_;
  std::vector<std::string> allNotices_;
  std::vector<Notice> notices_;
  std::string clipboard_;
  int vibrations_ = 0;
  double shakeLeft_ = 0;
  double shakeTime_ = 0;
  bool openLinks_ = true;
};

// The window size (in screen points) for a requested resolution: the request's aspect, as large as
// fits in the usable area of the display (at most the request itself).
SDL_Point FitToDisplay(int width, int height, SDL_Rect usable);

}  // namespace engine::sdl
