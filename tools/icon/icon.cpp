// Draws the game's application icon (a PNG for desktop menus): a grid row above a letter wheel with
// two letters linked, in the game's colours. Usage: icon OUTPUT.png [SIZE]
#define SDL_MAIN_HANDLED  // a plain command-line tool: no SDL start-up around main
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace {

// Paints a square picture from overlapping shapes and saves it as a PNG. Shapes are functions that
// give the distance from a point to an outline, so one painting routine serves boxes, discs, rings
// and links and can soften their edges at any size. The drawing runs from back to front, and the
// order matters because later paint blends over what the pixels already hold. Colours stay as
// floats, with alpha not multiplied in, until saving turns them into bytes.
struct Rgba {
  float r, g, b, a;
};
Rgba Rgb(int r, int g, int b, float a = 1) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }

// The canvas works in a 256-unit square whatever its pixel size; shapes are signed distances.
class Canvas {
 public:
  explicit Canvas(int size) : size_(size), pixels_(static_cast<size_t>(size) * size, Rgba{0, 0, 0, 0}) {}

  // Paints `colour(x, y)` wherever `distance(x, y)` (in canvas units, negative inside) says.
  void Fill(const std::function<float(float, float)>& distance, const std::function<Rgba(float, float)>& colour) {
    const float unit = 256.0f / static_cast<float>(size_);
    for (int py = 0; py < size_; ++py)
      for (int px = 0; px < size_; ++px) {
        const float x = (static_cast<float>(px) + 0.5f) * unit, y = (static_cast<float>(py) + 0.5f) * unit;
        // Dividing by `unit` turns the distance into pixels, which smooths the edge over one
        // pixel: a centre on the outline gets 0.5, half a pixel inside gets 1. At SIZE 64 `unit`
        // is 4, so a centre 1 canvas unit outside gets 0.5 - 0.25 = 0.25.
        const float cover = std::clamp(0.5f - distance(x, y) / unit, 0.0f, 1.0f);
        if (cover <= 0) continue;
        Rgba c = colour(x, y);
        c.a *= cover;
        Rgba& d = pixels_[static_cast<size_t>(py) * size_ + px];
        const float out = c.a + d.a * (1 - c.a);
        // Fully transparent paint on an empty pixel would make the divisions below 0 / 0.
        if (out <= 0) continue;
        // Both colours are weighted by alpha, then divided by the combined alpha because the
        // pixels keep their colour unmultiplied.
        d.r = (c.r * c.a + d.r * d.a * (1 - c.a)) / out;
        d.g = (c.g * c.a + d.g * d.a * (1 - c.a)) / out;
        d.b = (c.b * c.a + d.b * d.a * (1 - c.a)) / out;
        d.a = out;
      }
  }
  void Fill(const std::function<float(float, float)>& distance, Rgba colour) {
    Fill(distance, [colour](float, float) { return colour; });
  }

  bool SavePng(const char* path) const {
    // RGBA32 means the bytes lie in memory as R, G, B, A on any platform, which the byte writes
    // below rely on.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size_, size_, 32, SDL_PIXELFORMAT_RGBA32);
    if (s == nullptr) return false;
    auto* row = static_cast<std::uint8_t*>(s->pixels);
    auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    // Rows advance by the surface's pitch, which may be larger than 4 * size_.
    for (int y = 0; y < size_; ++y, row += s->pitch)
      for (int x = 0; x < size_; ++x) {
        const Rgba& p = pixels_[static_cast<size_t>(y) * size_ + x];
        std::uint8_t* out = row + 4 * x;
        out[0] = byte(p.r);
        out[1] = byte(p.g);
        out[2] = byte(p.b);
        out[3] = byte(p.a);
      }
    const bool ok = IMG_SavePNG(s, path) == 0;
    SDL_FreeSurface(s);
    return ok;
  }

 private:
  int size_;
  std::vector<Rgba> pixels_;
};

std::function<float(float, float)> RoundedBox(float cx, float cy, float half, float radius) {
  return [=](float x, float y) {
    // `half` includes the rounding. For the tile (half 120, radius 44) the point (248, 128) gives
    // qx = 44 and qy = -76, so the distance is 44 + 0 - 44 = 0, on the edge.
    const float qx = std::abs(x - cx) - half + radius, qy = std::abs(y - cy) - half + radius;
    return std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f)) + std::min(std::max(qx, qy), 0.0f) - radius;
  };
}
std::function<float(float, float)> Disc(float cx, float cy, float r) {
  return [=](float x, float y) { return std::hypot(x - cx, y - cy) - r; };
}
// The band straddles r: radius 64 and width 4 cover 62 to 66.
std::function<float(float, float)> Ring(float cx, float cy, float r, float width) {
  return [=](float x, float y) { return std::abs(std::hypot(x - cx, y - cy) - r) - width / 2; };
}
std::function<float(float, float)> Segment(float ax, float ay, float bx, float by, float width) {
  return [=](float x, float y) {
    const float dx = bx - ax, dy = by - ay;
    // Clamping to the ends gives the link round caps; the two ends must differ, as their squared
    // distance is the divisor.
    const float t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
    return std::hypot(x - ax - t * dx, y - ay - t * dy) - width / 2;
  };
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: icon OUTPUT.png [SIZE]\n");
    return 2;
  }
  // Text that is not a number becomes 0 and fails the range check.
  const int size = argc > 2 ? std::atoi(argv[2]) : 256;
  if (size < 16 || size > 2048) {
    std::fprintf(stderr, "icon: SIZE must be between 16 and 2048\n");
    return 2;
  }
  const Rgba top = Rgb(52, 72, 140), bottom = Rgb(28, 34, 64), accent = Rgb(255, 178, 62),
             accentDark = Rgb(204, 120, 30), empty = Rgb(236, 238, 248), filled = Rgb(255, 196, 92);
  Canvas c(size);
  // The play screen's background, as a rounded tile.
  c.Fill(RoundedBox(128, 128, 120, 44), [&](float, float y) {
    // The gradient spans the tile's own height, y 8 to 248, so y = 128 gives t = 0.5.
    const float t = std::clamp((y - 8) / 240, 0.0f, 1.0f);
    return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
  });
  // A row of the grid: two boxes filled, one still empty.
  for (int i = 0; i < 3; ++i) {
    // Centres fall at 72, 128 and 184; with a half-width of 24 that leaves gaps of 8.
    const float x = 72 + 56.0f * static_cast<float>(i);
    c.Fill(RoundedBox(x, 62, 24, 8), i < 2 ? filled : empty);
  }
  // The wheel with three letters, two of them linked.
  c.Fill(Disc(128, 168, 64), Rgba{1, 1, 1, 0.16f});
  c.Fill(Ring(128, 168, 64, 4), Rgba{1, 1, 1, 0.35f});
  const float letters[3][2] = {{128, 126}, {92, 190}, {164, 190}};
  // Drawn before the letter discs so that they cover its ends.
  c.Fill(Segment(letters[1][0], letters[1][1], letters[0][0], letters[0][1], 14), accent);
  for (const auto& l : letters) c.Fill(Disc(l[0], l[1], 20), Rgba{1, 1, 1, 1});
  // Only the first two entries, the ones the link joins, get a dark centre.
  for (int i = 0; i < 2; ++i) c.Fill(Disc(letters[i][0], letters[i][1], 8), accentDark);

  if (!c.SavePng(argv[1])) {
    std::fprintf(stderr, "icon: cannot write %s: %s\n", argv[1], SDL_GetError());
    return 1;
  }
  return 0;
}
