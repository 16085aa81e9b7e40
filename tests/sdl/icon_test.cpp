// The game's icon, as the build draws it: every size a launcher asks for, square, with
// transparent corners round an opaque tile.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <string>

namespace {

// Loads the icon PNG of each listed size, converts it to four-byte RGBA and checks its dimensions
// and the alpha at four points. AlphaAt finds a row by pitch and a pixel by four bytes, so it
// needs the converted surface, not the one as loaded.
Uint8 AlphaAt(SDL_Surface* s, int x, int y) {
  const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
  Uint8 r, g, b, a;
  SDL_GetRGBA(*reinterpret_cast<const Uint32*>(row + x * 4), s->format, &r, &g, &b, &a);
  return a;
}

TEST(GameIcon, EveryDrawnSizeIsASquareTileWithTransparentCorners) {
  for (int size : {48, 72, 96, 128, 144, 192, 256, 512}) {
    const std::string path = std::string(QUILLORY_ASSETS_DIR) + "/icons/quillory-" + std::to_string(size) + ".png";
    SDL_Surface* loaded = IMG_Load(path.c_str());
    ASSERT_NE(loaded, nullptr) << path << ": " << IMG_GetError();
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->w, size);
    EXPECT_EQ(s->h, size);
    EXPECT_EQ(AlphaAt(s, 0, 0), 0) << size;
    EXPECT_EQ(AlphaAt(s, size - 1, size - 1), 0) << size;
    EXPECT_EQ(AlphaAt(s, size / 2, size / 2), 255) << size;
    // Integer division puts this sample at row 2 for size 48 and row 25 for 512.
    EXPECT_EQ(AlphaAt(s, size / 2, size / 20), 255) << size << ": the tile reaches near the edge";
    SDL_FreeSurface(s);
  }
}

}  // namespace
