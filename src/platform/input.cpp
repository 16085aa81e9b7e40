/*
 * Turns the events queued for a frame into state the game can poll: what went down or up in this
 * frame, what is still held, and ordered lists of transitions. BeginFrame clears the one-frame
 * state and then applies the events in order, so each event is judged by the state the earlier
 * ones left. Going to the background and a cancelled first finger both end presses through
 * CancelPress.
 */
#include "platform/input.h"

#include <algorithm>

namespace engine {

Key KeyForLetter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return Key::Unknown;
  // Relies on A to Z standing together and in order in Key: 'c' becomes 'C', which is Key::A + 2.
  return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
}

// Held buttons and keys, fingers, focus and the quit request carry over from frame to frame. The
// order of the branches matters: the background test comes before the pointer events it drops, and
// other fingers are taken out first, so the plain down and up branches see finger 0 only.
void Input::BeginFrame(const std::vector<InputEvent>& events) {
  down_.fill(false);
  up_.fill(false);
  keysDown_.fill(false);
  keysUp_.fill(false);
  focusChanges_.clear();
  transitions_.clear();
  otherFingers_.clear();
  for (const auto& e : events) {
    if (auto* l = std::get_if<LifecycleChange>(&e)) {
      const bool background = IsBackground(l->phase);
      // Both "enter background" phases pass here, but only the first does the work; the second
      // finds inBackground_ already set.
      if (background && !inBackground_) {
        if (hasFocus_) {
          focusChanges_.push_back(false);
          hasFocus_ = false;
        }
        CancelPress();
      } else if (!background && inBackground_ && !hasFocus_) {
        focusChanges_.push_back(true);  // it took the focus away, so coming back gives it back
        hasFocus_ = true;
      }
      inBackground_ = background;
    } else if (inBackground_ && (std::holds_alternative<PointerDown>(e) || std::holds_alternative<PointerMove>(e) ||
                                 std::holds_alternative<PointerUp>(e) || std::holds_alternative<PointerCancel>(e))) {
      continue;  // nobody sees the game: a touch then is not meant for it
    } else if (auto* c = std::get_if<PointerCancel>(&e)) {
      // Cancelling finger 0 ends the other fingers' presses too, while cancelling another finger
      // ends just that one. The event has no position, so the pointer's last one stands in.
      if (c->finger == 0) CancelPress();
      else if (std::erase(fingersDown_, c->finger) > 0) otherFingers_.push_back({false, pointer_, 0, true, c->finger});
    } else if (auto* od = std::get_if<PointerDown>(&e); od != nullptr && od->finger != 0) {
      // A finger is listed once even if its down repeats, so CancelPress reports it once.
      if (std::find(fingersDown_.begin(), fingersDown_.end(), od->finger) == fingersDown_.end()) fingersDown_.push_back(od->finger);
      otherFingers_.push_back({true, od->position, 0, false, od->finger});
    } else if (auto* ou = std::get_if<PointerUp>(&e); ou != nullptr && ou->finger != 0) {
      // A lift counts only for a listed finger; one whose press was already cancelled, or whose
      // down was dropped in the background, is ignored.
      if (std::erase(fingersDown_, ou->finger) > 0) otherFingers_.push_back({false, ou->position, 0, false, ou->finger});
    } else if (auto* d = std::get_if<PointerDown>(&e)) {
      pointer_ = d->position;
      // A button outside 0 to 2 has no place in the arrays, but its transition is still listed
      // below.
      if (Valid(d->button)) {
        down_[d->button] = true;
        held_[d->button] = true;
      }
      transitions_.push_back({true, d->position, d->button});
    } else if (auto* m = std::get_if<PointerMove>(&e)) {
      pointer_ = m->position;
    } else if (auto* u = std::get_if<PointerUp>(&e)) {
      pointer_ = u->position;
      if (Valid(u->button)) {
        // A press and release within one frame leaves both down_ and up_ set and held_ false.
        up_[u->button] = true;
        held_[u->button] = false;
      }
      transitions_.push_back({false, u->position, u->button});
    } else if (auto* k = std::get_if<KeyDown>(&e)) {
      // A repeated KeyDown for a key that is already held is not a new press.
      if (!keysHeld_[Index(k->key)]) keysDown_[Index(k->key)] = true;
      keysHeld_[Index(k->key)] = true;
    } else if (auto* ku = std::get_if<KeyUp>(&e)) {
      keysHeld_[Index(ku->key)] = false;
      keysUp_[Index(ku->key)] = true;
    } else if (auto* f = std::get_if<FocusChange>(&e)) {
      if (f->hasFocus == hasFocus_) continue;
      focusChanges_.push_back(f->hasFocus);
      hasFocus_ = f->hasFocus;
    } else if (std::holds_alternative<QuitRequest>(e)) {
      quit_ = true;
    }
  }
  keysDown_[0] = keysHeld_[0] = keysUp_[0] = false;  // Key::Unknown never reads as pressed
}

const char* ToString(AppLifecycle phase) {
  switch (phase) {
    case AppLifecycle::WillEnterBackground: return "will enter background";
    case AppLifecycle::DidEnterBackground: return "did enter background";
    case AppLifecycle::WillEnterForeground: return "will enter foreground";
    case AppLifecycle::DidEnterForeground: return "did enter foreground";
  }
  return "?";
}

bool IsBackground(AppLifecycle phase) {
  return phase == AppLifecycle::WillEnterBackground || phase == AppLifecycle::DidEnterBackground;
}

// Leaves up_ alone and reports the end only as cancel transitions. With nothing held it adds
// nothing, so calling it again does no harm.
void Input::CancelPress() {
  for (int b = 0; b < 3; ++b)
    if (held_[b]) {
      held_[b] = false;
      transitions_.push_back({false, pointer_, b, true});
    }
  for (int f : fingersDown_) otherFingers_.push_back({false, pointer_, 0, true, f});
  fingersDown_.clear();
}

bool Input::GetButton(std::string_view name) const {
  if (name == "Fire1") return held_[0] || GetKey(Key::LeftControl);
  if (name == "Fire2") return held_[1] || GetKey(Key::LeftAlt);
  return false;
}

// The button and the key are judged apart, so pressing left control while the pointer button is
// held reads as "Fire1" going down again.
bool Input::GetButtonDown(std::string_view name) const {
  if (name == "Fire1") return down_[0] || GetKeyDown(Key::LeftControl);
  if (name == "Fire2") return down_[1] || GetKeyDown(Key::LeftAlt);
  return false;
}

}  // namespace engine
