#include "sdl_renderer.h"

#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/log.h"
#include "platform/object.h"
#include "platform/scene.h"

namespace engine::sdl {

Color Clamped(Color c) {
  return {std::clamp(c.r, 0.0f, 1.0f), std::clamp(c.g, 0.0f, 1.0f), std::clamp(c.b, 0.0f, 1.0f),
          std::clamp(c.a, 0.0f, 1.0f)};
}

namespace {
// The layout of the frame the software renderer draws into (offscreen, and a window's in software).
constexpr Uint32 kOutputFormat = SDL_PIXELFORMAT_ARGB8888;

Uint8 Byte(float v) { return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
SDL_Color ToSdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a)}; }

// The on-screen angle of a rotation about z, in SDL's degrees (clockwise, y down).
float ScreenAngle(const Transform& t) {
  const Vec3 r = t.Rotation() * Vec3(1, 0, 0);
  if (std::abs(r.x) < 1e-6f && std::abs(r.y) < 1e-6f) return 0;
  return -std::atan2(r.y, r.x) * 57.2957795f;
}

// Transparent texels take the colour of their visible neighbours, so linear filtering does not
// draw a dark fringe round soft edges: twice, the second time also from those the first coloured.
void BleedColour(std::vector<std::uint8_t>& px, int w, int h) {
  bool anyClear = false;
  for (size_t i = 3; i < px.size() && !anyClear; i += 4) anyClear = px[i] == 0;
  if (!anyClear) return;  // an opaque picture has nothing to bleed into
  const size_t stride = static_cast<size_t>(w) * 4;
  std::vector<std::uint8_t> out;
  for (int pass = 0; pass < 2; ++pass) {
    out = px;
    for (int y = 0; y < h; ++y) {
      const int y0 = std::max(0, y - 1), y1 = std::min(h - 1, y + 1);
      const std::uint8_t* row = px.data() + static_cast<size_t>(y) * stride;
      for (int x = 0; x < w; ++x) {
        if (row[static_cast<size_t>(x) * 4 + 3] != 0) continue;
        const int x0 = std::max(0, x - 1), x1 = std::min(w - 1, x + 1);
        int n = 0, r = 0, g = 0, b = 0;
        for (int ny = y0; ny <= y1; ++ny) {
          const std::uint8_t* q = px.data() + static_cast<size_t>(ny) * stride + static_cast<size_t>(x0) * 4;
          for (int nx = x0; nx <= x1; ++nx, q += 4) {
            // The first time only visible texels lend their colour; the second, any coloured one.
            if (pass == 0 ? q[3] == 0 : (q[0] | q[1] | q[2] | q[3]) == 0) continue;
            r += q[0];
            g += q[1];
            b += q[2];
            ++n;
          }
        }
        if (n > 0) {
          std::uint8_t* o = out.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(x) * 4;
          o[0] = static_cast<std::uint8_t>(r / n);
          o[1] = static_cast<std::uint8_t>(g / n);
          o[2] = static_cast<std::uint8_t>(b / n);
        }
      }
    }
    px.swap(out);
  }
}

// Each row's colour, top to bottom, when every row of the picture is one colour; else nothing.
std::vector<SDL_Color> RowsOfOneColour(const std::vector<std::uint8_t>& rgba, int w, int h) {
  std::vector<SDL_Color> rows;
  rows.reserve(static_cast<size_t>(h));
  const size_t rowBytes = static_cast<size_t>(w) * 4;
  for (size_t y = 0; y < static_cast<size_t>(h); ++y) {
    const std::uint8_t* row = rgba.data() + y * rowBytes;
    for (size_t x = 4; x < rowBytes; x += 4)
      if (std::memcmp(row, row + x, 4) != 0) return {};
    rows.push_back(SDL_Color{row[0], row[1], row[2], row[3]});
  }
  return rows;
}

std::shared_ptr<Texture> MakeRoundedMask() {
  constexpr int kSize = 64;
  constexpr float kRadius = 24;
  auto tex = std::make_shared<Texture>("overlay_round", kSize, kSize, Color{1, 1, 1, 0});
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const float px = x + 0.5f, py = y + 0.5f;
      const float cx = std::clamp(px, kRadius, kSize - kRadius), cy = std::clamp(py, kRadius, kSize - kRadius);
      const float d = std::hypot(px - cx, py - cy);
      tex->SetPixel(x, y, Color{1, 1, 1, std::clamp(kRadius - d + 0.5f, 0.0f, 1.0f)});
    }
  return tex;
}
}  // namespace

struct SdlRenderer::WorldItem {
  enum class Kind { Sprite, Mesh, Line, Label } kind;
  const Component* component;
  float z;
  int order;
  int seq;
};

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, const SdlFileSystem& files, const std::string& regularFont,
                         const std::string& boldFont)
    : renderer_(renderer), text_(renderer, files, regularFont, boldFont), roundedMask_(MakeRoundedMask()),
      layers_(renderer) {
  SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
  SDL_RendererInfo info;
  software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && info.name != nullptr && std::strcmp(info.name, "software") == 0;
}

SdlRenderer::~SdlRenderer() {
  for (auto& [k, t] : textures_)
    if (t.texture != nullptr) SDL_DestroyTexture(t.texture);
  for (PrescaledTexture& p : prescaled_)
    if (p.texture != nullptr) SDL_DestroyTexture(p.texture);
  if (capture_ != nullptr) SDL_FreeSurface(capture_);
}

SdlRenderer::Coverage SdlRenderer::CoverageOf(const std::vector<std::uint8_t>& rgba) {
  Coverage c{true, 0};
  for (size_t i = 3; i < rgba.size(); i += 4) {
    c.opaque = c.opaque && rgba[i] == 255;
    c.peak = std::max(c.peak, rgba[i]);
    if (!c.opaque && c.peak == 255) break;  // neither can change any more
  }
  return c;
}

