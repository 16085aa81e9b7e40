// The desktop services: advert stand-in, shell, keys and the pointer from SDL events.
#include <gtest/gtest.h>

#include <SDL.h>

#include "scenes/demo_scene.h"
#include "platform/sdl/sdl_shell.h"
#include "platform/sdl/standin_adverts.h"
#include "sdl_fixture.h"

using engine::RewardedOutcome;
using engine::Vec2;
using engine::sdl::StandInAdverts;

namespace {
// Turns an SDL rectangle, whose y is its top edge measured down the screen, into the engine point
// that Tap takes. With y 20 and h 40 the centre lies 40 below the top, so the result's y is
// kHeight - 40.
Vec2 Centre(engine::sdl::ScreenRect r) { return {r.x + r.w / 2, engine::sdl::SdlRenderer::kHeight - (r.y + r.h / 2)}; }
}  // namespace

TEST(StandInAdverts, ARewardedVideoReportsFinishedAtTheEndAndSkippedWhenSkipped) {
  auto p = sdltest::Offscreen("video");
  ASSERT_TRUE(p->Ok());
  scenes::RegisterDemoScene(p->GetEngine(), 0);
  p->GetEngine().LoadSceneNow(0);
  std::vector<RewardedOutcome> outcomes;
  auto& ads = p->GetAdverts();
  ASSERT_TRUE(ads.ShowRewardedVideo([&](RewardedOutcome o) { outcomes.push_back(o); }));
  EXPECT_TRUE(ads.VideoShowing());
  p->Advance(1.0);
  EXPECT_TRUE(outcomes.empty());
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("advert_video")));
  p->Advance(1.1);
  // By now 2.1 seconds have passed since the request. The count also catches a callback run twice,
  // and as an ASSERT it stops the test before outcomes[0] is read from an empty vector.
  ASSERT_EQ(outcomes.size(), 1u);
  EXPECT_EQ(outcomes[0], RewardedOutcome::Finished);
  EXPECT_FALSE(ads.VideoShowing());

  ASSERT_TRUE(ads.ShowRewardedVideo([&](RewardedOutcome o) { outcomes.push_back(o); }));
  p->Advance(0.5);
  p->Tap(Centre(ads.SkipButton()));
  ASSERT_EQ(outcomes.size(), 2u);
  EXPECT_EQ(outcomes[1], RewardedOutcome::Skipped);
}

TEST(StandInAdverts, WithNoVideoReadyARequestShowsNothingAndReportsNothing) {
  auto p = sdltest::Offscreen("novideo", /*videoReady=*/false);
  bool called = false;
  EXPECT_FALSE(p->GetAdverts().IsRewardedVideoReady());
  EXPECT_FALSE(p->GetAdverts().ShowRewardedVideo([&](RewardedOutcome) { called = true; }));
  p->Advance(3);
  EXPECT_FALSE(called);
  EXPECT_FALSE(p->GetAdverts().Modal());

  // Each platform here is a temporary built after the setenv before it, so it meets the value just
  // set. The last argument lets the second call replace "1" with "0", and "0" leaves the video
  // ready.
  setenv("QUILLORY_NO_VIDEO", "1", 1);
  EXPECT_FALSE(sdltest::Offscreen("novideo-env")->GetAdverts().IsRewardedVideoReady());
  setenv("QUILLORY_NO_VIDEO", "0", 1);
  EXPECT_TRUE(sdltest::Offscreen("novideo-env")->GetAdverts().IsRewardedVideoReady());
  // The environment belongs to the whole process: left set, it would reach the tests that run
  // later.
  unsetenv("QUILLORY_NO_VIDEO");
}

TEST(StandInAdverts, FullScreenAdvertsArePacedTogetherAndKeepThePointerFromTheGame) {
  auto p = sdltest::Offscreen("interstitial");
  scenes::RegisterDemoScene(p->GetEngine(), 0);
  p->GetEngine().LoadSceneNow(0);
  auto& ads = p->GetAdverts();
  ads.ShowInterstitial();
  EXPECT_FALSE(ads.InterstitialShowing()) << "before any level is finished";
  for (int i = 0; i < 3; ++i) ads.ShowLevelComplete();
  EXPECT_TRUE(ads.InterstitialShowing()) << "as the third level is finished";
  // A tap on a game button under the advert does not reach the button.
  p->Tap(scenes::DemoLayout::CopyButton());
  // The copy button puts "Quillory demo" on the clipboard, so an empty clipboard shows that the
  // tap stopped at the advert.
  EXPECT_TRUE(p->GetShell().Clipboard().empty());
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("advert_interstitial")));
  p->Tap(Centre(ads.CloseButton()));
  EXPECT_FALSE(ads.InterstitialShowing());

  // The pacing runs on real time; the advert's clock is moved on without drawing two minutes.
  ads.ShowLevelComplete();
  ads.Update(60);
  ads.ShowLevelComplete();
  // Two levels have been finished since the advert closed, but only about 60 seconds have passed,
  // so time alone holds the next one back.
  EXPECT_FALSE(ads.InterstitialShowing()) << "a minute after the last one";
  ads.Update(61);
  // A failed level can bring up an advert as a finished one can. The clock now stands 60 + 61 =
  // 121 seconds past the last advert, just over two minutes.
  ads.ShowLevelFailed();
  EXPECT_TRUE(ads.InterstitialShowing()) << "two minutes and two levels after the last one";
  EXPECT_EQ(ads.ShownInterstitials(), 2);
}

