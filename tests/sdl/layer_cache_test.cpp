// Unchanging layers kept in a texture give the picture that drawing every layer gives, to the bit,
// while the kept texture stands for most of the frame.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/input.h"
#include "scenes/game_driver.h"
#include "sdl_fixture.h"

namespace {

std::vector<std::uint8_t> Pixels(engine::sdl::SdlRenderer& r) {
  SDL_Surface* s = r.ReadPixels();
  if (s == nullptr) return {};
  std::vector<std::uint8_t> out(static_cast<size_t>(s->pitch) * s->h);
  std::memcpy(out.data(), s->pixels, out.size());
  SDL_FreeSurface(s);
  return out;
}

// Steps one frame (drawn over the kept layers where they hold), then draws the same state whole.
struct Comparer {
  engine::sdl::SdlPlatform& p;
  int frames = 0, kept = 0, differing = 0;
  void Step() {
    p.Step();
    engine::sdl::SdlRenderer& r = p.GetRenderer();
    const bool overKept = r.Layers().LastFrameKept();
    const auto drawn = Pixels(r);
    r.KeepUnchangingLayers(false);
    r.Render(p.GetEngine());
    r.KeepUnchangingLayers(true);
    ++frames;
    if (overKept) ++kept;
    if (drawn != Pixels(r)) ++differing;
  }
};

void DragAcrossTheWheel(engine::sdl::SdlPlatform& p, Comparer& c) {
  const auto letters = scenes::GameDriver(p.GetEngine(), p.Gestures(), 1.0 / 60.0).WheelLetters();
  ASSERT_GE(letters.size(), 3u);
  p.PointerDown(letters[0].at);
  c.Step();
  // Through two letters, then out over the grid and back: the live link crosses the board.
  const engine::Vec2 path[] = {letters[1].at, letters[2].at, {360, 1000}, {200, 700}};
  engine::Vec2 from = letters[0].at;
  for (const engine::Vec2& to : path) {
    for (int k = 1; k <= 8; ++k) {
      p.PointerMove(from + (to - from) * (static_cast<float>(k) / 8));
      c.Step();
    }
    from = to;
  }
  p.PointerUp(from);
  for (int k = 0; k < 30; ++k) c.Step();
}

TEST(LayerCache, FramesDrawnOverTheKeptLayersMatchFramesDrawnWholeOnEveryShape) {
  // A phone's page at a pixel ratio of 2.625: its logical screen does not map onto whole pixels.
  static constexpr sdltest::Shape kPhonePage{"1081x2401", 1081, 2401, {}};
  for (const sdltest::Shape* shape : {static_cast<const sdltest::Shape*>(nullptr), &sdltest::kShapes[1], &kPhonePage}) {
    SCOPED_TRACE(shape != nullptr ? shape->name : "720x1280");
    auto p = sdltest::GameOnSplash("layers", shape);
    ASSERT_TRUE(p->Ok());
    Comparer c{*p};
    // The menu's title glow, then the category screen sliding in.
    p->Advance(1.2);
    for (int k = 0; k < 10; ++k) c.Step();
    sdltest::OpenBeginnerLevel(*p, 2);
    p->Advance(2.0);
    for (int k = 0; k < 5; ++k) c.Step();
    DragAcrossTheWheel(*p, c);
    EXPECT_EQ(c.differing, 0) << "of " << c.frames << " frames";
    EXPECT_GT(c.kept, c.frames / 2) << "of " << c.frames << " frames";
  }
}

}  // namespace
