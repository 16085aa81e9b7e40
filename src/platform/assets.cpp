#include "platform/assets.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

Texture::Texture(std::string name, int width, int height, Color fill)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
  for (int y = 0; y < height_; ++y)
    for (int x = 0; x < width_; ++x) SetPixel(x, y, fill);
}

size_t Texture::Offset(int x, int y) const {
  const int wx = ((x % width_) + width_) % width_;
  const int wy = ((y % height_) + height_) % height_;
  // Pixel y counts from the bottom row, as texture coordinates do; storage is top to bottom.
  const int row = height_ - 1 - wy;
  return (static_cast<size_t>(row) * width_ + wx) * 4;
}

void Texture::SetPixel(int x, int y, Color c) {
  const size_t o = Offset(x, y);
  pixels_[o] = ToByte(c.r);
  pixels_[o + 1] = ToByte(c.g);
  pixels_[o + 2] = ToByte(c.b);
  pixels_[o + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  const size_t o = Offset(x, y);
  return {pixels_[o] / 255.0f, pixels_[o + 1] / 255.0f, pixels_[o + 2] / 255.0f, pixels_[o + 3] / 255.0f};
}

}  // namespace engine
