// Draws the game's icon, a letter wheel with a gem at its heart, and writes it as PNG files at
// the sizes a desktop entry and a phone's launcher use; and writes the theme's sprites that look
// the same on every run as PNG files, so a launch reads them instead of painting them. Run by the
// build (the PNG is written with stored deflate blocks, so no compressor is needed).
//
//   icongen OUT_DIR SIZE...               writes OUT_DIR/quillory-SIZE.png for each size
//   icongen --sprites OUT_DIR NAME...     writes OUT_DIR/NAME.png for each of the theme's sprites,
//                                         drawn in the default look ("button@daily": a category's)
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "platform/png.h"
#include "scenes/theme.h"

namespace {

struct Rgba {
  float r, g, b, a;
};

Rgba Hex(std::uint32_t rgb, float a = 1) {
  return {((rgb >> 16) & 255) / 255.0f, ((rgb >> 8) & 255) / 255.0f, (rgb & 255) / 255.0f, a};
}

struct P {
  float x, y;
};

// A canvas in unit coordinates (0..1 both ways, y down), sampled `ss` x `ss` times per pixel.
class Canvas {
 public:
  Canvas(int size, int ss) : size_(size), ss_(ss), n_(size * ss), px_(static_cast<std::size_t>(n_ * n_), Rgba{0, 0, 0, 0}) {}

  // Paints every sample whose centre `inside` accepts, with a colour that may depend on the point.
  template <class Inside, class Paint>
  void Fill(Inside inside, Paint paint, float minX = 0, float minY = 0, float maxX = 1, float maxY = 1) {
    const int x0 = std::max(0, static_cast<int>(minX * n_) - 1), x1 = std::min(n_, static_cast<int>(maxX * n_) + 2);
    const int y0 = std::max(0, static_cast<int>(minY * n_) - 1), y1 = std::min(n_, static_cast<int>(maxY * n_) + 2);
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) {
        const P p{(x + 0.5f) / n_, (y + 0.5f) / n_};
        if (!inside(p)) continue;
        Rgba& d = px_[static_cast<std::size_t>(y * n_ + x)];
        const Rgba s = paint(p);
        const float a = s.a + d.a * (1 - s.a);
        if (a <= 0) continue;
        d = {(s.r * s.a + d.r * d.a * (1 - s.a)) / a, (s.g * s.a + d.g * d.a * (1 - s.a)) / a,
             (s.b * s.a + d.b * d.a * (1 - s.a)) / a, a};
      }
  }
  template <class Inside>
  void Fill(Inside inside, Rgba colour, float minX = 0, float minY = 0, float maxX = 1, float maxY = 1) {
    Fill(inside, [colour](P) { return colour; }, minX, minY, maxX, maxY);
  }

  void Disc(P c, float r, Rgba colour) {
    Fill([=](P p) { return Sq(p.x - c.x) + Sq(p.y - c.y) <= r * r; }, colour, c.x - r, c.y - r, c.x + r, c.y + r);
  }
  void Ring(P c, float r, float width, Rgba colour) {
    const float in = r - width / 2, out = r + width / 2;
    Fill([=](P p) {
      const float d = Sq(p.x - c.x) + Sq(p.y - c.y);
      return d <= out * out && d >= in * in;
    }, colour, c.x - out, c.y - out, c.x + out, c.y + out);
  }
  void Line(P a, P b, float width, Rgba colour) {
    Fill([=](P p) { return SegmentDistance(p, a, b) <= width / 2; }, colour, std::min(a.x, b.x) - width,
         std::min(a.y, b.y) - width, std::max(a.x, b.x) + width, std::max(a.y, b.y) + width);
  }
  void Polygon(const std::vector<P>& points, Rgba colour) {
    float minX = 1, minY = 1, maxX = 0, maxY = 0;
    for (const P& q : points) {
      minX = std::min(minX, q.x), minY = std::min(minY, q.y), maxX = std::max(maxX, q.x), maxY = std::max(maxY, q.y);
    }
    Fill([&](P p) { return InPolygon(p, points); }, colour, minX, minY, maxX, maxY);
  }

