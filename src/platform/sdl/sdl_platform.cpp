#include "sdl_platform.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "platform/log.h"
#include "platform/png.h"
#include "png_writer.h"
#include "platform/aside.h"
#include "platform/store.h"
#ifdef __EMSCRIPTEN__
#include "platform/web/browser_page.h"
#endif

namespace engine::sdl {

namespace {
enum PointerKind { kDown, kMove, kUp };
constexpr const char* kFont = "fonts/DejaVuSans.ttf";
constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";

// A step of the start, on the page's timeline in a browser (see web::MarkStart).
void MarkStart(const char* step) {
#ifdef __EMSCRIPTEN__
  web::MarkStart(step);
#else
  (void)step;
#endif
}
}  // namespace

Key KeyFromSdl(SDL_Keycode key) {
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<Key>(static_cast<int>(Key::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9) return static_cast<Key>(static_cast<int>(Key::Num0) + (key - SDLK_0));
  switch (key) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK: return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return Key::Return;
    case SDLK_SPACE: return Key::Space;
    case SDLK_BACKSPACE: return Key::Backspace;
    case SDLK_LEFT: return Key::Left;
    case SDLK_RIGHT: return Key::Right;
    case SDLK_UP: return Key::Up;
    case SDLK_DOWN: return Key::Down;
    case SDLK_LCTRL: return Key::LeftControl;
    case SDLK_LALT: return Key::LeftAlt;
    default: return Key::Unknown;
  }
}

SdlPlatform::SdlPlatform(SdlOptions options) : options_(std::move(options)) {
  MarkStart("start");
  if (StandInAdverts::NoVideoFromEnvironment()) options_.videoReady = false;
  auto files = std::make_unique<SdlFileSystem>(options_.assetsFolder, options_.dataFolder);
  files_ = files.get();
  // The store's file is opened and checked beside SDL's start and the drawing's, where there are
  // threads: it is the slowest step of a first launch (the file is made and synced).
  auto store = StartAside([path = files->PersistentDataPath() + "/prefs.db"] { return KeyValueStore::Open(path).release(); });
  // Touches are handled as touches; neither kind of event is made up from the other.
  SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
  SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
  SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "1");
  SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
  // No timer subsystem: the game sets no SDL timers, and its thread would only be one more to start.
  if (SDL_Init(SDL_INIT_EVENTS) != 0) {
    error_ = std::string("SDL cannot start: ") + SDL_GetError();
    Log::Error(error_);
    std::unique_ptr<KeyValueStore>(store.get());  // closed as it is: nothing will use it
    return;
  }
  if (TTF_Init() != 0) Log::Error(std::string("text: cannot start the font library: ") + TTF_GetError());

  ok_ = options_.offscreen || CreateWindow();
  if (!ok_) Log::Error(error_);

  EngineServices s;
  auto audio = std::make_unique<SoundOutput>();
  audio_ = audio.get();
  auto shell = std::make_unique<SdlShell>(window_);
  shell_ = shell.get();
  shell_->SetOpenLinks(options_.openLinks);
  auto adverts = std::make_unique<StandInAdverts>(options_.videoReady, options_.videoSeconds);
  adverts_ = adverts.get();
  auto bridge = std::make_unique<DesktopAndroidBridge>(*shell);
#ifdef __EMSCRIPTEN__
  // In a browser the drawing comes last: a page's first drawing context waits until the browser's
  // own graphics process has started, so the store and the sound open before it, not after.
  constexpr bool kDrawingLast = true;
#else
  constexpr bool kDrawingLast = false;
#endif
  if (!kDrawingLast) MakeDrawing();
  s.store.reset(store.get());
  s.files = std::move(files);
  s.audio = std::move(audio);
  s.shell = std::move(shell);
  s.adverts = std::move(adverts);
  s.bridge = std::move(bridge);
  s.randomSeed = options_.seed != 0 ? options_.seed
                                    : static_cast<std::uint64_t>(
                                          std::chrono::steady_clock::now().time_since_epoch().count());
  engine_ = std::make_unique<Engine>(std::move(s));
  MarkStart("store and sound");
  if (kDrawingLast) MakeDrawing();
  MarkStart("drawing context");
  SetUpScreen();
  shell_->SetEngine(engine_.get());
  adverts_->SetEngine(engine_.get());
#ifndef __EMSCRIPTEN__
  // A page has no window icon: its icons are the site's own (the manifest's).
  if (window_ != nullptr && !options_.windowIcon.empty()) SetWindowIcon(options_.windowIcon);
#endif
  if (renderer_ != nullptr) {
    UpdatePixelScale();
    engine_->SetRenderer(renderer_.get());
  }
}

