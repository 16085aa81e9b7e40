#include "layer_cache.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/log.h"

namespace engine::sdl {

namespace {
// Keeping pays when the kept draws cover more than the one copy of the frame that replaces them.
constexpr double kWorthScreens = 1.2;

std::uint64_t Mix(std::uint64_t h, const void* data, size_t n) {
  const auto* p = static_cast<const unsigned char*>(data);
  for (size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 1099511628211ull;
  return h;
}
template <class T>
std::uint64_t Mix(std::uint64_t h, const T& v) {
  return Mix(h, &v, sizeof v);
}

std::uint64_t Hash(const LayerCache::Draw& d) {
  std::uint64_t h = 1469598103934665603ull;
  h = Mix(h, d.kind);
  h = Mix(h, d.texture);
  h = Mix(h, d.content);
  h = Mix(h, d.hasSrc);
  if (d.hasSrc) h = Mix(h, d.src);
  h = Mix(h, d.dst);
  h = Mix(h, d.angle);
  h = Mix(h, d.color);
  h = Mix(h, d.blend);
  if (!d.vertices.empty()) h = Mix(h, d.vertices.data(), d.vertices.size() * sizeof(SDL_Vertex));
  if (!d.indices.empty()) h = Mix(h, d.indices.data(), d.indices.size() * sizeof(int));
  return h;
}
}  // namespace

LayerCache::LayerCache(SDL_Renderer* renderer) : renderer_(renderer) {}

LayerCache::~LayerCache() {
  if (texture_ != nullptr) SDL_DestroyTexture(texture_);
}

// What a draw may touch, in logical pixels, one pixel wider on every side for rounding.
LayerCache::Box LayerCache::Bounds(const Draw& d) const {
  switch (d.kind) {
    case Draw::Kind::Clear:
      return {-1e9f, -1e9f, 1e9f, 1e9f};
    case Draw::Kind::Geometry: {
      Box b{1e9f, 1e9f, -1e9f, -1e9f};
      for (const SDL_Vertex& v : d.vertices) {
        b.x0 = std::min(b.x0, v.position.x);
        b.y0 = std::min(b.y0, v.position.y);
        b.x1 = std::max(b.x1, v.position.x);
        b.y1 = std::max(b.y1, v.position.y);
      }
      return {b.x0 - 1, b.y0 - 1, b.x1 + 1, b.y1 + 1};
    }
    case Draw::Kind::Fill:
    case Draw::Kind::Copy:
    case Draw::Kind::Bands:
      break;
  }
  float x0 = d.dst.x, y0 = d.dst.y, x1 = d.dst.x + d.dst.w, y1 = d.dst.y + d.dst.h;
  if (d.angle != 0) {
    // Turned about its centre: the circle through its corners holds it.
    const float cx = (x0 + x1) / 2, cy = (y0 + y1) / 2, r = std::hypot(d.dst.w, d.dst.h) / 2;
    x0 = cx - r, x1 = cx + r, y0 = cy - r, y1 = cy + r;
  }
  return {x0 - 1, y0 - 1, x1 + 1, y1 + 1};
}

// Whether the draw overwrites every pixel of the output, whatever was there.
bool LayerCache::CoversOutput(const Draw& d) const {
  if (d.kind == Draw::Kind::Clear) return true;
  if (d.kind == Draw::Kind::Geometry || d.blend != SDL_BLENDMODE_NONE || d.angle != 0) return false;
  if (d.kind == Draw::Kind::Copy && d.color.a != 255) return false;
  return d.dst.x <= 0 && d.dst.y <= 0 && d.dst.x + d.dst.w >= width_ && d.dst.y + d.dst.h >= height_;
}

void LayerCache::Execute(const Draw& d, Counts& counts) const {
  switch (d.kind) {
    case Draw::Kind::Clear:
      SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderClear(renderer_);
      counts.pixels += static_cast<double>(width_) * height_;
      break;
    case Draw::Kind::Fill:
      SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_SetRenderDrawBlendMode(renderer_, d.blend);
      SDL_RenderFillRectF(renderer_, &d.dst);
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      break;
    case Draw::Kind::Copy:
      SDL_SetTextureBlendMode(d.texture, d.blend);
      SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
      SDL_SetTextureAlphaMod(d.texture, d.color.a);
      if (d.angle == 0)
        SDL_RenderCopyF(renderer_, d.texture, d.hasSrc ? &d.src : nullptr, &d.dst);
      else
        SDL_RenderCopyExF(renderer_, d.texture, d.hasSrc ? &d.src : nullptr, &d.dst, d.angle, nullptr, SDL_FLIP_NONE);
      break;
    case Draw::Kind::Bands:
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      for (const Draw::Band& b : d.bands) {
        SDL_SetRenderDrawColor(renderer_, b.color.r, b.color.g, b.color.b, b.color.a);
        SDL_RenderFillRect(renderer_, &b.rect);
      }
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
      break;
    case Draw::Kind::Geometry: {
      if (d.texture != nullptr) {
        SDL_SetTextureColorMod(d.texture, 255, 255, 255);
        SDL_SetTextureAlphaMod(d.texture, 255);
      }
      SDL_RenderGeometry(renderer_, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()), d.indices.data(),
                         static_cast<int>(d.indices.size()));
      for (size_t i = 0; i + 2 < d.indices.size(); i += 3) {
        const SDL_FPoint a = d.vertices[static_cast<size_t>(d.indices[i])].position;
        const SDL_FPoint b = d.vertices[static_cast<size_t>(d.indices[i + 1])].position;
        const SDL_FPoint c = d.vertices[static_cast<size_t>(d.indices[i + 2])].position;
        counts.pixels += std::abs((b.x - a.x) * (c.y - a.y) - (c.x - a.x) * (b.y - a.y)) * 0.5;
      }
      break;
    }
  }
  counts.calls += d.kind == Draw::Kind::Bands ? static_cast<int>(d.bands.size()) : 1;
  if (d.kind == Draw::Kind::Fill || d.kind == Draw::Kind::Copy || d.kind == Draw::Kind::Bands) {
    const float w = std::min(d.dst.x + d.dst.w, width_) - std::max(d.dst.x, 0.0f);
    const float h = std::min(d.dst.y + d.dst.h, height_) - std::max(d.dst.y, 0.0f);
    if (w > 0 && h > 0) counts.pixels += static_cast<double>(w) * h;
  }
}

// Draws the kept draws into the texture, through the same scale as the output.
bool LayerCache::Build(const std::vector<char>& keep) {
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return false;
  if (texture_ == nullptr || textureW_ != outW || textureH_ != outH) {
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, outW, outH);
    textureW_ = outW;
    textureH_ = outH;
    if (texture_ == nullptr) {
      Log::Warning(std::string("drawing: no texture to keep unchanging layers in (") + SDL_GetError() +
                   "); every layer is drawn every frame");
      unavailable_ = true;
      return false;
    }
    SDL_SetTextureScaleMode(texture_, SDL_ScaleModeNearest);
  }
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  if (SDL_SetRenderTarget(renderer_, texture_) != 0) return false;
  SDL_RenderSetScale(renderer_, sx, sy);
  Counts ignored;
  for (size_t i = 0; i < draws_.size(); ++i)
    if (keep[i]) Execute(draws_[i], ignored);
  SDL_SetRenderTarget(renderer_, nullptr);
  ++builds_;
  return true;
}

