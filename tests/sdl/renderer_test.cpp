// The renderer on an offscreen surface: what lands on which pixel.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <glm/gtc/quaternion.hpp>
#include <vector>

#include "platform/camera.h"
#include "platform/render.h"
#include "scenes/demo_scene.h"
#include "scenes/theme.h"
#include "platform/ui.h"
#include "sdl_fixture.h"

using engine::Color;
using engine::GameObject;
using engine::Scene;
using engine::Vec2;
using engine::Vec3;

namespace {

GameObject& Camera(Scene& s) {
  GameObject& cam = s.CreateObject("Main Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetLocalPosition({0, 0, -10});
  cam.AddComponent<engine::Camera>().background = Color::Black();
  return cam;
}

std::shared_ptr<engine::Sprite> Solid(const std::string& name, Color c) {
  auto tex = std::make_shared<engine::Texture>(name, 4, 4, c);
  return std::make_shared<engine::Sprite>(engine::Sprite{name, tex, 0});
}

// Runs one scene built by `build` for a few frames on a fresh offscreen platform.
std::unique_ptr<engine::sdl::SdlPlatform> Show(const std::string& name, engine::SceneBuilder build) {
  auto p = sdltest::Offscreen(name);
  EXPECT_TRUE(p->Ok()) << p->Error();
  p->GetEngine().RegisterScene(0, name, std::move(build));
  p->GetEngine().LoadSceneNow(0);
  p->Step(2);
  return p;
}

}  // namespace

TEST(Renderer, TheDemoSceneDrawsEveryKindOfComponentAndAFilledBoxLooksUnlikeAnEmptyOne) {
  engine::LogCapture cap;
  auto p = sdltest::Offscreen("demo");
  ASSERT_TRUE(p->Ok()) << p->Error();
  scenes::RegisterDemoScene(p->GetEngine(), 0);
  p->GetEngine().LoadSceneNow(0);
  p->Step(5);
  EXPECT_EQ(sdltest::ErrorCount(cap), 0);
  EXPECT_GT(p->GetRenderer().LastFrameDraws(), 30);
  EXPECT_GT(p->GetRenderer().CachedLabels(), 5u);
  // Below the letter, the box's own colour: away from the glyph in the filled box.
  const Vec2 below{0, -30};
  const Color filled = p->PixelAt(scenes::DemoLayout::FilledBox() + below);
  const Color empty = p->PixelAt(scenes::DemoLayout::EmptyBox() + below);
  EXPECT_GT(sdltest::Distance(filled, empty), 0.3f);
  // A locked button is drawn dimmer than the same kind of button that works.
  const Color copy = p->PixelAt(scenes::DemoLayout::CopyButton() + Vec2(-120, 0));
  const Color locked = p->PixelAt(scenes::DemoLayout::LockedButton() + Vec2(-120, 0));
  EXPECT_LT(locked.r + locked.g + locked.b, copy.r + copy.g + copy.b);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("demo")));
}

TEST(Renderer, NearerWorldSpritesDrawOverFartherOnesAndLaterCanvasesOverEarlier) {
  auto p = Show("order", [](Scene& s) {
    Camera(s);
    // Added nearest first, so tree order alone would get it wrong.
    GameObject& near = s.CreateObject("near");
    near.GetTransform().SetLocalPosition({0, 0, -1});
    near.AddComponent<engine::SpriteRenderer>(Solid("red", Color{1, 0, 0, 1}), Vec2(1, 1));
    GameObject& far = s.CreateObject("far");
    far.GetTransform().SetLocalPosition({0.5f, 0, 3});
    far.AddComponent<engine::SpriteRenderer>(Solid("blue", Color{0, 0, 1, 1}), Vec2(1, 1));

    for (int order : {5, 1}) {
      GameObject& c = s.CreateObject("canvas" + std::to_string(order));
      c.AddComponent<engine::Canvas>().sortOrder = order;
      GameObject& img = s.CreateObject("img", &c);
      img.GetTransform().SetLocalPosition({100, 100, 0});
      img.AddComponent<engine::UIRect>(Vec2(80, 80));
      img.AddComponent<engine::Image>(nullptr, order == 5 ? Color{0, 1, 0, 1} : Color{1, 1, 0, 1});
    }
  });
  // World: the overlap (screen x 360..410) shows the nearer red; the far sprite's own part is blue.
  const Color overlap = p->PixelAt({390, 640});
  const Color farOnly = p->PixelAt({440, 640});
  EXPECT_GT(overlap.r, 0.9f);
  EXPECT_LT(overlap.b, 0.1f);
  EXPECT_GT(farOnly.b, 0.9f);
  // Canvases: sort order 5 (green) over sort order 1 (yellow), whatever the creation order.
  const Color ui = p->PixelAt({100, 100});
  EXPECT_GT(ui.g, 0.9f);
  EXPECT_LT(ui.r, 0.1f);
}