void SdlPlatform::MakeDrawing() {
  if (ok_) {
    ok_ = options_.offscreen ? CreateOffscreen() : CreateRenderer();
    if (!ok_) Log::Error(error_);
  }
  if (sdlRenderer_ != nullptr) {
    renderer_ = std::make_unique<SdlRenderer>(sdlRenderer_, *files_, kFont, kBoldFont);
    renderer_->AddOverlay(adverts_);
    renderer_->AddOverlay(shell_);
  }
}

void SdlPlatform::SetWindowIcon(const std::string& address) {
  // The icon is one of the pictures the build makes, read as the sprites are: the desktop game
  // links no image library (its start would load a dozen more libraries for one picture).
  const auto bytes = files_->ReadAsset(address);
  std::string why;
  const auto image = bytes ? DecodePng(*bytes, why) : std::nullopt;
  SDL_Surface* icon = image ? SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint8_t*>(image->pixels.data()), image->width,
                                                                 image->height, 32, image->width * 4, SDL_PIXELFORMAT_RGBA32)
                            : nullptr;
  if (icon == nullptr) {
    Log::Warning("window: no icon at " + address + "; the system's is shown");
    return;
  }
  SDL_SetWindowIcon(window_, icon);
  SDL_FreeSurface(icon);
}

SdlPlatform::~SdlPlatform() {
  if (endsWithProcess_ && audio_ != nullptr) audio_->LeaveDeviceOpen();
  engine_.reset();
  renderer_.reset();
  if (sdlRenderer_ != nullptr) SDL_DestroyRenderer(sdlRenderer_);
  if (surface_ != nullptr) SDL_FreeSurface(surface_);
  if (window_ != nullptr) SDL_DestroyWindow(window_);
  if (TTF_WasInit() != 0) TTF_Quit();
  if (endsWithProcess_) {
    SDL_QuitSubSystem(SDL_INIT_EVERYTHING & ~SDL_INIT_AUDIO);  // SDL_Quit would close the audio too
    return;
  }
  SDL_Quit();
}

void SdlPlatform::EndProcess(int code) {
  if (engine_) engine_->CloseStore();
  std::fflush(nullptr);
  std::_Exit(code);
}

bool SdlPlatform::CreateWindow() {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error_ = std::string("no display to open a window on (") + SDL_GetError() +
             "); use --screenshot FILE or --headless --autoplay";
    return false;
  }
  SDL_Rect usable{0, 0, 1280, 800};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
  const bool sized = options_.width > 0 && options_.height > 0;
#ifdef __EMSCRIPTEN__
  const SDL_Point size = web::PageSize();  // the canvas fills the page
#else
  const SDL_Point size = FitToDisplay(sized ? options_.width : SdlRenderer::kWidth,
                                      sized ? options_.height : SdlRenderer::kHeight, usable);
#endif
#ifdef __EMSCRIPTEN__
  // Made for the drawing context from the start: the renderer would otherwise make the canvas's
  // window again, a slow step of the page's start.
  const Uint32 kind = SDL_WINDOW_OPENGL;
#else
  const Uint32 kind = 0;
#endif
  window_ = SDL_CreateWindow("Quillory", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y,
                             SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | kind);
  if (window_ == nullptr) {
    error_ = std::string("cannot open a window (") + SDL_GetError() + "); use --screenshot FILE or --headless --autoplay";
    return false;
  }
  SDL_SetWindowMinimumSize(window_, 180, 320);
  return true;
}

