#include "scenes/theme.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include "platform/aside.h"
#include "platform/log.h"
#include "platform/png.h"

namespace scenes {

using engine::Color;
using engine::Sprite;
using engine::Texture;

namespace {

// Every picture below is painted the first time it is drawn or read (see Texture), so building a
// scene only names its sprites and a screen pays for the pictures it shows.

Color Mix(Color a, Color b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Coverage of a rounded rectangle at pixel centre (x, y), antialiased over one pixel.
float RoundedCoverage(float x, float y, float w, float h, float r) {
  const float cx = std::clamp(x, r, w - r), cy = std::clamp(y, r, h - r);
  const float d = std::hypot(x - cx, y - cy) - r;
  const float edge = std::min({x, y, w - x, h - y});
  const float inside = (x >= r && x <= w - r) || (y >= r && y <= h - r) ? edge : -d;
  return std::clamp(inside + 0.5f, 0.0f, 1.0f);
}

// A rounded box with a vertical gradient, an optional outline, drawn nine-sliceable.
engine::SpritePtr RoundedBox(const std::string& name, int size, int radius, Color top, Color bottom, Color outline,
                             int outlineWidth) {
  auto tex = std::make_shared<Texture>(name, size, size, Color::Clear(), [=](Texture& canvas) {
    for (int py = 0; py < size; ++py) {
      for (int px = 0; px < size; ++px) {
        const float x = px + 0.5f, y = py + 0.5f;
        const float cover = RoundedCoverage(x, y, static_cast<float>(size), static_cast<float>(size), static_cast<float>(radius));
        if (cover <= 0) continue;
        Color c = Mix(bottom, top, y / size);
        if (outlineWidth > 0) {
          const float inner = RoundedCoverage(x - outlineWidth, y - outlineWidth, static_cast<float>(size - 2 * outlineWidth),
                                              static_cast<float>(size - 2 * outlineWidth),
                                              static_cast<float>(std::max(1, radius - outlineWidth)));
          c = Mix(outline, c, inner);
        }
        c.a *= cover;
        canvas.SetPixel(px, py, c);
      }
    }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, radius + 2});
}

// Signed distance from pixel centre (x, y) to the edge of a rounded rectangle (positive inside).
float RoundedInside(float x, float y, float left, float bottom, float w, float h, float r) {
  const float cx = std::clamp(x, left + r, left + w - r), cy = std::clamp(y, bottom + r, bottom + h - r);
  const float inCorner = r - std::hypot(x - cx, y - cy);
  const float edge = std::min({x - left, y - bottom, left + w - x, bottom + h - y});
  return (x >= left + r && x <= left + w - r) || (y >= bottom + r && y <= bottom + h - r) ? edge : inCorner;
}

// A raised rounded box: a soft shadow below it, a vertical gradient, a gloss on its upper part and
// an outline. The shadow sits inside the picture's margin, so nine-slicing keeps it at any size.
engine::SpritePtr RaisedBox(const std::string& name, int size, int radius, Color top, Color bottom, Color outline,
                            int outlineWidth, float shadowAlpha = 0.35f) {
  const int pad = Theme::kRaisedBoxPad;
  const int full = size + 2 * pad;
  const float fs = static_cast<float>(size), fr = static_cast<float>(radius);
  auto tex = std::make_shared<Texture>(name, full, full, Color{top.r, top.g, top.b, 0}, [=](Texture& canvas) {
    for (int py = 0; py < full; ++py) {
      for (int px = 0; px < full; ++px) {
        const float x = px + 0.5f, y = py + 0.5f;
        // Shadow: the box moved down 3 px, with edges softened over 5 px.
        const float sd = RoundedInside(x, y + 3.0f, pad, pad, fs, fs, fr);
        const float shadow = shadowAlpha * std::clamp((sd + 2.5f) / 5.0f, 0.0f, 1.0f);
        const float d = RoundedInside(x, y, pad, pad, fs, fs, fr);
        const float cover = std::clamp(d + 0.5f, 0.0f, 1.0f);
        const float t = std::clamp((y - pad) / fs, 0.0f, 1.0f);
        Color c = Mix(bottom, top, t);
        if (t > 0.55f) c = Mix(c, Color::White(), 0.16f * std::clamp((t - 0.55f) / 0.1f, 0.0f, 1.0f));  // gloss
        if (outlineWidth > 0) c = Mix(outline, c, std::clamp(d - outlineWidth + 0.5f, 0.0f, 1.0f));
        // The box over its shadow ("over" compositing of two straight-alpha layers).
        const float a = cover + shadow * (1 - cover);
        if (a <= 0) continue;
        const Color shade{0.02f, 0.03f, 0.08f, 1};
        const float k = cover / a;
        canvas.SetPixel(px, py, {shade.r + (c.r - shade.r) * k, shade.g + (c.g - shade.g) * k, shade.b + (c.b - shade.b) * k, a});
      }
    }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, pad + radius + 2});
}

// A raised disc: shadow, radial gradient, a highlight up and to the left, and a ring.
engine::SpritePtr RaisedDisc(const std::string& name, int size, Color inner, Color outer, Color ring, float ringWidth) {
  auto tex = std::make_shared<Texture>(name, size, size, Color{outer.r, outer.g, outer.b, 0}, [=](Texture& canvas) {
    const float r = size * 0.5f - 4.0f;
    const float c0 = size * 0.5f;
    for (int py = 0; py < size; ++py)
      for (int px = 0; px < size; ++px) {
        const float x = px + 0.5f, y = py + 0.5f;
        const float d = std::hypot(x - c0, y - c0);
        const float ds = std::hypot(x - c0, y - c0 + 3.0f);
        const float shadow = 0.35f * std::clamp((r - ds + 2.5f) / 5.0f, 0.0f, 1.0f);
        const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        const float hl = std::hypot(x - (c0 - r * 0.35f), y - (c0 + r * 0.4f)) / r;
        Color c = Mix(inner, outer, std::clamp(d / r, 0.0f, 1.0f));
        c = Mix(c, Color::White(), 0.22f * std::clamp(1.0f - hl * 1.6f, 0.0f, 1.0f));
        if (ringWidth > 0) c = Mix(c, ring, std::clamp(d - (r - ringWidth), 0.0f, 1.0f));
        const float a = cover + shadow * (1 - cover);
        if (a <= 0) continue;
        const float k = cover / a;
        canvas.SetPixel(px, py, {0.02f + (c.r - 0.02f) * k, 0.03f + (c.g - 0.03f) * k, 0.08f + (c.b - 0.08f) * k, a});
      }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A brilliant-cut gem seen from the front: a table, crown facets and a pointed pavilion, lit from
// the upper left.
engine::SpritePtr Gem(const std::string& name, int size, Color c) {
  auto tex = std::make_shared<Texture>(name, size, size, Color{c.r, c.g, c.b, 0}, [=](Texture& canvas) {
    const float h = size * 0.5f;
    const int ss = 3;  // supersampling for smooth edges
    for (int py = 0; py < size; ++py)
      for (int px = 0; px < size; ++px) {
        float cover = 0;
        Color acc{0, 0, 0, 0};
        for (int sy = 0; sy < ss; ++sy)
          for (int sx = 0; sx < ss; ++sx) {
            const float x = (px + (sx + 0.5f) / ss - h) / h, y = (py + (sy + 0.5f) / ss - h) / h;  // -1..1, y up
            const float top = 0.55f, girdle = 0.2f;
            bool inside = false;
            float shade = 1;
            if (y <= girdle && y >= -0.95f) {  // pavilion: a triangle down to the point
              const float half = 0.95f * (y + 0.95f) / (girdle + 0.95f);
              inside = std::abs(x) <= half;
              shade = x < 0 ? 0.78f : 0.62f;
              if (std::abs(x) < half * 0.35f) shade = 0.9f;
            } else if (y > girdle && y <= top) {  // crown: narrowing to the table
              const float half = 0.95f - 0.35f * (y - girdle) / (top - girdle);
              inside = std::abs(x) <= half;
              shade = std::abs(x) < 0.4f ? 1.15f : (x < 0 ? 1.3f : 0.95f);
            }
            if (!inside) continue;
            cover += 1;
            acc.r += std::min(1.0f, c.r * shade);
            acc.g += std::min(1.0f, c.g * shade);
            acc.b += std::min(1.0f, c.b * shade);
          }
        if (cover <= 0) continue;
        canvas.SetPixel(px, py, {acc.r / cover, acc.g / cover, acc.b / cover, cover / (ss * ss)});
      }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A gold coin: a rim, a raised face and an embossed star of light.
engine::SpritePtr Coin(const std::string& name, int size) {
  auto tex = std::make_shared<Texture>(name, size, size, Color{1, 0.8f, 0.3f, 0}, [=](Texture& canvas) {
    const float c0 = size * 0.5f, r = size * 0.5f - 2;
    const Color rim = Color::Rgb(196, 128, 24), face = Color::Rgb(255, 214, 84), light = Color::Rgb(255, 244, 170);
    for (int py = 0; py < size; ++py)
      for (int px = 0; px < size; ++px) {
        const float x = px + 0.5f - c0, y = py + 0.5f - c0;
        const float d = std::hypot(x, y);
        const float cover = std::clamp(r - d + 0.5f, 0.0f, 1.0f);
        if (cover <= 0) continue;
        Color col = d > r * 0.8f ? Mix(face, rim, std::clamp((d - r * 0.8f) / (r * 0.2f), 0.0f, 1.0f)) : face;
        // A four-pointed sparkle on the face.
        const float star = std::abs(x) * std::abs(y) < r * r * 0.012f && d < r * 0.55f ? 1.0f : 0.0f;
        col = Mix(col, light, std::max(star, 0.5f * std::clamp(1 - std::hypot(x + r * 0.3f, y - r * 0.3f) / r, 0.0f, 1.0f)));
        col.a = cover;
        canvas.SetPixel(px, py, col);
      }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

engine::SpritePtr Disc(const std::string& name, int size, Color inner, Color outer, Color ring, float ringWidth) {
  auto tex = std::make_shared<Texture>(name, size, size, Color::Clear(), [=](Texture& canvas) {
    const float r = size * 0.5f;
    for (int py = 0; py < size; ++py) {
      for (int px = 0; px < size; ++px) {
        const float dx = px + 0.5f - r, dy = py + 0.5f - r;
        const float d = std::hypot(dx, dy);
        const float cover = std::clamp(r - d, 0.0f, 1.0f);
        if (cover <= 0) continue;
        Color c = Mix(inner, outer, std::clamp(d / r, 0.0f, 1.0f));
        if (ringWidth > 0) c = Mix(c, ring, std::clamp(d - (r - ringWidth), 0.0f, 1.0f));
        c.a *= cover;
        canvas.SetPixel(px, py, c);
      }
    }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A soft horizontal band that repeats along x: the link segment's texture.
engine::SpritePtr Band(const std::string& name, Color c) {
  auto tex = std::make_shared<Texture>(name, 32, 16, Color::Clear(), [=](Texture& canvas) {
    for (int py = 0; py < 16; ++py)
      for (int px = 0; px < 32; ++px) {
        const float d = std::abs(py + 0.5f - 8.0f) / 8.0f;
        const float a = std::clamp(1.3f - d * 1.3f, 0.0f, 1.0f);
        const float stripe = 0.9f + 0.1f * std::sin(px / 32.0f * 6.2831853f);
        canvas.SetPixel(px, py, {c.r * stripe, c.g * stripe, c.b * stripe, a});
      }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

engine::SpritePtr Gradient(const std::string& name, Color top, Color bottom) {
  auto tex = std::make_shared<Texture>(name, 4, 256, Color::Clear(), [=](Texture& canvas) {
    for (int py = 0; py < 256; ++py)
      for (int px = 0; px < 4; ++px) canvas.SetPixel(px, py, Mix(bottom, top, py / 255.0f));
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A small deterministic hash, so the skies' stars and clouds fall the same way on every run.
float Hash01(int n) {
  std::uint32_t x = static_cast<std::uint32_t>(n) * 0x9E3779B9u;
  x ^= x >> 16;
  x *= 0x85EBCA6Bu;
  x ^= x >> 13;
  return static_cast<float>(x & 0xFFFFFF) / static_cast<float>(0xFFFFFF);
}

float Smooth(float edge0, float edge1, float v) {
  const float t = std::clamp((v - edge0) / (edge1 - edge0), 0.0f, 1.0f);
  return t * t * (3 - 2 * t);
}

// A category's sky behind its level list and its levels, drawn at a quarter of the screen's size
// (the shapes are soft, so the stretch does not show). Dark enough everywhere that the white
// captions over it keep their contrast.
//   dawn (beginner): plum to a warm horizon, two rows of rolling hills;
//   day (intermediate): deep blue with drifting clouds and a hill line;
//   night (advanced): indigo with stars and a crescent moon;
//   evening (the daily puzzle): teal over a low coral sun.
engine::SpritePtr Sky(const std::string& name, int kind) {
  constexpr int w = 180, h = 320;
  auto tex = std::make_shared<Texture>(name, w, h, Color::Black(), [=](Texture& canvas) {
    const Color tops[] = {Color::Rgb(52, 34, 92), Color::Rgb(18, 58, 104), Color::Rgb(10, 14, 44), Color::Rgb(16, 52, 62)};
    const Color horizons[] = {Color::Rgb(128, 62, 92), Color::Rgb(30, 96, 138), Color::Rgb(34, 42, 96),
                              Color::Rgb(150, 82, 70)};
    const Color hillsFar[] = {Color::Rgb(76, 40, 82), Color::Rgb(22, 70, 96), Color::Rgb(16, 20, 52), Color::Rgb(24, 74, 72)};
    const Color hillsNear[] = {Color::Rgb(44, 26, 60), Color::Rgb(14, 50, 70), Color::Rgb(8, 10, 32), Color::Rgb(12, 46, 48)};
    for (int py = 0; py < h; ++py)
      for (int px = 0; px < w; ++px) {
        const float x = (px + 0.5f) / w, y = (py + 0.5f) / h;  // y = 0 at the bottom
        Color c = Mix(horizons[kind], tops[kind], Smooth(0.1f, 0.95f, y));
        if (kind == 0) {
          // The sun's glow low on the horizon.
          const float glow = std::exp(-(std::pow((x - 0.68f) * 1.6f, 2.0f) + std::pow((y - 0.2f) * 3.0f, 2.0f)));
          c = Mix(c, Color::Rgb(176, 92, 96), 0.55f * glow);
        }
        if (kind == 1) {
          // Clouds: a few soft ellipses of lighter blue.
          for (int k = 0; k < 6; ++k) {
            const float cx = Hash01(k * 3 + 1), cy = 0.45f + 0.5f * Hash01(k * 3 + 2), sx = 0.18f + 0.12f * Hash01(k * 3 + 3);
            const float d = std::pow((x - cx) / sx, 2.0f) + std::pow((y - cy) / (sx * 0.22f), 2.0f);
            c = Mix(c, Color::Rgb(70, 130, 170), 0.35f * std::clamp(1.2f - d, 0.0f, 1.0f));
          }
        }
        if (kind == 3) {
          // An evening sun low on the left, in the gap between the grid and the wheel, and its warm
          // glow over a teal sky; round in screen pixels.
          const float aspect = static_cast<float>(w) / h;
          const float r = std::hypot((x - 0.2f) * aspect, y - 0.5f);
          c = Mix(c, Color::Rgb(190, 110, 80), 0.45f * std::exp(-r * r * 30.0f));
          c = Mix(c, Color::Rgb(250, 190, 120), Smooth(0.034f, 0.029f, r));
        }
        if (kind == 2) {
          // The moon: a disc with a darker disc over it.
          // Low on the left, in the gap between the grid and the wheel; round in screen pixels.
          const float mx = 0.13f, my = 0.56f, aspect = static_cast<float>(w) / h;
          const float moon = Smooth(0.03f, 0.026f, std::hypot((x - mx) * aspect, y - my));
          const float bite = Smooth(0.027f, 0.023f, std::hypot((x - mx - 0.025f) * aspect, y - my - 0.008f));
          c = Mix(c, Color::Rgb(200, 200, 170), moon * (1 - bite));
        }
        // Hills: two sine-made ridges, the near one darker.
        const float far = 0.22f + 0.035f * std::sin(x * 7.0f + kind) + 0.02f * std::sin(x * 13.0f + 2 * kind);
        const float near = 0.13f + 0.04f * std::sin(x * 5.0f + 1.7f + kind) + 0.015f * std::sin(x * 17.0f);
        c = Mix(c, hillsFar[kind], Smooth(far + 0.004f, far - 0.004f, y));
        c = Mix(c, hillsNear[kind], Smooth(near + 0.004f, near - 0.004f, y));
        canvas.SetPixel(px, py, c);
      }
    if (kind == 2) {
      // Stars: single soft points above the hills.
      for (int k = 0; k < 90; ++k) {
        const int sx = static_cast<int>(Hash01(k * 7 + 11) * (w - 1));
        const int sy = static_cast<int>((0.3f + 0.7f * Hash01(k * 7 + 12)) * (h - 1));
        const float bright = 0.35f + 0.5f * Hash01(k * 7 + 13);
        canvas.SetPixel(sx, sy, Mix(canvas.GetPixel(sx, sy), Color::Rgb(230, 230, 255), bright));
      }
    }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A rounded rectangle of one colour whose edge fades over `blur` pixels; nine-sliced, so it keeps its
// softness at any size.
engine::SpritePtr SoftShadow(const std::string& name, int size, int blur, Color c) {
  auto tex = std::make_shared<Texture>(name, size, size, Color::Clear(), [=](Texture& canvas) {
    const float fs = static_cast<float>(size), r = static_cast<float>(blur);
    for (int py = 0; py < size; ++py)
      for (int px = 0; px < size; ++px) {
        const float d = RoundedInside(px + 0.5f, py + 0.5f, 0, 0, fs, fs, r);
        canvas.SetPixel(px, py, c.WithAlpha(c.a * Smooth(0.0f, r, d)));
      }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, blur + 2});
}

// A point-in-polygon test (even-odd), for the icons' outlines.
bool InPolygon(float x, float y, const std::vector<std::pair<float, float>>& v) {
  bool in = false;
  for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
    const auto [xi, yi] = v[i];
    const auto [xj, yj] = v[j];
    if ((yi > y) != (yj > y) && x < (xj - xi) * (y - yi) / (yj - yi) + xi) in = !in;
  }
  return in;
}

bool InRoundRect(float x, float y, float cx, float cy, float hw, float hh, float r) {
  const float dx = std::max(std::abs(x - cx) - (hw - r), 0.0f), dy = std::max(std::abs(y - cy) - (hh - r), 0.0f);
  return std::abs(x - cx) <= hw && std::abs(y - cy) <= hh && dx * dx + dy * dy <= r * r;
}

// The shape of a small white icon, in coordinates -1..1 with y up; tinted where it is drawn.
bool IconInside(const std::string& name, float x, float y) {
  const float r = std::hypot(x, y);
  const float angle = std::atan2(y, x);
  if (name == "icon_pause") return InRoundRect(x, y, -0.3f, 0, 0.16f, 0.62f, 0.08f) || InRoundRect(x, y, 0.3f, 0, 0.16f, 0.62f, 0.08f);
  if (name == "icon_play") return x >= -0.42f && std::abs(y) <= 0.68f * (0.72f - x) / 1.14f;
  if (name == "icon_menu")
    return InRoundRect(x, y, 0, 0.45f, 0.68f, 0.1f, 0.1f) || InRoundRect(x, y, 0, 0, 0.68f, 0.1f, 0.1f) ||
           InRoundRect(x, y, 0, -0.45f, 0.68f, 0.1f, 0.1f);
  if (name == "icon_star") {
    std::vector<std::pair<float, float>> v;
    for (int k = 0; k < 10; ++k) {
      const float a = 3.14159265f / 2 + k * 3.14159265f / 5;
      const float rr = k % 2 == 0 ? 0.9f : 0.38f;
      v.emplace_back(rr * std::cos(a), rr * std::sin(a) - 0.06f);
    }
    return InPolygon(x, y, v);
  }
  if (name == "icon_heart") {
    const float hx = x * 1.25f, hy = (y + 0.12f) * 1.3f;
    const float q = hx * hx + hy * hy - 1;
    return q * q * q - hx * hx * hy * hy * hy <= 0;
  }
  if (name == "icon_bulb") {
    const bool glass = std::hypot(x, y - 0.22f) <= 0.52f || (y < 0.1f && y > -0.32f && std::abs(x) <= 0.24f + 0.25f * (y + 0.32f));
    const bool base = InRoundRect(x, y, 0, -0.5f, 0.22f, 0.08f, 0.06f) || InRoundRect(x, y, 0, -0.72f, 0.14f, 0.07f, 0.06f);
    return glass || base;
  }
  if (name == "icon_shuffle") {
    // Two arrows chasing each other round a ring: the wheel's letters trading places.
    const bool ring = r >= 0.46f && r <= 0.66f;
    const float a = std::fmod(angle + 2 * 3.14159265f, 3.14159265f);  // both halves alike
    const bool gap = a > 0.15f && a < 0.75f;
    auto head = [&](float ax, float ay) {
      // A triangle at the end of each arc, pointing along the direction of travel.
      const float tx = -ay / 0.56f, ty = ax / 0.56f;  // tangent (counter-clockwise)
      const float nx = ax / 0.56f, ny = ay / 0.56f;   // outward normal
      const std::vector<std::pair<float, float>> tri{{ax + nx * 0.3f, ay + ny * 0.3f},
                                                    {ax - nx * 0.3f, ay - ny * 0.3f},
                                                    {ax + tx * 0.34f, ay + ty * 0.34f}};
      return InPolygon(x, y, tri);
    };
    const float a0 = 0.15f;
    return (ring && !gap) || head(0.56f * std::cos(a0), 0.56f * std::sin(a0)) ||
           head(0.56f * std::cos(a0 + 3.14159265f), 0.56f * std::sin(a0 + 3.14159265f));
  }
  if (name == "icon_tick") {
    // A check mark: a short stroke down to the corner and a long one up to the right.
    const auto nearSegment = [&](float ax, float ay, float bx, float by, float w) {
      const float vx = bx - ax, vy = by - ay;
      const float t = std::clamp(((x - ax) * vx + (y - ay) * vy) / (vx * vx + vy * vy), 0.0f, 1.0f);
      return std::hypot(x - (ax + t * vx), y - (ay + t * vy)) <= w;
    };
    return nearSegment(-0.62f, 0.02f, -0.2f, -0.44f, 0.16f) || nearSegment(-0.2f, -0.44f, 0.66f, 0.5f, 0.16f);
  }
  if (name == "icon_hand") {
    // A hand pointing up: the index finger, three folded fingers on the palm, the thumb aside.
    const bool finger = InRoundRect(x, y, -0.12f, 0.42f, 0.16f, 0.5f, 0.16f);
    const bool palm = InRoundRect(x, y, 0.1f, -0.42f, 0.46f, 0.5f, 0.22f);
    const bool knuckles = InRoundRect(x, y, 0.2f, 0.02f, 0.36f, 0.16f, 0.14f);
    const bool thumb = InRoundRect(x, y, -0.42f, -0.22f, 0.14f, 0.3f, 0.14f);
    return finger || palm || knuckles || thumb;
  }
  if (name == "icon_calendar") {
    // A page with two rings on top and a grid of days.
    const bool frame = InRoundRect(x, y, 0, -0.1f, 0.72f, 0.66f, 0.14f) && !InRoundRect(x, y, 0, -0.2f, 0.58f, 0.42f, 0.04f);
    bool days = false;
    for (int row = 0; row < 2; ++row)
      for (int col = 0; col < 3; ++col) days = days || InRoundRect(x, y, -0.36f + 0.36f * col, -0.06f - 0.3f * row, 0.1f, 0.09f, 0.03f);
    const bool rings = InRoundRect(x, y, -0.34f, 0.62f, 0.08f, 0.18f, 0.07f) || InRoundRect(x, y, 0.34f, 0.62f, 0.08f, 0.18f, 0.07f);
    return frame || days || rings;
  }
  if (name == "icon_cross") {
    const float a = std::abs(x - y) / 1.4142f, b = std::abs(x + y) / 1.4142f;
    return r <= 0.8f && (a <= 0.14f || b <= 0.14f);
  }
  if (name == "icon_lock") {
    const bool body = InRoundRect(x, y, 0, -0.3f, 0.56f, 0.4f, 0.12f);
    const float sr = std::hypot(x, y - 0.12f);
    const bool shackle = y > 0.1f && sr >= 0.26f && sr <= 0.44f;
    const bool legs = y <= 0.12f && y > -0.05f && std::abs(x) >= 0.26f && std::abs(x) <= 0.44f;
    return body || shackle || legs;
  }
  return false;
}

engine::SpritePtr Icon(const std::string& name, int size) {
  auto tex = std::make_shared<Texture>(name, size, size, Color{1, 1, 1, 0}, [=](Texture& canvas) {
    const int ss = 4;
    for (int py = 0; py < size; ++py)
      for (int px = 0; px < size; ++px) {
        int hits = 0;
        for (int sy = 0; sy < ss; ++sy)
          for (int sx = 0; sx < ss; ++sx) {
            const float x = ((px + (sx + 0.5f) / ss) / size) * 2 - 1, y = ((py + (sy + 0.5f) / ss) / size) * 2 - 1;
            if (IconInside(name, x, y)) ++hits;
          }
        if (hits > 0) canvas.SetPixel(px, py, {1, 1, 1, static_cast<float>(hits) / (ss * ss)});
      }
  });
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

}  // namespace

Theme& Theme::Get() {
  static Theme theme;
  return theme;
}

engine::SpritePtr Theme::Sprite(const std::string& name) {
  std::lock_guard lock(mutex_);
  const std::string key = Key(name);
  auto it = sprites_.find(key);
  if (it != sprites_.end()) return it->second;
  auto s = look_.highContrast ? MakeHighContrast(name) : Make(name);
  if (s == nullptr) s = Make(name);
  if (!look_.highContrast) s = FromPackaged(s);
  sprites_[key] = s;
  return s;
}

Theme::AssetsScope::AssetsScope(const engine::FileSystem& files) {
  Theme& theme = Get();
  std::lock_guard lock(theme.mutex_);
  previous_ = theme.files_;
  theme.files_ = &files;
}

Theme::AssetsScope::~AssetsScope() {
  Theme& theme = Get();
  std::lock_guard lock(theme.mutex_);
  theme.files_ = previous_;
}

bool Theme::FromAssets(const std::string& name) {
  std::lock_guard lock(mutex_);
  return fromAssets_.count(Key(name)) > 0;
}

namespace {
Theme::Decoded Decode(const engine::Bytes& png) {
  Theme::Decoded d;
  if (auto image = engine::DecodePng(png, d.error)) {
    d.width = image->width;
    d.height = image->height;
    d.pixels = std::move(image->pixels);
  }
  return d;
}

// The decoded picture onto the canvas, or, when it cannot be read or is not the painted one's
// size, the painted picture (and one line).
void TakePicture(Theme::Decoded& picture, const Texture& code, Texture& canvas) {
  if (picture.error.empty() && (picture.width != code.Width() || picture.height != code.Height()))
    picture.error = std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels, not " +
                    std::to_string(code.Width()) + " x " + std::to_string(code.Height());
  if (picture.error.empty()) {
    canvas.MutablePixels() = std::move(picture.pixels);
    return;
  }
  engine::Log::Warning("sprite \"sprites/" + code.Name() + ".png\" cannot be read (" + picture.error + "); painting it");
  canvas.MutablePixels() = code.Pixels();
}
}  // namespace

void Theme::ReadAhead(const engine::FileSystem& files, const std::vector<std::string>& names) {
  std::lock_guard lock(mutex_);
  if (look_.highContrast) return;
  std::vector<std::string> found;
  std::vector<engine::Bytes> pngs;
  for (const std::string& name : names) {
    if (readAhead_.count(name) > 0 || sprites_.count(name) > 0) continue;  // read already, or made
    auto bytes = files.ReadAsset("sprites/" + name + ".png");
    if (!bytes) continue;  // painted when asked for, as without a read-ahead
    found.push_back(name);
    pngs.push_back(std::move(*bytes));
  }
  if (found.empty()) return;
  // One piece of work for the lot: a thread costs more to start than a small picture to decode.
  auto batch = engine::StartAside([pngs = std::move(pngs)] {
    auto decoded = std::make_shared<std::vector<Decoded>>();
    decoded->reserve(pngs.size());
    for (const engine::Bytes& png : pngs) decoded->push_back(Decode(png));
    return decoded;
  });
  for (size_t i = 0; i < found.size(); ++i) readAhead_[found[i]] = ReadAheadPicture{batch, i};
}

bool Theme::WasReadAhead(const std::string& name) {
  std::lock_guard lock(mutex_);
  return wasReadAhead_.count(name) > 0;
}

std::vector<std::string> Theme::ReadAheadUntaken() {
  std::lock_guard lock(mutex_);
  std::vector<std::string> names;
  for (const auto& [name, picture] : readAhead_) names.push_back(name);
  return names;
}

// The picture's bytes are read now, while the assets are in scope (or were read ahead), and turned
// into pixels when the sprite is first drawn; a picture that does not decode to the painted one's
// size is painted.
engine::SpritePtr Theme::FromPackaged(engine::SpritePtr painted) {
  if (files_ == nullptr || painted == nullptr || painted->texture == nullptr) return painted;
  const std::shared_ptr<Texture> code = painted->texture;
  std::function<void(Texture&)> paint;
  if (const auto ahead = readAhead_.find(painted->name); ahead != readAhead_.end()) {
    paint = [picture = ahead->second, code](Texture& canvas) {
      // Each picture of a batch goes to one sprite only, so its pixels can be moved out.
      TakePicture((*picture.batch.get())[picture.index], *code, canvas);
    };
    readAhead_.erase(ahead);
    wasReadAhead_.insert(painted->name);
  } else {
    auto bytes = files_->ReadAsset("sprites/" + painted->name + ".png");
    if (!bytes) return painted;
    auto png = std::make_shared<const engine::Bytes>(std::move(*bytes));
    paint = [png, code](Texture& canvas) {
      Decoded picture = Decode(*png);
      TakePicture(picture, *code, canvas);
    };
  }
  auto tex = std::make_shared<Texture>(code->Name(), code->Width(), code->Height(), Color::Clear(), std::move(paint));
  fromAssets_.insert(Key(painted->name));
  return std::make_shared<engine::Sprite>(engine::Sprite{painted->name, tex, painted->border});
}

void Theme::Forget() {
  std::lock_guard lock(mutex_);
  sprites_.clear();
  fromAssets_.clear();
  readAhead_.clear();
  wasReadAhead_.clear();
  clips_.clear();
}

Theme::Accent Theme::CategoryAccent(const std::string& category) const {
  // Dawn's warm orange, day's sunny yellow, night's violet (green stays the mark of a level done).
  if (category == "intermediate") return {Color::Rgb(250, 214, 72), Color::Rgb(204, 150, 22)};
  if (category == "advanced") return {Color::Rgb(176, 150, 255), Color::Rgb(106, 80, 210)};
  if (category == "daily") return {Color::Rgb(255, 138, 120), Color::Rgb(196, 76, 70)};
  return {palette_.accent, palette_.accentDark};
}

engine::SpritePtr Theme::Sprite(const std::string& name, const std::string& category) {
  // High contrast keeps one strong accent for every category.
  if ((category != "intermediate" && category != "advanced" && category != "daily") || look_.highContrast)
    return Sprite(name);
  const std::string key = name + "@" + category;
  {
    std::lock_guard lock(mutex_);
    if (auto it = sprites_.find(key); it != sprites_.end()) return it->second;
  }
  auto s = MakeAccented(key, CategoryAccent(category));
  if (s == nullptr) return Sprite(name);
  std::lock_guard lock(mutex_);
  s = FromPackaged(s);
  sprites_[key] = s;
  return s;
}

engine::SpritePtr Theme::MakeAccented(const std::string& key, const Accent& a) {
  const std::string name = key.substr(0, key.find('@'));
  if (name == "board")
    return RoundedBox(key, 96, 30, a.light.WithAlpha(0.10f), a.light.WithAlpha(0.05f), a.light.WithAlpha(0.30f), 2);
  if (name == "wheel")
    return Disc(key, 256, Color{1, 1, 1, 0.16f}, Color{1, 1, 1, 0.10f}, a.light.WithAlpha(0.55f), 4);
  // The light end darkened a little, so a white number reads on it.
  if (name == "button") return RaisedBox(key, 96, 30, Mix(a.light, a.dark, 0.7f), a.dark, Mix(a.dark, Color::Black(), 0.2f), 2);
  return nullptr;
}

Palette HighContrastPalette() {
  Palette p;
  p.background = Color::Rgb(0, 0, 0);
  p.backgroundTop = Color::Rgb(8, 10, 24);
  p.panel = Color::Rgb(255, 255, 255);
  p.panelText = Color::Rgb(0, 0, 0);
  p.accent = Color::Rgb(255, 214, 0);
  p.accentDark = Color::Rgb(255, 196, 0);
  p.text = Color::Rgb(255, 255, 255);
  p.textDim = Color::Rgb(235, 235, 235);
  p.boxEmpty = Color::Rgb(24, 24, 28);
  p.boxFilled = Color::Rgb(255, 214, 0);
  p.letter = Color::Rgb(0, 0, 0);
  p.link = Color::Rgb(0, 230, 255);
  p.error = Color::Rgb(255, 80, 80);
  p.locked = Color::Rgb(40, 40, 44);
  p.diamond = Color::Rgb(90, 210, 250);
  p.note = Color::Rgb(0, 0, 0);
  return p;
}

// The high-contrast versions of the sprites whose colours carry meaning or sit behind text; every
// other sprite is drawn as in the default look, from the high-contrast palette.
engine::SpritePtr Theme::MakeHighContrast(const std::string& name) {
  const Palette& p = contrast_;
  const Color white = Color::White(), black = Color::Black();
  // An empty box is a dark well with a thin grey rim; a filled one is bright with a heavy white
  // border and its black letter, so the two differ in more than colour.
  if (name == "box_empty") return RaisedBox(name, 64, 10, p.boxEmpty, p.boxEmpty, Color::Rgb(150, 150, 150), 2, 0.0f);
  if (name == "box_filled") return RaisedBox(name, 64, 10, p.boxFilled, p.boxFilled, white, 6, 0.0f);
  if (name == "letter") return RaisedDisc(name, 128, white, white, black, 6);
  if (name == "wheel") return Disc(name, 256, Color{0, 0, 0, 0.9f}, Color{0, 0, 0, 0.9f}, white, 4);
  if (name == "marker") return Disc(name, 32, p.link, p.link, black, 3);
  if (name == "panel") return RaisedBox(name, 96, 24, white, white, black, 4, 0.0f);
  if (name == "overlay") return RoundedBox(name, 16, 0, Color{0, 0, 0, 0.85f}, Color{0, 0, 0, 0.85f}, Color::Clear(), 0);
  if (name == "button") return RaisedBox(name, 96, 24, p.accent, p.accent, white, 3, 0.0f);
  if (name == "button_secondary") return RaisedBox(name, 96, 24, white, white, black, 4, 0.0f);
  if (name == "button_locked") return RaisedBox(name, 96, 24, Color::Rgb(20, 20, 22), Color::Rgb(20, 20, 22), white, 2, 0.0f);
  if (name == "button_bar") return RaisedBox(name, 96, 12, white, white, black, 4, 0.0f);
  if (name == "button_done") return RaisedBox(name, 96, 24, Color::Rgb(0, 80, 40), Color::Rgb(0, 80, 40), white, 3, 0.0f);
  if (name == "button_round") return RaisedDisc(name, 128, Color::Rgb(20, 20, 22), Color::Rgb(20, 20, 22), white, 5);
  if (name == "pill") return RoundedBox(name, 64, 22, Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, white, 2);
  if (name == "bar") return RoundedBox(name, 16, 0, Color{0, 0, 0, 1}, Color{0, 0, 0, 1}, Color::Clear(), 0);
  if (name == "band") return RoundedBox(name, 64, 20, p.accent, p.accent, black, 3);
  if (name == "board") return RoundedBox(name, 96, 30, Color{0, 0, 0, 0.9f}, Color{0, 0, 0, 0.9f}, white, 2);
  if (name == "background") return Gradient(name, p.backgroundTop, p.background);
  // The categories' skies: each a plain, almost black ground with a trace of its own hue.
  if (name == "sky_beginner") return Gradient(name, Color::Rgb(20, 6, 18), Color::Rgb(0, 0, 0));
  if (name == "sky_intermediate") return Gradient(name, Color::Rgb(0, 14, 24), Color::Rgb(0, 0, 0));
  if (name == "sky_advanced") return Gradient(name, Color::Rgb(10, 6, 28), Color::Rgb(0, 0, 0));
  if (name == "sky_daily") return Gradient(name, Color::Rgb(0, 18, 18), Color::Rgb(0, 0, 0));
  if (name == "glow") return Disc(name, 128, Color{1, 1, 1, 0.12f}, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, 0);
  if (name == "segment") return Band(name, p.link);
  if (name == "joint") return Disc(name, 64, p.link, p.link, black, 3);
  return nullptr;
}

engine::SpritePtr Theme::Make(const std::string& name) {
  const Palette& p = Colors();
  const Color white = Color::White();
  if (name == "box_empty")
    return RaisedBox(name, 64, 12, p.boxEmpty, Mix(p.boxEmpty, p.locked, 0.25f), Mix(p.boxEmpty, p.locked, 0.55f), 2, 0.25f);
  // A found letter differs from an empty box in fill and in a heavier, darker border.
  if (name == "box_filled") return RaisedBox(name, 64, 12, p.boxFilled, p.accentDark, Mix(p.accentDark, Color::Black(), 0.3f), 3);
  if (name == "letter") return RaisedDisc(name, 128, white, Mix(white, p.boxEmpty, 0.9f), Mix(p.locked, white, 0.55f), 3);
  if (name == "wheel") return Disc(name, 256, Color{1, 1, 1, 0.16f}, Color{1, 1, 1, 0.10f}, Color{1, 1, 1, 0.35f}, 4);
  if (name == "joint") return Disc(name, 64, Mix(p.link, white, 0.25f), p.link, p.link, 0);
  if (name == "segment") return Band(name, p.link);
  if (name == "marker") return Disc(name, 32, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, 0);
  if (name == "panel") return RaisedBox(name, 96, 28, p.panel, Mix(p.panel, p.locked, 0.15f), Mix(p.panel, p.locked, 0.4f), 2, 0.45f);
  if (name == "overlay") return RoundedBox(name, 16, 0, Color{0, 0, 0, 0.55f}, Color{0, 0, 0, 0.55f}, Color::Clear(), 0);
  if (name == "button") return RaisedBox(name, 96, 30, p.accent, p.accentDark, Mix(p.accentDark, Color::Black(), 0.2f), 2);
  // Light enough that its dark caption stands out clearly.
  if (name == "button_secondary")
    return RaisedBox(name, 96, 30, Color::Rgb(168, 200, 255), Color::Rgb(118, 156, 238), Color::Rgb(70, 96, 178), 2);
  // The bottom bar's buttons: the secondary look with flatter corners, so the caption under the
  // icon has the button's full width.
  if (name == "button_bar")
    return RaisedBox(name, 96, 12, Color::Rgb(168, 200, 255), Color::Rgb(118, 156, 238), Color::Rgb(70, 96, 178), 2);
  if (name == "button_locked")
    return RaisedBox(name, 96, 30, Mix(p.locked, Color::Black(), 0.25f), Mix(p.locked, Color::Black(), 0.45f),
                     Mix(p.locked, Color::Black(), 0.55f), 2, 0.2f);
  // A finished level: a calm green that says "done" next to the orange of the level to play.
  if (name == "button_done")
    return RaisedBox(name, 96, 30, Color::Rgb(96, 196, 140), Color::Rgb(52, 150, 100), Color::Rgb(30, 108, 70), 2);
  // A bright outline round the level to play next.
  if (name == "ring") return RoundedBox(name, 96, 34, Color::Clear(), Color::Clear(), Color::Rgb(255, 240, 190), 5);
  // Deep enough that the white caption on its lower half reads clearly.
  if (name == "button_round")
    return RaisedDisc(name, 128, Color::Rgb(184, 86, 14), Color::Rgb(146, 60, 8), Mix(p.accentDark, Color::Black(), 0.3f), 4);
  if (name == "diamond") return Gem(name, 64, p.diamond);
  if (name == "coin") return Coin(name, 64);
  if (name == "background") return Gradient(name, p.backgroundTop, p.background);
  if (name == "sky_beginner") return Sky(name, 0);
  if (name == "sky_intermediate") return Sky(name, 1);
  if (name == "sky_advanced") return Sky(name, 2);
  if (name == "sky_daily") return Sky(name, 3);
  if (name == "glow") return Disc(name, 128, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, 0);
  // A dark capsule behind light text, legible over anything on the play screen.
  if (name == "pill") return RoundedBox(name, 64, 22, Color{0.06f, 0.07f, 0.16f, 0.9f}, Color{0.04f, 0.05f, 0.12f, 0.9f},
                                        Color{1, 1, 1, 0.18f}, 2);
  // The strip under the play screen's bottom buttons.
  if (name == "bar") return RoundedBox(name, 16, 0, Color{0.02f, 0.03f, 0.1f, 0.35f}, Color{0.02f, 0.03f, 0.1f, 0.6f}, Color::Clear(), 0);
  // The soft warm glow under a found word's boxes (a dark shadow would vanish on the night sky).
  if (name == "word_shadow") return SoftShadow(name, 96, 26, p.boxFilled.WithAlpha(0.5f));
  // A faint board behind the letter grid.
  if (name == "board") return RoundedBox(name, 96, 30, Color{1, 1, 1, 0.08f}, Color{1, 1, 1, 0.04f}, Color{1, 1, 1, 0.14f}, 2);
  // A band that sets the completion caption off the card.
  if (name == "band") return RoundedBox(name, 64, 20, Mix(p.boxFilled, white, 0.55f), Mix(p.boxFilled, white, 0.3f),
                                        Mix(p.accentDark, white, 0.3f), 2);
  const char* const icons[] = {"icon_pause", "icon_play",  "icon_menu",    "icon_star",
                               "icon_heart", "icon_bulb", "icon_shuffle", "icon_lock",
                               "icon_tick",  "icon_hand", "icon_calendar", "icon_cross"};
  if (std::find(std::begin(icons), std::end(icons), name) != std::end(icons)) return Icon(name, 64);
  if (name == "white") return RoundedBox(name, 8, 0, white, white, Color::Clear(), 0);
  engine::Log::Warning("theme has no sprite \"" + name + "\"; using a plain one");
  return RoundedBox(name, 8, 0, white, white, Color::Clear(), 0);
}

engine::AudioClipPtr Theme::Clip(const std::string& name, const engine::FileSystem& files) {
  {
    std::lock_guard lock(mutex_);
    if (auto it = clips_.find(name); it != clips_.end()) return it->second;
  }
  const std::string address = "sounds/" + name + ".wav";
  std::string error = "it is missing from the assets";
  engine::AudioClipPtr clip;
  if (const auto bytes = files.ReadAsset(address)) clip = engine::ReadWav(name, *bytes, error);
  if (clip == nullptr) {
    // Not kept: another engine may read a complete set of assets.
    engine::Log::Warning("sound \"" + address + "\" cannot be read (" + error + "); using silence");
    auto silence = std::make_shared<engine::AudioClip>();
    silence->name = name;
    silence->samples.assign(2205, 0);
    return silence;
  }
  std::lock_guard lock(mutex_);
  return clips_.emplace(name, clip).first->second;
}

}  // namespace scenes
