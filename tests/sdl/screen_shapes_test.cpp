// The game on the screen shapes a phone or a tablet has: 16:9, a tall phone (1080 x 2400), a
// tablet (1536 x 2048) and the tall phone with a notch. On each, every button lies inside the safe
// area, the play screen's groups stand apart, every caption fits its box with the real font, and
// every scene and panel is written as a screenshot for review.
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/screen.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_scenes.h"
#include "scenes/level_content.h"
#include "scenes/play_scene.h"
#include "sdl_fixture.h"
#include "wheel/letter_trigger.h"
#include "wordplay/word_card.h"

using engine::GameObject;
using engine::Vec2;
using Box = engine::UIRect::Box;

namespace {

using sdltest::kShapes;
using sdltest::Shape;

std::unique_ptr<engine::sdl::SdlPlatform> Game(const Shape& shape) {
  return sdltest::GameOnSplash(std::string("shape-") + shape.name, &shape);
}

using sdltest::OpenBeginnerLevel;

void Walk(GameObject& o, const std::function<void(GameObject&)>& visit) {
  visit(o);
  for (const auto& c : o.Children()) Walk(*c, visit);
}
void WalkScene(engine::Engine& e, const std::function<void(GameObject&)>& visit) {
  for (const auto& r : e.ActiveScene()->Roots()) Walk(*r, visit);
}

bool Overlap(const Box& a, const Box& b) {
  return a.min.x < b.min.x + b.size.x && b.min.x < a.min.x + a.size.x && a.min.y < b.min.y + b.size.y &&
         b.min.y < a.min.y + a.size.y;
}
Box RectOf(const GameObject& o) { return o.GetComponent<engine::UIRect>()->ScreenBox(); }
Box Around(Vec2 centre, float radius) { return {centre - Vec2(radius, radius), Vec2(2 * radius, 2 * radius)}; }
std::string Describe(const Box& b) {
  return "(" + std::to_string(b.min.x) + ", " + std::to_string(b.min.y) + ") size " + std::to_string(b.size.x) +
         " x " + std::to_string(b.size.y);
}

// Every button and pointer area of the running scene, shown or hidden, lies inside the safe area.
void ExpectEveryButtonInsideSafeArea(engine::sdl::SdlPlatform& p, const std::string& where) {
  const engine::ScreenShape& screen = p.GetEngine().Screen();
  int checked = 0;
  WalkScene(p.GetEngine(), [&](GameObject& o) {
    if (o.GetComponent<engine::UIRect>() == nullptr) return;
    if (o.GetComponent<engine::Button>() == nullptr && o.GetComponent<engine::PointerArea>() == nullptr) return;
    const Box b = RectOf(o);
    ++checked;
    EXPECT_TRUE(screen.InsideSafe(b.min, b.size)) << where << ": " << o.Name() << " at " << Describe(b);
  });
  EXPECT_GT(checked, 0) << where;
}

Box ScreenBoxOfWorldCircle(engine::Engine& e, const GameObject& o, float radiusPixels) {
  return Around(e.MainCamera()->WorldToScreenPoint(o.GetTransform().Position()), radiusPixels);
}

// Shows a panel (in place of `covered`, when given) and writes its screenshot.
void Shot(engine::sdl::SdlPlatform& p, const Shape& shape, const std::string& name, const engine::ObjectRef& panel = nullptr,
          const engine::ObjectRef& covered = nullptr) {
  GameObject* o = panel.Get();
  GameObject* under = covered.Get();
  if (under != nullptr) under->SetActive(false);
  if (o != nullptr) o->SetActive(true);
  p.Advance(0.4);  // past the entry fade
  EXPECT_TRUE(p.SaveScreenshot(sdltest::ShotPath(std::string("shape_") + shape.name + "_" + name))) << name;
  if (o != nullptr) o->SetActive(false);
  if (under != nullptr) under->SetActive(true);
  p.Step();
}

class ScreenShapes : public ::testing::TestWithParam<Shape> {};

TEST_P(ScreenShapes, EveryButtonLiesInTheSafeAreaAndThePlayScreensGroupsStandApart) {
  const Shape& shape = GetParam();
  engine::LogCapture cap;
  auto p = Game(shape);
  const engine::ScreenShape& screen = p->GetEngine().Screen();
  // The logical screen keeps the design's scale: at least 720 x 1280 of safe area, no more in
  // both directions (so nothing is shrunk to fit).
  EXPECT_GE(screen.SafeSize().x, 719.5f);
  EXPECT_GE(screen.SafeSize().y, 1279.5f);
  EXPECT_TRUE(screen.SafeSize().x < 720.5f || screen.SafeSize().y < 1280.5f);
  Shot(*p, shape, "splash");

  p->Advance(2.0);
  ASSERT_EQ(p->GetEngine().ActiveScene()->Number(), scenes::kMenuScene);
  ExpectEveryButtonInsideSafeArea(*p, "menu");
  Shot(*p, shape, "menu");
  MainMenu* menu = MainMenu::instance.Get();
  ASSERT_NE(menu, nullptr);
  const std::pair<engine::ObjectRef, const char*> screens[] = {
      {menu->categoriespanel, "menu_categories"},
      {menu->beginnerlvlpanel, "menu_beginner_levels"},
      {menu->intermediatelvlpanel, "menu_intermediate_levels"},
      {menu->advancedlvlpanel, "menu_advanced_levels"},
  };
  for (const auto& [panel, name] : screens) Shot(*p, shape, name, panel, menu->mainpanel);
  const std::pair<engine::ObjectRef, const char*> prompts[] = {
      {menu->musicsettpanel, "menu_settings"}, {menu->moreappspanel, "menu_more_apps"},
      {menu->quitpanel, "menu_quit"},          {menu->rateus_panel, "menu_rate"},
  };
  for (const auto& [panel, name] : prompts) Shot(*p, shape, name, panel);

  // The advert stand-ins' buttons too.
  auto& ads = p->GetAdverts();
  for (const engine::sdl::ScreenRect r : {ads.CloseButton(), ads.SkipButton()})
    EXPECT_TRUE(screen.InsideSafe({r.x, screen.size.y - r.y - r.h}, {r.w, r.h})) << "advert button";

  OpenBeginnerLevel(*p, 5);
  engine::Engine& e = p->GetEngine();
  ExpectEveryButtonInsideSafeArea(*p, "play");
  Shot(*p, shape, "play");
  GameManager* gm = GameManager::instance.Get();
  ASSERT_NE(gm, nullptr);
  for (const auto& [panel, name] : sdltest::PlayPanels(*gm)) Shot(*p, shape, name, panel);
  if (WordCard* card = e.Find("WordCard") ? e.Find("WordCard")->GetComponent<WordCard>() : nullptr)
    Shot(*p, shape, "play_word_card", card->panel);

  // The groups: the bottom bar, the wheel (its disc), the buttons beside it, and each level's board.
  GameObject* bar = e.Find("BottomBar");
  GameObject* disc = e.Find("wheel disc");
  ASSERT_NE(bar, nullptr);
  ASSERT_NE(disc, nullptr);
  const Box barBox = RectOf(*bar);
  const float discRadius = scenes::PlayLayout::kWheelRadius + scenes::PlayLayout::kLetterRadius + 24;
  const Box discBox = ScreenBoxOfWorldCircle(e, *disc, discRadius);
  std::vector<std::pair<std::string, Box>> side;
  for (const char* name : {"shufflebtn", "hintbtn", scenes::play_names::kLikePrompt, scenes::play_names::kPlusDiamond,
                           "DiamondPill"}) {
    GameObject* o = e.Find(name);
    ASSERT_NE(o, nullptr) << name;
    side.emplace_back(name, RectOf(*o));
  }
  EXPECT_TRUE(screen.InsideSafe(discBox.min, discBox.size)) << "wheel at " << Describe(discBox);
  EXPECT_FALSE(Overlap(barBox, discBox)) << "bottom bar and wheel";
  for (const auto& [name, b] : side) {
    EXPECT_FALSE(Overlap(b, discBox)) << name << " and the wheel";
    EXPECT_FALSE(Overlap(b, barBox)) << name << " and the bottom bar";
  }
  // The letters lie on the wheel, inside the safe area.
  int letters = 0;
  WalkScene(e, [&](GameObject& o) {
    if (!o.ActiveInHierarchy() || o.GetComponent<trigger>() == nullptr) return;
    ++letters;
    const Box b = ScreenBoxOfWorldCircle(e, o, scenes::PlayLayout::kLetterRadius);
    EXPECT_TRUE(screen.InsideSafe(b.min, b.size)) << "letter at " << Describe(b);
  });
  EXPECT_GT(letters, 2);
  // Every level's board (the grid's boxes lie on it) keeps clear of the wheel and its buttons.
  int boards = 0;
  WalkScene(e, [&](GameObject& o) {
    if (o.Name() != "board" || o.GetComponent<engine::UIRect>() == nullptr) return;
    ++boards;
    const Box b = RectOf(o);
    const std::string where = o.Parent() && o.Parent()->Parent() ? o.Parent()->Parent()->Name() : "a level";
    EXPECT_TRUE(screen.InsideSafe(b.min, b.size)) << where << ": board at " << Describe(b);
    EXPECT_FALSE(Overlap(b, discBox)) << where << ": board and wheel";
    for (const auto& [name, sb] : side) EXPECT_FALSE(Overlap(b, sb)) << where << ": board and " << name;
  });
  EXPECT_EQ(boards, 45 + 32 + 42);
  EXPECT_EQ(sdltest::ErrorCount(cap), 0);
}

// The width (and, wrapped, the height) a caption takes with the game's fonts, in logical pixels,
// measured as the renderer rasterises it: at the output's density.
class CaptionMeter {
 public:
  explicit CaptionMeter(float pixelScale) : scale_(pixelScale) {
    if (TTF_WasInit() == 0) TTF_Init();
  }
  ~CaptionMeter() {
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
  }
  CaptionMeter(const CaptionMeter&) = delete;
  CaptionMeter& operator=(const CaptionMeter&) = delete;

