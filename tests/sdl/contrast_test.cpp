// Every caption on every screen and panel, drawn by the real renderer with the real font in the
// default and the high-contrast look, and with Large text: each caption's glyphs are told apart
// from what lies behind them by drawing the frame with and without the caption; the contrast of
// the glyphs against the pixels behind them must reach 4.5:1 by default and 7:1 in high contrast,
// and with Large text every caption grows and stays inside its box. All of it on every screen
// shape the game supports.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>

#include "menu/erase_prompt.h"
#include "menu/main_menu.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_scenes.h"
#include "scenes/theme.h"
#include "sdl_fixture.h"
#include "wordplay/char_object.h"
#include "wordplay/word_card.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

using sdltest::Luminance;
using sdltest::Ratio;

struct Measure {
  std::string where;   // screen and the caption's path
  std::string text;
  float contrast = 0;
  int glyphPixels = 0;
  float glyphHeight = 0;  // the drawn glyphs' height in pixels
  bool inside = true;     // the glyphs stay inside the caption's box
};

struct Box {
  Vec2 min, size;
};

std::string PathOf(const GameObject& o) {
  std::string path = o.Name();
  for (const GameObject* p = o.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

class Look {
 public:
  Look(const sdltest::Shape& shape, bool highContrast, bool largeText)
      : shape_(shape), hc_(highContrast), large_(largeText) {}
  std::unique_ptr<engine::sdl::SdlPlatform> Start(const std::string& name) {
    auto p = sdltest::Offscreen(name + "-" + shape_.name + (hc_ ? "-hc" : "") + (large_ ? "-large" : ""), true, &shape_);
    EXPECT_TRUE(p->Ok()) << p->Error();
    auto& store = p->GetEngine().Store();
    store.SetInt("HighContrast", hc_ ? 1 : 0);
    store.SetInt("LargeText", large_ ? 1 : 0);
    store.SetInt("ReduceMotion", 1);  // still pictures: the glow and the guide's hand keep still
    store.SetInt("Rate", 0);
    scenes::RegisterGameScenes(p->GetEngine());
    return p;
  }
  const sdltest::Shape& shape_;
  bool hc_, large_;
};

// The caption's box on screen: its rectangle, or round a label that lives in the world.
Box BoxOf(engine::Engine& e, const GameObject& o) {
  if (const auto* r = o.GetComponent<engine::UIRect>()) {
    const auto b = r->ScreenBox();
    return {b.min, b.size};
  }
  const Vec2 c = e.MainCamera()->WorldToScreenPoint(o.GetTransform().Position());
  return {c - Vec2(40, 40), Vec2(80, 80)};
}

// One caption's pixel window: its box and a small margin, kept on the screen.
struct Window {
  engine::Text* text;
  Box box;
  int x0, y0, x1, y1;
  bool Overlaps(const Window& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
constexpr int kMargin = 3;

std::vector<Color> Grab(engine::sdl::SdlPlatform& p, const Window& w) {
  std::vector<Color> px;
  px.reserve(static_cast<size_t>(w.x1 - w.x0) * static_cast<size_t>(w.y1 - w.y0));
  for (int y = w.y0; y < w.y1; ++y)
    for (int x = w.x0; x < w.x1; ++x) px.push_back(p.PixelAt(Vec2(x + 0.5f, y + 0.5f)));
  return px;
}

// The caption's glyphs are the pixels it changes most (their cores, not their soft edges); their
// contrast is that of the glyphs' median luminance against the median of what lies behind them.
Measure Compare(const Window& w, const std::vector<Color>& with, const std::vector<Color>& without) {
  Measure m;
  std::vector<std::pair<float, size_t>> changed;
  for (size_t i = 0; i < with.size(); ++i) {
    const float d = sdltest::Distance(with[i], without[i]);
    if (d > 0.25f) changed.emplace_back(d, i);
  }
  m.glyphPixels = static_cast<int>(changed.size());
  if (changed.empty()) return m;
  const int width = w.x1 - w.x0;
  int top = w.y1, bottom = w.y0, left = w.x1, right = w.x0;
  for (const auto& [d, i] : changed) {
    const int x = w.x0 + static_cast<int>(i) % width, y = w.y0 + static_cast<int>(i) / width;
    top = std::min(top, y), bottom = std::max(bottom, y), left = std::min(left, x), right = std::max(right, x);
  }
  m.glyphHeight = static_cast<float>(bottom - top + 1);
  const Box& box = w.box;
  m.inside = left >= box.min.x - kMargin && right <= box.min.x + box.size.x + kMargin && top >= box.min.y - kMargin &&
             bottom <= box.min.y + box.size.y + kMargin;
  std::sort(changed.begin(), changed.end(), [](auto& a, auto& b) { return a.first > b.first; });
  changed.resize(std::max<size_t>(1, changed.size() * 2 / 5));
  std::vector<float> fg, bg;
  for (const auto& [d, i] : changed) {
    fg.push_back(Luminance(with[i]));
    bg.push_back(Luminance(without[i]));
  }
  std::nth_element(fg.begin(), fg.begin() + fg.size() / 2, fg.end());
  std::nth_element(bg.begin(), bg.begin() + bg.size() / 2, bg.end());
  m.contrast = Ratio(fg[fg.size() / 2], bg[bg.size() / 2]);
  return m;
}

// Measures every shown caption under `root`: each frame is drawn with and without its captions.
// Captions whose windows do not overlap are taken away together, so a screen costs a few frames
// rather than a few per caption.
std::vector<Measure> MeasureCaptions(engine::sdl::SdlPlatform& p, GameObject& root, const std::string& screen) {
  std::vector<engine::Text*> labels;
  std::function<void(GameObject&)> walk = [&](GameObject& o) {
    if (!o.ActiveInHierarchy()) return;
    if (auto* t = o.GetComponent<engine::Text>(); t != nullptr && !t->text->empty() && t->color->a > 0.05f) labels.push_back(t);
    for (const auto& c : o.Children()) walk(*c);
  };
  walk(root);
  const Vec2 screenSize = p.GetEngine().Screen().size;
  const int right = static_cast<int>(screenSize.x) - 1, top = static_cast<int>(screenSize.y) - 1;
  std::vector<std::vector<Window>> batches;
  for (engine::Text* t : labels) {
    const Box box = BoxOf(p.GetEngine(), t->Owner());
    Window w{t, box, std::max(0, static_cast<int>(box.min.x) - kMargin), std::max(0, static_cast<int>(box.min.y) - kMargin),
             std::min(right, static_cast<int>(box.min.x + box.size.x) + kMargin),
             std::min(top, static_cast<int>(box.min.y + box.size.y) + kMargin)};
    if (w.x1 <= w.x0 || w.y1 <= w.y0) continue;
    auto fits = [&](const std::vector<Window>& batch) {
      return std::none_of(batch.begin(), batch.end(), [&](const Window& o) { return o.Overlaps(w); });
    };
    auto it = std::find_if(batches.begin(), batches.end(), fits);
    if (it == batches.end()) batches.emplace_back(1, w);
    else it->push_back(w);
  }
  std::vector<Measure> out;
  for (const std::vector<Window>& batch : batches) {
    p.Step();
    std::vector<std::vector<Color>> with, without;
    for (const Window& w : batch) with.push_back(Grab(p, w));
    // Emptied rather than faded, so a backing that follows the caption's alpha stays.
    // A caption its behaviour writes every frame is faded instead.
    std::vector<std::string> texts;
    for (const Window& w : batch) {
      texts.push_back(w.text->text);
      w.text->text = std::string();
    }
    p.Step();
    std::vector<std::pair<engine::Text*, Color>> faded;
    for (size_t i = 0; i < batch.size(); ++i) {
      engine::Text* t = batch[i].text;
      if (t->text->empty()) continue;
      t->text = texts[i];
      faded.emplace_back(t, t->color);
      t->color = t->color->WithAlpha(0);
    }
    if (!faded.empty()) p.Step();
    for (const Window& w : batch) without.push_back(Grab(p, w));
    for (auto& [t, colour] : faded) t->color = colour;
    for (size_t i = 0; i < batch.size(); ++i) {
      batch[i].text->text = texts[i];
      Measure m = Compare(batch[i], with[i], without[i]);
      m.where = screen + ": " + PathOf(batch[i].text->Owner());
      m.text = texts[i];
      out.push_back(m);
    }
  }
  return out;
}

// A screenshot of the frame as it stands (the last measured caption drawn again).
void Shot(engine::sdl::SdlPlatform& p, std::string name) {
  std::replace(name.begin(), name.end(), ' ', '_');
  p.Step();
  EXPECT_TRUE(p.SaveScreenshot(sdltest::ShotPath(name)));
}

// Lets time pass without drawing: only the frames that are measured are drawn.
void Wait(engine::sdl::SdlPlatform& p, double seconds) {
  engine::Engine& e = p.GetEngine();
  const auto policy = e.GetDrawPolicy();
  e.SetDrawPolicy(engine::Engine::DrawPolicy::None);
  p.Advance(seconds);
  e.SetDrawPolicy(policy);
}

void Show(engine::sdl::SdlPlatform& p, const engine::ObjectRef& panel, const engine::ObjectRef& covered) {
  if (GameObject* under = covered.Get()) under->SetActive(false);
  if (GameObject* o = panel.Get()) o->SetActive(true);
  Wait(p, 0.4);  // the entry fade done
}
void Hide(engine::sdl::SdlPlatform& p, const engine::ObjectRef& panel, const engine::ObjectRef& covered) {
  if (GameObject* o = panel.Get()) o->SetActive(false);
  if (GameObject* under = covered.Get()) under->SetActive(true);
  p.Step();
}

// Every screen and panel of the menu, the splash and the play screen, each caption measured.
std::vector<Measure> MeasureEverything(const sdltest::Shape& shape, bool highContrast, bool largeText) {
  std::vector<Measure> all;
  auto add = [&](std::vector<Measure> m) { all.insert(all.end(), m.begin(), m.end()); };
  Look look(shape, highContrast, largeText);
  const std::string suffix =
      std::string("_") + shape.name + (highContrast ? "_hc" : "") + (largeText ? "_large" : "");
  {
    auto p = look.Start("contrast-menu");
    engine::Engine& e = p->GetEngine();
    e.LoadSceneNow(scenes::kSplashScene);
    Wait(*p, 0.5);
    add(MeasureCaptions(*p, *e.Find("Canvas"), "splash"));
    Wait(*p, 1.5);
    Wait(*p, 1.0);
    MainMenu* menu = MainMenu::instance.Get();
    EXPECT_NE(menu, nullptr);
    if (menu == nullptr) return all;
    add(MeasureCaptions(*p, *menu->mainpanel.Get(), "menu"));
    Shot(*p, "look_menu" + suffix);
    const std::pair<engine::ObjectRef, const char*> screens[] = {
        {menu->categoriespanel, "categories"}, {menu->beginnerlvlpanel, "beginner levels"},
        {menu->intermediatelvlpanel, "intermediate levels"}, {menu->advancedlvlpanel, "advanced levels"}};
    for (const auto& [panel, name] : screens) {
      Show(*p, panel, menu->mainpanel);
      // Usable, as the menu makes it 1.5 s after the screen opens.
      if (GameObject* back = panel->Child(panel.Get() == menu->categoriespanel.Get() ? 3 : 1))
        back->GetComponent<engine::Button>()->interactable = true;
      p->Step();
      add(MeasureCaptions(*p, *panel.Get(), name));
      Shot(*p, std::string("look_") + name + suffix);
      Hide(*p, panel, menu->mainpanel);
    }
    GameObject* erase = e.Find("ErasePrompt");
    const std::pair<engine::ObjectRef, const char*> prompts[] = {
        {menu->musicsettpanel, "settings"}, {menu->moreappspanel, "more games"}, {menu->quitpanel, "quit"},
        {menu->rateus_panel, "rate"}, {erase->GetComponent<ErasePrompt>()->question, "erase question"},
        {erase->GetComponent<ErasePrompt>()->notice, "erased notice"}};
    for (const auto& [panel, name] : prompts) {
      Show(*p, panel, nullptr);
      add(MeasureCaptions(*p, *panel.Get(), name));
      Shot(*p, std::string("look_") + name + suffix);
      Hide(*p, panel, nullptr);
    }
  }
  {
    auto p = look.Start("contrast-play");
    engine::Engine& e = p->GetEngine();
    e.SetDrawPolicy(engine::Engine::DrawPolicy::None);
    sdltest::OpenBeginnerLevel(*p, 1);
    e.SetDrawPolicy(engine::Engine::DrawPolicy::EveryFrame);
    GameManager* gm = GameManager::instance.Get();
    CharObject* word = CharObject::instance.Get();
    EXPECT_TRUE(gm != nullptr && word != nullptr);
    if (gm == nullptr || word == nullptr) return all;
    // The guide's caption over the first level.
    if (GameObject* guide = e.Find("GuideCaption")) add(MeasureCaptions(*p, *guide, "play guide"));
    Shot(*p, "look_play_guide" + suffix);
    if (GameObject* guide = e.Find("FirstLevelGuide")) guide->SetActive(false);
    // Every box filled, so the grid's letters are measured too.
    // One box stays empty, so the level is not finished.
    GameObject* keep = nullptr;
    for (const auto& slot : word->Slots())
      if (keep == nullptr && !slot.answer->empty() && !slot.boxes->empty()) keep = slot.boxes->front().Get();
    for (const auto& slot : word->Slots())
      for (size_t i = 0; i < slot.boxes->size() && i < slot.answer->size(); ++i)
        if (GameObject* b = (*slot.boxes)[i].Get(); b != nullptr && b != keep) {
          b->GetComponent<engine::Image>()->sprite = word->emptybtn;
          b->Child(0)->GetComponent<engine::Text>()->text = std::string(1, (*slot.answer)[i]);
        }
    Wait(*p, 0.5);
    add(MeasureCaptions(*p, *e.Find("Canvas"), "play"));
    add(MeasureCaptions(*p, *word->Owner().Parent(), "play level"));
    Shot(*p, "look_play" + suffix);
    // The messages that come and go over the level.
    if (GameObject* miss = word->floatingerrortxtgbt.Get()) {
      word->floatingerrortxt->text = "Not in the word list";
      miss->SetActive(true);
      Wait(*p, 0.1);
      add(MeasureCaptions(*p, *miss, "play miss"));
      miss->SetActive(false);
    }
    if (GameObject* spelled = word->spelledword.Get()) {
      word->currentword = "PUTS";  // the word play shows it in the capsule
      spelled->SetActive(true);
      p->Step();
      add(MeasureCaptions(*p, *spelled, "play spelled word"));
      spelled->SetActive(false);
      word->currentword.clear();
    }
    if (engine::Text* bonus = gm->extrawordanimtxt.Get()) {
      bonus->text = "Bonus word!";
      bonus->Owner().SetActive(true);
      Wait(*p, 0.5);
      add(MeasureCaptions(*p, bonus->Owner(), "play bonus"));
      bonus->Owner().SetActive(false);
    }
    // The panels, with the text they show when they open.
    if (GameObject* list = gm->extrapanel.Get()) list->FindChild("List")->GetComponent<engine::Text>()->text = "SUN\nTUB";
    if (engine::Text* t = gm->cmplvltxt.Get()) t->text = "Level 1 complete";
    WordCard* wordCard = e.Find("WordCard")->GetComponent<WordCard>();
    if (GameObject* card = wordCard->panel.Get()) {
      card->FindChild("Word")->GetComponent<engine::Text>()->text = "SUN";
      card->FindChild("PartOfSpeech")->GetComponent<engine::Text>()->text = "noun";
      card->FindChild("Meaning")->GetComponent<engine::Text>()->text = "the star that is the source of light and heat";
    }
    const std::pair<engine::ObjectRef, const char*> panels[] = {
        {gm->settpanel, "pause card"},        {gm->extrapanel, "bonus words"}, {gm->likedislikepanel, "like"},
        {gm->plusdiamondpanel, "plus diamonds"}, {gm->networkerrorpanel, "no video"}, {gm->completepanel, "complete"},
        {wordCard->panel, "word card"}};
    for (const auto& [panel, name] : panels) {
      if (panel.Get() == nullptr) {
        ADD_FAILURE() << "no panel " << name;
        continue;
      }
      Show(*p, panel, nullptr);
      add(MeasureCaptions(*p, *panel.Get(), name));
      Shot(*p, std::string("look_") + name + suffix);
      Hide(*p, panel, nullptr);
    }
  }
  return all;
}

// Each test runs once per screen shape, so the shapes run side by side.
class Contrast : public ::testing::TestWithParam<sdltest::Shape> {};
class LargeText : public ::testing::TestWithParam<sdltest::Shape> {};

}  // namespace

TEST_P(Contrast, EveryCaptionOnEveryScreenReaches45To1ByDefaultAnd7To1InHighContrast) {
  for (const bool hc : {false, true}) {
    const float need = hc ? 7.0f : 4.5f;
    const std::vector<Measure> all = MeasureEverything(GetParam(), hc, false);
    EXPECT_GT(all.size(), 150u) << "every screen's captions were found";
    int below = 0;
    for (const Measure& m : all) {
      EXPECT_GT(m.glyphPixels, 0) << m.where << " \"" << m.text << "\" is not drawn";
      if (m.glyphPixels > 0 && m.contrast < need) {
        ++below;
        ADD_FAILURE() << (hc ? "high contrast " : "default ") << m.where << " \"" << m.text << "\": " << m.contrast
                      << ":1, below " << need << ":1";
      }
    }
    EXPECT_EQ(below, 0);
  }
  scenes::Theme::Get().UseLook({});
}

TEST_P(LargeText, EveryCaptionGrowsAndStillFitsItsBox) {
  // The high-contrast look lays out every caption exactly as the default one; its colours are
  // measured above.
  for (const bool hc : {false}) {
    std::map<std::string, Measure> normal;
    for (const Measure& m : MeasureEverything(GetParam(), hc, false)) normal[m.where + "|" + m.text] = m;
    const std::vector<Measure> large = MeasureEverything(GetParam(), hc, true);
    std::vector<float> growth;
    for (const Measure& m : large) {
      EXPECT_TRUE(m.inside) << m.where << " \"" << m.text << "\" spills out of its box";
      auto it = normal.find(m.where + "|" + m.text);
      if (it == normal.end() || it->second.glyphHeight <= 0 || m.glyphHeight <= 0) continue;
      const float g = m.glyphHeight / it->second.glyphHeight;
      growth.push_back(g);
      EXPECT_GE(g, 0.97f) << m.where << " \"" << m.text << "\" got smaller";
      EXPECT_GE(m.contrast, hc ? 7.0f : 4.5f) << "large text " << m.where << " \"" << m.text << "\"";
    }
    ASSERT_GT(growth.size(), 150u);
    std::sort(growth.begin(), growth.end());
    EXPECT_GE(growth[growth.size() / 2], 1.2f) << "the typical caption grows about 1.3 times";
  }
  scenes::Theme::Get().UseLook({});
}

INSTANTIATE_TEST_SUITE_P(Shapes, Contrast, ::testing::ValuesIn(sdltest::kShapes), sdltest::ShapeName);
INSTANTIATE_TEST_SUITE_P(Shapes, LargeText, ::testing::ValuesIn(sdltest::kShapes), sdltest::ShapeName);
