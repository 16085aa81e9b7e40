#pragma once
// Plays the game without a window: the real menus and the real wheel, driven by injected taps and
// drags on the virtual clock. `quillory --headless --autoplay --data DIR` runs every level of every
// category in order and prints one line per level.
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <map>
#include <string>
#include <vector>

#include "platform/headless/headless_platform.h"
#include "platform/math.h"

namespace scenes {

// Presses what a player would press, by the names of the scene's objects.
class GameDriver {
 public:
  explicit GameDriver(engine::headless::HeadlessPlatform& platform, int framesPerLeg = 3)
      : p_(platform), framesPerLeg_(framesPerLeg) {}

  // The active object of that name in the running scenes, or null.
  engine::GameObject* Shown(const std::string& name) const;
  bool IsShown(const std::string& name) const { return Shown(name) != nullptr; }
  // The centre of a UI object's rectangle on screen.
  bool ScreenCentre(const std::string& name, engine::Vec2& out) const;
  // Taps the centre of a shown, usable button; false (with a reason in LastError) when it cannot.
  bool Tap(const std::string& name);
  // Drags across the wheel's letters to spell the word, passing by the wheel's centre between
  // letters so no other letter is touched, then runs `settleFrames` frames for the word play to
  // evaluate it; false when the wheel lacks a letter.
  bool Spell(const std::string& word, int settleFrames = 2);
  // Runs frames until the condition holds or the seconds run out; true when it held.
  bool WaitUntil(const std::function<bool()>& condition, double maxSeconds);
  int ActiveSceneNumber() const;
  const std::string& LastError() const { return error_; }

 private:
  engine::headless::HeadlessPlatform& p_;
  int framesPerLeg_;
  std::string error_;
};

struct AutoplayOptions {
  std::string assetsFolder;  // packaged assets (ab.db, levels/)
  std::string dataFolder;    // the persistent data folder; a fresh one plays from the start
  std::uint64_t seed = 1;
  int framesPerLeg = 3;      // frames of each drag leg
  bool echoLog = false;      // also print the game's log
};

struct AutoplayReport {
  int completed = 0;
  int total = 0;
  std::map<std::string, int> progress;  // progress entry -> stored value
  int diamonds = 0;
  std::vector<std::string> lines;       // what was printed
};

// Plays every level; prints one line per level, then "completed N of M levels", the saved progress
// of each category and the diamond balance. Returns 0 when every level was completed.
int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out);
int RunHeadlessAutoplay(const AutoplayOptions& options, std::ostream& out, AutoplayReport& report);

}  // namespace scenes
