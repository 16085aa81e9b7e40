#pragma once
// Plays the game as a player's finger would: taps on named objects and words spelled by dragging
// across the wheel's letters. The one driver of the program's scripted actions, the headless
// autoplay, the tests, the soak test and the benchmarks; it works on any backend through the
// backend's gesture calls.
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine.h"
#include "platform/gesture.h"
#include "platform/headless/headless_platform.h"
#include "platform/input.h"
#include "platform/math.h"

namespace scenes {

class GameDriver {
 public:
  // `frameStep` is the seconds one step of the gestures' frame call runs.
  GameDriver(engine::Engine& engine, engine::GestureDriver gestures, double frameStep, int framesPerLeg = 3);
  explicit GameDriver(engine::headless::HeadlessPlatform& platform, int framesPerLeg = 3);

  engine::Engine& GetEngine() const { return engine_; }

  // --- looking
  // The active object of that name in the running scenes, or null.
  engine::GameObject* Shown(const std::string& name) const;
  bool IsShown(const std::string& name) const { return Shown(name) != nullptr; }
  // The centre of a UI object's rectangle on screen.
  bool ScreenCentre(const std::string& name, engine::Vec2& out) const;
  int ActiveSceneNumber() const;
  // Why the last call that returned false failed.
  const std::string& LastError() const { return error_; }

  // --- acting
  void Step(int frames = 1) const;
  void Advance(double seconds) const { Step(FramesIn(seconds)); }
  int FramesIn(double seconds) const;
  void TapAt(engine::Vec2 at) const { gestures_.Tap(at); }
  // How long a tap waits for its button, as a finger would: a panel closing over it, or a screen
  // sliding in, is waited out.
  static constexpr double kTapWaitSeconds = 5.0;
  // Taps the centre of a shown, usable button once nothing covers it there, running frames until
  // then (none when it is ready at once); false (with the reason) when it is not ready in time.
  bool Tap(const std::string& name, double maxWaitSeconds = kTapWaitSeconds);
  // Key down in the next frame, up in the one after; runs both.
  void PressKey(engine::Key key) const;
  // Runs frames until the condition holds or the seconds run out; true when it held.
  bool WaitUntil(const std::function<bool()>& condition, double maxSeconds) const;

  // --- the wheel
  struct WheelLetter {
    char letter;      // upper case
    engine::Vec2 at;  // its centre on screen, through the scene's camera
  };
  // The shown letters of the wheel as they stand now, in wheel order; empty (with LastError) when
  // there is no wheel or no camera.
  std::vector<WheelLetter> WheelLetters();
  // The screen points that spell the word on the wheel as it stands: the first letter, then by
  // way of the wheel's centre (the letters' mean) to each next letter, so no other letter is
  // brushed; each letter used once. Nullopt when the wheel lacks a free letter for the word.
  std::optional<std::vector<engine::Vec2>> SpellPath(const std::string& word);
  // The centres of a free letter for each character of the word, in order; nullopt as above.
  std::optional<std::vector<engine::Vec2>> LetterPoints(const std::string& word);
  // Presses on the first letter, moves through the path `framesPerLeg` frames a leg, releases on
  // the last letter, then runs `settleFrames` frames for the word play to judge the word.
  bool Spell(const std::string& word, int settleFrames = 2);
  // With "Tap letters" on: taps the word's letters one by one, then sends it by tapping the last
  // letter again (or the check button in the wheel's middle, `withCheck`), then runs
  // `settleFrames` frames; false when the wheel lacks a letter.
  bool SpellByTaps(const std::string& word, bool withCheck = false, int settleFrames = 2);
  // Spells every answer of the running level whose boxes are not all filled yet, in slot order,
  // with `settleFrames` frames after each; the number spelled, or -1 when no level is running or a
  // word could not be spelled. Stops early when the game is asked to quit.
  int PlayLevel(int settleFrames = 2);
  // The running level's answers in slot order, each with whether its boxes are all filled; empty
  // when no level is running.
  struct Answer {
    std::string word;
    bool filled;
  };
  std::vector<Answer> Answers() const;

 private:
  engine::Engine& engine_;
  engine::GestureDriver gestures_;
  double frameStep_;
  int framesPerLeg_;
  std::string error_;

  // Whether a press at the button's centre would reach it now; the reason in error_ when not.
  bool ReadyToTap(const std::string& name, engine::Vec2& at);
};

}  // namespace scenes
