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

engine::SpritePtr Diamond(const std::string& name, int size, Color c) {
  auto tex = std::make_shared<Texture>(name, size, size, Color::Clear());
  const float h = size * 0.5f;
  for (int py = 0; py < size; ++py)
    for (int px = 0; px < size; ++px) {
      const float dx = std::abs(px + 0.5f - h) / h, dy = (py + 0.5f - h) / h;
      // A cut gem: a flat top crown over a pointed pavilion.
      const bool inside = dy > 0 ? (dx <= 1.0f - (dy * 0.35f) && dy < 0.55f) : (dx <= 1.0f + dy);
      if (!inside) continue;
      const float shade = dy > 0 ? 1.0f : 0.75f + 0.25f * (px > h ? 1.0f : 0.0f);
      tex->SetPixel(px, py, {c.r * shade, c.g * shade, std::min(1.0f, c.b * shade + 0.1f), 1});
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
  if (name == "box_empty") return RoundedBox(name, 64, 12, p.boxEmpty, Mix(p.boxEmpty, p.locked, 0.2f), Mix(p.boxEmpty, p.locked, 0.5f), 2);
  if (name == "box_filled") return RoundedBox(name, 64, 12, p.boxFilled, p.accentDark, p.accentDark, 2);
  if (name == "letter") return Disc(name, 128, white, Mix(white, p.boxEmpty, 0.8f), Mix(p.locked, white, 0.5f), 3);
  if (name == "wheel") return Disc(name, 256, Color{1, 1, 1, 0.16f}, Color{1, 1, 1, 0.10f}, Color{1, 1, 1, 0.35f}, 4);
  if (name == "joint") return Disc(name, 64, p.link, p.link, p.link, 0);
  if (name == "segment") return Band(name, p.link);
  if (name == "marker") return Disc(name, 32, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, Color{1, 1, 1, 0}, 0);
  if (name == "panel") return RoundedBox(name, 96, 28, p.panel, Mix(p.panel, p.locked, 0.15f), Mix(p.panel, p.locked, 0.4f), 2);
  if (name == "overlay") return RoundedBox(name, 16, 0, Color{0, 0, 0, 0.55f}, Color{0, 0, 0, 0.55f}, Color::Clear(), 0);
  if (name == "button") return RoundedBox(name, 96, 30, p.accent, p.accentDark, Mix(p.accentDark, Color::Black(), 0.2f), 2);
  if (name == "button_secondary")
    return RoundedBox(name, 96, 30, Color::Rgb(98, 124, 214), Color::Rgb(64, 86, 170), Color::Rgb(44, 60, 130), 2);
  if (name == "button_locked") return RoundedBox(name, 96, 30, p.locked, Mix(p.locked, Color::Black(), 0.25f), Mix(p.locked, Color::Black(), 0.4f), 2);
  if (name == "button_round") return Disc(name, 128, p.accent, p.accentDark, Mix(p.accentDark, Color::Black(), 0.2f), 4);
  if (name == "diamond") return Diamond(name, 64, p.diamond);
  if (name == "coin") return Disc(name, 64, Color::Rgb(255, 230, 120), Color::Rgb(230, 170, 40), Color::Rgb(190, 130, 20), 5);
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
