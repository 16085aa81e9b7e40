#include "platform/input.h"

namespace engine {

Key KeyForLetter(char c) {
  if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  if (c < 'A' || c > 'Z') return Key::Unknown;
  return static_cast<Key>(static_cast<int>(Key::A) + (c - 'A'));
}

void Input::BeginFrame(const std::vector<InputEvent>& events) {
  down_.fill(false);
  up_.fill(false);
  keysDown_.fill(false);
  keysUp_.fill(false);
  focusChanges_.clear();
  transitions_.clear();
  for (const auto& e : events) {
    if (auto* d = std::get_if<PointerDown>(&e)) {
      pointer_ = d->position;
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
        up_[u->button] = true;
        held_[u->button] = false;
      }
      transitions_.push_back({false, u->position, u->button});
    } else if (auto* k = std::get_if<KeyDown>(&e)) {
      if (!keysHeld_[Index(k->key)]) keysDown_[Index(k->key)] = true;
      keysHeld_[Index(k->key)] = true;
    } else if (auto* ku = std::get_if<KeyUp>(&e)) {
      keysHeld_[Index(ku->key)] = false;
      keysUp_[Index(ku->key)] = true;
    } else if (auto* f = std::get_if<FocusChange>(&e)) {
      focusChanges_.push_back(f->hasFocus);
      hasFocus_ = f->hasFocus;
    } else if (std::holds_alternative<QuitRequest>(e)) {
      quit_ = true;
    }
  }
  keysDown_[0] = keysHeld_[0] = keysUp_[0] = false;  // Key::Unknown never reads as pressed
}

bool Input::GetButton(std::string_view name) const {
  if (name == "Fire1") return held_[0] || GetKey(Key::LeftControl);
  if (name == "Fire2") return held_[1] || GetKey(Key::LeftAlt);
  return false;
}

bool Input::GetButtonDown(std::string_view name) const {
  if (name == "Fire1") return down_[0] || GetKeyDown(Key::LeftControl);
  if (name == "Fire2") return down_[1] || GetKeyDown(Key::LeftAlt);
  return false;
}

}  // namespace engine
