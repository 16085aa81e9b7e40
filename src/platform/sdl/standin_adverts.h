#pragma once
// The advert service on desktop: an honest stand-in, labelled as such on screen. A banner strip
// along the bottom, an interstitial the player closes, and a rewarded "video" that counts down
// with a progress bar and a skip button: skip reports skipped, the end reports finished.
// Level-complete and level-failed adverts are interstitials too; every full-screen kind is paced
// together (AdvertPacing).
// With no video ready (a flag or QUILLORY_NO_VIDEO=1) a rewarded request shows nothing.
#include <functional>
#include <string>
#include <vector>

#include "platform/advert_pacing.h"
#include "platform/screen.h"
#include "platform/services.h"
#include "sdl_renderer.h"

namespace engine {
class Engine;
}

namespace engine::sdl {

class StandInAdverts : public AdvertService, public Overlay {
 public:

  StandInAdverts(bool videoReady, double videoSeconds);
  void SetEngine(Engine* engine) { engine_ = engine; }
  // True when the environment asks for no rewarded video (QUILLORY_NO_VIDEO set and not "0").
  static bool NoVideoFromEnvironment();

  void ShowBanner() override;
  void HideBanner() override;
  void ShowInterstitial() override;
  void ShowLevelComplete() override;
  void ShowLevelFailed() override;
  bool IsRewardedVideoReady() const override { return videoReady_; }
  bool ShowRewardedVideo(std::function<void(RewardedOutcome)> onResult) override;
  void SetVideoReady(bool ready) { videoReady_ = ready; }

  // Advances the video's countdown by real time.
  void Update(double seconds);
  // A pointer press or release in logical pixels (origin bottom-left). True when an advert on
  // screen takes it, so the game underneath does not see it.
  bool HandlePointer(bool down, Vec2 position);
  void DrawOverlay(SdlRenderer& r) override;

  bool BannerShowing() const { return banner_; }
  bool InterstitialShowing() const { return mode_ == Mode::Interstitial; }
  bool VideoShowing() const { return mode_ == Mode::Video; }
  bool Modal() const { return mode_ != Mode::None; }
  const std::vector<std::string>& Requests() const { return requests_; }
  int ShownInterstitials() const { return shownInterstitials_; }

  // Where the buttons are, in logical pixels with y down (for scripted taps and tests).
  // Where the stand-in's buttons are on the current screen (logical pixels, y down).
  ScreenRect CloseButton() const;
  ScreenRect SkipButton() const;

 private:
  ScreenShape Screen() const;
  ScreenRect Placed(ScreenRect design) const;
  enum class Mode { None, Interstitial, Video };
  void Interstitial(AdvertPacing::Kind kind, const std::string& caption);
  void EndVideo(RewardedOutcome outcome);
  void Changed();  // what the overlay shows changed: the next frame is drawn

  Engine* engine_ = nullptr;
  bool videoReady_;
  double videoSeconds_;
  bool banner_ = false;
  Mode mode_ = Mode::None;
  std::string caption_;
  double now_ = 0;
  AdvertPacing pacing_;
  double videoElapsed_ = 0;
  bool pressedButton_ = false;
  std::function<void(RewardedOutcome)> onResult_;
  std::vector<std::string> requests_;
  int shownInterstitials_ = 0;
};

}  // namespace engine::sdl