bool SdlPlatform::CreateRenderer() {
  sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC);
  if (sdlRenderer_ == nullptr) {
    Log::Warning(std::string("no accelerated renderer (") + SDL_GetError() + "); drawing in software");
    sdlRenderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
  }
  if (sdlRenderer_ == nullptr) {
    error_ = std::string("cannot draw in the window: ") + SDL_GetError();
    return false;
  }
  return true;
}

bool SdlPlatform::CreateOffscreen() {
  // The clipboard wants a video driver; the picture itself needs none.
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) SDL_ClearError();
  const bool sized = options_.width > 0 && options_.height > 0;
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, sized ? options_.width : SdlRenderer::kWidth,
                                            sized ? options_.height : SdlRenderer::kHeight, 32,
                                            SDL_PIXELFORMAT_ARGB8888);
  if (surface_ == nullptr) {
    error_ = std::string("cannot make the offscreen picture: ") + SDL_GetError();
    return false;
  }
  sdlRenderer_ = SDL_CreateSoftwareRenderer(surface_);
  if (sdlRenderer_ == nullptr) {
    error_ = std::string("cannot draw offscreen: ") + SDL_GetError();
    return false;
  }
  return true;
}

ScreenShape SdlPlatform::ShapeOfOutput() const {
  const bool sized = options_.width > 0 && options_.height > 0;
  int w = sized ? options_.width : SdlRenderer::kWidth;
  int h = sized ? options_.height : SdlRenderer::kHeight;
  // The insets are in pixels of the screen asked for; a window fitted smaller scales them down.
  const float asked = static_cast<float>(w);
  if (sdlRenderer_ != nullptr) {
    int ow = 0, oh = 0;
    if (SDL_GetRendererOutputSize(sdlRenderer_, &ow, &oh) == 0 && ow > 0 && oh > 0) {
      w = ow;
      h = oh;
    }
  }
#ifdef __EMSCRIPTEN__
  // In the browser the canvas is the page, and its safe area is the page's (CSS env()).
  if (window_ != nullptr) return ScreenShape::ForPixels(w, h, web::PageSafeArea(static_cast<float>(w)));
#endif
  const float k = static_cast<float>(w) / asked;
  const SafeInsets& in = options_.safeArea;
  return ScreenShape::ForPixels(w, h, {in.top * k, in.bottom * k, in.left * k, in.right * k});
}

void SdlPlatform::SetUpScreen() {
  engine_->SetScreen(ShapeOfOutput());
  FollowScreen();
}

void SdlPlatform::FollowScreen() {
  const ScreenShape& shape = engine_->Screen();
  if (sdlRenderer_ == nullptr || (logicalSet_ && shape == drawnScreen_)) return;
  SDL_RenderSetLogicalSize(sdlRenderer_, static_cast<int>(shape.size.x), static_cast<int>(shape.size.y));
  drawnScreen_ = shape;
  logicalSet_ = true;
  UpdatePixelScale();
}

void SdlPlatform::UpdatePixelScale() {
  if (renderer_ == nullptr || sdlRenderer_ == nullptr) return;
  int w = 0, h = 0;
  if (SDL_GetRendererOutputSize(sdlRenderer_, &w, &h) != 0 || w <= 0 || h <= 0) return;
  const Vec2 logical = engine_->Screen().size;
  renderer_->SetPixelScale(std::min(static_cast<float>(w) / logical.x, static_cast<float>(h) / logical.y));
}

Vec2 SdlPlatform::WindowToLogical(float wx, float wy) const {
  float lx = wx, ly = wy;
  if (sdlRenderer_ != nullptr && window_ != nullptr) SDL_RenderWindowToLogical(sdlRenderer_, static_cast<int>(wx), static_cast<int>(wy), &lx, &ly);
  return {lx, LogicalHeight() - ly};
}

void SdlPlatform::HandlePointer(int kind, Vec2 p) {
  // An advert on screen keeps the whole press, from down to up, away from the game; a press that
  // began in the game ends in the game even if an advert opened meanwhile.
  if (kind == kDown) {
    pointerInAdvert_ = adverts_->HandlePointer(true, p);
    if (pointerInAdvert_) return;
    engine_->QueueInput(engine::PointerDown{p, 0});
  } else if (kind == kMove) {
    if (pointerInAdvert_ || adverts_->Modal()) return;
    engine_->QueueInput(engine::PointerMove{p});
  } else {
    if (pointerInAdvert_) {
      pointerInAdvert_ = false;
      adverts_->HandlePointer(false, p);
      return;
    }
    engine_->QueueInput(engine::PointerUp{p, 0});
  }
}

