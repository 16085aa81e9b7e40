/*
 * Stands in for an advert service with banner, interstitial and rewarded-video requests. Each
 * request is recorded in requests_ and then changes the shared state, banner_ and mode_, which
 * DrawOverlay paints from. HandlePointer and Update bring mode_ back to None when the player
 * closes or skips an advert or the countdown runs out. The caller has to feed Update real time,
 * because it drives both the video and the clock given to the pacing rules. Visible changes go
 * through Changed, so that the engine draws a frame for them.
 */
#include "standin_adverts.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "platform/engine.h"
#include "platform/log.h"

namespace engine::sdl {

namespace {
constexpr float kBannerHeight = 56;  // kept low: the screens keep their bottom row clear of it
// Both the rectangle and the point have y down. All four edges count as inside.
bool Inside(ScreenRect r, float x, float y) { return x >= r.x && y >= r.y && x <= r.x + r.w && y <= r.y + r.h; }
const Color kStripe{0.98f, 0.80f, 0.22f, 1};  // the "this is a stand-in" label colour
}  // namespace

// A length of zero or less becomes 5 seconds, so DrawOverlay can divide by videoSeconds_.
StandInAdverts::StandInAdverts(bool videoReady, double videoSeconds)
    : videoReady_(videoReady), videoSeconds_(videoSeconds > 0 ? videoSeconds : 5.0) {}

bool StandInAdverts::NoVideoFromEnvironment() {
  const char* v = std::getenv("QUILLORY_NO_VIDEO");
  return v != nullptr && *v != '\0' && std::string(v) != "0";
}

ScreenShape StandInAdverts::Screen() const { return engine_ != nullptr ? engine_->Screen() : ScreenShape{}; }

// A rectangle authored on the 720 x 1280 design screen (y down), centred in the safe area.
ScreenRect StandInAdverts::Placed(ScreenRect design) const {
  const ScreenShape screen = Screen();
  const Vec2 off = screen.Offset({0.5f, 0.5f});
  // Design y runs down while the offset's y is subtracted as an upward shift. On a screen 1600
  // high with an offset y of 160, design y 900 lands at 900 + 1600 - 1280 - 160 = 1060.
  return {design.x + off.x, design.y + screen.size.y - ScreenShape::kDesignHeight - off.y, design.w, design.h};
}

// Drawing and hit testing both take the button from here, so the visible button and the one that
// reacts cannot drift apart.
ScreenRect StandInAdverts::CloseButton() const { return Placed({180, 900, 360, 96}); }
ScreenRect StandInAdverts::SkipButton() const { return Placed({220, 950, 280, 90}); }

// Repeated requests are recorded too, but a frame is marked only when the banner flips. The flag
// survives a full-screen advert, so the banner comes back when that closes.
void StandInAdverts::ShowBanner() {
  requests_.push_back("banner");
  if (!banner_) Changed();
  banner_ = true;
}

void StandInAdverts::HideBanner() {
  requests_.push_back("hide banner");
  if (banner_) Changed();
  banner_ = false;
}

// All three interstitial kinds come through here and share one pacing_, which is also told whether
// the screen is free of full-screen adverts. A refusal is logged and leaves the state as it was.
void StandInAdverts::Interstitial(AdvertPacing::Kind kind, const std::string& caption) {
  if (!pacing_.Request(kind, now_, mode_ == Mode::None)) {
    Log::Info("advert stand-in: " + caption + " not shown, " + pacing_.LastRefusal());
    return;
  }
  ++shownInterstitials_;
  mode_ = Mode::Interstitial;
  caption_ = caption;
  Changed();
}

void StandInAdverts::ShowInterstitial() {
  requests_.push_back("interstitial");
  Interstitial(AdvertPacing::Kind::Interstitial, "Interstitial advert");
}
void StandInAdverts::ShowLevelComplete() {
  requests_.push_back("level complete");
  Interstitial(AdvertPacing::Kind::LevelComplete, "Level-complete advert");
}
void StandInAdverts::ShowLevelFailed() {
  requests_.push_back("level failed");
  Interstitial(AdvertPacing::Kind::LevelFailed, "Level-failed advert");
}

// On a false return the callback is not stored and will not run, so the caller must handle that
// case itself. On true, EndVideo reports the outcome.
bool StandInAdverts::ShowRewardedVideo(std::function<void(RewardedOutcome)> onResult) {
  requests_.push_back("rewarded video");
  if (!videoReady_) {
    Log::Info("advert stand-in: no rewarded video is ready");
    return false;
  }
  // A second request must not replace the callback of the video already playing. An interstitial
  // does not block the video, which takes its place.
  if (mode_ == Mode::Video) return false;
  mode_ = Mode::Video;
  videoElapsed_ = 0;
  Changed();
  onResult_ = std::move(onResult);
  return true;
}

void StandInAdverts::EndVideo(RewardedOutcome outcome) {
  mode_ = Mode::None;
  Changed();
  // The callback is taken out and the member cleared before it runs, so a callback that starts
  // another video can store a new one without losing it. A moved-from std::function has no
  // specified content, hence the explicit null.
  auto fn = std::move(onResult_);
  onResult_ = nullptr;
  Log::Info(std::string("advert stand-in: rewarded video ") + ToString(outcome));
  if (!fn) return;
  // With an engine the result is handed to its Post; without one the callback runs right here,
  // inside the call that ended the video.
  if (engine_ != nullptr)
    engine_->Post([fn = std::move(fn), outcome] { fn(outcome); });
  else
    fn(outcome);
}

void StandInAdverts::Update(double seconds) {
  // The clock advances even with no advert up, since pacing_ compares requests by it.
  now_ += seconds;
  if (mode_ == Mode::Video) {
    Changed();  // the countdown and its bar move every frame
    videoElapsed_ += seconds;
    if (videoElapsed_ >= videoSeconds_) EndVideo(RewardedOutcome::Finished);
  }
}

// With no full-screen advert up the pointer goes to the game, even over the banner. Otherwise
// every press and release is taken, whether or not it hits the button.
bool StandInAdverts::HandlePointer(bool down, Vec2 position) {
  if (mode_ == Mode::None) return false;
  // Pointer positions have y up and the button rectangles y down, so y is flipped first.
  const float x = position.x, y = Screen().size.y - position.y;
  const ScreenRect button = mode_ == Mode::Video ? SkipButton() : CloseButton();
  if (down) {
    pressedButton_ = Inside(button, x, y);
    return true;
  }
  // A click needs both the press and the release on the button, so sliding off it before letting
  // go cancels.
  const bool clicked = pressedButton_ && Inside(button, x, y);
  pressedButton_ = false;
  if (!clicked) return true;
  if (mode_ == Mode::Video) {
    EndVideo(RewardedOutcome::Skipped);
  } else {
    mode_ = Mode::None;
    Changed();
  }
  return true;
}

void StandInAdverts::Changed() {
  if (engine_ != nullptr) engine_->MarkFrame();
}

void StandInAdverts::DrawOverlay(SdlRenderer& r) {
  const ScreenShape screen = Screen();
  const float kW = screen.size.x, kH = screen.size.y;
  if (banner_ && mode_ == Mode::None) {
    // Along the bottom of the safe area, above a gesture bar; the left inset moves its text in.
    const float top = kH - screen.safe.bottom - kBannerHeight, left = screen.safe.left;
    // The strip spans the full width, ignoring side insets. With a height of 1280 and a bottom
    // inset of 34, its top is 1280 - 34 - 56 = 1190.
    const ScreenRect strip{0, top, kW, kBannerHeight};
    r.FillRect(strip, Color{0.10f, 0.11f, 0.16f, 0.96f});
    r.FillRect({0, top, kW, 3}, kStripe);
    r.FillRounded({left + 14, top + 12, 52, 36}, kStripe);
    r.DrawText("AD", 20, Color{0.1f, 0.1f, 0.1f, 1}, {left + 14, top + 12, 52, 36}, TextAlign::Center,
               TextVAlign::Middle, true);
    r.DrawText("Banner advert - stand-in, no real advert is shown", 20, Color{0.86f, 0.88f, 0.95f, 1},
               {left + 80, top + 3, 620, kBannerHeight - 3}, TextAlign::Left, TextVAlign::Middle);
  }
  if (mode_ == Mode::None) return;

  // The video hides the game completely, while an interstitial only dims it.
  r.FillRect({0, 0, kW, kH}, mode_ == Mode::Video ? Color{0.04f, 0.05f, 0.09f, 1} : Color{0, 0, 0, 0.78f});
  const ScreenRect card = Placed({50, 220, 620, 840});
  r.FillRounded(card, Color{0.14f, 0.16f, 0.24f, 1});
  r.FillRounded({card.x + 150, card.y + 36, 320, 52}, kStripe);
  r.DrawText("ADVERT STAND-IN", 26, Color{0.1f, 0.1f, 0.1f, 1}, {card.x + 150, card.y + 36, 320, 52},
             TextAlign::Center, TextVAlign::Middle, true);
  if (mode_ == Mode::Interstitial) {
    r.DrawText(caption_, 44, Color::White(), {card.x + 30, card.y + 150, card.w - 60, 80}, TextAlign::Center,
               TextVAlign::Middle, true);
    r.DrawText("A real game would show a full-screen advert here. This build shows none.", 30,
               Color{0.78f, 0.82f, 0.92f, 1}, {card.x + 50, card.y + 280, card.w - 100, 260});
    const ScreenRect b = CloseButton();
    r.FillRounded(b, Color{0.98f, 0.68f, 0.22f, 1});
    r.DrawText("Close", 40, Color{0.16f, 0.10f, 0.04f, 1}, b, TextAlign::Center, TextVAlign::Middle, true);
    return;
  }
  // The remaining time is rounded up where it is shown: with 4.8 s left the label reads 5, and it
  // reaches 0 only when no time is left.
  const double left = std::max(0.0, videoSeconds_ - videoElapsed_);
  const float progress = static_cast<float>(std::clamp(videoElapsed_ / videoSeconds_, 0.0, 1.0));
  r.DrawText("Rewarded video", 44, Color::White(), {card.x + 30, card.y + 140, card.w - 60, 70}, TextAlign::Center,
             TextVAlign::Middle, true);
  r.DrawText("Watch to the end to earn the reward", 28, Color{0.78f, 0.82f, 0.92f, 1},
             {card.x + 40, card.y + 220, card.w - 80, 60});
  // The "video": a big countdown in a ring of light.
  const ScreenRect ring = Placed({260, 560, 200, 200});
  r.FillRounded(ring, Color{0.22f, 0.26f, 0.40f, 1});
  r.DrawText(std::to_string(static_cast<int>(std::ceil(left))), 110, kStripe, ring, TextAlign::Center,
             TextVAlign::Middle, true);
  const ScreenRect bar = Placed({110, 850, 500, 26});
  r.FillRounded(bar, Color{0.28f, 0.31f, 0.44f, 1});
  // Up to 2% nothing is drawn, and after that the fill is at least 26 wide, the bar's own height.
  // At 3% the true width would be 15, so 26 is used; the real width takes over from 5.2%.
  if (progress > 0.02f) r.FillRounded({bar.x, bar.y, std::max(26.0f, bar.w * progress), bar.h}, kStripe);
  r.DrawText("Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s", 26,
             Color{0.78f, 0.82f, 0.92f, 1}, {bar.x, bar.y + 36, bar.w, 40});
  const ScreenRect b = SkipButton();
  r.FillRounded(b, Color{0.36f, 0.40f, 0.56f, 1});
  r.DrawText("Skip", 38, Color::White(), b, TextAlign::Center, TextVAlign::Middle, true);
}

}  // namespace engine::sdl
