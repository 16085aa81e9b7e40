/*
 * Turns results and bridge values into text, draws seeded random numbers, and imitates the Android
 * object bridge in memory. The bridge logs each call in calls_ and keeps the objects it creates in
 * objects_, found again by id. A share is built up over several calls: an intent collects its
 * extras, a chooser may wrap it, and startActivity passes the text to the shell.
 */
#include "platform/services.h"

#include "platform/log.h"

namespace engine {

const char* ToString(RewardedOutcome o) {
  switch (o) {
    case RewardedOutcome::Failed: return "failed";
    case RewardedOutcome::Skipped: return "skipped";
    case RewardedOutcome::Finished: return "finished";
  }
  // Reached only by a value outside the enumerators.
  return "?";
}

// Strings are quoted but not escaped, which suits the call log; Str gives the bare text instead.
std::string ToString(const BridgeValue& v) {
  if (std::holds_alternative<std::monostate>(v)) return "null";
  if (auto* s = std::get_if<std::string>(&v)) return "\"" + *s + "\"";
  if (auto* i = std::get_if<std::int64_t>(&v)) return std::to_string(*i);
  if (auto* b = std::get_if<bool>(&v)) return *b ? "true" : "false";
  const auto& o = std::get<BridgeObject>(v);
  return o.className + "#" + std::to_string(o.id);
}

int Random::Range(int minInclusive, int maxExclusive) {
  // An empty or reversed range gives the minimum without using up a draw.
  if (maxExclusive <= minInclusive) return minInclusive;
  // Our own mapping (not a library distribution) so a seed gives the same game everywhere.
  const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
  // The limit is a multiple of span, and draws at or above it are repeated, because a plain
  // remainder would favour the low results. For a span of 10 the limit ends in 610 where
  // UINT64_MAX ends in 615, so only the top six values are drawn again.
  const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
  std::uint64_t r;
  do r = gen_(); while (r >= limit);
  // The sum is made in 64 bits, so a range wider than an int can hold does not overflow on the
  // way.
  return static_cast<int>(minInclusive + static_cast<std::int64_t>(r % span));
}

// The shift leaves 24 bits of a 64-bit draw, which a float holds exactly. The largest result is
// 16777215 / 16777216, so 1 is never returned.
float Random::Range01() { return static_cast<float>(gen_() >> 40) / static_cast<float>(1ull << 24); }

namespace {
std::string Join(const std::vector<BridgeValue>& args) {
  std::string out;
  for (size_t i = 0; i < args.size(); ++i) out += (i ? ", " : "") + ToString(args[i]);
  return out;
}
// Text stored on an intent must not carry the quotes that ToString adds, or they would end up in
// the shared text.
std::string Str(const BridgeValue& v) {
  if (auto* s = std::get_if<std::string>(&v)) return *s;
  return ToString(v);
}
}  // namespace

DesktopAndroidBridge::Obj* DesktopAndroidBridge::Lookup(int id) {
  for (auto& o : objects_)
    if (o.ref.id == id) return &o;
  return nullptr;
}

BridgeObject DesktopAndroidBridge::NewObject(const std::string& className, const std::vector<BridgeValue>& args) {
  calls_.push_back("new " + className + "(" + Join(args) + ")");
  Obj o;
  // Ids are the position plus one, so the first object is 1 and 0 can mean no object in wrapped.
  // This relies on objects never being removed.
  o.ref = {static_cast<int>(objects_.size()) + 1, className};
  objects_.push_back(o);
  return objects_.back().ref;
}

BridgeValue DesktopAndroidBridge::GetStatic(const std::string& className, const std::string& field) {
  calls_.push_back("static " + className + "." + field);
  if (className == "android.content.Intent") {
    if (field == "ACTION_SEND") return std::string("android.intent.action.SEND");
    if (field == "EXTRA_SUBJECT") return std::string("android.intent.extra.SUBJECT");
    if (field == "EXTRA_TEXT") return std::string("android.intent.extra.TEXT");
  }
  if (field == "currentActivity") {
    Obj o;
    o.ref = {static_cast<int>(objects_.size()) + 1, "android.app.Activity"};
    objects_.push_back(o);
    return objects_.back().ref;
  }
  // An unknown field yields its own name as text, such as "a.B.C" for field C of a.B.
  return std::string(className + "." + field);
}

BridgeValue DesktopAndroidBridge::CallStatic(const std::string& className, const std::string& method,
                                             const std::vector<BridgeValue>& args) {
  calls_.push_back("call " + className + "." + method + "(" + Join(args) + ")");
  if (method == "createChooser" && !args.empty()) {
    Obj o;
    o.ref = {static_cast<int>(objects_.size()) + 1, className};
    // The chooser remembers the intent by id, so startActivity can get back to its extras.
    if (auto* inner = std::get_if<BridgeObject>(&args[0])) o.wrapped = inner->id;
    objects_.push_back(o);
    return objects_.back().ref;
  }
  return std::monostate{};
}

BridgeValue DesktopAndroidBridge::Call(const BridgeObject& target, const std::string& method,
                                       const std::vector<BridgeValue>& args) {
  // Logged before the lookup, so calls on unknown objects show up in the record as well.
  calls_.push_back("call " + ToString(target) + "." + method + "(" + Join(args) + ")");
  Obj* o = Lookup(target.id);
  if (o == nullptr) {
    Log::Warning("bridge call on an unknown object " + ToString(target));
    return std::monostate{};
  }
  if (method == "setAction" && !args.empty()) o->action = Str(args[0]);
  if (method == "setType" && !args.empty()) o->type = Str(args[0]);
  if (method == "putExtra" && args.size() >= 2) o->extras.emplace_back(Str(args[0]), Str(args[1]));
  if (method == "startActivity" && !args.empty()) {
    // The share sheet: the device's own where it has one (a browser's), else the shared text goes
    // on the clipboard.
    if (auto* chooser = std::get_if<BridgeObject>(&args[0])) {
      Obj* c = Lookup(chooser->id);
      // The activity may be started with a chooser or with the intent itself; a chooser is
      // followed to what it wraps.
      Obj* intent = c != nullptr && c->wrapped ? Lookup(c->wrapped) : c;
      if (intent != nullptr) {
        // The subject is collected in a pass of its own because the extras may have been put in
        // any order. If it was put twice, the later one wins.
        std::string subject;
        for (auto& [k, v] : intent->extras)
          if (k == "android.intent.extra.SUBJECT") subject = v;
        for (auto& [k, v] : intent->extras)
          if (k == "android.intent.extra.TEXT" && !shell_.ShareText(subject, v)) {
            shell_.SetClipboardText(v);
            shell_.ShowNotice("copied");
          }
      }
    }
  }
  return target;  // intent builders return the intent
}

// Returns a copy. An unknown id and an object without extras both give an empty list.
std::vector<std::pair<std::string, std::string>> DesktopAndroidBridge::Extras(int objectId) const {
  for (const auto& o : objects_)
    if (o.ref.id == objectId) return o.extras;
  return {};
}

}  // namespace engine
