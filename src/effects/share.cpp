/*
 * Composes a fixed invitation and passes it to Android's share chooser through the bridge. The
 * constructor and Start both fill the fields, and ShareIt then builds a send intent from them,
 * wraps it in a chooser and starts that from the current activity. The first step that throws
 * skips the rest and leaves one warning in the log.
 */
#include "effects/share.h"

#include <exception>
#include <stdexcept>
#include <variant>

#include "effects/link_settings.h"
#include "platform/engine.h"
#include "platform/log.h"

namespace {
constexpr const char* kIntent = "android.content.Intent";

// A bridge value of another type throws here, and the catch in ShareIt turns that into the
// warning.
std::string AsString(const engine::BridgeValue& v) {
  if (const auto* s = std::get_if<std::string>(&v)) return *s;
  throw std::runtime_error("expected a string from the bridge, got " + engine::ToString(v));
}
engine::BridgeObject AsObject(const engine::BridgeValue& v) {
  if (const auto* o = std::get_if<engine::BridgeObject>(&v)) return *o;
  throw std::runtime_error("expected an object from the bridge, got " + engine::ToString(v));
}
}  // namespace

Share::Share() { Fill(); }

void Share::Start() { Fill(); }

void Share::Fill() {
  subject = Subject();
  body = Body();
}

std::string Share::Subject() { return "Quillory"; }

// The link is read when the fields are filled, so a later LinkSettings::Reload does not change a
// body already set.
std::string Share::Body() {
  return "Hi!\nCome and play the challenging word puzzle game with super fun and enjoy.\nGet it on Google Play:\n" +
         effects::LinkSettings::Get().StorePageLink();
}

void Share::ShareIt() {
  engine::AndroidBridge& bridge = GetEngine().Bridge();
  // A bridge failure ends the share at that step; the game goes on.
  try {
    const engine::BridgeObject intent = bridge.NewObject(kIntent, {});
    bridge.Call(intent, "setAction", {AsString(bridge.GetStatic(kIntent, "ACTION_SEND"))});
    bridge.Call(intent, "setType", {std::string("text/plain")});
    bridge.Call(intent, "putExtra", {AsString(bridge.GetStatic(kIntent, "EXTRA_SUBJECT")), subject});
    bridge.Call(intent, "putExtra", {AsString(bridge.GetStatic(kIntent, "EXTRA_TEXT")), body});
    const engine::BridgeObject activity = AsObject(bridge.GetStatic(kPlayerClass, "currentActivity"));
    // The chooser wraps the intent, so the type and both extras have to be set before this.
    const engine::BridgeObject chooser =
        AsObject(bridge.CallStatic(kIntent, "createChooser", {intent, std::string("Share Via")}));
    bridge.Call(activity, "startActivity", {chooser});
  } catch (const std::exception& e) {
    engine::Log::Warning(std::string("Share: the share sheet could not be opened: ") + e.what());
  }
}
