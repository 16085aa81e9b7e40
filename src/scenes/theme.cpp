#include "scenes/theme.h"

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace scenes {

using engine::Color;
using engine::Sprite;
using engine::Texture;

namespace {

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
  auto tex = std::make_shared<Texture>(name, size, size, Color::Clear());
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
      tex->SetPixel(px, py, c);
    }
  }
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
  const int pad = 6;
  const int full = size + 2 * pad;
  const float fs = static_cast<float>(size), fr = static_cast<float>(radius);
  auto tex = std::make_shared<Texture>(name, full, full, Color{top.r, top.g, top.b, 0});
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
      tex->SetPixel(px, py, {shade.r + (c.r - shade.r) * k, shade.g + (c.g - shade.g) * k, shade.b + (c.b - shade.b) * k, a});
    }
  }
  return std::make_shared<Sprite>(Sprite{name, tex, pad + radius + 2});
}

// A raised disc: shadow, radial gradient, a highlight up and to the left, and a ring.
engine::SpritePtr RaisedDisc(const std::string& name, int size, Color inner, Color outer, Color ring, float ringWidth) {
  auto tex = std::make_shared<Texture>(name, size, size, Color{outer.r, outer.g, outer.b, 0});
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
      tex->SetPixel(px, py, {0.02f + (c.r - 0.02f) * k, 0.03f + (c.g - 0.03f) * k, 0.08f + (c.b - 0.08f) * k, a});
    }
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A brilliant-cut gem seen from the front: a table, crown facets and a pointed pavilion, lit from
// the upper left.
engine::SpritePtr Gem(const std::string& name, int size, Color c) {
  auto tex = std::make_shared<Texture>(name, size, size, Color{c.r, c.g, c.b, 0});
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
      tex->SetPixel(px, py, {acc.r / cover, acc.g / cover, acc.b / cover, cover / (ss * ss)});
    }
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A gold coin: a rim, a raised face and an embossed star of light.
engine::SpritePtr Coin(const std::string& name, int size) {
  auto tex = std::make_shared<Texture>(name, size, size, Color{1, 0.8f, 0.3f, 0});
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
      tex->SetPixel(px, py, col);
    }
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

engine::SpritePtr Disc(const std::string& name, int size, Color inner, Color outer, Color ring, float ringWidth) {
  auto tex = std::make_shared<Texture>(name, size, size, Color::Clear());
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
      tex->SetPixel(px, py, c);
    }
  }
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

// A soft horizontal band that repeats along x: the link segment's texture.
engine::SpritePtr Band(const std::string& name, Color c) {
  auto tex = std::make_shared<Texture>(name, 32, 16, Color::Clear());
  for (int py = 0; py < 16; ++py)
    for (int px = 0; px < 32; ++px) {
      const float d = std::abs(py + 0.5f - 8.0f) / 8.0f;
      const float a = std::clamp(1.3f - d * 1.3f, 0.0f, 1.0f);
      const float stripe = 0.9f + 0.1f * std::sin(px / 32.0f * 6.2831853f);
      tex->SetPixel(px, py, {c.r * stripe, c.g * stripe, c.b * stripe, a});
    }
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

engine::SpritePtr Gradient(const std::string& name, Color top, Color bottom) {
  auto tex = std::make_shared<Texture>(name, 4, 256, Color::Clear());
  for (int py = 0; py < 256; ++py)
    for (int px = 0; px < 4; ++px) tex->SetPixel(px, py, Mix(bottom, top, py / 255.0f));
  return std::make_shared<Sprite>(Sprite{name, tex, 0});
}

}  // namespace

Theme& Theme::Get() {
  static Theme theme;
  return theme;
}

engine::SpritePtr Theme::Sprite(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = sprites_.find(name);
  if (it != sprites_.end()) return it->second;
  auto s = Make(name);
  sprites_[name] = s;
  return s;
}

