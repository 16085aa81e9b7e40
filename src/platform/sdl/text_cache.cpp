#include "text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "platform/log.h"

namespace engine::sdl {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
std::uint32_t Pack(Color c) {
  return (std::uint32_t{Byte(c.r)} << 24) | (std::uint32_t{Byte(c.g)} << 16) | (std::uint32_t{Byte(c.b)} << 8) |
         Byte(c.a);
}
SDL_Color ToSdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), 255}; }

Bytes LoadFont(const FileSystem& files, const std::string& address) {
  if (auto b = files.ReadAsset(address)) return *b;
  const std::string name = address.substr(address.find_last_of('/') + 1);
  // The system folder the build found the fonts in (through fontconfig), for a run whose assets lack them.
  if (auto b = files.ReadAllBytes(std::string(QUILLORY_SYSTEM_FONT_DIR) + "/" + name)) return *b;
  return {};
}
constexpr std::uint64_t kKeepFrames = 600;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const FileSystem& files, const std::string& regular, const std::string& bold)
    : renderer_(renderer) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("text: cannot start the font library: ") + TTF_GetError());
    return;
  }
  regular_ = LoadFont(files, regular);
  bold_ = LoadFont(files, bold);
  if (regular_.empty()) Log::Error("text: the font " + regular + " is missing; labels are not drawn");
  if (bold_.empty()) bold_ = regular_;
}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.image.texture);
  for (auto& [k, f] : fonts_)
    if (f != nullptr) TTF_CloseFont(f);
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
  const auto key = std::make_tuple(pixelSize, bold, outline);
  auto it = fonts_.find(key);
  if (it != fonts_.end()) return it->second;
  const Bytes& data = bold ? bold_ : regular_;
  TTF_Font* font = nullptr;
  if (!data.empty()) {
    SDL_RWops* rw = SDL_RWFromConstMem(data.data(), static_cast<int>(data.size()));
    font = TTF_OpenFontRW(rw, 1, pixelSize);
    if (font == nullptr) {
      Log::Error(std::string("text: cannot open the font: ") + TTF_GetError());
    } else {
      TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
      if (outline > 0) TTF_SetFontOutline(font, outline);
    }
  }
  fonts_[key] = font;
  return font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* f = Font(pixelSize, bold, 0);
  return f != nullptr ? TTF_FontLineSkip(f) : pixelSize;
}

TextImage TextCache::Get(const std::string& text, int pixelSize, Color color, bool bold, int wrapWidth, int align,
                         Color outline) {
  if (text.empty() || regular_.empty()) return {};
  pixelSize = std::clamp(pixelSize, 4, 400);
  wrapWidth = std::max(0, wrapWidth);
  const bool outlined = outline.a > 0.01f;
  const Key key{text, pixelSize, Pack(color.WithAlpha(1)), bold, wrapWidth, align, outlined ? Pack(outline) : 0u};
  auto it = entries_.find(key);
  if (it != entries_.end()) {
    it->second.lastUsed = frame_;
    return it->second.image;
  }
  TTF_Font* font = Font(pixelSize, bold, 0);
  if (font == nullptr) return {};
  TTF_SetFontWrappedAlign(font, align);
  SDL_Surface* glyphs = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), ToSdl(color), static_cast<Uint32>(wrapWidth));
  if (glyphs == nullptr) {
    Log::Warning(std::string("text: cannot draw \"") + text + "\": " + TTF_GetError());
    entries_[key] = Entry{{}, frame_};
    return {};
  }
  SDL_Surface* finalSurface = glyphs;
  if (outlined) {
    // The outline font's glyphs are wider by the outline on every side; the plain glyphs sit centred on them.
    const int width = std::max(1, pixelSize / 14);
    TTF_Font* ofont = Font(pixelSize, bold, width);
    if (ofont != nullptr) {
      TTF_SetFontWrappedAlign(ofont, align);
      SDL_Surface* back = TTF_RenderUTF8_Blended_Wrapped(ofont, text.c_str(), ToSdl(outline),
                                                         static_cast<Uint32>(wrapWidth > 0 ? wrapWidth + 2 * width : 0));
      if (back != nullptr) {
        SDL_SetSurfaceBlendMode(glyphs, SDL_BLENDMODE_BLEND);
        SDL_Rect at{width, width, glyphs->w, glyphs->h};
        SDL_BlitSurface(glyphs, nullptr, back, &at);
        SDL_FreeSurface(glyphs);
        finalSurface = back;
      }
    }
  }
  TextImage image;
  image.texture = SDL_CreateTextureFromSurface(renderer_, finalSurface);
  image.width = finalSurface->w;
  image.height = finalSurface->h;
  SDL_FreeSurface(finalSurface);
  if (image.texture != nullptr) {
    SDL_SetTextureBlendMode(image.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(image.texture, SDL_ScaleModeLinear);
  }
  entries_[key] = Entry{image, frame_};
  return image;
}

bool TextCache::EndFrame() {
  ++frame_;
  if (frame_ % 120 != 0) return false;
  bool dropped = false;
  for (auto it = entries_.begin(); it != entries_.end();) {
    if (frame_ - it->second.lastUsed > kKeepFrames) {
      if (it->second.image.texture != nullptr) SDL_DestroyTexture(it->second.image.texture);
      it = entries_.erase(it);
      dropped = true;
    } else {
      ++it;
    }
  }
  return dropped;
}

}  // namespace engine::sdl