SDL_Texture* SdlRenderer::TextureFor(const std::shared_ptr<Texture>& tex) {
  if (!tex) return nullptr;
  auto it = textures_.find(tex.get());
  if (it != textures_.end() && it->second.owner.lock() != tex) {
    // Another texture now lives at the address of one that is gone.
    coverage_.erase(it->second.texture);
    Destroy(it->second.texture);
    textures_.erase(it);
    it = textures_.end();
  }
  if (it != textures_.end() && it->second.version == tex->Version()) {
    it->second.lastUsed = frame_;
    return it->second.texture;
  }
  std::vector<std::uint8_t> pixels = tex->Pixels();
  const Coverage coverage = CoverageOf(pixels);
  BleedColour(pixels, tex->Width(), tex->Height());
  SDL_Texture* sdlTex = it != textures_.end() ? it->second.texture : nullptr;
  // An opaque picture is kept in the output's layout, so stretching it (the backdrop, from a strip
  // of 4 x 256 to the whole screen) writes straight into the frame instead of through a scratch
  // copy of the screen in another layout. Copies and stretches of it give the same pixels either
  // way; pictures with see-through texels keep their layout, so their blends stay as they were.
  const Uint32 format =
      coverage.opaque && SDL_BYTEORDER == SDL_LIL_ENDIAN ? kOutputFormat : static_cast<Uint32>(SDL_PIXELFORMAT_RGBA32);
  Uint32 had = 0;
  if (sdlTex != nullptr && (SDL_QueryTexture(sdlTex, &had, nullptr, nullptr, nullptr) != 0 || had != format)) {
    coverage_.erase(sdlTex);
    Destroy(sdlTex);
    sdlTex = nullptr;
  }
  RowColours rows;
  if (coverage.opaque && tex->Width() >= 2) rows.rows = RowsOfOneColour(pixels, tex->Width(), tex->Height());
  if (format == kOutputFormat)
    for (size_t i = 0; i + 3 < pixels.size(); i += 4) std::swap(pixels[i], pixels[i + 2]);  // RGBA bytes to BGRA
  if (sdlTex == nullptr) {
    sdlTex = SDL_CreateTexture(renderer_, format, SDL_TEXTUREACCESS_STATIC, tex->Width(), tex->Height());
    if (sdlTex == nullptr) {
      Log::Warning("texture \"" + tex->Name() + "\" cannot be made: " + SDL_GetError());
      return nullptr;
    }
    SDL_SetTextureBlendMode(sdlTex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(sdlTex, SDL_ScaleModeLinear);
  }
  SDL_UpdateTexture(sdlTex, nullptr, pixels.data(), tex->Width() * 4);
  Uploaded(sdlTex);
  textures_[tex.get()] = CachedTexture{tex, sdlTex, tex->Version(), frame_};
  coverage_[sdlTex] = coverage;
  if (!rows.rows.empty())
    rowColours_[sdlTex] = std::move(rows);
  else
    rowColours_.erase(sdlTex);
  return sdlTex;
}

SDL_Texture* SdlRenderer::PrescaledFor(const std::shared_ptr<Texture>& tex, ScreenRect box) {
  // Only where the stretch would otherwise go through a scratch copy every frame: a large picture,
  // drawn at a new size, reaching past the edges of the output (the play backdrop). There a copy
  // made once at the drawn size gives the same pixels for a plain blit.
  if (!tex || tex->Width() <= 0 || tex->Height() <= 0) return nullptr;
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  if (sx != 1.0f || sy != 1.0f) return nullptr;
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(renderer_, &outW, &outH) != 0) return nullptr;
  const int x = view.x + static_cast<int>(box.x), y = view.y + static_cast<int>(box.y);
  const int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
  if (w <= 0 || h <= 0 || w > 2 * outW || h > 2 * outH || w * h < 256 * 256) return nullptr;
  if (w == tex->Width() && h == tex->Height()) return nullptr;
  if (x >= 0 && y >= 0 && x + w <= outW && y + h <= outH) return nullptr;

  auto it = std::find_if(prescaled_.begin(), prescaled_.end(),
                         [&](const PrescaledTexture& p) { return p.owner.lock() == tex; });
  if (it == prescaled_.end()) {
    prescaled_.push_back(PrescaledTexture{tex, 0, w, h, nullptr, frame_});
    return nullptr;  // made once the size has held for a frame, so a growing picture never makes one
  }
  it->lastUsed = frame_;
  if (it->width != w || it->height != h) {
    if (it->texture != nullptr) {
      coverage_.erase(it->texture);
      Destroy(it->texture);
    }
    *it = PrescaledTexture{tex, 0, w, h, nullptr, frame_};
    return nullptr;
  }
  if (it->texture != nullptr && it->version == tex->Version()) return it->texture;

  std::vector<std::uint8_t> pixels = tex->Pixels();
  const Coverage coverage = CoverageOf(pixels);
  BleedColour(pixels, tex->Width(), tex->Height());
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), tex->Width(), tex->Height(), 32,
                                                        tex->Width() * 4, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
  bool ok = src != nullptr && dst != nullptr;
  if (ok) {
    SDL_SetSurfaceBlendMode(src, SDL_BLENDMODE_NONE);
    ok = SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0;
  }
  if (ok && it->texture == nullptr) {
    it->texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, w, h);
    ok = it->texture != nullptr;
    if (ok) SDL_SetTextureScaleMode(it->texture, SDL_ScaleModeLinear);
  }
  if (ok) ok = SDL_UpdateTexture(it->texture, nullptr, dst->pixels, dst->pitch) == 0;
  if (ok) Uploaded(it->texture);
  if (src != nullptr) SDL_FreeSurface(src);
  if (dst != nullptr) SDL_FreeSurface(dst);
  if (!ok) {
    // Not worth a warning every frame: the picture is simply stretched as it is drawn.
    if (it->texture != nullptr) {
      coverage_.erase(it->texture);
      Destroy(it->texture);
    }
    prescaled_.erase(it);
    return nullptr;
  }
  it->version = tex->Version();
  coverage_[it->texture] = coverage;
  return it->texture;
}

