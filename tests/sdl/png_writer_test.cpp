// Screens written as PNG files read back exactly as they were drawn.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "platform/sdl/png_writer.h"
#include "sdl_fixture.h"

namespace {

// Builds a small frame in memory, writes it with WritePng, loads it through SDL_image and compares
// the two row by row. The loaded picture is first converted back to the frame's own pixel format,
// because bytes can be compared only when both share one layout. A second write, to a folder that
// does not exist, must fail and give a reason.
TEST(PngWriter, AFrameReadsBackPixelForPixelAlphaIncludedAndAnUnwritablePathSaysWhy) {
  // A frame in the screen's layout with every kind of pixel a screen has: a gradient, flat
  // panels, hard edges and see-through texels.
  SDL_Surface* frame = SDL_CreateRGBSurfaceWithFormat(0, 97, 61, 32, SDL_PIXELFORMAT_ARGB8888);
  ASSERT_NE(frame, nullptr);
  for (int y = 0; y < frame->h; ++y)
    for (int x = 0; x < frame->w; ++x) {
      // Every thirteenth column takes its alpha from the row, from 0 at the top to 240 at row 60,
      // so the product still fits a byte.
      const Uint8 a = x % 13 == 0 ? static_cast<Uint8>(y * 4) : 255;
      const Uint32 px = (x > 40 && x < 70 && y > 10 && y < 50) ? SDL_MapRGBA(frame->format, 250, 178, 62, a)
                                                               : SDL_MapRGBA(frame->format, static_cast<Uint8>(x * 2),
                                                                             static_cast<Uint8>(y * 3), 90, a);
      std::memcpy(static_cast<Uint8*>(frame->pixels) + y * frame->pitch + x * 4, &px, 4);
    }
  const std::string path = sdltest::ShotPath("png-writer");
  std::string error;
  ASSERT_TRUE(engine::sdl::WritePng(frame, path, error)) << error;
  SDL_Surface* loaded = IMG_Load(path.c_str());
  ASSERT_NE(loaded, nullptr) << IMG_GetError();
  SDL_Surface* back = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
  ASSERT_NE(back, nullptr);
  ASSERT_EQ(back->w, frame->w);
  ASSERT_EQ(back->h, frame->h);
  int differing = 0;
  // Only the 388 bytes of real pixels in a row are compared, as padding and pitch may differ
  // between surfaces.
  for (int y = 0; y < frame->h; ++y)
    differing += std::memcmp(static_cast<Uint8*>(frame->pixels) + y * frame->pitch,
                             static_cast<Uint8*>(back->pixels) + y * back->pitch, static_cast<size_t>(frame->w) * 4) != 0;
  EXPECT_EQ(differing, 0) << "rows that read back otherwise";

  // Emptied first, so any text found below comes from the failing call.
  error.clear();
  EXPECT_FALSE(engine::sdl::WritePng(frame, "/nonexistent-folder/shot.png", error));
  EXPECT_FALSE(error.empty());
  SDL_FreeSurface(back);
  SDL_FreeSurface(loaded);
  SDL_FreeSurface(frame);
}

}  // namespace
