// The text cache's shortcuts draw what the font library's plain way draws, to the byte: one face
// set to each label's size and outline, the one-line rendering in place of the wrapped one; and
// its fonts come from the assets, else the system's copy, else labels are skipped, each with one
// log line.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/log.h"
#include "platform/sdl/file_view.h"
#include "platform/sdl/sdl_files.h"
#include "platform/sdl/text_cache.h"
#include "sdl_fixture.h"

using engine::sdl::TextCache;

namespace {

const std::string kRegular = "fonts/DejaVuSans.ttf";
const std::string kBold = "fonts/DejaVuSans-Bold.ttf";
constexpr SDL_Color kInk{40, 60, 200, 255};

// Both null, or the same size and the same bytes in every row.
::testing::AssertionResult SamePicture(SDL_Surface* a, SDL_Surface* b) {
  // Two nulls pass, since both ways then agree that there is no picture; one null alone fails.
  if (a == nullptr || b == nullptr) {
    if (a == b) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << (a == nullptr ? "first" : "second") << " is missing";
  }
  // Size and format must agree before any bytes are read: the loop below uses the first picture's
  // width, height and pixel size for both.
  if (a->w != b->w || a->h != b->h || a->format->format != b->format->format)
    return ::testing::AssertionFailure() << a->w << "x" << a->h << " against " << b->w << "x" << b->h;
  const int rowBytes = a->w * a->format->BytesPerPixel;
  // Rows are compared one at a time because a surface's pitch may be longer than its pixels, and
  // the padding between rows may differ in equal pictures.
  for (int y = 0; y < a->h; ++y)
    if (std::memcmp(static_cast<const char*>(a->pixels) + y * a->pitch, static_cast<const char*>(b->pixels) + y * b->pitch,
                    static_cast<size_t>(rowBytes)) != 0)
      return ::testing::AssertionFailure() << "row " << y << " differs";
  return ::testing::AssertionSuccess();
}

// Starts and stops the font library around each test. Fonts from Open belong to the fixture: tests
// must not close them, and TearDown closes them before TTF_Quit, after which a font may no longer
// be touched. Surfaces from Wrapped belong to the caller.
class TextCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::UseDummyDrivers();
    ASSERT_EQ(TTF_Init(), 0) << TTF_GetError();
  }
  void TearDown() override {
    for (TTF_Font* f : opened_) TTF_CloseFont(f);
    TTF_Quit();
  }
  // A face opened as the cache opens its own: light hinting, then the size and outline asked for.
  TTF_Font* Open(const std::string& address, int size, int outline = 0) {
    TTF_Font* f = TTF_OpenFont((std::string(QUILLORY_ASSETS_DIR) + "/" + address).c_str(), size);
    EXPECT_NE(f, nullptr) << TTF_GetError();
    if (f == nullptr) return nullptr;
    TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
    if (outline > 0) TTF_SetFontOutline(f, outline);
    opened_.push_back(f);
    return f;
  }
  static SDL_Surface* Wrapped(TTF_Font* f, const std::string& text, int wrap, int align) {
    // Alignment is state kept on the font, not an argument of the render call, so it is set every
    // time; otherwise a shared font would carry over the last one.
    TTF_SetFontWrappedAlign(f, align);
    return TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), kInk, static_cast<Uint32>(wrap));
  }
  std::vector<TTF_Font*> opened_;
};