// A texture destroyed: another may take its address, so the kept layers are drawn again.
void SdlRenderer::Destroy(SDL_Texture* tex) {
  if (tex == nullptr) return;
  uploads_.erase(tex);
  rowColours_.erase(tex);
  middleRows_.erase(tex);
  layers_.Drop();
  SDL_DestroyTexture(tex);
}

void SdlRenderer::PurgeTextures() {
  for (auto it = textures_.begin(); it != textures_.end();) {
    if (it->second.owner.expired() || frame_ - it->second.lastUsed > 1200) {
      coverage_.erase(it->second.texture);
      Destroy(it->second.texture);
      it = textures_.erase(it);
    } else {
      ++it;
    }
  }
  for (auto it = prescaled_.begin(); it != prescaled_.end();) {
    if (it->owner.expired() || frame_ - it->lastUsed > 1200) {
      coverage_.erase(it->texture);
      Destroy(it->texture);
      it = prescaled_.erase(it);
    } else {
      ++it;
    }
  }
}

Vec2 SdlRenderer::ToScreen(const Camera* camera, Vec3 world) const {
  Vec2 s = camera != nullptr ? camera->WorldToScreenPoint(world)
                             : Vec2(world.x * Camera::kPixelsPerUnit + width_ * 0.5f,
                                    world.y * Camera::kPixelsPerUnit + height_ * 0.5f);
  return {s.x + shake_.x, height_ - s.y + shake_.y};
}

// ------------------------------------------------------------------ the frame

void SdlRenderer::Render(Engine& engine) {
  ++frame_;
  draws_ = 0;
  width_ = engine.Screen().size.x;
  height_ = engine.Screen().size.y;
  const Camera* camera = engine.MainCamera();
  SDL_RenderSetClipRect(renderer_, nullptr);

  std::vector<WorldItem> items;
  int seq = 0;
  if (Scene* s = engine.ActiveScene())
    for (const auto& root : s->Roots()) CollectWorld(*root, items, seq);
  for (const auto& root : engine.PersistentScene().Roots()) CollectWorld(*root, items, seq);
  std::stable_sort(items.begin(), items.end(), [](const WorldItem& a, const WorldItem& b) {
    if (a.z != b.z) return a.z > b.z;  // farther first: nearer draws over
    if (a.order != b.order) return a.order < b.order;
    return a.seq < b.seq;
  });
  ClearFrame(camera, items);
  for (const WorldItem& item : items) DrawWorldItem(item, camera);

  // A copy: drawing never changes the list, but a canvas could be re-registered by game code.
  const std::vector<Canvas*> canvases = engine.Canvases();
  for (Canvas* c : canvases)
    if (c != nullptr && c->OwnerPtr() != nullptr) DrawCanvasTree(c->Owner(), 1.0f, 1.0f);

  for (Overlay* o : overlays_) o->DrawOverlay(*this);
  const LayerCache::Counts drawn = layers_.Finish(width_, height_);
  calls_ = drawn.calls;
  pixels_ = drawn.pixels;

  if (captureRequested_) {
    captureRequested_ = false;
    if (capture_ != nullptr) SDL_FreeSurface(capture_);
    capture_ = ReadPixels();
  }
  SDL_RenderPresent(renderer_);
  if (text_.EndFrame()) layers_.Drop();
  if (frame_ % 300 == 0) PurgeTextures();
}

// Whether the viewport is the whole output, unscaled: a logical pixel is an output pixel.
bool SdlRenderer::ViewIsWholeOutput(int& outW, int& outH) const {
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  return SDL_GetRendererOutputSize(renderer_, &outW, &outH) == 0 && sx == 1.0f && sy == 1.0f && view.x == 0 &&
         view.y == 0 && view.w == outW && view.h == outH;
}

// Fills the screen with the camera's background, unless the farthest world item hides it all.
void SdlRenderer::ClearFrame(const Camera* camera, const std::vector<WorldItem>& items) {
  int outW = 0, outH = 0;
  // With letterbox bars the clear also paints the bars, which keep their own dark colour.
  const bool viewFillsOutput = ViewIsWholeOutput(outW, outH);
  if (viewFillsOutput && !items.empty() && CoversScreen(items.front(), camera)) return;
  const Color background = Clamped(camera != nullptr ? camera->background.Get() : Color::Rgb(20, 24, 40));
  if (viewFillsOutput && Byte(background.a) == 255) {
    const SDL_Color c = ToSdl(background);
    LayerCache::Draw d;
    d.kind = LayerCache::Draw::Kind::Clear;
    d.color = {c.r, c.g, c.b, 255};
    layers_.Add(std::move(d));
    ++draws_;
    return;
  }
  LayerCache::Draw d;
  d.kind = LayerCache::Draw::Kind::Clear;
  d.color = {8, 9, 16, 255};
  layers_.Add(std::move(d));
  ++draws_;
  FillRect({0, 0, width_, height_}, background);
}