TEST(SdlShell, VibrationShakesThePictureBrieflyAndTheCopiedNoticeShowsThenGoes) {
  auto p = sdltest::Offscreen("shell");
  scenes::RegisterDemoScene(p->GetEngine(), 0);
  p->GetEngine().LoadSceneNow(0);
  p->Step();
  p->Tap(scenes::DemoLayout::BuzzButton());
  EXPECT_EQ(p->GetShell().Vibrations(), 1);
  EXPECT_TRUE(p->GetShell().Shaking());
  p->Advance(0.4);
  EXPECT_FALSE(p->GetShell().Shaking());
  EXPECT_EQ(p->GetShell().ShakeOffset(), Vec2(0, 0));

  p->Tap(scenes::DemoLayout::CopyButton());
  EXPECT_EQ(p->GetShell().Clipboard(), "Quillory demo");
  EXPECT_TRUE(p->GetShell().NoticeShowing());
  p->Advance(0.3);  // faded in
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("notice_copied")));
  p->Advance(2.2);
  EXPECT_FALSE(p->GetShell().NoticeShowing());
}

TEST(SdlShell, AResolutionRequestBecomesTheLargestWindowOfItsShapeThatFitsTheDisplay) {
  // The side that binds sets the other, at 720:1280. On the narrow display 16 of 400 columns stay
  // free: 384 x 1280 / 720 = 682.67, rounded to 683. On the landscape one 48 of 1080 rows stay
  // free: 1032 x 720 / 1280 = 580.5, rounded to 581. Spare room does not enlarge the request.
  struct Case {
    SDL_Rect usable;
    SDL_Point expected;
  } cases[] = {
      {{0, 0, 1920, 1080}, {581, 1032}},  // a landscape monitor: height-bound
      {{0, 0, 3000, 3000}, {720, 1280}},  // room to spare: the request itself
      {{0, 0, 400, 2000}, {384, 683}},    // a narrow display: width-bound
  };
  for (const Case& c : cases) {
    const SDL_Point got = engine::sdl::FitToDisplay(720, 1280, c.usable);
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
  }
}

TEST(SdlInput, KeysMouseButtonsAndFocusEventsReachTheEngineWithTheYAxisFlipped) {
  auto p = sdltest::Offscreen("input");
  scenes::RegisterDemoScene(p->GetEngine(), 0);
  p->GetEngine().LoadSceneNow(0);
  EXPECT_EQ(engine::sdl::KeyFromSdl(SDLK_AC_BACK), engine::Key::Escape);
  EXPECT_EQ(engine::sdl::KeyFromSdl(SDLK_ESCAPE), engine::Key::Escape);
  EXPECT_EQ(engine::sdl::KeyFromSdl(SDLK_p), engine::Key::P);
  EXPECT_EQ(engine::sdl::KeyFromSdl(SDLK_F13), engine::Key::Unknown);

  // SDL's y runs down from the top; the engine's up from the bottom.
  const Vec2 copy = scenes::DemoLayout::CopyButton();
  SDL_Event e{};
  e.type = SDL_MOUSEBUTTONDOWN;
  e.button.button = SDL_BUTTON_LEFT;
  e.button.x = static_cast<int>(copy.x);
  // The casts cut off fractions, so the check below takes x from the event, while its use of
  // copy.y needs kHeight - copy.y to be a whole number.
  e.button.y = static_cast<int>(engine::sdl::SdlRenderer::kHeight - copy.y);
  SDL_PushEvent(&e);
  p->Step();
  EXPECT_EQ(p->GetEngine().GetInput().PointerPosition(), Vec2(static_cast<float>(e.button.x), copy.y));
  // SDL_PushEvent copies the event, so e can be reused: the release keeps the button and position
  // of the press and completes the click.
  e.type = SDL_MOUSEBUTTONUP;
  SDL_PushEvent(&e);
  p->Step();
  EXPECT_EQ(p->GetShell().Clipboard(), "Quillory demo");

  SDL_Event k{};
  k.type = SDL_KEYDOWN;
  k.key.keysym.sym = SDLK_AC_BACK;
  SDL_PushEvent(&k);
  p->Step();
  EXPECT_TRUE(p->GetEngine().GetInput().GetKeyDown(engine::Key::Escape));

  SDL_Event f{};
  f.type = SDL_WINDOWEVENT;
  f.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&f);
  p->Step();
  EXPECT_FALSE(p->GetEngine().GetInput().HasFocus());
}
