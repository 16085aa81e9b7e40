#pragma once
// The game's look and sound: named sprites drawn by our own code, the palette and the synthesised
// sounds. The same name always returns the same asset, so sprites can be compared by identity
// (a box shows the filled sprite exactly when its sprite is Sprite("box_filled")).
#include <algorithm>
#include <future>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/files.h"
#include "platform/math.h"

namespace scenes {

struct Palette {
  engine::Color background = engine::Color::Rgb(28, 34, 64);
  engine::Color backgroundTop = engine::Color::Rgb(52, 72, 140);
  engine::Color panel = engine::Color::Rgb(246, 242, 232);
  engine::Color panelText = engine::Color::Rgb(40, 40, 56);
  engine::Color accent = engine::Color::Rgb(255, 178, 62);
  engine::Color accentDark = engine::Color::Rgb(204, 120, 30);
  engine::Color text = engine::Color::Rgb(250, 250, 255);
  engine::Color textDim = engine::Color::Rgb(190, 196, 220);
  engine::Color boxEmpty = engine::Color::Rgb(236, 238, 248);
  engine::Color boxFilled = engine::Color::Rgb(255, 196, 92);
  engine::Color letter = engine::Color::Rgb(44, 48, 80);
  engine::Color link = engine::Color::Rgb(255, 140, 60);
  engine::Color error = engine::Color::Rgb(232, 72, 72);
  engine::Color locked = engine::Color::Rgb(120, 126, 150);
  engine::Color diamond = engine::Color::Rgb(90, 210, 250);
  engine::Color note = engine::Color::Rgb(84, 88, 112);  // small print on a light card
};

// The high-contrast look: near-black grounds, white or black text only, one strong yellow.
Palette HighContrastPalette();

// How the player asked the game to look (the "High contrast" and "Large text" settings).
struct Look {
  bool highContrast = false;
  bool largeText = false;
};

class Theme {
 public:
  static Theme& Get();

  // A named sprite; an unknown name logs one line and gets a plain white square of that name.
  engine::SpritePtr Sprite(const std::string& name);
  // The sprite in a category's own accent ("board", "wheel", "button" for "intermediate"); an
  // unknown category gets the game's own look.
  engine::SpritePtr Sprite(const std::string& name, const std::string& category);
  // A category's accent, and the darker shade its buttons' lower edge takes.
  struct Accent {
    engine::Color light, dark;
  };
  Accent CategoryAccent(const std::string& category) const;
  // A named sound: "click", "wordclick", "buzzer", "boxfill", "levelcomplete", "music", read from
  // the packaged assets (sounds/<name>.wav, made at build time); a missing or broken file logs one
  // line and gives a short silence.
  engine::AudioClipPtr Clip(const std::string& name, const engine::FileSystem& files);
  const Palette& Colors() const { return look_.highContrast ? contrast_ : palette_; }
  // Drops every sprite and sound made so far, so the next scene makes its own (a new launch in the
  // same process: tests of what a start-up makes).
  void Forget();
  // While one lives (a scene being built), sprites of the default look that the build made into
  // the packaged assets (sprites/<name>.png, drawn by tools/icongen from this theme) are read
  // from there instead of being painted; a sprite asked for outside one is painted as before.
  class AssetsScope {
   public:
    explicit AssetsScope(const engine::FileSystem& files);
    ~AssetsScope();
    AssetsScope(const AssetsScope&) = delete;
    AssetsScope& operator=(const AssetsScope&) = delete;

   private:
    const engine::FileSystem* previous_;
  };
  // Whether the sprite of this name (in the current look) was read from the packaged assets.
  bool FromAssets(const std::string& name);
  // Reads the packaged pictures of the named sprites ("button@daily" for a category's) now, and
  // decodes them beside the frames (engine::StartAside), so the first frame that shows them finds
  // their pixels ready; a sprite of one of these names made later in a scope takes its picture from
  // here. Only the default look's sprites are packaged: in high contrast it does nothing.
  void ReadAhead(const engine::FileSystem& files, const std::vector<std::string>& names);
  // Whether the sprite of this name took its picture from a read-ahead; the names read ahead that no
  // sprite has taken yet.
  bool WasReadAhead(const std::string& name);
  std::vector<std::string> ReadAheadUntaken();
  // A packaged picture decoded, or why it could not be.
  struct Decoded {
    std::vector<std::uint8_t> pixels;
    int width = 0, height = 0;
    std::string error;
  };
  // Picks the look for the scenes built from now on; sprites are kept per look.
  void UseLook(Look look) { look_ = look; }
  const Look& CurrentLook() const { return look_; }
  // A caption's size in the current look: about 1.3 times as large with Large text.
  int TextSize(int pixels) const { return TextSize(pixels, kLargeTextScale); }
  // For a caption whose room lets it grow less than the others: at most `most` times.
  int TextSize(int pixels, float most) const {
    return look_.largeText ? static_cast<int>(pixels * std::min(most, kLargeTextScale) + 0.5f) : pixels;
  }
  bool Large() const { return look_.largeText; }
  static constexpr float kLargeTextScale = 1.3f;
  // Folder of the shipped fonts, relative to the assets folder.
  static constexpr const char* kFont = "fonts/DejaVuSans.ttf";
  static constexpr const char* kBoldFont = "fonts/DejaVuSans-Bold.ttf";
  // The shadow margin round a raised box's picture (a grid box, a panel, a button): drawn
  // nine-sliced, it stays this many screen pixels wide at any size.
  static constexpr int kRaisedBoxPad = 6;

 private:
  Theme() = default;
  engine::SpritePtr Make(const std::string& name);
  engine::SpritePtr MakeHighContrast(const std::string& name);
  engine::SpritePtr MakeAccented(const std::string& name, const Accent& accent);
  // `painted` read from its packaged picture when the assets in scope hold one.
  engine::SpritePtr FromPackaged(engine::SpritePtr painted);
  struct ReadAheadPicture {
    std::shared_future<std::shared_ptr<std::vector<Decoded>>> batch;
    size_t index = 0;
  };
  std::string Key(const std::string& name) const { return look_.highContrast ? "hc:" + name : name; }
  Palette palette_;
  Palette contrast_ = HighContrastPalette();
  Look look_;
  std::mutex mutex_;
  std::map<std::string, engine::SpritePtr> sprites_;
  std::map<std::string, engine::AudioClipPtr> clips_;
  const engine::FileSystem* files_ = nullptr;  // the assets of the scene being built
  std::set<std::string> fromAssets_;
  std::map<std::string, ReadAheadPicture> readAhead_;  // not taken yet
  std::set<std::string> wasReadAhead_;
};

}  // namespace scenes