void SdlPlatform::HandleTouch(const SDL_TouchFingerEvent& f, Uint32 type) {
  // Positions come normalised to the window; in the window they are letterboxed like the picture.
  int ww = SdlRenderer::kWidth, wh = SdlRenderer::kHeight;
  if (window_ != nullptr) SDL_GetWindowSize(window_, &ww, &wh);
  const Vec2 p = WindowToLogical(f.x * static_cast<float>(ww), f.y * static_cast<float>(wh));
  if (type == SDL_FINGERDOWN) {
    // The pointer's finger down again: its lift never came, so that press was taken away.
    if (finger_ == f.fingerId) CancelTouches(true);
    if (!finger_) {
      finger_ = f.fingerId;
      HandlePointer(kDown, p);
      return;
    }
    // Another finger: it never moves the pointer, so the word is not restarted and the marker
    // does not jump; it may still tap a button. An advert on screen takes no second finger.
    if (pointerInAdvert_ || adverts_->Modal()) return;
    const int n = nextFinger_++;
    otherFingers_[f.fingerId] = n;
    engine_->QueueInput(engine::PointerDown{p, 0, n});
  } else if (type == SDL_FINGERMOTION) {
    if (finger_ == f.fingerId) HandlePointer(kMove, p);
  } else {
    if (finger_ == f.fingerId) {
      finger_.reset();
      HandlePointer(kUp, p);
      return;
    }
    auto it = otherFingers_.find(f.fingerId);
    if (it == otherFingers_.end()) return;  // a finger whose press was already ended
    engine_->QueueInput(engine::PointerUp{p, 0, it->second});
    otherFingers_.erase(it);
  }
}

void SdlPlatform::CancelTouches(bool tellEngine) {
  if (finger_ && tellEngine) {
    if (pointerInAdvert_) pointerInAdvert_ = false;  // the advert's button is not pressed by it
    else engine_->QueueInput(engine::PointerCancel{});
  }
  if (tellEngine)
    for (const auto& [id, n] : otherFingers_) engine_->QueueInput(engine::PointerCancel{n});
  finger_.reset();
  otherFingers_.clear();
}

void SdlPlatform::SendLifecycle(AppLifecycle phase) {
  engine_->QueueInput(LifecycleChange{phase});
  if (IsBackground(phase)) CancelTouches(false);
}

void SdlPlatform::HandleWindowEvent(const SDL_WindowEvent& w) {
  switch (w.event) {
    case SDL_WINDOWEVENT_FOCUS_GAINED: engine_->QueueInput(FocusChange{true}); break;
    case SDL_WINDOWEVENT_FOCUS_LOST:
      // A touch the game can no longer follow ends as the focus change ends it.
      engine_->QueueInput(FocusChange{false});
      CancelTouches(true);
      break;
    case SDL_WINDOWEVENT_EXPOSED: engine_->MarkFrame(); break;  // shown again: drawn anew
    case SDL_WINDOWEVENT_SIZE_CHANGED:
      engine_->MarkFrame();
      UpdatePixelScale();
      // Another shape: the next scene is laid out for it.
      if (const ScreenShape shape = ShapeOfOutput(); !(shape == engine_->Screen())) engine_->RequestScreen(shape);
      break;
    // On the desktop a minimised (or hidden) window is the game in the background.
    case SDL_WINDOWEVENT_MINIMIZED:
    case SDL_WINDOWEVENT_HIDDEN: SetInBackground(true); break;
    case SDL_WINDOWEVENT_RESTORED:
    case SDL_WINDOWEVENT_SHOWN:
    case SDL_WINDOWEVENT_MAXIMIZED:
      engine_->MarkFrame();
      SetInBackground(false);
      break;
    default: break;
  }
}

