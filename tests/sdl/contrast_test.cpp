// Every caption on every screen and panel, drawn by the real renderer with the real font in the
// default and the high-contrast look, and with Large text: each caption's glyphs are told apart
// from what lies behind them by drawing the frame with and without the caption; the contrast of
// the glyphs against the pixels behind them must reach 4.5:1 by default and 7:1 in high contrast,
// and with Large text every caption grows and stays inside its box. Each caption's ink (every
// pixel its glyphs cover, found by drawing it once in red and once in green) must also stay on the
// visible face of what it sits on, clear of that face's edge: the painted part of its button,
// capsule, badge or letter disc, and of the card it is on. All of it on every screen shape the game
// supports, in both looks, with Large text and without.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <sstream>
#include <tuple>

#include "effects/settings.h"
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
using engine::Vec3;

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
  int inkPixels = 0;      // pixels the glyphs cover, whatever their colour and what lies behind
  std::string offFace;    // how the ink leaves what it sits on; empty when it stays on it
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
  return {c - Vec2(60, 60), Vec2(120, 120)};
}

// One caption's pixel window: its box and a small margin, kept on the screen.
struct Window {
  engine::Text* text;
  Box box;
  int x0, y0, x1, y1;
  bool Overlaps(const Window& o) const { return x0 < o.x1 && o.x0 < x1 && y0 < o.y1 && o.y0 < y1; }
};
constexpr int kMargin = 3;

// The painted face of a picture as the renderer draws it: its opaque pixels (not the shadow margin
// of a raised box, nor the see-through corners of a capsule or a disc), stretched or nine-sliced.
struct Face {
  std::string name;          // the picture's path and sprite, for messages
  engine::SpritePtr sprite;  // none: a plain rectangle
  Box box;                   // where it is drawn, y up
  bool nineSliced = false;
  // Whether the face is painted at a screen point.
  bool Covers(Vec2 at) const {
    const Vec2 off = at - box.min;
    if (off.x < 0 || off.y < 0 || off.x > box.size.x || off.y > box.size.y) return false;
    if (!sprite || !sprite->texture) return true;
    const engine::Texture& tex = *sprite->texture;
    const int tw = tex.Width(), th = tex.Height();
    const int sb = nineSliced ? std::min({sprite->border, tw / 2, th / 2}) : 0;
    const float db = std::min({static_cast<float>(sb), box.size.x / 2, box.size.y / 2});
    auto axis = [&](float v, float len, int n) {
      if (sb <= 0 || db <= 0) return v / len * static_cast<float>(n);
      if (v < db) return v / db * static_cast<float>(sb);
      if (v > len - db) return static_cast<float>(n) - (len - v) / db * static_cast<float>(sb);
      const float mid = len - 2 * db;
      return static_cast<float>(sb) + (mid > 0 ? (v - db) / mid : 0.5f) * static_cast<float>(n - 2 * sb);
    };
    const int tx = std::clamp(static_cast<int>(axis(off.x, box.size.x, tw)), 0, tw - 1);
    const int ty = std::clamp(static_cast<int>(axis(off.y, box.size.y, th)), 0, th - 1);
    return tex.GetPixel(tx, ty).a >= 0.75f * MostOpaque(sprite->texture);
  }
  // How far inside its edge ink must keep: the rim of a small badge is thin, a card's margin is not.
  float Clearance() const { return std::clamp(0.08f * std::min(box.size.x, box.size.y), 2.0f, 12.0f); }
  // Painted at the point and all round it within the clearance.
  bool HoldsClear(Vec2 at) const {
    if (!Covers(at)) return false;
    const float k = Clearance();
    for (int i = 0; i < 16; ++i) {
      const float a = static_cast<float>(i) * 0.3926991f;
      if (!Covers(at + k * Vec2(std::cos(a), std::sin(a)))) return false;
    }
    return true;
  }
  // Held, so a picture made later cannot take a forgotten one's place in the table.
  static float MostOpaque(const std::shared_ptr<engine::Texture>& tex) {
    static std::map<std::shared_ptr<engine::Texture>, float> most;
    auto [it, fresh] = most.try_emplace(tex, 0.0f);
    if (fresh)
      for (int y = 0; y < tex->Height(); ++y)
        for (int x = 0; x < tex->Width(); ++x) it->second = std::max(it->second, tex->GetPixel(x, y).a);
    return it->second;
  }
};