  // Logical size of the text at `fontSize`; wrapWidth > 0 wraps as the renderer does.
  Vec2 Measure(const std::string& text, int fontSize, bool bold, float wrapWidth) {
    TTF_Font* font = Font(static_cast<int>(std::lround(fontSize * scale_)), bold);
    if (font == nullptr) return {0, 0};
    if (wrapWidth <= 0) {
      int w = 0, h = 0;
      TTF_SizeUTF8(font, text.c_str(), &w, &h);
      return Vec2(static_cast<float>(w), static_cast<float>(h)) / scale_;
    }
    SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255},
                                                   static_cast<Uint32>(wrapWidth * scale_));
    if (s == nullptr) return {0, 0};
    const Vec2 size = Vec2(static_cast<float>(s->w), static_cast<float>(s->h)) / scale_;
    SDL_FreeSurface(s);
    return size;
  }

 private:
  TTF_Font* Font(int px, bool bold) {
    auto& f = fonts_[{px, bold}];
    if (f == nullptr) {
      const std::string path = std::string(QUILLORY_ASSETS_DIR) + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
      f = TTF_OpenFont(path.c_str(), px);
      if (f != nullptr) TTF_SetFontHinting(f, TTF_HINTING_LIGHT);
      EXPECT_NE(f, nullptr) << path << ": " << TTF_GetError();
    }
    return f;
  }
  float scale_;
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// Every caption of the running scene's canvases (shown or hidden) fits its box at its own size:
// the renderer never has to shrink or squeeze it.
void ExpectEveryCaptionFits(engine::sdl::SdlPlatform& p, CaptionMeter& meter, const std::string& where) {
  int checked = 0;
  WalkScene(p.GetEngine(), [&](GameObject& o) {
    const auto* text = o.GetComponent<engine::Text>();
    const auto* rect = o.GetComponent<engine::UIRect>();
    if (text == nullptr || rect == nullptr || text->text->empty()) return;
    const Box box = rect->ScreenBox();
    const Vec2 size = meter.Measure(text->text, text->fontSize, text->bold, text->wrap ? box.size.x : 0);
    ++checked;
    // The renderer's own rule, with its small slack.
    EXPECT_LE(size.x, box.size.x + 2) << where << ": \"" << text->text << "\" in " << o.Name();
    EXPECT_LE(size.y, box.size.y + text->fontSize * 0.35f) << where << ": \"" << text->text << "\" in " << o.Name();
  });
  EXPECT_GT(checked, 0) << where;
}

