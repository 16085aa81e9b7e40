#pragma once
// Draws the engine's scenes with an SDL_Renderer on the engine's logical screen (720 x 1280 at
// 16:9, see ScreenShape):
//   1. the world (sprites, meshes with tiled materials, lines, world labels) through the
//      orthographic camera, farther objects first (smaller z draws on top), then sortingOrder;
//   2. every active canvas in sortOrder, its subtree in tree order (later siblings over earlier);
//   3. the backend's overlays (advert stand-ins, notices).
// Colour components above 1.0 draw at full strength.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/assets.h"
#include "platform/files.h"
#include "platform/render.h"
#include "layer_cache.h"
#include "platform/ui.h"
#include "text_cache.h"

namespace engine {
class Camera;
class GameObject;
}  // namespace engine

namespace engine::sdl {

class SdlRenderer;

// Something the backend draws over the game (advert stand-ins, notices).
class Overlay {
 public:
  virtual ~Overlay() = default;
  virtual void DrawOverlay(SdlRenderer& r) = 0;
};

// A rectangle in logical screen pixels with y pointing down (SDL's way).
struct ScreenRect {
  float x = 0, y = 0, w = 0, h = 0;
};

class SdlRenderer : public Renderer {
 public:
  // The design screen; the frame itself is as large as the engine's screen.
  static constexpr int kWidth = 720;
  static constexpr int kHeight = 1280;

  SdlRenderer(SDL_Renderer* renderer, const SdlFileSystem& files, const std::string& regularFont,
              const std::string& boldFont);
  ~SdlRenderer() override;
  SdlRenderer(const SdlRenderer&) = delete;
  SdlRenderer& operator=(const SdlRenderer&) = delete;

  void Render(Engine& engine) override;
  void AddOverlay(Overlay* overlay) { overlays_.push_back(overlay); }
  // Offsets the whole picture (the desktop's stand-in for vibration).
  void SetShake(Vec2 offsetPixels) { shake_ = offsetPixels; }
  // Output pixels per logical pixel, so labels are rasterised sharp on high-density screens.
  void SetPixelScale(float s) { pixelScale_ = s < 1 ? 1 : s; }
  // The logical size of the frame being drawn (of the last one between frames).
  float Width() const { return width_; }
  float Height() const { return height_; }
  // Reads the next rendered frame into a surface (the caller frees it with SDL_FreeSurface).
  void RequestCapture() { captureRequested_ = true; }
  SDL_Surface* TakeCapture();
  // Reads what is on the render target now (for a software target, the last frame).
  SDL_Surface* ReadPixels();
  // Labels that the frame skipped because no font could be opened, and textures in the caches.
  size_t CachedLabels() const { return text_.Size(); }
  size_t CachedTextures() const { return textures_.size(); }
  // The draws the last frame was made of, and what drawing it took: the calls made (one copy of
  // the kept unchanging layers stands for all of them, see LayerCache) and the pixels they covered,
  // counted once per call (a pixel under three layers counts three times), in logical pixels;
  // divided by the frame's area it says how many screens of pixels the frame drew.
  int LastFrameDraws() const { return draws_; }
  int LastFrameCalls() const { return calls_; }
  double LastFramePixels() const { return pixels_; }
  // Stretched pictures whose rows are each one colour drawn as fills of those colours (on by
  // default; the same pixels); off, every one goes through the renderer's own stretch.
  void DrawStretchesInBands(bool on) { bands_ = on; }
  // Unchanging layers kept in a texture (on by default); off, every draw is made every frame.
  void KeepUnchangingLayers(bool on) { layers_.SetEnabled(on); }
  const LayerCache& Layers() const { return layers_; }

  // Primitives for overlays, in logical pixels, y down.
  void FillRect(ScreenRect r, Color c);
  void FillRounded(ScreenRect r, Color c);  // corners of 24 px, or half the box when smaller
  void DrawText(const std::string& text, int size, Color c, ScreenRect box, TextAlign align = TextAlign::Center,
                TextVAlign valign = TextVAlign::Middle, bool bold = false, bool wrap = true);