engine::SpritePtr Theme::Make(const std::string& name) {
  const Palette& p = palette_;
  const Color white = Color::White();
  if (name == "box_empty")
    return RaisedBox(name, 64, 12, p.boxEmpty, Mix(p.boxEmpty, p.locked, 0.25f), Mix(p.boxEmpty, p.locked, 0.55f), 2, 0.25f);
  if (name == "box_filled") return RaisedBox(name, 64, 12, p.boxFilled, p.accentDark, Mix(p.accentDark, Color::Black(), 0.15f), 2);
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
  if (name == "button_locked")
    return RaisedBox(name, 96, 30, Mix(p.locked, Color::Black(), 0.25f), Mix(p.locked, Color::Black(), 0.45f),
                     Mix(p.locked, Color::Black(), 0.55f), 2, 0.2f);
  if (name == "button_round") return RaisedDisc(name, 128, p.accent, p.accentDark, Mix(p.accentDark, Color::Black(), 0.2f), 4);
  if (name == "diamond") return Gem(name, 64, p.diamond);
  if (name == "coin") return Coin(name, 64);
  if (name == "background") return Gradient(name, p.backgroundTop, p.background);
  if (name == "glow") return Disc(name, 128, Color{1, 1, 1, 0.55f}, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, 0);
  if (name == "white") return RoundedBox(name, 8, 0, white, white, Color::Clear(), 0);
  engine::Log::Warning("theme has no sprite \"" + name + "\"; using a plain one");
  return RoundedBox(name, 8, 0, white, white, Color::Clear(), 0);
}

engine::AudioClipPtr Theme::Clip(const std::string& name) {
  std::lock_guard lock(mutex_);
  auto it = clips_.find(name);
  if (it != clips_.end()) return it->second;
  auto c = MakeClip(name);
  clips_[name] = c;
  return c;
}

namespace {
struct Note {
  double freq, start, length, gain;
};

// Sums sine notes with a soft attack and exponential decay into one clip.
engine::AudioClipPtr Synth(const std::string& name, double seconds, const std::vector<Note>& notes, double harmonics = 0.25) {
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->sampleRate = 22050;
  const size_t n = static_cast<size_t>(seconds * clip->sampleRate);
  std::vector<double> mix(n, 0.0);
  for (const Note& note : notes) {
    const size_t a = static_cast<size_t>(note.start * clip->sampleRate);
    const size_t len = static_cast<size_t>(note.length * clip->sampleRate);
    for (size_t i = 0; i < len && a + i < n; ++i) {
      const double t = static_cast<double>(i) / clip->sampleRate;
      const double env = std::min(1.0, t / 0.005) * std::exp(-3.0 * t / note.length);
      const double ph = 2 * 3.14159265358979 * note.freq * t;
      mix[a + i] += note.gain * env * (std::sin(ph) + harmonics * std::sin(2 * ph));
    }
  }
  clip->samples.resize(n);
  for (size_t i = 0; i < n; ++i)
    clip->samples[i] = static_cast<std::int16_t>(std::clamp(mix[i], -1.0, 1.0) * 30000);
  return clip;
}
}  // namespace

engine::AudioClipPtr Theme::MakeClip(const std::string& name) {
  if (name == "click") return Synth(name, 0.08, {{880, 0, 0.06, 0.5}});
  if (name == "wordclick") return Synth(name, 0.12, {{660, 0, 0.1, 0.45}, {990, 0.0, 0.08, 0.2}});
  if (name == "buzzer") return Synth(name, 0.35, {{140, 0, 0.33, 0.5}, {147, 0, 0.33, 0.4}}, 0.8);
  if (name == "boxfill") return Synth(name, 0.4, {{523.25, 0, 0.2, 0.4}, {659.25, 0.08, 0.2, 0.4}, {783.99, 0.16, 0.24, 0.4}});
  if (name == "levelcomplete")
    return Synth(name, 1.2, {{523.25, 0, 0.3, 0.35}, {659.25, 0.15, 0.3, 0.35}, {783.99, 0.3, 0.3, 0.35}, {1046.5, 0.45, 0.7, 0.4}});
  if (name == "music") {
    // A slow arpeggio over four chords, eight seconds, made to loop.
    std::vector<Note> notes;
    const double chords[4][3] = {{261.63, 329.63, 392.0}, {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63}, {196.0, 246.94, 293.66}};
    for (int bar = 0; bar < 4; ++bar)
      for (int k = 0; k < 8; ++k) notes.push_back({chords[bar][k % 3] * (k >= 6 ? 2 : 1), bar * 2.0 + k * 0.25, 0.6, 0.12});
    return Synth(name, 8.0, notes, 0.1);
  }
  engine::Log::Warning("theme has no sound \"" + name + "\"; using silence");
  auto clip = std::make_shared<engine::AudioClip>();
  clip->name = name;
  clip->samples.assign(2205, 0);
  return clip;
}

}  // namespace scenes
