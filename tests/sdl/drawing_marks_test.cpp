// Drawing follows marks, on the SDL program path: a frame drawn only because something marked it
// shows exactly what a frame drawn from scratch shows, after every kind of change; a hidden window
// draws nothing; the loop holds its pace whatever the renderer says about vsync.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "platform/animator.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "scenes/demo_scene.h"
#include "platform/ui.h"
#include "sdl_fixture.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

namespace {

// The rendered picture, row by row.
std::vector<std::uint8_t> Picture(engine::sdl::SdlPlatform& p) {
  SDL_Surface* s = p.GetRenderer().ReadPixels();
  std::vector<std::uint8_t> out;
  if (s == nullptr) return out;
  const auto* px = static_cast<const std::uint8_t*>(s->pixels);
  for (int y = 0; y < s->h; ++y) out.insert(out.end(), px + y * s->pitch, px + y * s->pitch + s->w * 4);
  SDL_FreeSurface(s);
  return out;
}

// The object of that name, shown or hidden.
GameObject* FindAny(engine::Engine& e, const std::string& name) {
  std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
    if (o.Name() == name) return &o;
    for (const auto& c : o.Children())
      if (GameObject* f = walk(*c)) return f;
    return nullptr;
  };
  for (const auto& root : e.ActiveScene()->Roots())
    if (GameObject* f = walk(*root)) return f;
  return nullptr;
}

// Slow decoration: fades its image a little on each of ten frames, as ambient changes.
struct AmbientFade : engine::BehaviourOf<AmbientFade> {
  AmbientFade() { SetAmbient(true); }
  int left = 10;
  void Update() override {
    auto* image = Owner().GetComponent<engine::Image>();
    if (left-- > 0 && image != nullptr) image->color = image->color->WithAlpha(image->color->a - 0.05f);
  }
};

struct Case {
  std::string what;
  std::function<void()> change;
  int frames = 1;          // frames stepped after the change
  bool fromRest = true;    // false: it goes on from the case before, still moving
};

}  // namespace