TEST_P(ScreenShapes, EveryCaptionOfEveryScreenFitsItsBoxWithTheRealFont) {
  const Shape& shape = GetParam();
  auto p = Game(shape);
  CaptionMeter meter(static_cast<float>(shape.width) / p->GetEngine().Screen().size.x);
  ExpectEveryCaptionFits(*p, meter, "splash");
  p->Advance(2.0);
  ExpectEveryCaptionFits(*p, meter, "menu");
  OpenBeginnerLevel(*p, 45);
  ExpectEveryCaptionFits(*p, meter, "play, beginner 45");
}

INSTANTIATE_TEST_SUITE_P(Shapes, ScreenShapes, ::testing::ValuesIn(kShapes), sdltest::ShapeName);

}  // namespace

namespace {

TEST(ScreenShapesWindow, AWindowResizedToAnotherShapeLaysTheNextSceneOutForIt) {
#if defined(__SANITIZE_ADDRESS__)
  // A real window makes SDL load and unload the system's display libraries, whose allocations the
  // leak checker reports at exit from a module it can no longer name; the shape logic itself is
  // covered headless (ScreenChange) in this build too.
  GTEST_SKIP() << "a real window is not made under the leak checker";
#endif
  sdltest::UseDummyDrivers();
  engine::sdl::SdlOptions o;
  o.assetsFolder = QUILLORY_ASSETS_DIR;
  o.dataFolder = sdltest::FreshFolder("shape-window").string();
  o.openLinks = false;
  o.width = 720;
  o.height = 1280;
  engine::sdl::SdlPlatform p(o);
  if (!p.Ok() || p.Window() == nullptr) GTEST_SKIP() << "no window here: " << p.Error();
  engine::Engine& e = p.GetEngine();
  scenes::RegisterGameScenes(e);
  e.LoadSceneNow(scenes::kMenuScene);
  p.Step();
  int w = 0, h = 0;
  SDL_GetWindowSize(p.Window(), &w, &h);
  const Vec2 before = e.Screen().size;
  // To the shape of a 20:9 phone.
  SDL_SetWindowSize(p.Window(), w * 9 / 10, w * 9 / 10 * 20 / 9);
  p.Step(2);
  EXPECT_EQ(e.Screen().size, before) << "the running menu keeps the shape it was built for";
  e.LoadScene(scenes::kMenuScene);
  p.Step(2);
  EXPECT_NEAR(e.Screen().size.x, 720, 0.5f);
  EXPECT_NEAR(e.Screen().size.y, 1600, 2.0f);
  // The rebuilt menu fills it: its backdrop is the new screen's size.
  GameObject* backdrop = e.Find("Background");
  ASSERT_NE(backdrop, nullptr);
  EXPECT_EQ(RectOf(*backdrop).size, e.Screen().size);
}

}  // namespace