LayerCache::Counts LayerCache::Finish(float width, float height) {
  width_ = width;
  height_ = height;
  Counts counts;
  // Under the last draw that overwrites the whole output nothing shows; outside it nothing does.
  size_t first = 0;
  for (size_t i = draws_.size(); i-- > 0;)
    if (CoversOutput(draws_[i])) {
      first = i;
      break;
    }
  std::vector<Draw> shown;
  shown.reserve(draws_.size() - first);
  for (size_t i = first; i < draws_.size(); ++i) {
    const Box b = Bounds(draws_[i]);
    if (b.x1 <= 0 || b.y1 <= 0 || b.x0 >= width || b.y0 >= height) continue;
    shown.push_back(std::move(draws_[i]));
  }
  draws_ = std::move(shown);
  if (!enabled_) {
    for (const Draw& d : draws_) Execute(d, counts);
    lastKept_ = false;
    draws_.clear();
    return counts;
  }
  hashes_.resize(draws_.size());
  for (size_t i = 0; i < draws_.size(); ++i) hashes_[i] = Hash(draws_[i]);
  std::vector<Box> boxes(draws_.size());
  for (size_t i = 0; i < draws_.size(); ++i) boxes[i] = Bounds(draws_[i]);
  auto overlaps = [](const Box& a, const Box& b) { return a.x0 < b.x1 && b.x0 < a.x1 && a.y0 < b.y1 && b.y0 < a.y1; };
  // A draw may be kept when no draw left out touches its pixels before it.
  auto keepable = [&](std::vector<char>& keep, size_t i) {
    if (!keep[i]) return;
    for (size_t k = 0; k < i; ++k)
      if (!keep[k] && overlaps(boxes[k], boxes[i])) {
        keep[i] = 0;
        return;
      }
  };

  // The texture is the output's size and drawn through the same scale, so it is exact where the
  // viewport is the whole output. The scale need not map the logical screen onto a whole number
  // of pixels (a phone's page at a pixel ratio of 2.625 does not): the copy fills the viewport.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect view;  // in output pixels: unscaled for the question
  SDL_RenderSetScale(renderer_, 1, 1);
  SDL_RenderGetViewport(renderer_, &view);
  SDL_RenderSetScale(renderer_, sx, sy);
  int outW = 0, outH = 0;
  const bool exact = SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 && view.x == 0 && view.y == 0 &&
                     view.w == outW && view.h == outH;

  std::vector<char> keep(draws_.size(), 0);
  bool useKept = false;
  if (exact && !kept_.empty() && texture_ != nullptr && !draws_.empty() && hashes_[0] == kept_[0] &&
      CoversOutput(draws_[0])) {
    // The kept draws, in their order, among this frame's, with nothing left out before them on their pixels.
    size_t j = 0;
    for (size_t i = 0; i < draws_.size() && j < kept_.size(); ++i)
      if (hashes_[i] == kept_[j]) {
        keep[i] = 1;
        ++j;
      }
    useKept = j == kept_.size();
    for (size_t i = 0; useKept && i < draws_.size(); ++i) {
      const char was = keep[i];
      keepable(keep, i);
      useKept = keep[i] == was;
    }
  }
  if (!useKept) {
    kept_.clear();
    std::fill(keep.begin(), keep.end(), 0);
    std::vector<std::uint64_t> candidate;
    double pixels = 0;
    if (exact && !draws_.empty() && CoversOutput(draws_[0])) {
      for (size_t i = 0; i < draws_.size(); ++i) {
        keep[i] = std::binary_search(previous_.begin(), previous_.end(), hashes_[i]) ? 1 : 0;
        keepable(keep, i);
        if (!keep[i]) continue;
        candidate.push_back(hashes_[i]);
        const Box& b = boxes[i];
        pixels += static_cast<double>(std::max(0.0f, std::min(b.x1, width) - std::max(b.x0, 0.0f))) *
                  std::max(0.0f, std::min(b.y1, height) - std::max(b.y0, 0.0f));
      }
      if (!keep[0]) candidate.clear();
    }
    // The same draws keepable two frames running, and worth it: draw them into the texture.
    if (!unavailable_ && !candidate.empty() && candidate == candidate_ && pixels > kWorthScreens * width * height && Build(keep)) {
      kept_ = candidate;
      useKept = true;
    }
    candidate_ = std::move(candidate);
  }
  if (useKept) {
    SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_NONE);
    SDL_RenderCopyF(renderer_, texture_, nullptr, nullptr);  // the whole viewport, texel for pixel
    ++counts.calls;
    counts.pixels += static_cast<double>(width) * height;
  }
  for (size_t i = 0; i < draws_.size(); ++i)
    if (!useKept || !keep[i]) Execute(draws_[i], counts);
  lastKept_ = useKept;
  previous_ = hashes_;
  std::sort(previous_.begin(), previous_.end());
  draws_.clear();
  return counts;
}

}  // namespace engine::sdl
