#pragma once
// The SDL2 backend: a portrait window (resizable, high-DPI aware) or an offscreen surface for
// screenshots and tests, the engine with SDL implementations of its services, and the frame loop.
// The logical screen follows the real one's shape (see ScreenShape): 720 x 1280 at 16:9, taller or
// wider otherwise. A window dragged to another shape shows the running scene scaled to fit; the
// next scene is laid out for the new shape.
#include <SDL.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/engine.h"
#include "platform/gesture.h"
#include "mixer_audio.h"
#include "sdl_files.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_audio.h"
#endif
#include "sdl_renderer.h"
#include "sdl_shell.h"
#include "standin_adverts.h"

namespace engine::sdl {

// The sound: SDL2_mixer, or in a web page the browser's own audio graph (see browser_audio.h).
#ifdef __EMSCRIPTEN__
using SoundOutput = web::BrowserAudio;
#else
using SoundOutput = MixerAudio;
#endif

struct SdlOptions {
  std::string assetsFolder;  // packaged assets; empty reads bare addresses (an Android package)
  std::string dataFolder;    // persistent data; empty uses the platform's preference path
  std::uint64_t seed = 0;    // 0: seeded from the clock
  bool offscreen = false;    // draw on a surface of width x height pixels instead of a window
  // The real screen in pixels: the offscreen picture, or the shape of the window (fitted to the
  // display). Not positive: 720 x 1280.
  int width = 0, height = 0;
  SafeInsets safeArea;       // in pixels of that screen: a notch, rounded corners, a gesture bar
  bool videoReady = true;    // rewarded videos ready (false also when QUILLORY_NO_VIDEO is set)
  double videoSeconds = 5.0;
  double fixedStep = 1.0 / 60.0;  // the step of Step() and Advance()
  bool openLinks = true;
  std::string windowIcon;    // packaged PNG shown as the window's icon; empty: the system's
};

// Turns an SDL key into the engine's key; the Android back key is Escape.
Key KeyFromSdl(SDL_Keycode key);

class SdlPlatform {
 public:
  explicit SdlPlatform(SdlOptions options);
  ~SdlPlatform();
  SdlPlatform(const SdlPlatform&) = delete;
  SdlPlatform& operator=(const SdlPlatform&) = delete;

  // False when neither a window nor an offscreen surface could be made (see Error()).
  bool Ok() const { return ok_; }
  const std::string& Error() const { return error_; }
  Engine& GetEngine() { return *engine_; }
  const SdlOptions& Options() const { return options_; }
  // The process ends once this platform is gone: the audio device is left for the system to
  // close, so nothing waits for its thread (SDL's dummy driver sleeps ~50 ms between wakes).
  void EndsWithProcess() { endsWithProcess_ = true; }
  // Ends the process now with `code`. Every store write is durable when it returns and no scene
  // keeps anything for its teardown, so only the store is closed; the scenes, pictures, fonts and
  // the audio device are left for the system to take back, as it would anyway, at once.
  [[noreturn]] void EndProcess(int code);

  // The interactive loop at the display's pace, until the game or the window asks to quit. The
  // engine steps every frame; a frame is drawn only when marked, and never in a hidden window.
  // Between frames the loop sleeps in SDL_WaitEventTimeout; a press or a key wakes it at once.
  void Run();
  // One frame of the interactive loop, for a loop the system drives (the browser's frame
  // callback): events, then a frame of `seconds`, drawn only when marked and never when hidden.
  void LoopFrame(double seconds, bool hidden);
  // The game sent to the background (the window minimised, the page hidden) or brought back;
  // a repeat is ignored. Takes effect at the next frame.
  void SetInBackground(bool background);
  // Frames per second of the loop: the display's refresh rate, 60 where it cannot be read.
  double FrameRate() const;
  // Fixed-step frames (screenshots, tests): events are drained, time moves by the step.
  void Step(int frames = 1);
  void Advance(double seconds);