// Whether the item is an upright sprite with an opaque picture over the whole screen.
bool SdlRenderer::CoversScreen(const WorldItem& item, const Camera* camera) {
  if (item.kind != WorldItem::Kind::Sprite) return false;
  const auto* s = static_cast<const SpriteRenderer*>(item.component);
  if (!s->sprite || !s->sprite->texture || s->sprite->border > 0 || Byte(Clamped(s->color).a) != 255) return false;
  const Transform& t = s->GetTransform();
  if (ScreenAngle(t) != 0) return false;
  SDL_Texture* tex = TextureFor(s->sprite->texture);
  const auto o = coverage_.find(tex);
  if (tex == nullptr || o == coverage_.end() || !o->second.opaque) return false;
  const Vec3 scale = t.LossyScale();
  const Vec2 centre = ToScreen(camera, t.Position());
  const float w = std::abs(s->size->x * scale.x) * Camera::kPixelsPerUnit;
  const float h = std::abs(s->size->y * scale.y) * Camera::kPixelsPerUnit;
  // Whole pixels as the software renderer takes them (truncated), so no edge row is left bare.
  const int x = static_cast<int>(centre.x - w / 2), y = static_cast<int>(centre.y - h / 2);
  return x <= 0 && y <= 0 && x + static_cast<int>(w) >= static_cast<int>(width_) && y + static_cast<int>(h) >= static_cast<int>(height_);
}

SDL_Surface* SdlRenderer::TakeCapture() {
  SDL_Surface* s = capture_;
  capture_ = nullptr;
  return s;
}

SDL_Surface* SdlRenderer::ReadPixels() {
  SDL_Rect view;
  SDL_RenderGetViewport(renderer_, &view);
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  const int w = std::max(1, static_cast<int>(std::lround(view.w * sx)));
  const int h = std::max(1, static_cast<int>(std::lround(view.h * sy)));
  SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, kOutputFormat);
  if (s == nullptr) return nullptr;
  SDL_Rect all{0, 0, view.w, view.h};
  if (SDL_RenderReadPixels(renderer_, &all, kOutputFormat, s->pixels, s->pitch) != 0) {
    Log::Warning(std::string("cannot read the frame: ") + SDL_GetError());
    SDL_FreeSurface(s);
    return nullptr;
  }
  return s;
}

// ------------------------------------------------------------------ world

void SdlRenderer::CollectWorld(GameObject& o, std::vector<WorldItem>& out, int& seq) {
  if (!o.ActiveInHierarchy() || o.PendingDestroy()) return;
  if (o.GetComponent<Canvas>() != nullptr) return;  // a UI tree, drawn in the canvas pass
  const float z = o.GetTransform().Position().z;
  for (const auto& c : o.Components()) {
    if (auto* s = dynamic_cast<const SpriteRenderer*>(c.get()))
      out.push_back({WorldItem::Kind::Sprite, s, z, s->sortingOrder, seq++});
    else if (auto* m = dynamic_cast<const MeshRenderer*>(c.get()))
      out.push_back({WorldItem::Kind::Mesh, m, z, m->sortingOrder, seq++});
    else if (auto* l = dynamic_cast<const LineRenderer*>(c.get()))
      out.push_back({WorldItem::Kind::Line, l, z, 0, seq++});
    else if (auto* t = dynamic_cast<const Text*>(c.get()))
      out.push_back({WorldItem::Kind::Label, t, z, 0, seq++});
  }
  for (const auto& child : o.Children()) CollectWorld(*child, out, seq);
}