void SdlPlatform::SetInBackground(bool background) {
  if (minimised_ == background) return;
  minimised_ = background;
  if (background) {
    SendLifecycle(AppLifecycle::WillEnterBackground);
    SendLifecycle(AppLifecycle::DidEnterBackground);
  } else {
    SendLifecycle(AppLifecycle::WillEnterForeground);
    SendLifecycle(AppLifecycle::DidEnterForeground);
  }
}

namespace {
// Presses, releases, keys and the window coming back are answered on the next frame at once;
// other input (pointer motion) waits for the frame's time.
bool WakesAtOnce(const SDL_Event& e) {
  switch (e.type) {
    case SDL_QUIT:
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_KEYDOWN:
    case SDL_KEYUP: return true;
    case SDL_WINDOWEVENT:
      return e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SHOWN ||
             e.window.event == SDL_WINDOWEVENT_RESTORED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED;
    default: return false;
  }
}
}  // namespace

bool SdlPlatform::PumpEvents() {
  bool wake = false;
  SDL_Event e;
  while (SDL_PollEvent(&e) != 0) {
    wake = wake || WakesAtOnce(e);
    switch (e.type) {
      case SDL_QUIT: engine_->QueueInput(QuitRequest{}); break;
      case SDL_MOUSEBUTTONDOWN:
      case SDL_MOUSEBUTTONUP:
        if (e.button.which == SDL_TOUCH_MOUSEID) break;
        if (e.button.button == SDL_BUTTON_LEFT) {
          HandlePointer(e.type == SDL_MOUSEBUTTONDOWN ? kDown : kUp,
                        {static_cast<float>(e.button.x), LogicalHeight() - static_cast<float>(e.button.y)});
        } else if (e.button.button == SDL_BUTTON_RIGHT) {
          const Vec2 p{static_cast<float>(e.button.x), LogicalHeight() - static_cast<float>(e.button.y)};
          if (e.type == SDL_MOUSEBUTTONDOWN) engine_->QueueInput(engine::PointerDown{p, 1});
          else engine_->QueueInput(engine::PointerUp{p, 1});
        }
        break;
      case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID) break;
        HandlePointer(kMove, {static_cast<float>(e.motion.x), LogicalHeight() - static_cast<float>(e.motion.y)});
        break;
      case SDL_FINGERDOWN:
      case SDL_FINGERMOTION:
      case SDL_FINGERUP: HandleTouch(e.tfinger, e.type); break;
      case SDL_KEYDOWN:
      case SDL_KEYUP: {
        if (e.key.repeat != 0) break;
        const Key k = KeyFromSdl(e.key.keysym.sym);
        if (k == Key::Unknown) break;
        if (e.type == SDL_KEYDOWN) engine_->QueueInput(KeyDown{k});
        else engine_->QueueInput(KeyUp{k});
        break;
      }
      case SDL_WINDOWEVENT: HandleWindowEvent(e.window); break;
      case SDL_APP_WILLENTERBACKGROUND: SendLifecycle(AppLifecycle::WillEnterBackground); break;
      case SDL_APP_DIDENTERBACKGROUND: SendLifecycle(AppLifecycle::DidEnterBackground); break;
      case SDL_APP_WILLENTERFOREGROUND: SendLifecycle(AppLifecycle::WillEnterForeground); break;
      case SDL_APP_DIDENTERFOREGROUND: SendLifecycle(AppLifecycle::DidEnterForeground); break;
      case SDL_APP_TERMINATING: engine_->QueueInput(QuitRequest{}); break;
      default: break;
    }
  }
  return wake;
}