TEST(Renderer, TintsAboveFullStrengthAndGroupAlphaAndPlainRectanglesDrawAsExpected) {
  struct Case {
    const char* name;
    Color tint;
    float groupAlpha;
    Color expected;
  } cases[] = {
      {"tint of 255 draws full white", Color{255, 255, 255, 255}, 1.0f, Color{1, 1, 1, 1}},
      {"plain tint", Color{0, 1, 0, 1}, 1.0f, Color{0, 1, 0, 1}},
      {"half group alpha over black", Color{1, 1, 1, 1}, 0.5f, Color{0.5f, 0.5f, 0.5f, 1}},
      {"clear image draws nothing", Color{1, 1, 1, 0}, 1.0f, Color{0, 0, 0, 1}},
  };
  for (const Case& c : cases) {
    auto p = Show("tint", [&c](Scene& s) {
      Camera(s);
      GameObject& canvas = s.CreateObject("canvas");
      canvas.AddComponent<engine::Canvas>();
      GameObject& group = s.CreateObject("group", &canvas);
      group.AddComponent<engine::CanvasGroup>().alpha = c.groupAlpha;
      GameObject& img = s.CreateObject("img", &group);
      img.GetTransform().SetLocalPosition({200, 200, 0});
      img.AddComponent<engine::UIRect>(Vec2(60, 60));
      img.AddComponent<engine::Image>(Solid("white", Color::White()), c.tint);
    });
    EXPECT_LT(sdltest::Distance(p->PixelAt({200, 200}), c.expected), 0.05f) << c.name;
  }
}

TEST(Renderer, ATiledStripRepeatsItsTextureAlongItsLengthAndFollowsItsRotation) {
  auto tex = std::make_shared<engine::Texture>("halves", 2, 1, Color::Black());
  tex->SetPixel(0, 0, Color{1, 0, 0, 1});
  tex->SetPixel(1, 0, Color{0, 0, 1, 1});
  auto build = [tex](float angleDegrees) {
    return [tex, angleDegrees](Scene& s) {
      Camera(s);
      GameObject& seg = s.CreateObject("Plane");
      seg.GetTransform().SetLocalPosition({-2, 0, 0});
      const float a = glm::radians(angleDegrees);
      seg.GetTransform().SetLocalRotation(engine::ShortestArc({1, 0, 0}, {std::cos(a), std::sin(a), 0}));
      seg.GetTransform().SetLocalScale({4, 0.5f, 1});
      auto& m = seg.AddComponent<engine::MeshRenderer>();
      m.shape = engine::MeshRenderer::Shape::Strip;
      m.OwnMaterial().mainTexture = tex;
      m.OwnMaterial().mainTextureScale = {2, 1};
    };
  };
  // Flat: 400 px from x = 160, two repeats of red|blue, so 100 px bands.
  auto flat = Show("strip", build(0));
  const float xs[] = {210, 310, 410, 510};
  for (int i = 0; i < 4; ++i) {
    const Color c = flat->PixelAt({xs[i], 640});
    if (i % 2 == 0)
      EXPECT_GT(c.r, 0.6f) << "band " << i;
    else
      EXPECT_GT(c.b, 0.6f) << "band " << i;
  }
  EXPECT_LT(flat->PixelAt({140, 640}).r + flat->PixelAt({140, 640}).b, 0.1f) << "nothing before the pivot";
  // Turned a quarter: the strip runs up from the pivot.
  auto up = Show("strip-up", build(90));
  EXPECT_GT(up->PixelAt({160, 690}).r, 0.6f);
  EXPECT_GT(up->PixelAt({160, 790}).b, 0.6f);
  EXPECT_LT(up->PixelAt({300, 640}).r, 0.1f);
}

TEST(Renderer, LabelsDrawTheirGlyphsInTheirColourAndReuseTheCachedTexture) {
  auto p = Show("label", [](Scene& s) {
    Camera(s);
    GameObject& canvas = s.CreateObject("canvas");
    canvas.AddComponent<engine::Canvas>();
    GameObject& l = s.CreateObject("label", &canvas);
    l.GetTransform().SetLocalPosition({360, 640, 0});
    l.AddComponent<engine::UIRect>(Vec2(600, 200));
    l.AddComponent<engine::Text>("MMMM", 120, Color{1, 1, 0, 1}).bold = true;
  });
  int yellow = 0;
  for (int x = 100; x < 620; x += 4) {
    const Color c = p->PixelAt({static_cast<float>(x), 640});
    if (c.r > 0.8f && c.g > 0.8f && c.b < 0.2f) ++yellow;
  }
  EXPECT_GT(yellow, 20);
  const size_t labels = p->GetRenderer().CachedLabels();
  p->Step(10);
  EXPECT_EQ(p->GetRenderer().CachedLabels(), labels);
}