void SdlRenderer::DrawWorldItem(const WorldItem& item, const Camera* camera) {
  const Transform& t = item.component->GetTransform();
  const Vec3 scale = t.LossyScale();
  switch (item.kind) {
    case WorldItem::Kind::Sprite: {
      const auto* s = static_cast<const SpriteRenderer*>(item.component);
      const Color c = Clamped(s->color);
      if (c.a <= 0.003f) return;
      const Vec2 centre = ToScreen(camera, t.Position());
      const float w = std::abs(s->size->x * scale.x) * Camera::kPixelsPerUnit;
      const float h = std::abs(s->size->y * scale.y) * Camera::kPixelsPerUnit;
      const ScreenRect box{centre.x - w / 2, centre.y - h / 2, w, h};
      if (s->sprite && s->sprite->texture)
        DrawSprite(*s->sprite, box, ScreenAngle(t), c);
      else
        FillRect(box, c);
      return;
    }
    case WorldItem::Kind::Mesh: {
      const auto* m = static_cast<const MeshRenderer*>(item.component);
      const Material* mat = m->CurrentMaterial();
      const Color c = Clamped(mat != nullptr ? mat->color.Get() : Color::White());
      if (c.a <= 0.003f) return;
      SDL_Texture* tex = mat != nullptr ? TextureFor(mat->mainTexture) : nullptr;
      float tx = mat != nullptr ? std::abs(mat->mainTextureScale->x) : 1;
      float ty = mat != nullptr ? std::abs(mat->mainTextureScale->y) : 1;
      if (tx < 1e-4f || !std::isfinite(tx)) tx = 1;
      if (ty < 1e-4f || !std::isfinite(ty)) ty = 1;
      const float x0 = m->shape == MeshRenderer::Shape::Strip ? 0.0f : -m->meshSize->x * 0.5f;
      const float w = m->meshSize->x, h = m->meshSize->y;
      // The texture repeats `tx` times along the mesh: one piece per repeat, the last one partial.
      const int nx = tex != nullptr ? std::min(256, static_cast<int>(std::ceil(tx - 1e-4f))) : 1;
      const int ny = tex != nullptr ? std::min(64, static_cast<int>(std::ceil(ty - 1e-4f))) : 1;
      if (tex != nullptr) {
        // One rotated copy per repeat (the last one cut short): the same on every renderer, where
        // triangles with texture coordinates are not.
        const float angle = ScreenAngle(t);
        const int texW = mat->mainTexture->Width(), texH = mat->mainTexture->Height();
        for (int i = 0; i < nx; ++i)
          for (int j = 0; j < ny; ++j) {
            const float u = std::min(1.0f, tx - i), vfrac = std::min(1.0f, ty - j);
            const float fx0 = i / tx, fx1 = (i + u) / tx, fy0 = j / ty, fy1 = (j + vfrac) / ty;
            const Vec3 local{x0 + (fx0 + fx1) * 0.5f * w, -h * 0.5f + (fy0 + fy1) * 0.5f * h, 0};
            const Vec2 centre = ToScreen(camera, t.TransformPoint(local));
            const float pw = (fx1 - fx0) * w * std::abs(scale.x) * Camera::kPixelsPerUnit;
            const float ph = (fy1 - fy0) * h * std::abs(scale.y) * Camera::kPixelsPerUnit;
            const int sw = std::max(1, static_cast<int>(std::lround(u * texW)));
            const int sh = std::max(1, static_cast<int>(std::lround(vfrac * texH)));
            const SDL_Rect src{0, texH - sh, sw, sh};  // rows run top to bottom; v counts from the bottom
            Copy(tex, &src, {centre.x - pw / 2, centre.y - ph / 2, pw, ph}, angle, c);
          }
        return;
      }
      const SDL_Color col = ToSdl(c);
      std::vector<SDL_Vertex> v;
      std::vector<int> idx;
      const float lx[2] = {x0, x0 + w};
      const float ly[2] = {-h * 0.5f, h * 0.5f};
      for (int b = 0; b < 2; ++b)
        for (int a = 0; a < 2; ++a) {
          const Vec2 p = ToScreen(camera, t.TransformPoint(Vec3(lx[a], ly[b], 0)));
          v.push_back(SDL_Vertex{SDL_FPoint{p.x, p.y}, col, SDL_FPoint{0, 0}});
        }
      for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(k);
      Geometry(nullptr, v, idx);
      return;
    }
    case WorldItem::Kind::Line: {
      const auto* l = static_cast<const LineRenderer*>(item.component);
      if (l->points->size() < 2) return;
      std::vector<Vec2> pts;
      for (const Vec3& p : l->points) pts.push_back(ToScreen(camera, l->useWorldSpace ? p : t.TransformPoint(p)));
      float total = 0;
      for (size_t i = 1; i < pts.size(); ++i) total += glm::length(pts[i] - pts[i - 1]);
      std::vector<SDL_Vertex> v;
      std::vector<int> idx;
      float run = 0;
      for (size_t i = 1; i < pts.size(); ++i) {
        const Vec2 a = pts[i - 1], b = pts[i];
        const float len = glm::length(b - a);
        if (len < 1e-3f) continue;
        const float ta = total > 0 ? run / total : 0, tb = total > 0 ? (run + len) / total : 1;
        run += len;
        const Vec2 n = Vec2(-(b - a).y, (b - a).x) / len;
        auto width = [&](float f) { return (l->startWidth + (l->endWidth - l->startWidth) * f) * Camera::kPixelsPerUnit * 0.5f; };
        auto colour = [&](float f) {
          const Color s = Clamped(l->startColor), e = Clamped(l->endColor);
          return ToSdl({s.r + (e.r - s.r) * f, s.g + (e.g - s.g) * f, s.b + (e.b - s.b) * f, s.a + (e.a - s.a) * f});
        };
        const int base = static_cast<int>(v.size());
        const Vec2 p0 = a + n * width(ta), p1 = a - n * width(ta), p2 = b + n * width(tb), p3 = b - n * width(tb);
        v.push_back({{p0.x, p0.y}, colour(ta), {0, 0}});
        v.push_back({{p1.x, p1.y}, colour(ta), {0, 1}});
        v.push_back({{p2.x, p2.y}, colour(tb), {1, 0}});
        v.push_back({{p3.x, p3.y}, colour(tb), {1, 1}});
        for (int k : {0, 1, 2, 1, 3, 2}) idx.push_back(base + k);
      }
      Geometry(nullptr, v, idx);
      return;
    }
    case WorldItem::Kind::Label: {
      const auto* label = static_cast<const Text*>(item.component);
      const Vec2 centre = ToScreen(camera, t.Position());
      const UIRect* rect = label->Owner().GetComponent<UIRect>();
      const float w = rect != nullptr ? rect->size->x * std::abs(scale.x) : 2000.0f;
      const float h = rect != nullptr ? rect->size->y * std::abs(scale.y) : 2000.0f;
      DrawLabel(*label, {centre.x - w / 2, centre.y - h / 2, w, h}, std::abs(scale.y), ScreenAngle(t), 1.0f, 1.0f);
      return;
    }
  }
}

// ------------------------------------------------------------------ canvases

void SdlRenderer::DrawCanvasTree(GameObject& o, float alpha, float dim) {
  if (!o.ActiveInHierarchy() || o.PendingDestroy()) return;
  if (const auto* group = o.GetComponent<CanvasGroup>()) alpha *= std::clamp(group->alpha.Get(), 0.0f, 1.0f);
  if (alpha <= 0.003f) return;
  if (const auto* button = o.GetComponent<Button>()) {
    if (!button->interactable) dim *= 0.62f;
    else if (button->Pressed()) dim *= 0.85f;
  }
  const Transform& t = o.GetTransform();
  ScreenRect box;
  if (const auto* rect = o.GetComponent<UIRect>()) {
    const UIRect::Box b = rect->ScreenBox();
    box = {b.min.x + shake_.x, height_ - (b.min.y + b.size.y) + shake_.y, b.size.x, b.size.y};
  } else {
    const Vec3 p = t.Position();
    box = {p.x - 50 + shake_.x, height_ - p.y - 50 + shake_.y, 100, 100};
  }
  const float angle = ScreenAngle(t);
  if (const auto* image = o.GetComponent<Image>()) DrawImage(*image, box, angle, alpha, dim);
  if (const auto* text = o.GetComponent<Text>()) DrawLabel(*text, box, std::abs(t.LossyScale().y), angle, alpha, dim);
  for (const auto& child : o.Children()) {
    if (child->GetComponent<Canvas>() != nullptr) continue;  // a nested canvas draws in its own turn
    DrawCanvasTree(*child, alpha, dim);
  }
}