 private:
  struct CachedTexture {
    std::weak_ptr<Texture> owner;
    SDL_Texture* texture = nullptr;
    std::uint64_t version = 0;
    std::uint64_t lastUsed = 0;
  };
  // What the alpha of our textures allows: drawing as a copy, or not drawing at all.
  struct Coverage {
    bool opaque = false;  // every texel's alpha is 255
    Uint8 peak = 0;       // the alpha of the most opaque texel
  };
  static Coverage CoverageOf(const std::vector<std::uint8_t>& rgba);
  // A large image kept at the size it is drawn, so the frame copies it instead of stretching it.
  struct PrescaledTexture {
    std::weak_ptr<Texture> owner;
    std::uint64_t version = 0;
    int width = 0, height = 0;
    SDL_Texture* texture = nullptr;
    std::uint64_t lastUsed = 0;
  };
  // An opaque picture whose every row is one colour (a vertical gradient): its rows' colours, top
  // to bottom, and the runs of rows of one colour in its last stretch to `stretchedTo` rows.
  struct RowColours {
    std::vector<SDL_Color> rows;
    int stretchedTo = 0;
    struct Run {
      int first, count;
      SDL_Color color;
    };
    std::vector<Run> runs;
  };
  static bool StretchRows(RowColours& picture, int height);
  // The rows of a nine-sliced texture's middle piece, for the upload they were read from.
  struct MiddleRowColours {
    std::uint64_t content = 0;
    SDL_Rect middle{};
    RowColours rows;
  };
  RowColours* MiddleRows(SDL_Texture* tex, const Texture& picture, const SDL_Rect& middle);
  struct WorldItem;

  SDL_Texture* TextureFor(const std::shared_ptr<Texture>& tex);
  void PurgeTextures();
  SDL_Texture* PrescaledFor(const std::shared_ptr<Texture>& tex, ScreenRect box);
  bool CoversScreen(const WorldItem& item, const Camera* camera);
  void ClearFrame(const Camera* camera, const std::vector<WorldItem>& items);
  void CollectWorld(GameObject& o, std::vector<WorldItem>& out, int& seq);
  void DrawWorldItem(const WorldItem& item, const Camera* camera);
  void DrawCanvasTree(GameObject& o, float alpha, float dim);
  void DrawImage(const Image& image, ScreenRect box, float angle, float alpha, float dim);
  void DrawLabel(const Text& text, ScreenRect box, float scale, float angle, float alpha, float dim);
  void DrawSprite(const Sprite& sprite, ScreenRect box, float angle, Color c);
  bool DrawBands(SDL_Texture* tex, RowColours& picture, ScreenRect box, Color c);
  bool TooFaintToMake(const std::shared_ptr<Texture>& tex, Color c) const;
  bool ViewIsWholeOutput(int& outW, int& outH) const;
  LayerCache::Draw DrawOf(LayerCache::Draw::Kind kind, SDL_Texture* tex) const;
  // With the picture uploaded to `tex`, a middle piece of rows of one colour is drawn in bands.
  void DrawNineSlice(SDL_Texture* tex, int tw, int th, int border, ScreenRect box, Color c,
                     const Texture* picture = nullptr);
  void Copy(SDL_Texture* tex, const SDL_Rect* src, ScreenRect dst, float angle, Color c);
  void Geometry(SDL_Texture* tex, const std::vector<SDL_Vertex>& v, const std::vector<int>& idx);
  Vec2 ToScreen(const Camera* camera, Vec3 world) const;

  SDL_Renderer* renderer_;
  TextCache text_;
  std::unordered_map<const Texture*, CachedTexture> textures_;
  std::unordered_map<SDL_Texture*, Coverage> coverage_;  // our textures
  std::unordered_map<SDL_Texture*, RowColours> rowColours_;  // those of them with rows of one colour
  std::unordered_map<SDL_Texture*, MiddleRowColours> middleRows_;  // nine-sliced ones' middles
  bool bands_ = true;
  bool software_ = false;  // the renderer draws with SDL's own software stretch
  std::vector<PrescaledTexture> prescaled_;
  std::vector<Overlay*> overlays_;
  std::shared_ptr<Texture> roundedMask_;
  Vec2 shake_{0, 0};
  float pixelScale_ = 1;
  float width_ = kWidth, height_ = kHeight;
  bool captureRequested_ = false;
  SDL_Surface* capture_ = nullptr;
  std::uint64_t frame_ = 0;
  int draws_ = 0;
  int calls_ = 0;
  double pixels_ = 0;
  LayerCache layers_;
  std::unordered_map<SDL_Texture*, std::uint64_t> uploads_;  // each texture's uploads so far
  std::uint64_t uploadCount_ = 0;
  void Uploaded(SDL_Texture* tex) { uploads_[tex] = ++uploadCount_; }
  void Destroy(SDL_Texture* tex);
};

// A colour with every component clamped to 0..1.
Color Clamped(Color c);

}  // namespace engine::sdl