TEST(Renderer, ADrawTooFaintToChangeAPixelIsLeftOutAndOneJustStrongEnoughIsDrawn) {
  // A soft black disc whose most opaque texel is 140 of 255, turned and stretched as the menu's glow is,
  // over a backdrop of light grey: at 1/255 every texel's share rounds to nothing; at 2/255 the
  // texels of 128 and more take a share of one, and the grey under them darkens by a step.
  auto disc = std::make_shared<engine::Texture>("disc", 16, 16, Color::Clear());
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const float d = std::hypot(x - 7.5f, y - 7.5f) / 8.0f;
      disc->SetPixel(x, y, Color{0, 0, 0, std::max(0.0f, 1 - d) * 140.0f / 255.0f / 0.95f});
    }
  struct Drawn {
    std::vector<Color> pixels;
    int draws = 0;
    size_t textures = 0;
  };
  auto draw = [&](float alpha, bool withDisc) {
    auto p = Show("faint", [&](Scene& s) {
      Camera(s).GetComponent<engine::Camera>()->background = Color::Rgb(200, 200, 200);
      GameObject& canvas = s.CreateObject("canvas");
      canvas.AddComponent<engine::Canvas>();
      GameObject& img = s.CreateObject("glow", &canvas);
      img.GetTransform().SetLocalPosition({360, 640, 0});
      img.GetTransform().SetLocalRotation(glm::angleAxis(glm::radians(0.8f), Vec3(0, 0, 1)));
      img.AddComponent<engine::UIRect>(Vec2(520, 520));
      img.AddComponent<engine::Image>(std::make_shared<engine::Sprite>(engine::Sprite{"disc", disc, 0}),
                                      Color{1, 1, 1, alpha / 255.0f});
      img.SetActive(withDisc);
    });
    Drawn d;
    d.draws = p->GetRenderer().LastFrameDraws();
    d.textures = p->GetRenderer().CachedTextures();
    for (float y = 400; y < 880; y += 6)
      for (float x = 120; x < 600; x += 6) d.pixels.push_back(p->PixelAt({x, y}));
    return d;
  };
  auto same = [](const Drawn& a, const Drawn& b) {
    for (size_t i = 0; i < a.pixels.size(); ++i)
      if (sdltest::Distance(a.pixels[i], b.pixels[i]) > 0) return false;
    return true;
  };
  const Drawn bare = draw(1, false), faint = draw(1, true), visible = draw(2, true);
  EXPECT_EQ(faint.draws, bare.draws);
  EXPECT_EQ(faint.textures, bare.textures) << "too faint to draw, it is not made into a texture either";
  EXPECT_TRUE(same(faint, bare));
  EXPECT_EQ(visible.draws, bare.draws + 1);
  EXPECT_EQ(visible.textures, bare.textures + 1);
  EXPECT_FALSE(same(visible, bare)) << "at 2/255 the disc's middle darkens the grey by a step";
}