TEST(DrawingMarksSdl, AFrameDrawnOnlyWhenMarkedShowsWhatAFrameDrawnFromScratchShows) {
  engine::LogCapture cap;
  auto p = sdltest::Offscreen("marks");
  ASSERT_TRUE(p->Ok()) << p->Error();
  engine::Engine& e = p->GetEngine();
  scenes::RegisterDemoScene(e, 0);
  scenes::RegisterDemoScene(e, 1);
  e.LoadSceneNow(0);
  e.SetDrawPolicy(engine::Engine::DrawPolicy::MarkedFrames);
  auto obj = [&](const std::string& name) -> GameObject& {
    GameObject* o = FindAny(e, name);
    if (o == nullptr) ADD_FAILURE() << "no object " << name;
    return *o;
  };
  auto image = [&](const std::string& name) -> engine::Image& { return *obj(name).GetComponent<engine::Image>(); };
  auto text = [&](const std::string& name) -> engine::Text& { return *obj(name).GetComponent<engine::Text>(); };
  auto sprite = [&](const std::string& name) -> engine::SpriteRenderer& {
    return *obj(name).GetComponent<engine::SpriteRenderer>();
  };
  const auto red = std::make_shared<engine::Texture>("red", 8, 8, Color{0.9f, 0.1f, 0.1f, 1});
  const engine::SpritePtr redSprite = std::make_shared<engine::Sprite>(engine::Sprite{"red", red, 0});
  auto slideIn = [] {
    engine::AnimationClip c;
    c.duration = 0.4;
    c.from = {-200, 0, 0};
    return c;
  };

  const std::vector<Case> cases = {
      {"an object hidden", [&] { obj("Box 1").SetActive(false); }},
      {"an object shown", [&] { obj("Box 1").SetActive(true); }},
      {"a world object moved", [&] { obj("Letter Q").GetTransform().SetLocalPosition({-2, 1, 2}); }},
      {"a world object turned", [&] { obj("Quad").GetTransform().SetLocalRotation(glm::angleAxis(0.7f, Vec3(0, 0, 1))); }},
      {"a world object scaled", [&] { obj("Wheel").GetTransform().SetLocalScale({0.8f, 0.8f, 1}); }},
      {"a UI element moved", [&] { obj("CopyButton").GetTransform().SetLocalPosition({200, 300, 0}); }},
      {"a world sprite", [&] { sprite("Letter U").sprite = redSprite; }},
      {"a world tint", [&] { sprite("Letter I").color = Color{0.2f, 0.9f, 0.3f, 1}; }},
      {"a world sprite's size", [&] { sprite("Letter L").size = Vec2(1.4f, 1.4f); }},
      {"a sorting order", [&] {
         obj("dot").GetTransform().SetLocalPosition({-1.45f, -1.2f, 2});
         sprite("dot").sortingOrder = 5;
       }},
      {"an image's sprite", [&] { image("Box 3").sprite = redSprite; }},
      {"an image's tint", [&] { image("Box 0").color = Color{0.3f, 0.3f, 1, 1}; }},
      {"an image's alpha", [&] { image("TopBar").color = image("TopBar").color->WithAlpha(0.8f); }},
      {"a caption", [&] { text("Title").text = "Level 12"; }},
      {"a font size", [&] { text("Balance").fontSize = 28; }},
      {"a text colour", [&] { text("Label").color = Color{1, 0.2f, 0.2f, 1}; }},
      {"a canvas group's alpha", [&] { obj("Caption").GetComponent<engine::CanvasGroup>()->alpha = 0.3f; }},
      {"a button made not interactable", [&] { obj("VideoButton").GetComponent<engine::Button>()->interactable = false; }},
      {"a button pressed", [&] { obj("BuzzButton").GetComponent<engine::Button>()->SetPressed(true); }},
      {"a material's tiling", [&] { obj("Plane").GetComponent<engine::MeshRenderer>()->OwnMaterial().mainTextureScale = Vec2(1.5f, 1); }},
      {"a material's colour", [&] { obj("Quad").GetComponent<engine::MeshRenderer>()->OwnMaterial().color = Color::White(); }},
      {"a line point", [&] { obj("Line").GetComponent<engine::LineRenderer>()->SetPosition(3, {3, 4, 0}); }},
      {"pixels written into a texture", [&] {
         for (int x = 0; x < 8; ++x) red->SetPixel(x, 2, Color{0.1f, 0.1f, 0.9f, 1});
         red->Apply();
       }},
      {"a renderer added", [&] {
         obj("Quad").AddComponent<engine::SpriteRenderer>(redSprite, Vec2(0.3f, 0.3f));
       }},
      {"an object destroyed", [&] { e.Destroy(&obj("Letter R")); }},
      {"an object cloned and placed", [&] {
         GameObject* c = e.Clone(obj("Letter Y"));
         c->GetTransform().SetLocalPosition({2.5f, 3, 2});
       }},
      {"a camera's background", [&] {
         obj("Background").SetActive(false);
         obj("Main Camera").GetComponent<engine::Camera>()->background = Color{0.5f, 0.1f, 0.4f, 1};
       }},
      {"a clip started", [&] {
         auto& a = obj("Caption").AddComponent<engine::Animator>();
         a.triggers["in"] = slideIn();
         a.SetTrigger("in");
       }},
      {"a clip halfway", [] {}, 12, false},
      {"a clip ended", [] {}, 30, false},
      {"a notice shown", [&] { p->GetShell().ShowNotice("Copied"); }},
      {"a notice fading in", [] {}, 5, false},
      {"a notice gone", [] {}, 130, false},
      {"a vibration's shake", [&] { p->GetShell().Vibrate(); }, 3},
      {"the shake over", [] {}, 30, false},
      {"a banner shown", [&] { p->GetAdverts().ShowBanner(); }},
      // The stand-in shows its first full-screen advert as the third level is finished.
      {"an interstitial shown", [&] { for (int i = 0; i < 3; ++i) p->GetAdverts().ShowLevelComplete(); }},
      {"the interstitial closed", [&] { p->Tap({360, 1280 - 948}); }, 2},
      {"a rewarded video counting down", [&] { p->GetAdverts().ShowRewardedVideo([](engine::RewardedOutcome) {}); }, 20},
      {"the video over", [] {}, 150, false},
      {"a banner hidden", [&] { p->GetAdverts().HideBanner(); }},
      // Drawn at the ambient interval (a quarter of a second), not at once, but drawn.
      {"an ambient fade", [&] { obj("TopBar").AddComponent<AmbientFade>(); }, 30},
      {"a scene loaded", [&] { e.LoadScene(1); }, 2},
  };
  std::vector<std::uint8_t> before = Picture(*p);
  p->Step(3);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.fromRest) {
      // Settled: nothing moves, so nothing is drawn.
      for (int i = 0; i < 10 && (p->Step(), e.LastFrameDrawn()); ++i) {
      }
      ASSERT_FALSE(e.LastFrameDrawn());
    }
    before = Picture(*p);
    c.change();
    p->Step(c.frames);
    const std::vector<std::uint8_t> drawn = Picture(*p);
    p->GetRenderer().Render(e);  // the same state, drawn from scratch
    const std::vector<std::uint8_t> scratch = Picture(*p);
    ASSERT_FALSE(scratch.empty());
    EXPECT_NE(scratch, before) << "the change shows nothing; the case proves nothing";
    EXPECT_TRUE(drawn == scratch) << "a stale picture";
  }
  EXPECT_EQ(sdltest::ErrorCount(cap), 0);
}

