// The game's own scenes drawn offscreen: every scene and panel renders, screenshots for review,
// and the grid shows a filled box unlike an empty one.
#include <gtest/gtest.h>

#include <algorithm>

#include "menu/erase_prompt.h"
#include "menu/main_menu.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_driver.h"
#include "scenes/game_scenes.h"
#include "sdl_fixture.h"
#include "wordplay/char_object.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

std::unique_ptr<engine::sdl::SdlPlatform> Game(const std::string& name) { return sdltest::GameOnSplash(name); }

using sdltest::OpenBeginnerLevel;

// Spells the word on the wheel with the game's driver, six frames a leg.
void Spell(engine::sdl::SdlPlatform& p, const std::string& word) {
  scenes::GameDriver driver(p.GetEngine(), p.Gestures(), 1.0 / 60.0, 6);
  ASSERT_TRUE(driver.Spell(word, 0)) << driver.LastError();
}

// Shows a panel (in place of `covered`, when given), takes its screenshot and puts things back.
void ShowOnly(engine::sdl::SdlPlatform& p, const engine::ObjectRef& panel, const std::string& shot,
              const engine::ObjectRef& covered = nullptr) {
  GameObject* o = panel.Get();
  ASSERT_NE(o, nullptr) << shot;
  GameObject* under = covered.Get();
  if (under != nullptr) under->SetActive(false);
  o->SetActive(true);
  p.Advance(0.8);
  EXPECT_TRUE(p.SaveScreenshot(sdltest::ShotPath(shot))) << shot;
  o->SetActive(false);
  if (under != nullptr) under->SetActive(true);
  p.Step();
}

}  // namespace

TEST(GameScenes, TheSplashTheMenuAndEveryMenuPanelRenderWithoutErrors) {
  engine::LogCapture cap;
  auto p = Game("menu");
  p->Advance(0.5);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("scene0_splash")));
  p->Advance(1.5);
  ASSERT_EQ(p->GetEngine().ActiveScene()->Number(), scenes::kMenuScene);
  p->Advance(1.0);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("scene1_menu")));
  MainMenu* menu = MainMenu::instance.Get();
  ASSERT_NE(menu, nullptr);
  // The category and level lists take the main screen's place; the prompts open over it.
  const std::pair<engine::ObjectRef, const char*> screens[] = {
      {menu->categoriespanel, "menu_categories"},   {menu->beginnerlvlpanel, "menu_beginner_levels"},
      {menu->intermediatelvlpanel, "menu_intermediate_levels"}, {menu->advancedlvlpanel, "menu_advanced_levels"},
  };
  for (const auto& [panel, shot] : screens) ShowOnly(*p, panel, shot, menu->mainpanel);
  engine::GameObject* eraseObject = p->GetEngine().Find("ErasePrompt");
  ASSERT_NE(eraseObject, nullptr);
  const std::pair<engine::ObjectRef, const char*> prompts[] = {
      {menu->musicsettpanel, "menu_settings"}, {menu->moreappspanel, "menu_more_apps"},
      {menu->quitpanel, "menu_quit"},          {menu->rateus_panel, "menu_rate"},
      {eraseObject->GetComponent<ErasePrompt>()->question, "menu_erase_question"},
  };
  for (const auto& [panel, shot] : prompts) ShowOnly(*p, panel, shot);
  EXPECT_EQ(sdltest::ErrorCount(cap), 0);
  EXPECT_GT(p->GetRenderer().LastFrameDraws(), 10);
}

TEST(GameScenes, ThePlayScreenAndEachOfItsPanelsRenderWithoutErrors) {
  engine::LogCapture cap;
  auto p = Game("play");
  OpenBeginnerLevel(*p, 1);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("scene2_play")));
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  for (const auto& [panel, shot] : sdltest::PlayPanels(*gm)) ShowOnly(*p, panel, shot);
  EXPECT_EQ(sdltest::ErrorCount(cap), 0);
}

TEST(GameScenes, OnThePlayScreenAFilledBoxIsDrawnUnlikeAnEmptyOne) {
  auto p = Game("fill");
  OpenBeginnerLevel(*p, 1);
  CharObject* co = CharObject::instance.Get();
  ASSERT_NE(co, nullptr);
  // The first answer's first box, and a box that answer does not share with any other.
  const auto slots = co->Slots();
  const auto first = std::find_if(slots.begin(), slots.end(), [](const CharObject::Slot& s) { return !s.answer->empty(); });
  ASSERT_NE(first, slots.end());
  GameObject* box = first->boxes->front().Get();
  ASSERT_NE(box, nullptr);
  GameObject* other = nullptr;
  for (const auto& s : slots)
    if (&s != &*first && !s.answer->empty())
      for (const auto& b : *s.boxes)
        if (b.Get() != nullptr && std::none_of(first->boxes->begin(), first->boxes->end(), [&](const engine::ObjectRef& f) { return f == b; }))
          other = b.Get();
  ASSERT_NE(other, nullptr);
  // A point inside the box, clear of the letter in its middle.
  auto sample = [&](GameObject& b) {
    const auto r = b.GetComponent<engine::UIRect>()->ScreenBox();
    return p->PixelAt(r.min + Vec2(r.size.x * 0.2f, r.size.y * 0.2f));
  };
  const Color before = sample(*box);
  EXPECT_LT(sdltest::Distance(before, sample(*other)), 0.05f) << "two empty boxes look alike";

  Spell(*p, *first->answer);
  p->Advance(1.0);
  ASSERT_EQ(box->GetComponent<engine::Image>()->sprite, co->emptybtn) << "the word filled its boxes";
  const Color after = sample(*box);
  EXPECT_GT(sdltest::Distance(after, before), 0.3f);
  EXPECT_GT(sdltest::Distance(after, sample(*other)), 0.3f);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("play_word_found")));
}
