#pragma once
// A frame's draws, recorded in order, with the unchanging ones kept drawn in one texture.
//
// The renderer records each draw here and the frame is drawn at its end. A draw that was also in
// the last frame, exactly as it is now, and that no draw left out comes before on the same pixels,
// may be kept: once the same such draws have been found for two frames running (and together they
// cover more of the frame than one copy of it), they are drawn once into a texture the size of the
// output, and while they stay as they are a frame is that texture copied once with the other draws
// over it. Every pixel sees the same operations in the same order either way, so the picture is the
// same to the bit; only fewer pixels are drawn. Draws under a later one that overwrites the whole
// output, and draws wholly outside it, are not drawn at all.
#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine::sdl {

class LayerCache {
 public:
  struct Draw {
    // Bands: a picture drawn as the plain fills in `bands`, which together cover `dst` (a vertical
    // gradient stretched over the screen, one fill per run of rows of one colour).
    enum class Kind : std::uint8_t { Clear, Fill, Copy, Geometry, Bands };
    struct Band {
      SDL_Rect rect;  // output pixels
      SDL_Color color;
    };
    Kind kind = Kind::Copy;
    SDL_Texture* texture = nullptr;
    std::uint64_t content = 0;  // the texture's upload count: a rewritten texture is another draw
    bool hasSrc = false;
    SDL_Rect src{};
    SDL_FRect dst{};  // logical pixels, y down
    double angle = 0;
    SDL_Color color{};  // the texture's colour and alpha modulation, or the colour filled
    SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
    std::vector<Band> bands;
  };
  struct Counts {
    int calls = 0;
    double pixels = 0;  // logical pixels drawn, counted once per draw
  };

  explicit LayerCache(SDL_Renderer* renderer);
  ~LayerCache();
  LayerCache(const LayerCache&) = delete;
  LayerCache& operator=(const LayerCache&) = delete;

  void Add(Draw d) { draws_.push_back(std::move(d)); }
  // Draws the recorded frame on a logical screen of width x height and forgets it.
  Counts Finish(float width, float height);
  // Forgets the kept draws (a texture they name may be gone or rewritten).
  void Drop() { kept_.clear(); }
  // With false every draw is drawn as recorded and the kept draws are left as they are, so a frame
  // can be drawn whole for comparison between two frames drawn over them.
  void SetEnabled(bool on) { enabled_ = on; }
  // Whether the last frame was drawn over the kept texture, and how often it was made.
  bool LastFrameKept() const { return lastKept_; }
  int Builds() const { return builds_; }

 private:
  struct Box {
    float x0, y0, x1, y1;
  };
  Box Bounds(const Draw& d) const;
  bool CoversOutput(const Draw& d) const;
  void Execute(const Draw& d, Counts& counts) const;
  bool Build(const std::vector<char>& keep);

  SDL_Renderer* renderer_;
  std::vector<Draw> draws_;
  std::vector<std::uint64_t> hashes_;
  std::vector<std::uint64_t> previous_;   // last frame's draws, sorted
  std::vector<std::uint64_t> candidate_;  // last frame's keepable draws, in order
  std::vector<std::uint64_t> kept_;       // the draws in the texture, in order
  SDL_Texture* texture_ = nullptr;
  int textureW_ = 0, textureH_ = 0;
  float width_ = 0, height_ = 0;
  bool enabled_ = true;
  bool unavailable_ = false;  // the renderer cannot draw into a texture
  bool lastKept_ = false;
  int builds_ = 0;
};

}  // namespace engine::sdl