// The shown pictures drawn before `label` in its canvas, in drawing order (a picture on the
// label's own object draws under its text).
void PicturesUnder(const GameObject& o, const GameObject& label, std::vector<Face>& out, bool& reached) {
  if (reached || !o.ActiveInHierarchy()) return;
  if (const auto* g = o.GetComponent<engine::CanvasGroup>(); g != nullptr && g->alpha <= 0.003f) return;
  const auto* image = o.GetComponent<engine::Image>();
  const auto* rect = o.GetComponent<engine::UIRect>();
  // A glow is light behind a title, not a surface it sits on.
  const bool glow = image != nullptr && image->sprite.Get() && image->sprite.Get()->name == "glow";
  if (image != nullptr && rect != nullptr && image->color->a > 0.05f && !glow) {
    const auto b = rect->ScreenBox();
    Box box{b.min, b.size};
    if (image->preserveAspect && image->sprite.Get() && image->sprite.Get()->texture) {
      const auto& tex = *image->sprite.Get()->texture;
      const float aspect = static_cast<float>(tex.Width()) / static_cast<float>(tex.Height());
      const float w = std::min(box.size.x, box.size.y * aspect), h = w / aspect;
      box = {box.min + (box.size - Vec2(w, h)) * 0.5f, Vec2(w, h)};
    }
    const bool sliced = image->sprite.Get() && image->sprite.Get()->border > 0;
    out.push_back({PathOf(o) + " (" + (image->sprite.Get() ? image->sprite.Get()->name : "plain") + ")",
                   image->sprite.Get(), box, sliced});
  }
  if (&o == &label) {
    reached = true;
    return;
  }
  for (const auto& c : o.Children()) {
    if (c->GetComponent<engine::Canvas>() != nullptr) continue;  // drawn in its own turn
    PicturesUnder(*c, label, out, reached);
    if (reached) return;
  }
}

// What a caption sits on: the topmost picture under its middle, and the card under that when
// there is one. A wheel's letter sits on its disc, a sprite of the world.
std::vector<Face> FacesUnder(engine::Engine& e, const GameObject& label) {
  if (label.GetComponent<engine::UIRect>() == nullptr) {
    const GameObject* letter = label.Parent();
    const GameObject* disc = letter != nullptr ? letter->FindChild("face") : nullptr;
    const auto* sprite = disc != nullptr ? disc->GetComponent<engine::SpriteRenderer>() : nullptr;
    if (sprite == nullptr || !sprite->sprite.Get()) return {};
    const Vec3 scale = disc->GetTransform().LossyScale();
    const Vec2 size = Vec2(sprite->size->x * scale.x, sprite->size->y * scale.y) * engine::Camera::kPixelsPerUnit;
    const Vec2 c = e.MainCamera()->WorldToScreenPoint(disc->GetTransform().Position());
    const std::string name = PathOf(*disc) + " (" + sprite->sprite.Get()->name + ")";
    return {{name, sprite->sprite.Get(), {c - size * 0.5f, size}, false}};
  }
  const GameObject* root = &label;
  while (root->Parent() != nullptr && root->GetComponent<engine::Canvas>() == nullptr) root = root->Parent();
  std::vector<Face> pictures;
  bool reached = false;
  PicturesUnder(*root, label, pictures, reached);
  const auto b = label.GetComponent<engine::UIRect>()->ScreenBox();
  const Vec2 middle = b.min + b.size * 0.5f;
  std::vector<Face> out;
  for (auto it = pictures.rbegin(); it != pictures.rend(); ++it) {
    if (!it->Covers(middle)) continue;
    const bool card = it->sprite && it->sprite->name == "panel";
    if (out.empty() || card) out.push_back(*it);
    if (card) break;
  }
  return out;
}