void SdlRenderer::DrawImage(const Image& image, ScreenRect box, float angle, float alpha, float dim) {
  Color c = Clamped(image.color);
  c = {c.r * dim, c.g * dim, c.b * dim, c.a * alpha};
  if (c.a <= 0.003f || box.w <= 0 || box.h <= 0) return;
  if (!image.sprite || !image.sprite->texture) {
    if (std::abs(angle) < 0.01f) {
      FillRect(box, c);
    } else {
      static const auto white = std::make_shared<Texture>("white", 2, 2, Color::White());
      Copy(TextureFor(white), nullptr, box, angle, c);
    }
    return;
  }
  if (image.preserveAspect) {
    const float aspect = static_cast<float>(image.sprite->texture->Width()) / image.sprite->texture->Height();
    const float w = std::min(box.w, box.h * aspect), h = w / aspect;
    box = {box.x + (box.w - w) / 2, box.y + (box.h - h) / 2, w, h};
  }
  DrawSprite(*image.sprite, box, angle, c);
}

void SdlRenderer::DrawLabel(const Text& text, ScreenRect box, float scale, float angle, float alpha, float dim) {
  if (text.text->empty()) return;
  // The font has no glyph for a tab or other control characters: a tab is a wide space.
  std::string shown;
  shown.reserve(text.text->size());
  for (char ch : text.text) {
    if (ch == '\t') shown += "   ";
    else if (ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) shown += ch;
  }
  if (shown.empty()) return;
  if (text.sideMargin > 0) {
    const float m = std::min(text.sideMargin * scale, std::max(0.0f, box.w / 2 - 1));
    box.x += m;
    box.w -= 2 * m;
  }
  const Color c = Clamped(text.color);
  const float a = c.a * alpha;
  if (a <= 0.003f || scale <= 0.001f) return;
  const int ttfAlign = text.align == TextAlign::Left ? TTF_WRAPPED_ALIGN_LEFT
                       : text.align == TextAlign::Right ? TTF_WRAPPED_ALIGN_RIGHT
                                                        : TTF_WRAPPED_ALIGN_CENTER;
  // Rasterised at the output's density; a label too big for its box is set smaller until it fits.
  float size = text.fontSize * scale;
  TextImage img;
  float w = 0, h = 0;
  for (int attempt = 0; attempt < 8; ++attempt) {
    const int px = std::max(4, static_cast<int>(std::lround(size * pixelScale_)));
    const int wrap = text.wrap && box.w > 0 ? static_cast<int>(box.w * pixelScale_) : 0;
    img = text_.Get(shown, px, c, text.bold, wrap, ttfAlign, Clamped(text.outline));
    if (img.texture == nullptr) return;
    w = img.width / pixelScale_;
    h = img.height / pixelScale_;
    const bool wide = w > box.w + 2 && !text.wrap, tall = h > box.h + size * 0.35f;
    if ((!wide && !tall) || size < 12) break;
    // Too wide: just as much smaller as it takes, so a caption keeps as much of its size as fits.
    size *= tall ? 0.88f : std::clamp((box.w + 2) / w * 0.99f, 0.6f, 0.97f);
  }
  if (w > box.w + 2) {  // one long word: squeeze it rather than spill out of the box
    const float f = box.w / w;
    w *= f;
    h *= f;
  }
  float x = box.x + (box.w - w) / 2;
  if (text.align == TextAlign::Left) x = box.x;
  if (text.align == TextAlign::Right) x = box.x + box.w - w;
  float y = box.y + (box.h - h) / 2;
  if (text.valign == TextVAlign::Top) y = box.y;
  if (text.valign == TextVAlign::Bottom) y = box.y + box.h - h;
  Copy(img.texture, nullptr, {x, y, w, h}, angle, {dim, dim, dim, a});
}

// ------------------------------------------------------------------ primitives

// A picture not made into a texture yet, drawn so faintly that its most opaque texel would change
// no pixel (the rule in Copy): not made until a frame draws it strongly enough, so a fade's first
// frames cost nothing.
bool SdlRenderer::TooFaintToMake(const std::shared_ptr<Texture>& tex, Color c) const {
  if (!tex) return false;
  const Uint8 alpha = Byte(Clamped(c).a);
  if (alpha == 255) return false;
  if (const auto it = textures_.find(tex.get());
      it != textures_.end() && it->second.version == tex->Version() && it->second.owner.lock() == tex)
    return false;  // made: Copy decides
  return CoverageOf(tex->Pixels()).peak * alpha < 255;
}

void SdlRenderer::DrawSprite(const Sprite& sprite, ScreenRect box, float angle, Color c) {
  if (TooFaintToMake(sprite.texture, c)) return;
  SDL_Texture* tex = TextureFor(sprite.texture);
  if (tex == nullptr) return;
  if (sprite.border > 0 && std::abs(angle) < 0.01f) {
    DrawNineSlice(tex, sprite.texture->Width(), sprite.texture->Height(), sprite.border, box, c, sprite.texture.get());
    return;
  }
  if (angle == 0)
    if (const auto rows = rowColours_.find(tex); rows != rowColours_.end() && DrawBands(tex, rows->second, box, c)) return;
  if (angle == 0)
    if (SDL_Texture* scaled = PrescaledFor(sprite.texture, box)) tex = scaled;
  Copy(tex, nullptr, box, angle, c);
}

