/*
 * Stores texture pixels and turns WAV bytes into audio clips. A texture made with a fill has its
 * pixels at once, while one made with a painter keeps both aside until a pixel is first touched.
 * SetPixel and GetPixel go through Paint() first and then share Offset() for wrapping and row
 * order. Painting runs under a lock and ends by raising an atomic flag, so later touches skip the
 * lock. ReadWav stands apart: it walks the file's chunks and needs the format before the samples.
 */
#include "platform/assets.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
}  // namespace

// Sizes below 1 are raised to 1, so Offset() never takes a remainder by zero.
Texture::Texture(std::string name, int width, int height, Color fill)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<size_t>(width_) * height_ * 4) {
  Fill(fill);
}

Texture::Texture(std::string name, int width, int height, Color fill, std::function<void(Texture&)> paint)
    : name_(std::move(name)), width_(std::max(1, width)), height_(std::max(1, height)),
      pending_(std::make_unique<Pending>()), painted_(false) {
  pending_->fill = fill;
  pending_->paint = std::move(paint);
}

void Texture::Fill(Color c) {
  const std::uint8_t px[4] = {ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
  for (size_t o = 0; o < pixels_.size(); o += 4) std::copy(px, px + 4, pixels_.begin() + static_cast<std::ptrdiff_t>(o));
}

void Texture::PaintNow() const {
  std::lock_guard lock(pending_->mutex);
  // Checked again under the lock, because another thread may have finished painting while this one
  // waited.
  if (Painted()) return;
  // Painted on a plain texture of the same size, so the painter may read back what it wrote.
  Texture canvas(name_, width_, height_, pending_->fill);
  // The canvas counts as painted from the start, so the painter's own pixel calls on it do not
  // come back to this lock.
  if (pending_->paint) pending_->paint(canvas);
  pixels_ = std::move(canvas.pixels_);
  pending_->paint = nullptr;
  // Stored last and with release order: a thread that sees true through Painted() also sees the
  // finished pixels.
  painted_.store(true, std::memory_order_release);
}

size_t Texture::Offset(int x, int y) const {
  // C++ keeps the sign in a remainder, hence the second step: with width 4, x = -1 gives -1, then
  // 3.
  const int wx = ((x % width_) + width_) % width_;
  const int wy = ((y % height_) + height_) % height_;
  // Pixel y counts from the bottom row, as texture coordinates do; storage is top to bottom.
  const int row = height_ - 1 - wy;
  return (static_cast<size_t>(row) * width_ + wx) * 4;
}

void Texture::SetPixel(int x, int y, Color c) {
  Paint();
  const size_t o = Offset(x, y);
  pixels_[o] = ToByte(c.r);
  pixels_[o + 1] = ToByte(c.g);
  pixels_[o + 2] = ToByte(c.b);
  pixels_[o + 3] = ToByte(c.a);
}

Color Texture::GetPixel(int x, int y) const {
  Paint();
  const size_t o = Offset(x, y);
  return {pixels_[o] / 255.0f, pixels_[o + 1] / 255.0f, pixels_[o + 2] / 255.0f, pixels_[o + 3] / 255.0f};
}

namespace {
// Little-endian read of up to four bytes: 0x34 0x12 gives 0x1234. The caller must have checked
// that they lie within b.
std::uint32_t Le(const std::vector<std::uint8_t>& b, size_t at, int bytes) {
  std::uint32_t v = 0;
  for (int i = 0; i < bytes; ++i) v |= static_cast<std::uint32_t>(b[at + static_cast<size_t>(i)]) << (8 * i);
  return v;
}
}  // namespace

AudioClipPtr ReadWav(const std::string& name, const std::vector<std::uint8_t>& b, std::string& error) {
  if (b.size() < 12 || std::string(b.begin(), b.begin() + 4) != "RIFF" || std::string(b.begin() + 8, b.begin() + 12) != "WAVE") {
    error = "not a WAV file";
    return nullptr;
  }
  auto clip = std::make_shared<AudioClip>();
  clip->name = name;
  bool format = false;
  // Chunks: an id, a little-endian size, the body padded to an even length.
  for (size_t at = 12; at + 8 <= b.size();) {
    const std::string id(b.begin() + static_cast<std::ptrdiff_t>(at), b.begin() + static_cast<std::ptrdiff_t>(at + 4));
    const size_t size = Le(b, at + 4, 4), body = at + 8;
    // Compared with what is left, not by adding size to body, so a huge size cannot overflow the
    // sum.
    if (size > b.size() - body) {
      error = "its \"" + id + "\" chunk runs past the end";
      return nullptr;
    }
    if (id == "fmt ") {
      if (size < 16 || Le(b, body, 2) != 1 || Le(b, body + 2, 2) != 1 || Le(b, body + 14, 2) != 16) {
        error = "only mono 16-bit PCM is read";
        return nullptr;
      }
      clip->sampleRate = static_cast<int>(Le(b, body + 4, 4));
      format = clip->sampleRate > 0;
    } else if (id == "data" && format) {
      // A trailing odd byte is dropped, since a sample takes two.
      clip->samples.resize(size / 2);
      for (size_t i = 0; i < clip->samples.size(); ++i)
        clip->samples[i] = static_cast<std::int16_t>(static_cast<std::uint16_t>(Le(b, body + 2 * i, 2)));
      return clip;
    }
    // Steps over the pad byte too: a body of 5 bytes moves on by 6.
    at = body + size + (size & 1);
  }
  error = format ? "it has no samples" : "it has no format before its samples";
  return nullptr;
}

}  // namespace engine