TEST_F(TextCacheTest, TheOneLineRenderingIsTheWrappedRenderingsPictureWhereverItIsTaken) {
  // Short and long captions, spaces at either end (a tab is drawn as spaces), accents, a newline;
  // every alignment; no wrap, and wrap widths around the text's own width, where a line breaks
  // and where a centred or right-aligned label fills the width.
  const std::vector<std::string> texts = {"I", "Play", "Daily puzzle done", "Thursday, December 24, 2026", "+25",
                                          "Share ", "   Quit", "Café", "Hint 60", "Two\nlines"};
  const int aligns[] = {TTF_WRAPPED_ALIGN_LEFT, TTF_WRAPPED_ALIGN_CENTER, TTF_WRAPPED_ALIGN_RIGHT};
  struct Setting {
    const std::string* font;
    int size, outline;
  };
  const Setting settings[] = {{&kBold, 36, 0}, {&kRegular, 20, 0}, {&kBold, 85, 0}, {&kBold, 42, 3}};
  int oneLine = 0;
  for (const Setting& s : settings) {
    TTF_Font* f = Open(*s.font, s.size, s.outline);
    ASSERT_NE(f, nullptr);
    for (const std::string& text : texts) {
      int w = 0, h = 0;
      ASSERT_EQ(TTF_SizeUTF8(f, text.c_str(), &w, &h), 0);
      for (int align : aligns)
        for (int wrap : {0, w / 2, w - 1, w, w + 1, w + 2, w + 3, 2 * w + 40}) {
          SCOPED_TRACE("\"" + text + "\" at " + std::to_string(s.size) + " outline " + std::to_string(s.outline) +
                       ", align " + std::to_string(align) + ", wrap " + std::to_string(wrap));
          SDL_Surface* expected = Wrapped(f, text, wrap, align);
          SDL_Surface* got = TextCache::RenderGlyphs(f, text, kInk, wrap, align);
          EXPECT_TRUE(SamePicture(got, expected));
          // Tallies, from the inputs, the settings where one line can stand for the wrapped
          // picture: no wrap, or left-aligned with at least 2 pixels to spare. That is 9 texts
          // without a newline, 4 settings and 6 pairs of alignment and wrap (3 at no wrap; left at
          // w + 2, w + 3 and 2w + 40), 216 in all.
          if (text.find('\n') == std::string::npos && (wrap == 0 || (align == TTF_WRAPPED_ALIGN_LEFT && wrap > w + 1)))
            ++oneLine;
          SDL_FreeSurface(got);
          SDL_FreeSurface(expected);
        }
    }
  }
  EXPECT_GT(oneLine, 100);  // the shortcut was taken, not only the library's own path
}

TEST_F(TextCacheTest, OneFaceSetToEachSizeAndOutlineDrawsAsAFaceOpenedAtIt) {
  // The order a screen asks for them: sizes up and down, an outline on and off, a size again.
  struct Step {
    int size, outline;
  };
  const Step steps[] = {{100, 0}, {56, 0}, {36, 0}, {56, 0}, {42, 3}, {42, 0}, {20, 0}, {85, 6}, {13, 0}, {100, 0}};
  for (const std::string* address : {&kBold, &kRegular}) {
    // 16 is none of the sizes in steps, so every size drawn has to come from TTF_SetFontSize.
    TTF_Font* shared = Open(*address, 16);
    ASSERT_NE(shared, nullptr);
    for (const Step& s : steps) {
      SCOPED_TRACE(*address + " at " + std::to_string(s.size) + " outline " + std::to_string(s.outline));
      ASSERT_EQ(TTF_SetFontSize(shared, s.size), 0);
      // Set even when 0: the outline of 3 from the first step at 42 would otherwise stay on for
      // the next, which has the same size and no outline.
      TTF_SetFontOutline(shared, s.outline);
      TTF_Font* fresh = Open(*address, s.size, s.outline);
      ASSERT_NE(fresh, nullptr);
      EXPECT_EQ(TTF_FontLineSkip(shared), TTF_FontLineSkip(fresh));
      for (const char* text : {"Quillory", "Well done! Level 12", "AVOW WAVY"}) {
        SDL_Surface* a = Wrapped(shared, text, 0, TTF_WRAPPED_ALIGN_CENTER);
        SDL_Surface* b = Wrapped(fresh, text, 0, TTF_WRAPPED_ALIGN_CENTER);
        EXPECT_TRUE(SamePicture(a, b)) << text;
        SDL_FreeSurface(a);
        SDL_FreeSurface(b);
      }
    }
  }
}

// A text cache on a small offscreen picture, reading its fonts from an assets folder.
struct CacheOnAFolder {
  explicit CacheOnAFolder(const std::filesystem::path& assets, const std::string& regular = kRegular,
                          const std::string& bold = kBold)
      : files(assets.string(), sdltest::FreshFolder("text-cache-data").string()),
        surface(SDL_CreateRGBSurfaceWithFormat(0, 64, 64, 32, SDL_PIXELFORMAT_ARGB8888)),
        renderer(SDL_CreateSoftwareRenderer(surface)),
        cache(std::make_unique<TextCache>(renderer, files, regular, bold)) {}
  // The cache goes first, as its textures belong to the renderer; then the renderer, which draws
  // into the surface; then the surface. Left to its member destructor, the cache would go only
  // after this body had destroyed the renderer.
  ~CacheOnAFolder() {
    cache.reset();
    SDL_DestroyRenderer(renderer);
    SDL_FreeSurface(surface);
  }
  engine::sdl::TextImage Label(bool bold) {
    return cache->Get("Play", 36, engine::Color::White(), bold, 0, TTF_WRAPPED_ALIGN_CENTER, engine::Color{0, 0, 0, 0});
  }
  // Members are initialised in this order, whatever the constructor's list says: the renderer
  // needs the surface, and the cache needs both the renderer and the files.
  engine::sdl::SdlFileSystem files;
  SDL_Surface* surface;
  SDL_Renderer* renderer;
  std::unique_ptr<TextCache> cache;
};

