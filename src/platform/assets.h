#pragma once
// Shared assets: textures with pixel writes, sprites, materials and audio clips.
// Assets are shared by pointer and compared by identity: two sprites are the same sprite only
// when they are the same object.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/drawn.h"
#include "platform/math.h"

namespace engine {

// An RGBA texture the game can write pixels into. Pixel writes wrap around (the texture repeats).
class Texture {
 public:
  Texture(std::string name, int width, int height, Color fill = Color::White());
  // A picture painted by `paint` (on a texture of this size filled with `fill`) the first time
  // its pixels are read or written, so a picture nobody looks at costs nothing to make. The first
  // touch may come from any thread.
  Texture(std::string name, int width, int height, Color fill, std::function<void(Texture&)> paint);
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;
  const std::string& Name() const { return name_; }
  // Whether the pixels exist yet (always, for a texture made without a painter).
  bool Painted() const { return painted_.load(std::memory_order_acquire); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  void SetPixel(int x, int y, Color c);
  Color GetPixel(int x, int y) const;
  // Publishes the pixel writes to the renderer (bumps Version()).
  void Apply() {
    ++version_;
    MarkFrame();
  }
  std::uint64_t Version() const { return version_; }
  // Rows top to bottom, 4 bytes a pixel, RGBA.
  const std::vector<std::uint8_t>& Pixels() const {
    Paint();
    return pixels_;
  }
  std::vector<std::uint8_t>& MutablePixels() {
    Paint();
    return pixels_;
  }

 private:
  struct Pending {
    std::mutex mutex;
    Color fill;
    std::function<void(Texture&)> paint;
  };
  size_t Offset(int x, int y) const;
  void Fill(Color c);
  void Paint() const {
    if (!Painted()) PaintNow();
  }
  void PaintNow() const;
  std::string name_;
  int width_, height_;
  mutable std::vector<std::uint8_t> pixels_;
  std::uint64_t version_ = 1;
  mutable std::unique_ptr<Pending> pending_;
  mutable std::atomic<bool> painted_{true};
};

// A picture drawn by images and sprite renderers. `border` > 0 draws it nine-sliced, so rounded
// boxes stay crisp at any size.
struct Sprite {
  std::string name;
  std::shared_ptr<Texture> texture;
  int border = 0;  // in texture pixels
};
using SpritePtr = std::shared_ptr<const Sprite>;

// A renderer's material: colour, main texture and its tiling.
struct Material {
  std::string shader = "Default";
  Drawn<Color> color = Color::White();
  Drawn<std::shared_ptr<Texture>> mainTexture;
  Drawn<Vec2> mainTextureScale = Vec2{1, 1};  // tiling
};

// Mono 16-bit PCM.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<std::int16_t> samples;
  double Length() const { return sampleRate > 0 ? static_cast<double>(samples.size()) / sampleRate : 0.0; }
};
using AudioClipPtr = std::shared_ptr<const AudioClip>;

// Reads a mono 16-bit PCM WAV file into a clip named `name`; nullptr, with the reason in `error`,
// when the bytes are not one.
AudioClipPtr ReadWav(const std::string& name, const std::vector<std::uint8_t>& bytes, std::string& error);

}  // namespace engine