  // The pixels, each the average of its samples (premultiplied, so edges do not darken).
  std::vector<std::uint8_t> Pixels() const {
    std::vector<std::uint8_t> out(static_cast<std::size_t>(size_ * size_ * 4));
    for (int y = 0; y < size_; ++y)
      for (int x = 0; x < size_; ++x) {
        float r = 0, g = 0, b = 0, a = 0;
        for (int sy = 0; sy < ss_; ++sy)
          for (int sx = 0; sx < ss_; ++sx) {
            const Rgba& s = px_[static_cast<std::size_t>((y * ss_ + sy) * n_ + x * ss_ + sx)];
            r += s.r * s.a, g += s.g * s.a, b += s.b * s.a, a += s.a;
          }
        const std::size_t i = static_cast<std::size_t>((y * size_ + x) * 4);
        const float count = static_cast<float>(ss_ * ss_);
        auto byte = [](float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
        out[i + 0] = byte(a > 0 ? r / a : 0);
        out[i + 1] = byte(a > 0 ? g / a : 0);
        out[i + 2] = byte(a > 0 ? b / a : 0);
        out[i + 3] = byte(a / count);
      }
    return out;
  }

  static float Sq(float v) { return v * v; }
  static float SegmentDistance(P p, P a, P b) {
    const float dx = b.x - a.x, dy = b.y - a.y;
    const float len = dx * dx + dy * dy;
    const float t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0f, 1.0f) : 0;
    return std::sqrt(Sq(p.x - a.x - t * dx) + Sq(p.y - a.y - t * dy));
  }
  static bool InPolygon(P p, const std::vector<P>& v) {
    bool in = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++)
      if ((v[i].y > p.y) != (v[j].y > p.y) && p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)
        in = !in;
    return in;
  }

 private:
  int size_, ss_, n_;
  std::vector<Rgba> px_;
};

// The rounded square every launcher crops to, with corners of radius r.
bool InRoundedSquare(P p, float inset, float r) {
  const float lo = inset, hi = 1 - inset;
  if (p.x < lo || p.x > hi || p.y < lo || p.y > hi) return false;
  const float cx = std::clamp(p.x, lo + r, hi - r), cy = std::clamp(p.y, lo + r, hi - r);
  return Canvas::Sq(p.x - cx) + Canvas::Sq(p.y - cy) <= r * r;
}

// A letter drawn with strokes inside a bubble of radius r at c.
void Letter(Canvas& c, char letter, P at, float r, Rgba ink) {
  const float w = r * 0.26f;
  auto pt = [&](float x, float y) { return P{at.x + x * r, at.y + y * r}; };
  switch (letter) {
    case 'Q':
      c.Ring(at, r * 0.46f, w, ink);
      c.Line(pt(0.12f, 0.14f), pt(0.52f, 0.56f), w, ink);
      break;
    case 'U':
      c.Line(pt(-0.40f, -0.50f), pt(-0.40f, 0.10f), w, ink);
      c.Line(pt(0.40f, -0.50f), pt(0.40f, 0.10f), w, ink);
      c.Fill([&](P p) {
        const float d = std::sqrt(Canvas::Sq(p.x - at.x) + Canvas::Sq(p.y - pt(0, 0.10f).y));
        return p.y >= pt(0, 0.10f).y && std::fabs(d - 0.40f * r) <= w / 2;
      }, ink, at.x - r, at.y - r, at.x + r, at.y + r);
      break;
    case 'I':
      c.Line(pt(0, -0.52f), pt(0, 0.52f), w, ink);
      break;
    default:
      break;
  }
}