// Whether the caption's ink keeps to every face it sits on, and what it sits on to its card; what
// leaves, when it does not.
std::string OffFaces(const std::vector<Face>& faces, const std::vector<Vec2>& ink) {
  if (faces.size() == 2) {
    const Face &on = faces.front(), &card = faces.back();
    int off = 0;
    for (float y = on.box.min.y + 1; y < on.box.min.y + on.box.size.y; y += 2)
      for (float x = on.box.min.x + 1; x < on.box.min.x + on.box.size.x; x += 2)
        off += on.Covers(Vec2(x, y)) && !card.Covers(Vec2(x, y)) ? 1 : 0;
    if (off > 0) return on.name + " runs off its card, " + card.name;
  }
  for (const Face& f : faces) {
    int off = 0;
    for (const Vec2& at : ink) off += f.HoldsClear(at) ? 0 : 1;
    if (off > 0)
      return std::to_string(off) + " of its " + std::to_string(ink.size()) + " ink pixels lie off, or within " +
             std::to_string(static_cast<int>(std::lround(f.Clearance()))) + " px of the edge of, " + f.name;
  }
  return {};
}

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
    std::vector<std::vector<Color>> with, without, red, green;
    for (const Window& w : batch) with.push_back(Grab(p, w));
    // The ink: drawn once in red and once in green, the pixels that differ are those the glyphs
    // cover, black on black included. A switch paints its caption every frame in its on or off
    // colour: those are set too.
    std::vector<Color> colours;
    std::vector<std::pair<SettingSwitch*, std::pair<Color, Color>>> switches;
    for (const Window& w : batch) {
      colours.push_back(w.text->color);
      for (GameObject* o = &w.text->Owner(); o != nullptr; o = o->Parent())
        if (auto* sw = o->GetComponent<SettingSwitch>()) switches.push_back({sw, {sw->oncaption, sw->offcaption}});
    }
    for (auto [ink, into] : {std::pair{Color{1, 0, 0, 1}, &red}, std::pair{Color{0, 1, 0, 1}, &green}}) {
      for (const Window& w : batch) w.text->color = ink;
      for (auto& [sw, was] : switches) sw->oncaption = sw->offcaption = ink;
      p.Step();
      for (const Window& w : batch) into->push_back(Grab(p, w));
    }
    for (size_t i = 0; i < batch.size(); ++i) batch[i].text->color = colours[i];
    for (auto& [sw, was] : switches) std::tie(sw->oncaption, sw->offcaption) = was;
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
      const Window& w = batch[i];
      std::vector<Vec2> ink;
      const int width = w.x1 - w.x0;
      for (size_t k = 0; k < red[i].size(); ++k)
        if (sdltest::Distance(red[i][k], green[i][k]) > 0.3f)
          ink.emplace_back(w.x0 + static_cast<int>(k) % width + 0.5f, w.y0 + static_cast<int>(k) / width + 0.5f);
      m.inkPixels = static_cast<int>(ink.size());
      m.offFace = OffFaces(FacesUnder(p.GetEngine(), w.text->Owner()), ink);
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
    // W, the widest capital, on every letter of the wheel.
    std::function<void(GameObject&)> widest = [&](GameObject& o) {
      if (o.Tag() == "buttons" && o.ChildCount() > 0)
        if (auto* t = o.Child(0)->GetComponent<engine::Text>()) t->text = "W";
      for (const auto& c : o.Children()) widest(*c);
    };
    widest(*word->Owner().Parent());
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
    if (engine::Text* t = gm->cmplvltxt.Get()) t->text = GameManager::CompletionCaption(48);  // two digits, the most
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

// The caption's ink was found and stays on what it sits on.
void ExpectOnItsFace(const Measure& m, const std::string& look) {
  EXPECT_GT(m.inkPixels, 0) << look << " " << m.where << " \"" << m.text << "\": no ink found";
  EXPECT_EQ(m.offFace, "") << look << " " << m.where << " \"" << m.text << "\"";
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
      ExpectOnItsFace(m, hc ? "high contrast" : "default");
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

TEST_P(LargeText, EveryCaptionGrowsAndStillFitsItsBoxAndItsFace) {
  // The high-contrast look lays out every caption as the default one does, but its pictures have
  // rims of their own: its ink is measured on them with Large text too.
  for (const Measure& m : MeasureEverything(GetParam(), true, true)) ExpectOnItsFace(m, "high contrast, large text");
  for (const bool hc : {false}) {
    std::map<std::string, Measure> normal;
    for (const Measure& m : MeasureEverything(GetParam(), hc, false)) normal[m.where + "|" + m.text] = m;
    const std::vector<Measure> large = MeasureEverything(GetParam(), hc, true);
    std::vector<float> growth;
    for (const Measure& m : large) {
      EXPECT_TRUE(m.inside) << m.where << " \"" << m.text << "\" spills out of its box";
      ExpectOnItsFace(m, "large text");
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