int Count(const engine::LogCapture& cap, engine::LogLevel level) {
  int n = 0;
  for (const auto& l : cap.Lines()) n += l.level == level;
  return n;
}

TEST_F(TextCacheTest, AMissingOrDamagedFontFallsBackToTheSystemsCopyOrSkipsLabelsWithOneLogLine) {
  const auto assets = sdltest::FreshFolder("text-cache-assets");
  std::filesystem::create_directories(assets / "fonts");
  // The stream is a temporary, closed at the end of the statement, so the bytes are written out
  // before a cache opens the file. The fonts folder must already exist.
  auto put = [&](const std::string& address, const std::string& bytes) {
    std::ofstream(assets / address, std::ios::binary) << bytes;
  };
  struct Case {
    const char* name;
    std::function<void()> prepare;
    std::string regular, bold;
    int warnings, errors;
    bool labels;
  };
  // Each prepare runs later, in the loop, on a freshly emptied fonts folder. Cases that fall back
  // to the system's fonts need them installed on the machine running the test. An empty file is
  // passed over without a warning, while 4096 bytes that are no font bring one.
  const Case cases[] = {
      {"the packaged fonts", [&] { std::filesystem::copy(QUILLORY_ASSETS_DIR "/fonts", assets / "fonts"); },
       kRegular, kBold, 0, 0, true},
      {"no fonts among the assets: the system's", [] {}, kRegular, kBold, 0, 0, true},
      {"an empty font file: the system's", [&] { put(kRegular, ""); }, kRegular, kBold, 0, 0, true},
      {"a damaged font file: the system's, said once", [&] { put(kRegular, std::string(4096, 'x')); },
       kRegular, kBold, 1, 0, true},
      {"a folder where the font should be: the system's", [&] { std::filesystem::create_directories(assets / kRegular); },
       kRegular, kBold, 0, 0, true},
      {"no bold font anywhere: the regular, said once", [] {}, kRegular, "fonts/NoSuchFont-Bold.ttf", 1, 0, true},
      {"no font anywhere: no labels, said once", [] {}, "fonts/NoSuchFont.ttf", "fonts/NoSuchFont-Bold.ttf", 0, 1,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::filesystem::remove_all(assets / "fonts");
    std::filesystem::create_directories(assets / "fonts");
    c.prepare();
    // Set up before the cache, so that messages logged while it is built are counted too, and anew
    // for each case, so that counts do not add up.
    engine::LogCapture cap;
    CacheOnAFolder on(assets, c.regular, c.bold);
    EXPECT_EQ(on.cache->HasFont(), c.labels);
    // Both labels are asked for before the counting: with no font at all two labels are skipped,
    // yet one error is expected.
    const engine::sdl::TextImage plain = on.Label(false), bold = on.Label(true);
    EXPECT_EQ(plain.texture != nullptr, c.labels);
    EXPECT_EQ(bold.texture != nullptr, c.labels);
    EXPECT_EQ(Count(cap, engine::LogLevel::Warning), c.warnings) << ::testing::PrintToString(cap.Texts());
    EXPECT_EQ(Count(cap, engine::LogLevel::Error), c.errors) << ::testing::PrintToString(cap.Texts());
    if (c.labels) {
      // Widths tell which font was used: the same caption at the same size comes out wider in the
      // bold face.
      if (c.bold == kBold) {
        EXPECT_GT(bold.width, plain.width);
      } else {
        EXPECT_EQ(bold.width, plain.width);  // set in the regular font
      }
    }
  }
}

TEST(FileView, HoldsTheFilesBytesAndNothingForAMissingOrEmptyFile) {
  const auto dir = sdltest::FreshFolder("file-view");
  // The length is given because the literal holds a null: 4 + 1 + 4 = 9 bytes, where a plain
  // conversion would stop after "font". The file is 10009 bytes in all.
  const std::string bytes = std::string("font\0data", 9) + std::string(10000, 'q');
  std::ofstream(dir / "a.bin", std::ios::binary) << bytes;
  std::ofstream(dir / "empty.bin", std::ios::binary);
  auto view = engine::sdl::FileView::Open((dir / "a.bin").string());
  ASSERT_NE(view, nullptr);
  ASSERT_EQ(view->Size(), bytes.size());
  EXPECT_EQ(std::memcmp(view->Data(), bytes.data(), bytes.size()), 0);
  EXPECT_EQ(engine::sdl::FileView::Open((dir / "missing.bin").string()), nullptr);
  EXPECT_EQ(engine::sdl::FileView::Open((dir / "empty.bin").string()), nullptr);
}

}  // namespace
