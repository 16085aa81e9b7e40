#include "text_cache.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <climits>
#include <cmath>

#include "platform/log.h"
#include "file_view.h"
#include "sdl_files.h"

namespace engine::sdl {

namespace {
std::uint8_t Byte(float v) { return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); }
std::uint32_t Pack(Color c) {
  return (std::uint32_t{Byte(c.r)} << 24) | (std::uint32_t{Byte(c.g)} << 16) | (std::uint32_t{Byte(c.b)} << 8) |
         Byte(c.a);
}
SDL_Color ToSdl(Color c) { return SDL_Color{Byte(c.r), Byte(c.g), Byte(c.b), 255}; }

// The size a face is opened at; every label sets its own before drawing.
constexpr int kOpeningSize = 16;

constexpr std::uint64_t kKeepFrames = 600;
}  // namespace

TextCache::TextCache(SDL_Renderer* renderer, const SdlFileSystem& files, const std::string& regular,
                     const std::string& bold)
    : renderer_(renderer) {
  if (TTF_WasInit() == 0 && TTF_Init() != 0) {
    Log::Error(std::string("text: cannot start the font library: ") + TTF_GetError());
    return;
  }
  std::string why;
  if (!Open(regular_, files, regular, why)) {
    Log::Error("text: the font " + regular + " is " + why + "; labels are not drawn");
    return;
  }
  if (!Open(bold_, files, bold, why))
    Log::Warning("text: the font " + bold + " is " + why + "; bold labels are set in the regular font");
}

TextCache::~TextCache() {
  for (auto& [k, e] : entries_) SDL_DestroyTexture(e.image.texture);
  for (Face* f : {&regular_, &bold_})
    if (f->font != nullptr) TTF_CloseFont(f->font);  // before its file goes
}

bool TextCache::Open(Face& face, const SdlFileSystem& files, const std::string& address, std::string& why) {
  // The packaged font, else the system's copy in the folder the build found the fonts in (through
  // fontconfig), for a run whose assets lack it or hold a damaged one.
  const std::string name = address.substr(address.find_last_of('/') + 1);
  why = "missing";
  for (const std::string& path : {files.AssetPath(address), std::string(QUILLORY_SYSTEM_FONT_DIR) + "/" + name}) {
    std::unique_ptr<FileView> file = FileView::Open(path);
    if (!file) continue;
    if (file->Size() > static_cast<size_t>(INT_MAX)) {
      why = "too large";
      continue;
    }
    // The face reads the font where it lies: only the tables and glyphs in use are ever loaded.
    SDL_RWops* rw = SDL_RWFromConstMem(file->Data(), static_cast<int>(file->Size()));
    TTF_Font* font = TTF_OpenFontRW(rw, 1, kOpeningSize);
    if (font == nullptr) {
      why = std::string("unreadable (") + TTF_GetError() + ")";
      continue;
    }
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    if (why != "missing") Log::Warning("text: the font " + address + " is " + why + "; using " + path);
    face.file = std::move(file);
    face.font = font;
    face.size = kOpeningSize;
    return true;
  }
  return false;
}

TTF_Font* TextCache::Font(int pixelSize, bool bold, int outline) {
  Face& face = bold && bold_.font != nullptr ? bold_ : regular_;
  if (face.font == nullptr) return nullptr;
  if (face.size != pixelSize) {
    if (TTF_SetFontSize(face.font, pixelSize) != 0) {
      Log::Warning("text: cannot set the font to " + std::to_string(pixelSize) + " pixels: " + TTF_GetError());
      face.size = 0;  // unknown: the next label sets its size again
      return nullptr;
    }
    face.size = pixelSize;
  }
  if (face.outline != outline) {
    TTF_SetFontOutline(face.font, outline);
    face.outline = outline;
  }
  return face.font;
}

int TextCache::LineHeight(int pixelSize, bool bold) {
  TTF_Font* f = Font(pixelSize, bold, 0);
  return f != nullptr ? TTF_FontLineSkip(f) : pixelSize;
}

SDL_Surface* TextCache::RenderGlyphs(TTF_Font* font, const std::string& text, const SDL_Color& color, int wrapWidth,
                                     int align) {
  wrapWidth = std::max(0, wrapWidth);
  if (text.find_first_of("\n\r") == std::string::npos) {
    if (wrapWidth == 0) return TTF_RenderUTF8_Blended(font, text.c_str(), color);
    // A wrapped label breaks its line where the glyphs reach the wrap width, and a centred or
    // right-aligned one fills that width: only a left-aligned one a pixel clear of it is the
    // one-line picture.
    int w = 0, h = 0;
    if (align == TTF_WRAPPED_ALIGN_LEFT && TTF_SizeUTF8(font, text.c_str(), &w, &h) == 0 && w > 0 &&
        w + 1 < wrapWidth)
      return TTF_RenderUTF8_Blended(font, text.c_str(), color);
  }
  TTF_SetFontWrappedAlign(font, align);
  return TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), color, static_cast<Uint32>(wrapWidth));
}

TextImage TextCache::Get(const std::string& text, int pixelSize, Color color, bool bold, int wrapWidth, int align,
                         Color outline) {
  if (text.empty() || !HasFont()) return {};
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
  if (font == nullptr) {  // said once: the label is not tried again while it is shown
    entries_[key] = Entry{{}, frame_};
    return {};
  }
  SDL_Surface* glyphs = RenderGlyphs(font, text, ToSdl(color), wrapWidth, align);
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
      SDL_Surface* back = RenderGlyphs(ofont, text, ToSdl(outline), wrapWidth > 0 ? wrapWidth + 2 * width : 0, align);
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
