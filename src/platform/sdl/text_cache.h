#pragma once
// Text with SDL2_ttf: one face per weight, reading the packaged font file in place and set to each
// label's size as it is drawn, and rendered labels kept as textures keyed by text, size, colour,
// weight, wrap width and outline, so a label that does not change costs one texture copy a frame.
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "platform/math.h"

struct SDL_Color;
struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Texture;
typedef struct _TTF_Font TTF_Font;

namespace engine::sdl {

class FileView;
class SdlFileSystem;

struct TextImage {
  SDL_Texture* texture = nullptr;
  int width = 0, height = 0;  // texture pixels
};

class TextCache {
 public:
  // Opens the regular and bold font among the packaged assets, falling back to the system's copy
  // of the same fonts; with no regular font, labels are skipped after one log line, and with no
  // bold one, bold labels are set in the regular font.
  TextCache(SDL_Renderer* renderer, const SdlFileSystem& files, const std::string& regular, const std::string& bold);
  ~TextCache();
  TextCache(const TextCache&) = delete;
  TextCache& operator=(const TextCache&) = delete;

  bool HasFont() const { return regular_.font != nullptr; }
  // The label rendered at `pixelSize`; wrapWidth > 0 wraps at that many pixels. The colour's alpha
  // is not part of the key: callers fade with the texture's alpha modulation.
  TextImage Get(const std::string& text, int pixelSize, Color color, bool bold, int wrapWidth, int align,
                Color outline);
  // Drops labels unused for a while; true when it dropped any.
  bool EndFrame();
  size_t Size() const { return entries_.size(); }
  // Line height of the font at a size, in pixels.
  int LineHeight(int pixelSize, bool bold);

  // The glyphs of `text` in `font` as the font library's wrapped rendering sets them (lines broken at
  // newlines, and at spaces to fit wrapWidth when it is above 0, aligned by `align`), through its
  // one-line rendering where that is the same picture for a third of the work.
  static SDL_Surface* RenderGlyphs(TTF_Font* font, const std::string& text, const SDL_Color& color, int wrapWidth,
                                   int align);

 private:
  using Key = std::tuple<std::string, int, std::uint32_t, bool, int, int, std::uint32_t>;
  struct Entry {
    TextImage image;
    std::uint64_t lastUsed = 0;
  };
  // A face opened once and set to the size and outline of the label at hand: each face costs a
  // read of the font's tables, a shaping plan and the hinter's survey of the font, while a change
  // of size costs only the glyphs it had cached.
  struct Face {
    std::unique_ptr<FileView> file;  // the font's bytes, read by the face as it needs them
    TTF_Font* font = nullptr;
    int size = 0;
    int outline = 0;
  };
  // Opens the face of the font at `address`; false with the reason in `why` when it cannot.
  static bool Open(Face& face, const SdlFileSystem& files, const std::string& address, std::string& why);
  TTF_Font* Font(int pixelSize, bool bold, int outline);

  SDL_Renderer* renderer_;
  Face regular_, bold_;
  std::map<Key, Entry> entries_;
  std::uint64_t frame_ = 0;
};

}  // namespace engine::sdl
