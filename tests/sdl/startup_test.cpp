// The game's start-up: the first menu frame makes only what it shows.
#include <gtest/gtest.h>

#include "menu/main_menu.h"
#include "platform/audio.h"
#include "playscreen/levels_handler.h"
#include "scenes/level_list.h"
#include "scenes/splash_scene.h"
#include "scenes/theme.h"
#include "sdl_fixture.h"

namespace {

bool Painted(const char* sprite) { return scenes::Theme::Get().Sprite(sprite)->texture->Painted(); }

TEST(StartUp, TheFirstMenuFrameMakesNoLevelListAndPaintsOnlyThePicturesItShows) {
  engine::LogCapture cap;
  scenes::Theme::Get().Forget();
  auto p = sdltest::Offscreen("startup");
  ASSERT_TRUE(p->Ok()) << p->Error();
  engine::Engine& e = p->GetEngine();
  scenes::RegisterGameScenes(e);
  // As the program starts with the splash skipped: one splash frame, not drawn, then the menu.
  e.LoadSceneNow(scenes::kSplashScene);
  e.SetDrawPolicy(engine::Engine::DrawPolicy::None);
  p->Step();
  e.SetDrawPolicy(engine::Engine::DrawPolicy::EveryFrame);
  e.LoadSceneNow(scenes::kMenuScene);
  p->Step();

  MainMenu* menu = MainMenu::instance.Get();
  ASSERT_NE(menu, nullptr);
  engine::GameObject* handlerObj = e.Find("LevelsHandler");
  ASSERT_NE(handlerObj, nullptr);
  auto* handler = handlerObj->GetComponent<LevelsHandler>();
  ASSERT_NE(handler, nullptr);
  // Each list's panel is there, empty, until it is first shown.
  for (const engine::ObjectRef* list : {&menu->beginnerlvlpanel, &menu->intermediatelvlpanel, &menu->advancedlvlpanel}) {
    ASSERT_NE(list->Get(), nullptr);
    EXPECT_EQ((*list)->ChildCount(), 0) << (*list)->Name();
    EXPECT_FALSE((*list)->GetComponent<scenes::LevelListBuilder>()->Built()) << (*list)->Name();
  }
  EXPECT_EQ(handler->beginnerlevels.Get(), nullptr);
  // The pictures on the main screen are painted; those of the lists and prompts are not.
  for (const char* shown : {"background", "glow", "button", "button_secondary"}) EXPECT_TRUE(Painted(shown)) << shown;
  // Those the build drew are read from the assets, not painted again, and were decoded ahead while
  // the splash ran; nothing was read ahead that the frame did not ask for.
  for (const char* prebuilt : {"background", "glow", "button", "button_secondary", "icon_calendar"}) {
    EXPECT_TRUE(scenes::Theme::Get().FromAssets(prebuilt)) << prebuilt;
    EXPECT_TRUE(scenes::Theme::Get().WasReadAhead(prebuilt)) << prebuilt;
  }
  EXPECT_EQ(scenes::Theme::Get().ReadAheadUntaken(), std::vector<std::string>{});
  for (const std::string& ahead : scenes::ReadAheadSprites()) {
    EXPECT_TRUE(scenes::Theme::Get().WasReadAhead(ahead)) << ahead;
    EXPECT_TRUE(Painted(ahead.c_str())) << ahead << " was read ahead for nothing";
  }
  for (const char* hidden : {"sky_beginner", "sky_intermediate", "sky_advanced", "ring", "icon_tick", "icon_lock",
                             "button_locked", "button_done", "panel", "pill"})
    EXPECT_FALSE(Painted(hidden)) << hidden;
  // The music playing is the packaged one, read whole.
  engine::GameObject* music = e.Find("AudioManager");
  ASSERT_NE(music, nullptr);
  const engine::AudioClipPtr clip = music->GetComponent<engine::AudioSource>()->clip;
  ASSERT_NE(clip, nullptr);
  EXPECT_NEAR(clip->Length(), 8.0, 0.01);
  EXPECT_TRUE(music->GetComponent<engine::AudioSource>()->IsPlaying());
  for (const auto& line : cap.Lines()) EXPECT_NE(line.level, engine::LogLevel::Warning) << line.text;

  // Shown, a list is made with its buttons and the saved progress on them, and its sky painted.
  menu->beginnerlvlpanel->SetActive(true);
  p->Step();
  EXPECT_EQ(menu->beginnerlvlpanel->ChildCount(), 3);
  ASSERT_NE(handler->beginnerlevels.Get(), nullptr);
  EXPECT_EQ(handler->beginnerlevels->ChildCount(), 45);
  EXPECT_TRUE(Painted("sky_beginner"));
  EXPECT_FALSE(Painted("sky_advanced"));
  EXPECT_EQ(handler->interlevels.Get(), nullptr);
}

}  // namespace