  // Input in logical pixels, origin bottom-left, delivered to the next frame. Adverts on screen
  // take the pointer first, as they do for the mouse.
  void PointerDown(Vec2 p);
  void PointerMove(Vec2 p);
  void PointerUp(Vec2 p);
  void Tap(Vec2 p);                                         // press, one frame, release, one frame
  void Drag(const std::vector<Vec2>& points, int framesPerLeg = 5);
  engine::GestureDriver Gestures();
  void PressKey(Key key);                                   // down one frame, up the next

  // Writes the last frame as a PNG (offscreen: at once; windowed: after the next frame).
  bool SaveScreenshot(const std::string& path);
  // The colour of the last frame at a logical pixel (origin bottom-left); offscreen only.
  Color PixelAt(Vec2 logical);

  // Answers questions about the running game for a tool that drives it from outside (the
  // browser's tests); the program sets it. Without one every question gets an empty answer.
  using Probe = std::function<std::string(const std::string&)>;
  void SetProbe(Probe probe) { probe_ = std::move(probe); }
  std::string AskProbe(const std::string& question) const { return probe_ ? probe_(question) : std::string(); }

  SDL_Window* Window() const { return window_; }  // null offscreen
  SdlRenderer& GetRenderer() { return *renderer_; }
  SdlShell& GetShell() { return *shell_; }
  StandInAdverts& GetAdverts() { return *adverts_; }
  SoundOutput& GetAudio() { return *audio_; }
  SdlFileSystem& GetFiles() { return *files_; }

 private:
  void SetWindowIcon(const std::string& address);
  bool CreateWindow();    // the window, without its drawing context
  bool CreateRenderer();  // the window's renderer and drawing context
  bool CreateOffscreen();
  void MakeDrawing();     // the renderer or offscreen surface, and the game's renderer over it
  // Hands the waiting events to the engine; true when one of them wants a frame at once.
  bool PumpEvents();
  bool WindowHidden() const;
  void Frame(double seconds);
  void HandlePointer(int kind, Vec2 logical);
  void HandleTouch(const SDL_TouchFingerEvent& finger, Uint32 type);
  void HandleWindowEvent(const SDL_WindowEvent& window);
  void SendLifecycle(AppLifecycle phase);
  // Ends every touch in progress: with `tellEngine`, as cancelled presses; without, the engine
  // has ended them itself (the game went to the background). Their later lifts are ignored.
  void CancelTouches(bool tellEngine);
  Vec2 WindowToLogical(float wx, float wy) const;
  void UpdatePixelScale();
  void SetUpScreen();
  ScreenShape ShapeOfOutput() const;
  void FollowScreen();  // the renderer's logical size follows the engine's screen
  float LogicalHeight() const { return engine_ ? engine_->Screen().size.y : SdlRenderer::kHeight; }

  SdlOptions options_;
  bool ok_ = false;
  bool endsWithProcess_ = false;
  std::string error_;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdlRenderer_ = nullptr;
  SDL_Surface* surface_ = nullptr;
  bool pointerInAdvert_ = false;
  std::optional<SDL_FingerID> finger_;        // the finger that is the pointer
  std::map<SDL_FingerID, int> otherFingers_;  // the others on the screen, numbered for the engine
  int nextFinger_ = 1;
  bool minimised_ = false;
  std::string pendingScreenshot_;
  ScreenShape drawnScreen_;
  bool logicalSet_ = false;
  // Play since the first drawn frame, for when the sound starts opening (kSoundAfterSeconds).
  double shownSeconds_ = 0;
  static constexpr double kSoundAfterSeconds = 0.1;

  Probe probe_;
  SdlFileSystem* files_ = nullptr;
  SoundOutput* audio_ = nullptr;
  SdlShell* shell_ = nullptr;
  StandInAdverts* adverts_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
  std::unique_ptr<Engine> engine_;
};

}  // namespace engine::sdl