namespace {
// Shows the window again a moment after it was hidden: a hidden window is the game in the
// background, where no frame runs, so the game itself cannot.
Uint32 ShowAgain(Uint32, void* window) {
  SDL_ShowWindow(static_cast<SDL_Window*>(window));
  SDL_RestoreWindow(static_cast<SDL_Window*>(window));
  return 0;
}

// Changes the picture on every frame and drives the window: hides it at frame 20 (a timer shows
// it again 0.3 s later), asks to quit at frame 60; records the frames drawn at each moment.
struct WindowDriver : engine::BehaviourOf<WindowDriver> {
  SDL_Window* window = nullptr;
  int frame = 0;
  std::uint64_t drawnAtHide = 0, drawnAtShow = 0, drawnAtEnd = 0;
  void Update() override {
    ++frame;
    if (auto* t = Owner().GetComponent<engine::Text>()) t->text = std::to_string(frame);
    engine::Engine& e = Owner().GetScene().GetEngine();
    if (frame == 20) {
      drawnAtHide = e.DrawnFrames();
      SDL_MinimizeWindow(window);
      SDL_HideWindow(window);
      SDL_AddTimer(300, ShowAgain, window);
    }
    if (frame == 21) drawnAtShow = e.DrawnFrames();  // the first frame back
    if (frame == 60) {
      drawnAtEnd = e.DrawnFrames();
      e.RequestQuit();
    }
  }
};
}  // namespace

namespace {
// A window on SDL's dummy video driver, for the length of a test: the offscreen driver's windows
// load a GL driver that keeps memory to the end of the process, which the leak checker reports.
struct WindowDrivers {
  std::string saved;
  bool had = false;
  WindowDrivers() {
    sdltest::UseDummyDrivers();
    if (const char* v = std::getenv("SDL_VIDEODRIVER")) {
      saved = v;
      had = true;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 1);
  }
  ~WindowDrivers() {
    if (had) setenv("SDL_VIDEODRIVER", saved.c_str(), 1);
    else unsetenv("SDL_VIDEODRIVER");
  }
};
}  // namespace

TEST(DrawingMarksSdl, AHiddenWindowDrawsNothingAndTheLoopKeepsItsPaceWithoutVsync) {
  const WindowDrivers drivers;
  engine::sdl::SdlOptions o;
  o.assetsFolder = QUILLORY_ASSETS_DIR;
  o.dataFolder = sdltest::FreshFolder("marks-window").string();
  o.openLinks = false;
  engine::sdl::SdlPlatform p(o);
  ASSERT_TRUE(p.Ok()) << p.Error();
  ASSERT_NE(p.Window(), nullptr);
  engine::Engine& e = p.GetEngine();
  WindowDriver* driver = nullptr;
  e.RegisterScene(0, "window", [&](engine::Scene& s) {
    GameObject& canvas = s.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& label = canvas.CreateChild("label");
    label.GetTransform().SetLocalPosition({360, 640, 0});
    label.AddComponent<engine::UIRect>(Vec2(300, 100));
    label.AddComponent<engine::Text>("0", 40);
    driver = &label.AddComponent<WindowDriver>();
    driver->window = p.Window();
  });
  e.LoadSceneNow(0);
  const Uint64 start = SDL_GetPerformanceCounter();
  p.Run();
  const double seconds = static_cast<double>(SDL_GetPerformanceCounter() - start) / SDL_GetPerformanceFrequency();
  ASSERT_NE(driver, nullptr);
  EXPECT_EQ(driver->frame, 60);
  // Shown, every frame changed and was drawn; hidden, no frame ran and none was drawn.
  EXPECT_GE(driver->drawnAtHide, 18u);
  EXPECT_LE(driver->drawnAtShow - driver->drawnAtHide, 1u);
  EXPECT_GE(driver->drawnAtEnd - driver->drawnAtShow, 18u);
  // 60 frames at the display's rate (60 Hz here, where none can be read), whatever the renderer
  // says of vsync: the loop does not run ahead.
  EXPECT_GE(seconds, 59.0 / p.FrameRate());
  EXPECT_EQ(e.GetDrawPolicy(), engine::Engine::DrawPolicy::EveryFrame);
}

TEST(DrawingMarksSdl, AWindowResizedIsDrawnAnew) {
  const WindowDrivers drivers;
  engine::sdl::SdlOptions o;
  o.assetsFolder = QUILLORY_ASSETS_DIR;
  o.dataFolder = sdltest::FreshFolder("marks-resize").string();
  o.openLinks = false;
  engine::sdl::SdlPlatform p(o);
  ASSERT_TRUE(p.Ok()) << p.Error();
  engine::Engine& e = p.GetEngine();
  scenes::RegisterDemoScene(e, 0);
  e.LoadSceneNow(0);
  e.SetDrawPolicy(engine::Engine::DrawPolicy::MarkedFrames);
  for (int i = 0; i < 10 && (p.Step(), e.LastFrameDrawn()); ++i) {
  }
  ASSERT_FALSE(e.LastFrameDrawn());
  int w = 0, h = 0;
  SDL_GetWindowSize(p.Window(), &w, &h);
  SDL_SetWindowSize(p.Window(), w / 2, h / 2);
  p.Step();
  EXPECT_TRUE(e.LastFrameDrawn());
  p.Step();
  EXPECT_FALSE(e.LastFrameDrawn());
}