// The stretch of a picture of `picture.rows.size()` rows to `height` rows, as SDL's linear stretch
// makes it, in runs of rows of one colour: each output row blends the two rows nearest its centre,
// and two texels of one colour blend to that colour, so a picture whose rows are each one colour
// stretches to rows that are each one colour at any width.
bool SdlRenderer::StretchRows(RowColours& picture, int height) {
  const int n = static_cast<int>(picture.rows.size());
  if (n == 0 || height <= 0) return false;
  // Two texels wide: the stretch reads each texel with its neighbour to the right.
  std::vector<Uint32> from(static_cast<size_t>(n) * 2), to(static_cast<size_t>(height) * 2);
  for (int y = 0; y < n; ++y) {
    std::memcpy(&from[static_cast<size_t>(y) * 2], &picture.rows[static_cast<size_t>(y)], 4);
    from[static_cast<size_t>(y) * 2 + 1] = from[static_cast<size_t>(y) * 2];
  }
  // Any four-channel layout will do: each channel is blended on its own.
  SDL_Surface* src = SDL_CreateRGBSurfaceWithFormatFrom(from.data(), 2, n, 32, 8, SDL_PIXELFORMAT_RGBA32);
  SDL_Surface* dst = SDL_CreateRGBSurfaceWithFormatFrom(to.data(), 2, height, 32, 8, SDL_PIXELFORMAT_RGBA32);
  const bool ok = src != nullptr && dst != nullptr && SDL_SoftStretchLinear(src, nullptr, dst, nullptr) == 0;
  if (src != nullptr) SDL_FreeSurface(src);
  if (dst != nullptr) SDL_FreeSurface(dst);
  if (!ok) return false;
  picture.runs.clear();
  for (int y = 0; y < height; ++y) {
    const Uint32 v = to[static_cast<size_t>(y) * 2];
    SDL_Color c;
    std::memcpy(&c, &v, 4);
    RowColours::Run* last = picture.runs.empty() ? nullptr : &picture.runs.back();
    if (last != nullptr && std::memcmp(&last->color, &c, 4) == 0)
      ++last->count;
    else
      picture.runs.push_back({y, 1, c});
  }
  picture.stretchedTo = height;
  return true;
}

// A vertical gradient stretched over the screen by the software renderer is every pixel of the
// screen interpolated; drawn as plain fills of the rows' colours it is the same picture to the bit,
// for a fraction of the work. Only where the renderer's own stretch would be a plain linear one
// onto unscaled output pixels: untinted and opaque, no clip, the viewport the whole output.
bool SdlRenderer::DrawBands(SDL_Texture* tex, RowColours& picture, ScreenRect box, Color c) {
  if (!software_ || !bands_) return false;
  const SDL_Color k = ToSdl(Clamped(c));
  if (k.r != 255 || k.g != 255 || k.b != 255 || k.a != 255) return false;
  int outW = 0, outH = 0;
  if (!ViewIsWholeOutput(outW, outH) || SDL_RenderIsClipEnabled(renderer_)) return false;
  // Whole pixels as the software renderer takes them (truncated).
  const int x = static_cast<int>(box.x), y = static_cast<int>(box.y);
  const int w = static_cast<int>(box.w), h = static_cast<int>(box.h);
  const int x0 = std::max(x, 0), x1 = std::min(x + w, outW);
  if (w <= 0 || h <= 0 || x1 <= x0) return false;
  if (picture.stretchedTo != h && !StretchRows(picture, h)) return false;
  LayerCache::Draw d = DrawOf(LayerCache::Draw::Kind::Bands, tex);
  d.blend = SDL_BLENDMODE_NONE;
  d.color = k;
  d.dst = {static_cast<float>(x), static_cast<float>(y), static_cast<float>(w), static_cast<float>(h)};
  for (const RowColours::Run& run : picture.runs) {
    const int top = std::max(y + run.first, 0), bottom = std::min(y + run.first + run.count, outH);
    if (bottom > top) d.bands.push_back({SDL_Rect{x0, top, x1 - x0, bottom - top}, run.color});
  }
  if (d.bands.empty()) return false;
  layers_.Add(std::move(d));
  ++draws_;
  return true;
}

// The rows of a nine-sliced picture's middle piece, when they are opaque and each one colour (a
// raised box's gradient): that piece stretched is drawn in bands as a whole picture would be.
SdlRenderer::RowColours* SdlRenderer::MiddleRows(SDL_Texture* tex, const Texture& picture, const SDL_Rect& middle) {
  if (!software_ || !bands_) return nullptr;
  const auto u = uploads_.find(tex);
  if (u == uploads_.end()) return nullptr;
  MiddleRowColours& m = middleRows_[tex];
  if (m.content != u->second || !SDL_RectEquals(&m.middle, &middle)) {
    m.content = u->second;
    m.middle = middle;
    m.rows = RowColours{};
    const std::vector<std::uint8_t>& px = picture.Pixels();
    const size_t stride = static_cast<size_t>(picture.Width()) * 4;
    for (int y = middle.y; y < middle.y + middle.h; ++y) {
      const std::uint8_t* first = px.data() + static_cast<size_t>(y) * stride + static_cast<size_t>(middle.x) * 4;
      bool same = first[3] == 255;
      for (int x = 1; x < middle.w && same; ++x) same = std::memcmp(first, first + x * 4, 4) == 0;
      if (!same) {
        m.rows.rows.clear();
        break;
      }
      m.rows.rows.push_back(SDL_Color{first[0], first[1], first[2], first[3]});
    }
  }
  return m.rows.rows.empty() ? nullptr : &m.rows;
}