void SdlPlatform::Frame(double seconds) {
  FollowScreen();
  // The notices and the advert stand-in are part of the game's picture: they wait with it while
  // the game is in the background.
  const double shown = engine_->Suspended() ? 0.0 : seconds;
  shell_->Update(shown);
  adverts_->Update(shown);
  if (renderer_) renderer_->SetShake(shell_->ShakeOffset());
  engine_->Tick(seconds);
  if (renderer_ && !pendingScreenshot_.empty()) {
    if (SDL_Surface* s = renderer_->TakeCapture()) {
      std::string why;
      if (!WritePng(s, pendingScreenshot_, why)) Log::Error("cannot write the screenshot: " + why);
      else Log::Info("screenshot written to " + pendingScreenshot_);
      SDL_FreeSurface(s);
      pendingScreenshot_.clear();
    }
  }
  // The sound library loads and the audio device opens beside the frames, after the first frames
  // are on screen: at the loop's first rest, or a tenth of a second of play after the first drawn
  // frame where the frames run back to back. At the end of the first frame after it is ready it is
  // taken (and a missing one said in its one line), and the sounds asked for before it start, so
  // nothing is missed; no frame waits for it.
  if (audio_ != nullptr) {
    if (engine_->DrawnFrames() > 0 || renderer_ == nullptr) shownSeconds_ += seconds;
    if (shownSeconds_ >= kSoundAfterSeconds) audio_->StartOpening();
    audio_->TakeIfReady();
  }
}

double SdlPlatform::FrameRate() const {
  SDL_DisplayMode mode{};
  const int display = window_ != nullptr ? SDL_GetWindowDisplayIndex(window_) : 0;
  if (display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 && mode.refresh_rate >= 24 &&
      mode.refresh_rate <= 360)
    return mode.refresh_rate;
  return 60.0;
}

namespace {
// Sleeps until an event arrives or the time is up. Where the video driver can wait for its events
// (X11, Wayland, Windows, macOS) that is SDL_WaitEventTimeout. Elsewhere SDL's wait looks every
// millisecond; there the events come from other threads (Android's input thread, timers, tests)
// through SDL_PushEvent, so a watch on the queue wakes a semaphore instead.
class EventWaiter {
 public:
  EventWaiter() {
    const char* driver = SDL_GetCurrentVideoDriver();
    const std::string name = driver != nullptr ? driver : "";
    if (name == "x11" || name == "wayland" || name == "windows" || name == "cocoa") return;
    sem_ = SDL_CreateSemaphore(0);
    if (sem_ != nullptr) SDL_AddEventWatch(&EventWaiter::Posted, sem_);
  }
  ~EventWaiter() {
    if (sem_ == nullptr) return;
    SDL_DelEventWatch(&EventWaiter::Posted, sem_);
    SDL_DestroySemaphore(sem_);
  }
  EventWaiter(const EventWaiter&) = delete;
  EventWaiter& operator=(const EventWaiter&) = delete;
  // True when an event is waiting.
  bool Wait(int ms) {
    if (sem_ == nullptr) return SDL_WaitEventTimeout(nullptr, ms) == 1;
    if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    SDL_SemWaitTimeout(sem_, static_cast<Uint32>(ms));
    while (SDL_SemTryWait(sem_) == 0) {
    }
    SDL_PumpEvents();  // a quit signal becomes an event here
    return SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
  }

 private:
  static int Posted(void* sem, SDL_Event*) {
    if (SDL_SemValue(static_cast<SDL_sem*>(sem)) == 0) SDL_SemPost(static_cast<SDL_sem*>(sem));
    return 0;
  }
  SDL_sem* sem_ = nullptr;
};
}  // namespace

bool SdlPlatform::WindowHidden() const {
  return window_ != nullptr && (SDL_GetWindowFlags(window_) & (SDL_WINDOW_HIDDEN | SDL_WINDOW_MINIMIZED)) != 0;
}

void SdlPlatform::LoopFrame(double seconds, bool hidden) {
  PumpEvents();
  engine_->SetDrawPolicy(hidden ? Engine::DrawPolicy::None : Engine::DrawPolicy::MarkedFrames);
  Frame(seconds);
}

