/*
 * Carries out a single scripted action by matching its kind against a chain of names and turning
 * its text value into calls on the game driver. Unreadable tap or key values and unknown kinds
 * return early with an error, before the closing frame. Targets that cannot be found only log a
 * warning and fall through to that frame. Panels are the one case handled on the scene objects
 * themselves, because they may be hidden when the script names them.
 */
#include "scenes/scripted_actions.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <functional>

#include "platform/engine.h"
#include "platform/log.h"
#include "platform/scene.h"
#include "platform/ui.h"

namespace scenes {

namespace {

// The autoplay's pace in a window: time for the level to come in, and to see each word land.
constexpr double kAutoplayLeadIn = 1.0;
constexpr double kAutoplayWordPause = 0.7;

void Walk(engine::GameObject& o, const std::function<void(engine::GameObject&)>& fn) {
  fn(o);
  for (const auto& c : o.Children()) Walk(*c, fn);
}

// The object of that name, a shown one first, else a hidden one.
engine::GameObject* FindAny(engine::Engine& e, const std::string& name) {
  if (engine::GameObject* o = e.Find(name)) return o;
  engine::GameObject* found = nullptr;
  auto match = [&](engine::GameObject& o) {
    // The walk carries on after a match, so this test keeps the first one: parents before their
    // children, the active scene before the persistent one.
    if (found == nullptr && o.Name() == name) found = &o;
  };
  if (engine::Scene* s = e.ActiveScene())
    for (const auto& r : s->Roots()) Walk(*r, match);
  for (const auto& r : e.PersistentScene().Roots()) Walk(*r, match);
  return found;
}

}  // namespace

std::optional<engine::Key> ParseKey(std::string k) {
  // The unsigned char parameter matters: tolower is undefined for negative char values.
  std::transform(k.begin(), k.end(), k.begin(), [](unsigned char c) { return std::tolower(c); });
  if (k.size() == 1 && std::isalpha(static_cast<unsigned char>(k[0]))) return engine::KeyForLetter(k[0]);
  // Digits are offsets from Num0, so "7" becomes Num0 + 7; this relies on the digit keys being
  // consecutive in the enum.
  if (k.size() == 1 && std::isdigit(static_cast<unsigned char>(k[0])))
    return static_cast<engine::Key>(static_cast<int>(engine::Key::Num0) + (k[0] - '0'));
  if (k == "escape" || k == "esc" || k == "back") return engine::Key::Escape;
  if (k == "return" || k == "enter") return engine::Key::Return;
  if (k == "space") return engine::Key::Space;
  if (k == "backspace") return engine::Key::Backspace;
  return std::nullopt;
}

bool RunScriptedAction(GameDriver& d, const ScriptedAction& a, std::string& error) {
  engine::Engine& e = d.GetEngine();
  if (a.kind == "wait") {
    d.Advance(std::strtod(a.value.c_str(), nullptr));
  } else if (a.kind == "tap") {
    float x = 0, y = 0;
    // Both numbers must convert: "360,640" gives 2, while "360" gives 1 and is refused.
    if (std::sscanf(a.value.c_str(), "%f,%f", &x, &y) != 2) {
      error = "--tap wants X,Y, not \"" + a.value + "\"";
      return false;
    }
    d.TapAt({x, y});
  } else if (a.kind == "click") {
    // Any shown rectangle, not only a usable button: a script may tap an image or a panel.
    engine::Vec2 at;
    if (d.ScreenCentre(a.value, at)) {
      d.TapAt(at);
    } else {
      engine::Log::Warning("click: nothing shown is called \"" + a.value + "\"");
    }
  } else if (a.kind == "press") {
    auto key = ParseKey(a.value);
    if (!key) {
      error = "--press does not know the key \"" + a.value + "\"";
      return false;
    }
    d.PressKey(*key);
  } else if (a.kind == "open-panel") {
    engine::GameObject* o = FindAny(e, a.value);
    if (o == nullptr) {
      engine::Log::Warning("open-panel: there is no object called \"" + a.value + "\"");
    } else {
      o->SetActive(true);
      // FindAny can return an object beneath switched-off parents, so the whole chain up to the
      // root is switched on too.
      for (engine::GameObject* up = o->Parent(); up != nullptr; up = up->Parent()) up->SetActive(true);
      d.Step();
    }
  } else if (a.kind == "autoplay") {
    d.Advance(kAutoplayLeadIn);
    if (d.PlayLevel(d.FramesIn(kAutoplayWordPause)) < 0) engine::Log::Warning("autoplay: " + d.LastError());
  } else if (a.kind == "spell") {
    if (!d.Spell(a.value, 0)) engine::Log::Warning("spell: " + d.LastError());
  } else {
    error = "there is no scripted action \"" + a.kind + "\"";
    return false;
  }
  d.Step();
  return true;
}

}  // namespace scenes