std::vector<std::uint8_t> DrawIcon(int size) {
  const int ss = size >= 256 ? 3 : 5;
  Canvas c(size, ss);
  // The tile: a dusk sky, violet at the top to deep indigo below.
  const Rgba top = Hex(0x6a4bc4), bottom = Hex(0x1f2466);
  c.Fill([](P p) { return InRoundedSquare(p, 0.02f, 0.2f); },
         [&](P p) {
           const float t = std::clamp((p.y - 0.02f) / 0.96f, 0.0f, 1.0f);
           return Rgba{top.r + (bottom.r - top.r) * t, top.g + (bottom.g - top.g) * t, top.b + (bottom.b - top.b) * t, 1};
         });
  // The wheel: a pale disc with a rim.
  const P centre{0.5f, 0.52f};
  c.Disc(centre, 0.36f, Hex(0xffffff, 0.16f));
  c.Ring(centre, 0.36f, 0.018f, Hex(0xffffff, 0.45f));
  // Three letters on the wheel, linked as a finger would spell them.
  const float br = 0.11f;
  const P q{0.5f, 0.255f}, u{0.27f, 0.655f}, i{0.73f, 0.655f};
  const Rgba link = Hex(0xff9a2e);
  c.Line(q, u, 0.05f, link);
  c.Line(u, i, 0.05f, link);
  for (const P& at : {q, u, i}) {
    c.Disc(at, br * 1.12f, Hex(0xff9a2e));
    c.Disc(at, br, Hex(0xfffaf0));
  }
  const Rgba ink = Hex(0x2a2d5c);
  Letter(c, 'Q', q, br, ink);
  Letter(c, 'U', u, br, ink);
  Letter(c, 'I', i, br, ink);
  // The gem at the heart of the wheel: a cut diamond, lit from the top left.
  const float gx = 0.5f, gy = 0.55f, gw = 0.14f, gh = 0.15f;
  const P tl{gx - gw, gy - gh * 0.25f}, tr{gx + gw, gy - gh * 0.25f}, bt{gx, gy + gh * 0.9f};
  const P ctl{gx - gw * 0.55f, gy - gh * 0.65f}, ctr{gx + gw * 0.55f, gy - gh * 0.65f};
  const P mid{gx, gy - gh * 0.25f};
  c.Polygon({tl, ctl, ctr, tr, bt}, Hex(0x39c6f0));
  c.Polygon({ctl, ctr, mid}, Hex(0xb8f1ff));
  c.Polygon({tl, ctl, mid}, Hex(0x7fdcf8));
  c.Polygon({tr, ctr, mid}, Hex(0x5ad0f4));
  c.Polygon({tl, mid, bt}, Hex(0x2aa6d8));
  c.Polygon({tr, mid, bt}, Hex(0x1b86bf));
  return c.Pixels();
}

bool Write(const std::filesystem::path& path, const std::vector<std::uint8_t>& png) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
  if (!out) std::cerr << "icongen: cannot write " << path << "\n";
  return static_cast<bool>(out);
}

int Sprites(const std::filesystem::path& dir, int count, char** names) {
  std::filesystem::create_directories(dir);
  for (int i = 0; i < count; ++i) {
    const std::string key = names[i];
    const auto at = key.find('@');
    auto& theme = scenes::Theme::Get();
    const auto sprite = at == std::string::npos ? theme.Sprite(key) : theme.Sprite(key.substr(0, at), key.substr(at + 1));
    if (sprite == nullptr || sprite->texture == nullptr || sprite->name != key) {
      std::cerr << "icongen: the theme has no sprite " << key << "\n";
      return 2;
    }
    const engine::Texture& t = *sprite->texture;
    if (!Write(dir / (key + ".png"), engine::EncodePng({t.Width(), t.Height(), t.Pixels()}))) return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && std::string(argv[1]) == "--sprites") return Sprites(argv[2], argc - 3, argv + 3);
  if (argc < 3) {
    std::cerr << "usage: icongen OUT_DIR SIZE... | icongen --sprites OUT_DIR NAME...\n";
    return 2;
  }
  const std::filesystem::path dir = argv[1];
  std::filesystem::create_directories(dir);
  for (int i = 2; i < argc; ++i) {
    const int size = std::atoi(argv[i]);
    if (size < 16 || size > 1024) {
      std::cerr << "icongen: size " << argv[i] << " is outside 16..1024\n";
      return 2;
    }
    if (!Write(dir / ("quillory-" + std::to_string(size) + ".png"), engine::EncodePng({size, size, DrawIcon(size)}))) return 1;
  }
  return 0;
}