void SdlRenderer::DrawNineSlice(SDL_Texture* tex, int tw, int th, int border, ScreenRect box, Color c,
                                const Texture* picture) {
  const int sb = std::min({border, tw / 2, th / 2});
  const float db = std::min({static_cast<float>(sb), box.w / 2, box.h / 2});
  // Whole pixels of the output (a logical pixel may be 1.5 of them), so the nine pieces meet
  // without seams. Where the output is scaled, each piece is nudged a hair into its first pixel
  // and its size a hair past its last, so truncating to whole pixels keeps both edges.
  float sx = 1, sy = 1;
  SDL_RenderGetScale(renderer_, &sx, &sy);
  if (sx <= 0) sx = 1;
  if (sy <= 0) sy = 1;
  const float nudge = sx == 1.0f && sy == 1.0f ? 0.0f : 0.01f;
  const float px0 = std::round(box.x * sx), py0 = std::round(box.y * sy);
  const float px3 = std::round((box.x + box.w) * sx), py3 = std::round((box.y + box.h) * sy);
  const float px1 = std::round(px0 + db * sx), px2 = std::round(px3 - db * sx);
  const float py1 = std::round(py0 + db * sy), py2 = std::round(py3 - db * sy);
  const int tx[4] = {0, sb, tw - sb, tw};
  const int ty[4] = {0, sb, th - sb, th};
  const float dx[4] = {px0, px1, px2, px3};
  const float dy[4] = {py0, py1, py2, py3};
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (dx[i + 1] <= dx[i] || dy[j + 1] <= dy[j] || tx[i + 1] <= tx[i] || ty[j + 1] <= ty[j]) continue;
      const SDL_Rect src{tx[i], ty[j], tx[i + 1] - tx[i], ty[j + 1] - ty[j]};
      const ScreenRect dst{(dx[i] + nudge) / sx, (dy[j] + nudge) / sy, (dx[i + 1] - dx[i] + 2 * nudge) / sx,
                           (dy[j + 1] - dy[j] + 2 * nudge) / sy};
      if (i == 1 && j == 1 && picture != nullptr)
        if (RowColours* rows = MiddleRows(tex, *picture, src); rows != nullptr && DrawBands(tex, *rows, dst, c)) continue;
      Copy(tex, &src, dst, 0, c);
    }
}

void SdlRenderer::Copy(SDL_Texture* tex, const SDL_Rect* src, ScreenRect dst, float angle, Color c) {
  if (tex == nullptr) return;
  const Color k = Clamped(c);
  const Uint8 alpha = Byte(k.a);
  // An opaque picture at full strength covers what is under it: copying beats blending by far.
  // Turned pictures keep blending, for their see-through corners.
  LayerCache::Draw d = DrawOf(LayerCache::Draw::Kind::Copy, tex);
  // A texture not ours (a label's) keeps its blend mode.
  const auto o = coverage_.find(tex);
  if (o != coverage_.end())
    d.blend = o->second.opaque && alpha == 255 && angle == 0 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
  else
    SDL_GetTextureBlendMode(tex, &d.blend);
  // So faint that blending rounds every texel's share to nothing (alpha x modulation / 255 is 0
  // in whole numbers): the pixels under it stay as they are, so it is not drawn at all. A glow's
  // first frame of its fade is such a draw, and turned and stretched it is a costly one.
  if (d.blend == SDL_BLENDMODE_BLEND && o != coverage_.end() && o->second.peak * alpha < 255) return;
  d.color = {Byte(k.r), Byte(k.g), Byte(k.b), alpha};
  if (src != nullptr) {
    d.hasSrc = true;
    d.src = *src;
  }
  d.dst = {dst.x, dst.y, dst.w, dst.h};
  d.angle = angle;
  layers_.Add(std::move(d));
  ++draws_;
}

LayerCache::Draw SdlRenderer::DrawOf(LayerCache::Draw::Kind kind, SDL_Texture* tex) const {
  LayerCache::Draw d;
  d.kind = kind;
  d.texture = tex;
  if (const auto u = uploads_.find(tex); u != uploads_.end()) d.content = u->second;
  return d;
}

void SdlRenderer::Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx) {
  if (v.empty() || idx.empty()) return;
  LayerCache::Draw d = DrawOf(LayerCache::Draw::Kind::Geometry, tex);
  d.vertices = v;
  d.indices = idx;
  layers_.Add(std::move(d));
  ++draws_;
}

void SdlRenderer::FillRect(ScreenRect r, Color c) {
  const Color k = Clamped(c);
  const Uint8 alpha = Byte(k.a);
  LayerCache::Draw d;
  d.kind = LayerCache::Draw::Kind::Fill;
  d.color = {Byte(k.r), Byte(k.g), Byte(k.b), alpha};
  d.blend = alpha == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;  // opaque: a plain fill
  d.dst = {r.x, r.y, r.w, r.h};
  layers_.Add(std::move(d));
  ++draws_;
}

void SdlRenderer::FillRounded(ScreenRect r, Color c) {
  SDL_Texture* tex = TextureFor(roundedMask_);
  if (tex == nullptr) {
    FillRect(r, c);
    return;
  }
  DrawNineSlice(tex, roundedMask_->Width(), roundedMask_->Height(), 26, r, c);
}

void SdlRenderer::DrawText(const std::string& text, int size, Color c, ScreenRect box, TextAlign align,
                           TextVAlign valign, bool bold, bool wrap) {
  Text t(text, size, c);
  t.align = align;
  t.valign = valign;
  t.bold = bold;
  t.wrap = wrap;
  DrawLabel(t, box, 1.0f, 0, 1.0f, 1.0f);
}

}  // namespace engine::sdl
