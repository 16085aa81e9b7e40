#pragma once
// Text with SDL2_ttf: fonts opened once per size from the packaged font files, and rendered labels
// kept as textures keyed by text, size, colour, weight, wrap width and outline, so a label that
// does not change costs one texture copy a frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include "platform/files.h"
#include "platform/math.h"

struct SDL_Renderer;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // texture pixels
};

class TextCache {
 public:
  // Reads the regular and bold font through the file system (packaged assets), falling back to the
  // system's copy of the same fonts; with neither, labels are skipped after one log line.
  TextCache(SDL_Renderer* renderer, const FileSystem& files, const std::string& regular, const std::string& bold);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool HasFont() const { return !regular_.empty(); }
  // The label rendered at `pixelSize`; wrapWidth > 0 wraps at that many pixels. The colour's alpha
  // is not part of the key: callers fade with the texture's alpha modulation.
  TextImage Get(const std::string& text, int pixelSize, Color color, bool bold, int wrapWidth, int align,
                Color outline);
  // Drops labels unused for a while; true when it dropped any.
  bool EndFrame();
  size_t Size() const { return entries_.size(); }
  // Line height of the font at a size, in pixels.
  int LineHeight(int pixelSize, bool bold);

 private:
  using Key = std::tuple<std::string, int, std::uint32_t, bool, int, int, std::uint32_t>;
  struct Entry {
    TextImage image;
    std::uint64_t lastUsed = 0;
  };
  TTF_Font* Font(int pixelSize, bool bold, int outline);

  SDL_Renderer* renderer_;
  Bytes regular_, bold_;
  std::map<std::tuple<int, bool, int>, TTF_Font*> fonts_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::sdl
