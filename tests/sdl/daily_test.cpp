// The daily puzzle drawn by the real renderer: the menu's button, the calendar's marks, the day's
// level under its evening sky and the completion card; each left as a screenshot for review.
#include <gtest/gtest.h>

#include "daily/daily_menu.h"
#include "daily/daily_streak.h"
#include "platform/store.h"
#include "scenes/game_driver.h"
#include "scenes/menu_scene.h"
#include "scenes/play_scene.h"
#include "sdl_fixture.h"
#include "support/daily_fixture.h"

using dailytest::Day;
using engine::Color;
using engine::Vec2;

namespace {

bool Greenish(Color c) { return c.g > c.r + 0.1f && c.g > c.b; }
bool Reddish(Color c) { return c.r > c.g + 0.25f && c.r > c.b + 0.25f; }

// The centre of a shown UI object, in logical pixels.
Vec2 CentreOf(scenes::GameDriver& d, const std::string& name) {
  Vec2 at;
  EXPECT_TRUE(d.ScreenCentre(name, at)) << d.LastError();
  return at;
}

}  // namespace

TEST(DailySdl, TheCalendarShowsItsMarksAndTheCardShowsTheStreakOnScreen) {
  engine::LogCapture cap;
  sdltest::UseDummyDrivers();
  const auto folder = sdltest::FreshFolder("daily");
  engine::sdl::SdlOptions o;
  o.assetsFolder = dailytest::MakeDailyAssets((folder / "assets").string(), Day("2026-12-01"), 40);
  o.dataFolder = (folder / "data").string();
  o.seed = 7;
  o.offscreen = true;
  o.openLinks = false;
  engine::sdl::SdlPlatform p(o);
  ASSERT_TRUE(p.Ok()) << p.Error();
  engine::Engine& e = p.GetEngine();
  e.SetDates(std::make_unique<engine::FixedDateService>(Day("2026-12-24")));
  daily::DailyStreak streak(e.Store());
  streak.Complete(Day("2026-12-20"), Day("2026-12-20"), nullptr);
  streak.Complete(Day("2026-12-22"), Day("2026-12-23"), nullptr);
  scenes::RegisterGameScenes(e);
  e.LoadSceneNow(scenes::kSplashScene);
  p.Step();
  p.Advance(2.5);
  ASSERT_EQ(e.ActiveScene()->Number(), scenes::kMenuScene);
  scenes::GameDriver d(e, p.Gestures(), 1.0 / 60.0, 6);
  if (d.IsShown("RatePanel")) {
    ASSERT_TRUE(d.Tap("LaterButton"));
  }
  p.Advance(1.0);
  EXPECT_TRUE(p.SaveScreenshot(sdltest::ShotPath("daily_menu")));

  ASSERT_TRUE(d.Tap(scenes::menu_names::kDailyCalendar)) << d.LastError();
  p.Advance(0.6);
  EXPECT_TRUE(p.SaveScreenshot(sdltest::ShotPath("daily_calendar")));
  auto& calendar = *e.Find("DailyPuzzle")->GetComponent<daily::DailyCalendar>();
  auto cell = [&](const char* date) { return "Day" + std::to_string(calendar.CellOf(Day(date)) + 1); };
  // Done days are green, today is in the daily puzzle's coral, a missed day carries a red cross,
  // and a future day is drawn darker than a day that can still be played.
  const Vec2 done = CentreOf(d, cell("2026-12-20")) + Vec2(-20, -20);
  EXPECT_TRUE(Greenish(p.PixelAt(done))) << "done day";
  EXPECT_TRUE(Greenish(p.PixelAt(CentreOf(d, cell("2026-12-22")) + Vec2(-20, -20)))) << "day done late";
  EXPECT_TRUE(Reddish(p.PixelAt(CentreOf(d, cell("2026-12-24")) + Vec2(-20, -20)))) << "today";
  EXPECT_TRUE(Reddish(p.PixelAt(CentreOf(d, cell("2026-12-21")) + Vec2(22, 22)))) << "missed day's cross";
  const Color open = p.PixelAt(CentreOf(d, cell("2026-12-21")) + Vec2(-20, -20));
  const Color future = p.PixelAt(CentreOf(d, cell("2026-12-25")) + Vec2(-20, -20));
  EXPECT_LT(future.r + future.g + future.b, open.r + open.g + open.b - 0.6f);

  // Today's puzzle from the calendar, played to its card.
  ASSERT_TRUE(d.Tap(cell("2026-12-24"))) << d.LastError();
  p.Advance(3.5);
  ASSERT_EQ(e.ActiveScene()->Number(), scenes::kPlayScene);
  p.Advance(0.5);
  EXPECT_TRUE(p.SaveScreenshot(sdltest::ShotPath("daily_level")));
  const Color sky = p.PixelAt({40, 1250});
  EXPECT_GT(sky.g + sky.b, 2 * sky.r + 0.1f) << "the evening's teal above the grid";
  ASSERT_GE(d.PlayLevel(), 1) << d.LastError();
  p.Advance(3.6);
  ASSERT_TRUE(d.IsShown(scenes::play_names::kDailyCard));
  EXPECT_TRUE(p.SaveScreenshot(sdltest::ShotPath("daily_card")));
  // The card is drawn over the level: its light face where the grid was, the streak in the
  // accent's dark shade.
  const Color face = p.PixelAt({150, 700});
  EXPECT_GT(face.r + face.g + face.b, 2.6f);
  EXPECT_FALSE(d.IsShown(scenes::play_names::kNext));
  EXPECT_EQ(sdltest::ErrorCount(cap), 0);
  std::filesystem::remove_all(folder);
}
