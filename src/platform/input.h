#pragma once
// Pointer, keys and named buttons, sampled once per frame from the events the backend queued.
// Positions are logical screen pixels (720 x 1280 at 16:9; see ScreenShape), origin at the bottom-left.
#include <array>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/math.h"

namespace engine {

enum class Key {
  Unknown, Escape, Return, Space, Backspace,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down, LeftControl, LeftAlt,
  Count
};
// The key for a letter 'A'..'Z' (either case), Unknown otherwise.
Key KeyForLetter(char c);

// Pointer button 0 is the primary (left mouse, first touch), 1 the secondary.
// On a touch screen the first finger down is the pointer until it lifts. Another finger meanwhile
// (`finger` 1, 2, ...: the backend's number for it) never moves the pointer; it can only tap a
// button, and only while the pointer is not dragging across an area such as the letter wheel.
struct PointerDown { Vec2 position; int button = 0; int finger = 0; };
struct PointerMove { Vec2 position; };
struct PointerUp { Vec2 position; int button = 0; int finger = 0; };
// The press in progress is taken away before it is released (a cancelled touch, a missed lift):
// it ends as a focus change ends it, and a button under it is not clicked.
struct PointerCancel { int finger = 0; };
struct KeyDown { Key key; };
struct KeyUp { Key key; };
struct FocusChange { bool hasFocus; };
struct QuitRequest {};
// A phone sends the game to the background at any time (a call, the home key) and may end it there
// without a word; a desktop window that is minimised counts the same. The game is in the background
// from either "enter background" event until either "enter foreground" event.
enum class AppLifecycle { WillEnterBackground, DidEnterBackground, WillEnterForeground, DidEnterForeground };
struct LifecycleChange { AppLifecycle phase; };
using InputEvent =
    std::variant<PointerDown, PointerMove, PointerUp, PointerCancel, KeyDown, KeyUp, FocusChange, QuitRequest,
                 LifecycleChange>;
const char* ToString(AppLifecycle phase);
bool IsBackground(AppLifecycle phase);

class Input {
 public:
  // Engine-internal: applies the frame's events and works out what went down and up.
  void BeginFrame(const std::vector<InputEvent>& events);

  Vec2 PointerPosition() const { return pointer_; }
  bool GetMouseButtonDown(int button) const { return Valid(button) && down_[button]; }   // went down this frame
  bool GetMouseButton(int button) const { return Valid(button) && held_[button]; }       // is held
  bool GetMouseButtonUp(int button) const { return Valid(button) && up_[button]; }       // went up this frame
  bool GetKeyDown(Key key) const { return keysDown_[Index(key)]; }
  bool GetKey(Key key) const { return keysHeld_[Index(key)]; }
  bool GetKeyUp(Key key) const { return keysUp_[Index(key)]; }
  // "Fire1": primary pointer button or left control; "Fire2": secondary button or left alt.
  bool GetButton(std::string_view name) const;
  bool GetButtonDown(std::string_view name) const;
  // Focus changes this frame, in order (true: gained). An event that repeats the focus the game
  // already has is no change. Going to the background loses the focus.
  const std::vector<bool>& FocusChanges() const { return focusChanges_; }
  bool HasFocus() const { return hasFocus_; }
  // In the background pointer events are dropped, and a press in progress is cancelled.
  bool InBackground() const { return inBackground_; }
  bool QuitRequested() const { return quit_; }

  // Pointer transitions this frame in order, for the UI dispatch (a press and release in one frame).
  // A cancelled press (PointerCancel, or the game leaving with a press in progress) reads as a
  // transition with `cancel` set: the buttons are up without an "up this frame".
  struct PointerTransition { bool down; Vec2 position; int button; bool cancel = false; int finger = 0; };
  const std::vector<PointerTransition>& PointerTransitions() const { return transitions_; }
  // Other fingers' downs, ups and cancels this frame (`finger` > 0), in order.
  const std::vector<PointerTransition>& OtherFingers() const { return otherFingers_; }

 private:
  void CancelPress();
  static bool Valid(int b) { return b >= 0 && b < 3; }
  static size_t Index(Key k) { return static_cast<size_t>(k) < static_cast<size_t>(Key::Count) ? static_cast<size_t>(k) : 0; }
  Vec2 pointer_{-1, -1};
  std::array<bool, 3> down_{}, held_{}, up_{};
  std::array<bool, static_cast<size_t>(Key::Count)> keysDown_{}, keysHeld_{}, keysUp_{};
  std::vector<bool> focusChanges_;
  std::vector<PointerTransition> transitions_;
  std::vector<PointerTransition> otherFingers_;
  std::vector<int> fingersDown_;  // other fingers on the screen
  bool hasFocus_ = true;
  bool inBackground_ = false;
  bool quit_ = false;
};

}  // namespace engine