void SdlPlatform::Run() {
  if (!ok_) return;
#ifdef __EMSCRIPTEN__
  web::RunInBrowser(*this);  // the browser's frame callback calls LoopFrame; this never returns
  return;
#endif
  const double freq = static_cast<double>(SDL_GetPerformanceFrequency());
  auto seconds = [freq] { return static_cast<double>(SDL_GetPerformanceCounter()) / freq; };
  const Engine::DrawPolicy policy = engine_->GetDrawPolicy();
  engine_->MarkFrame();
  EventWaiter waiter;
  // Paced by the clock, not by the present: a renderer may claim vsync and not wait for it.
  double period = 1.0 / FrameRate();
  Log::Info("the loop runs at " + std::to_string(std::lround(1.0 / period)) +
            " frames a second and draws a frame when the picture changes");
  double last = seconds(), due = last;
  bool hidden = false;
  while (!engine_->QuitRequested()) {
    PumpEvents();
    const bool nowHidden = WindowHidden();
    if (hidden && !nowHidden) {
      engine_->MarkFrame();  // back on screen: draw it anew
      period = 1.0 / FrameRate();  // perhaps on another display
    }
    hidden = nowHidden;
    engine_->SetDrawPolicy(hidden ? Engine::DrawPolicy::None : Engine::DrawPolicy::MarkedFrames);
    const double now = seconds();
    // A long stall (a dragged window, a breakpoint) counts as one slow frame, not a jump.
    const double dt = std::clamp(now - last, 0.0, 0.1);
    last = now;
    Frame(dt);
    due += period;
    if (seconds() > due + period) due = seconds();  // fell behind: count the frames from now
    // Sleep until the next frame's time; a press or a key starts that frame at once.
    if (audio_ != nullptr) audio_->StartOpening();
    for (;;) {
      const int ms = static_cast<int>(std::ceil((due - seconds()) * 1000.0));
      if (ms <= 0) break;
      if (waiter.Wait(ms) && PumpEvents()) {
        due = seconds();
        break;
      }
    }
  }
  engine_->SetDrawPolicy(policy);
}

void SdlPlatform::Step(int frames) {
  for (int i = 0; i < frames; ++i) {
    PumpEvents();
    Frame(options_.fixedStep);
  }
}

void SdlPlatform::Advance(double seconds) {
  Step(static_cast<int>(std::llround(seconds / options_.fixedStep)));
}

void SdlPlatform::PointerDown(Vec2 p) { HandlePointer(kDown, p); }
void SdlPlatform::PointerMove(Vec2 p) { HandlePointer(kMove, p); }
void SdlPlatform::PointerUp(Vec2 p) { HandlePointer(kUp, p); }

engine::GestureDriver SdlPlatform::Gestures() {
  return {[this](Vec2 p) { PointerDown(p); }, [this](Vec2 p) { PointerMove(p); }, [this](Vec2 p) { PointerUp(p); },
          [this] { Step(); }};
}

void SdlPlatform::Tap(Vec2 p) { Gestures().Tap(p); }

void SdlPlatform::Drag(const std::vector<Vec2>& points, int framesPerLeg) { Gestures().Drag(points, framesPerLeg); }

void SdlPlatform::PressKey(Key key) {
  engine_->QueueInput(KeyDown{key});
  Step();
  engine_->QueueInput(KeyUp{key});
  Step();
}

bool SdlPlatform::SaveScreenshot(const std::string& path) {
  if (!renderer_) return false;
  if (surface_ == nullptr) {
    pendingScreenshot_ = path;
    renderer_->RequestCapture();
    engine_->MarkFrame();
    Step();
    return pendingScreenshot_.empty();
  }
  std::string why;
  if (!WritePng(surface_, path, why)) {
    Log::Error("cannot write the screenshot " + path + ": " + why);
    return false;
  }
  Log::Info("screenshot written to " + path);
  return true;
}

Color SdlPlatform::PixelAt(Vec2 logical) {
  if (surface_ == nullptr) return Color::Clear();
  const Vec2 size = engine_->Screen().size;
  const float k = static_cast<float>(surface_->w) / size.x;
  const int x = std::clamp(static_cast<int>(logical.x * k), 0, surface_->w - 1);
  const int y = std::clamp(static_cast<int>((size.y - logical.y) * k), 0, surface_->h - 1);
  const auto* row = static_cast<const std::uint8_t*>(surface_->pixels) + static_cast<size_t>(y) * surface_->pitch;
  Uint32 px = 0;
  std::memcpy(&px, row + static_cast<size_t>(x) * 4, 4);
  Uint8 r = 0, g = 0, b = 0, a = 0;
  SDL_GetRGBA(px, surface_->format, &r, &g, &b, &a);
  return Color::Rgb(r, g, b, a / 255.0f);
}

}  // namespace engine::sdl
