#pragma once
// Services the game reaches through interfaces, one implementation per backend: adverts, the
// Android bridge, the device shell (links, vibration, quitting, resolution, clipboard) and the
// shared random generator.
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class RewardedOutcome { Failed, Skipped, Finished };
const char* ToString(RewardedOutcome o);

// The advert network. Requests return at once; a rewarded video's outcome arrives later on the
// main loop.
class AdvertService {
 public:
  virtual ~AdvertService() = default;
  virtual void ShowBanner() = 0;
  virtual void HideBanner() = 0;
  virtual void ShowInterstitial() = 0;
  virtual void ShowLevelComplete() = 0;
  virtual void ShowLevelFailed() = 0;
  virtual bool IsRewardedVideoReady() const = 0;
  // Shows a rewarded video when one is ready and later calls onResult once; returns false (and never
  // calls onResult) when none is ready.
  virtual bool ShowRewardedVideo(std::function<void(RewardedOutcome)> onResult) = 0;
};

// A value passed to or returned from an Android object.
struct BridgeObject {
  int id = 0;
  std::string className;
  friend bool operator==(const BridgeObject&, const BridgeObject&) = default;
};
using BridgeValue = std::variant<std::monostate, std::string, std::int64_t, bool, BridgeObject>;
std::string ToString(const BridgeValue& v);

// Android objects by class name: create, static fields, instance and static calls.
class AndroidBridge {
 public:
  virtual ~AndroidBridge() = default;
  virtual BridgeObject NewObject(const std::string& className, const std::vector<BridgeValue>& args) = 0;
  virtual BridgeValue GetStatic(const std::string& className, const std::string& field) = 0;
  virtual BridgeValue CallStatic(const std::string& className, const std::string& method,
                                 const std::vector<BridgeValue>& args) = 0;
  virtual BridgeValue Call(const BridgeObject& target, const std::string& method,
                           const std::vector<BridgeValue>& args) = 0;
};

// The device around the game.
class Shell {
 public:
  virtual ~Shell() = default;
  virtual void OpenURL(const std::string& url) = 0;
  virtual void Vibrate() = 0;
  virtual void Quit() = 0;
  virtual void SetResolution(int width, int height, bool fullScreen) = 0;
  virtual void SetClipboardText(const std::string& text) = 0;
  // A short notice shown to the player (the desktop's "copied" toast).
  virtual void ShowNotice(const std::string& text) = 0;
  // Hands the text to the device's own share sheet where it has one; false where it has none
  // (the caller then puts the text on the clipboard).
  virtual bool ShareText(const std::string& /*subject*/, const std::string& /*text*/) { return false; }
};

// The game's one random generator; seeded in tests so runs repeat.
class Random {
 public:
  explicit Random(std::uint64_t seed = 0x5eed) : gen_(seed) {}
  void Seed(std::uint64_t seed) { gen_.seed(seed); }
  // A uniform integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  int Range(int minInclusive, int maxExclusive);
  float Range01();

 private:
  std::mt19937_64 gen_;
};

// Stands in for Android's intent classes on desktop and in tests: records every call as a line,
// keeps intents' extras, and when a chooser is started puts the shared text on the clipboard.
class DesktopAndroidBridge : public AndroidBridge {
 public:
  explicit DesktopAndroidBridge(Shell& shell) : shell_(shell) {}
  BridgeObject NewObject(const std::string& className, const std::vector<BridgeValue>& args) override;
  BridgeValue GetStatic(const std::string& className, const std::string& field) override;
  BridgeValue CallStatic(const std::string& className, const std::string& method,
                         const std::vector<BridgeValue>& args) override;
  BridgeValue Call(const BridgeObject& target, const std::string& method, const std::vector<BridgeValue>& args) override;
  const std::vector<std::string>& Calls() const { return calls_; }
  // The extras of an intent object, by key, as put.
  std::vector<std::pair<std::string, std::string>> Extras(int objectId) const;

 private:
  struct Obj {
    BridgeObject ref;
    std::string action, type;
    std::vector<std::pair<std::string, std::string>> extras;
    int wrapped = 0;  // a chooser's inner intent
  };
  Obj* Lookup(int id);
  Shell& shell_;
  std::vector<Obj> objects_;
  std::vector<std::string> calls_;
};

}  // namespace engine