TEST(Renderer, AVerticalGradientStretchedInBandsIsTheSoftwareStretchToTheBit) {
  // Rows of one colour each, uneven from row to row (so every blend of two rows rounds its own
  // way), stretched as a backdrop is: over the whole screen, past its edges, inside it at odd
  // sizes and squeezed into fewer rows than the picture has.
  constexpr int kRows = 37;
  auto gradient = std::make_shared<engine::Texture>("rows", 4, kRows, Color::White());
  for (int y = 0; y < kRows; ++y)
    for (int x = 0; x < 4; ++x)
      gradient->SetPixel(x, y, Color::Rgb((y * 53) % 256, (y * y * 7 + 11) % 256, 255 - (y * 29) % 256));
  struct Case {
    const char* name;
    float x, y, w, h;  // y down, logical pixels
  };
  const Case cases[] = {
      {"the whole screen", 0, 0, 720, 1280},   {"past every edge", -20.5f, -40.25f, 770, 1370.5f},
      {"inside, odd sizes", 101.5f, 203.75f, 333.5f, 517.25f}, {"fewer rows", 40, 600.5f, 200, 23},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto p = Show("bands", [&](Scene& s) {
      Camera(s);
      GameObject& canvas = s.CreateObject("canvas");
      canvas.AddComponent<engine::Canvas>();
      GameObject& img = s.CreateObject("backdrop", &canvas);
      img.GetTransform().SetLocalPosition({c.x + c.w / 2, 1280 - (c.y + c.h / 2), 0});
      img.AddComponent<engine::UIRect>(Vec2(c.w, c.h));
      img.AddComponent<engine::Image>(std::make_shared<engine::Sprite>(engine::Sprite{"rows", gradient, 0}));
    });
    EXPECT_GT(p->GetRenderer().LastFrameCalls(), p->GetRenderer().LastFrameDraws()) << "drawn in bands";
    SDL_Surface* frame = p->GetRenderer().ReadPixels();
    ASSERT_NE(frame, nullptr);

    // The same picture through SDL's software renderer and its own linear stretch.
    SDL_Surface* expected = SDL_CreateRGBSurfaceWithFormat(0, 720, 1280, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_Renderer* plain = SDL_CreateSoftwareRenderer(expected);
    ASSERT_NE(plain, nullptr) << SDL_GetError();
    // In the frame's own layout, as the game keeps an opaque picture.
    std::vector<Uint32> texels(4 * kRows);
    SDL_ConvertPixels(4, kRows, SDL_PIXELFORMAT_RGBA32, gradient->Pixels().data(), 16, SDL_PIXELFORMAT_ARGB8888,
                      texels.data(), 16);
    SDL_Texture* tex = SDL_CreateTexture(plain, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 4, kRows);
    SDL_UpdateTexture(tex, nullptr, texels.data(), 16);
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    SDL_SetTextureScaleMode(tex, SDL_ScaleModeLinear);
    SDL_SetRenderDrawColor(plain, 0, 0, 0, 255);
    SDL_RenderClear(plain);
    const SDL_FRect dst{c.x, c.y, c.w, c.h};
    SDL_RenderCopyF(plain, tex, nullptr, &dst);
    SDL_RenderPresent(plain);

    int differing = 0;
    for (int y = 0; y < 1280; ++y) {
      const auto* a = static_cast<const Uint32*>(frame->pixels) + y * frame->pitch / 4;
      const auto* b = static_cast<const Uint32*>(expected->pixels) + y * expected->pitch / 4;
      for (int x = 0; x < 720; ++x) differing += a[x] != b[x];
    }
    EXPECT_EQ(differing, 0);
    SDL_DestroyTexture(tex);
    SDL_DestroyRenderer(plain);
    SDL_FreeSurface(expected);
    SDL_FreeSurface(frame);
  }
}

TEST(Renderer, RaisedBoxesAndABackdropDrawnInBandsMatchTheirPlainStretchEverywhere) {
  // The theme's nine-sliced boxes (a middle of rows of one colour, corners and edges that are not)
  // at even and odd sizes over its backdrop, drawn once in bands and once through the plain stretch.
  auto draw = [](bool bands) {
    auto p = sdltest::Offscreen("bands-boxes");
    EXPECT_TRUE(p->Ok()) << p->Error();
    p->GetRenderer().DrawStretchesInBands(bands);
    p->GetEngine().RegisterScene(0, "boxes", [](Scene& s) {
      Camera(s);
      GameObject& canvas = s.CreateObject("canvas");
      canvas.AddComponent<engine::Canvas>();
      auto image = [&](const char* sprite, Vec2 centre, Vec2 size, Color tint) {
        GameObject& o = s.CreateObject(sprite, &canvas);
        o.GetTransform().SetLocalPosition({centre.x, centre.y, 0});
        o.AddComponent<engine::UIRect>(size);
        o.AddComponent<engine::Image>(scenes::Theme::Get().Sprite(sprite), tint);
      };
      image("background", {360, 640}, {720, 1280}, Color::White());
      image("button", {360, 900}, {400, 120}, Color::White());
      image("button_secondary", {200, 600}, {261.5f, 91}, Color::White());
      image("button_secondary", {520, 600}, {131, 47.25f}, Color{0.8f, 0.8f, 0.8f, 1});  // tinted: stretched as it is
      image("panel", {360, 300}, {600, 333}, Color::White());
    });
    p->GetEngine().LoadSceneNow(0);
    p->Step(2);
    struct Frame {
      std::vector<Uint32> pixels;
      int calls;
    } f{std::vector<Uint32>(720 * 1280), p->GetRenderer().LastFrameCalls()};
    SDL_Surface* frame = p->GetRenderer().ReadPixels();
    EXPECT_NE(frame, nullptr);
    if (frame == nullptr) return f;
    for (int y = 0; y < 1280; ++y)
      std::memcpy(&f.pixels[static_cast<size_t>(y) * 720], static_cast<const Uint8*>(frame->pixels) + y * frame->pitch, 720 * 4);
    SDL_FreeSurface(frame);
    return f;
  };
  const auto inBands = draw(true), plain = draw(false);
  EXPECT_GT(inBands.calls, plain.calls + 20) << "the backdrop and the boxes' middles drawn in bands";
  size_t differing = 0;
  for (size_t i = 0; i < plain.pixels.size(); ++i) differing += inBands.pixels[i] != plain.pixels[i];
  EXPECT_EQ(differing, 0u);
}
