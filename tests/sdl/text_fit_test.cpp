// Every caption of every scene and panel, set in the game's real font at its own size, must fit
// its label and the button or card it sits on. The renderer would shrink or squeeze a label that
// does not fit, so an overflow shows as text smaller than its neighbours, never as a crash: this
// test is what catches it. With Large text a long caption may be set smaller to fit its room, but
// never smaller than the same caption in normal text.
#include <gtest/gtest.h>

#include <SDL_ttf.h>

#include <map>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "daily/daily_play.h"
#include "daily/daily_selection.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_check.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_scenes.h"
#include "scenes/level_file.h"
#include "scenes/play_scene.h"
#include "wordplay/char_object.h"
#include "sdl_fixture.h"
#include "scenes/level_choice.h"

using engine::GameObject;

namespace {

// A screen shape the captions are checked at, with Large text off or on.
struct ScreenShape {
  sdltest::Shape shape;
  bool largeText;
};
void PrintTo(const ScreenShape& s, std::ostream* os) { *os << s.shape.name << (s.largeText ? " large text" : ""); }
std::vector<ScreenShape> EveryShapeAndTextSize() {
  std::vector<ScreenShape> out;
  for (const sdltest::Shape& shape : sdltest::kShapes)
    for (const bool large : {false, true}) out.push_back({shape, large});
  return out;
}

// The fonts the renderer uses, opened at a pixel size.
class Fonts {
 public:
  ~Fonts() {
    for (auto& [key, font] : fonts_)
      if (font != nullptr) TTF_CloseFont(font);
  }
  TTF_Font* At(int px, bool bold) {
    auto& f = fonts_[{px, bold}];
    if (f == nullptr) {
      const std::string path = std::string(QUILLORY_ASSETS_DIR) + (bold ? "/fonts/DejaVuSans-Bold.ttf" : "/fonts/DejaVuSans.ttf");
      f = TTF_OpenFont(path.c_str(), px);
    }
    return f;
  }

 private:
  std::map<std::pair<int, bool>, TTF_Font*> fonts_;
};

// The label as the renderer sets it: a tab is a wide space, other control characters are dropped.
std::string Shown(const std::string& text) {
  std::string out;
  for (char ch : text) {
    if (ch == '\t') out += "   ";
    else if (ch == '\n' || static_cast<unsigned char>(ch) >= 0x20) out += ch;
  }
  return out;
}

std::string PathOf(const GameObject& o) {
  std::string path = o.Name();
  for (const GameObject* p = o.Parent(); p != nullptr; p = p->Parent()) path = p->Name() + "/" + path;
  return path;
}

// What the caption sits on: the nearest button, card or badge above it (a button, or an image with
// a rectangle).
const GameObject* Container(const GameObject& label) {
  for (const GameObject* p = label.Parent(); p != nullptr; p = p->Parent())
    if (p->GetComponent<engine::UIRect>() != nullptr &&
        (p->GetComponent<engine::Button>() != nullptr || p->GetComponent<engine::Image>() != nullptr))
      return p;
  return nullptr;
}

class TextFit : public ::testing::TestWithParam<ScreenShape> {
 protected:
  // Checks one label; a line per problem goes to `problems`.
  void Check(const GameObject& o, const engine::Text& t, std::vector<std::string>& problems) {
    ASSERT_NE(fonts_, nullptr);
    const auto* rect = o.GetComponent<engine::UIRect>();
    if (rect == nullptr || t.text->empty()) return;  // world-space letters, empty labels
    const std::string text = Shown(t.text);
    if (text.empty()) return;
    // In real pixels: the renderer sets the text at the screen's density.
    auto real = [&](engine::UIRect::Box b) { return engine::UIRect::Box{b.min * density_, b.size * density_}; };
    auto box = real(rect->ScreenBox());
    // The renderer keeps a label's side margin clear.
    const float margin = std::min(t.sideMargin * density_, std::max(0.0f, box.size.x / 2 - 1));
    box.min.x += margin;
    box.size.x -= 2 * margin;
    const float scale = rect->size->x != 0 ? box.size.x / rect->size->x : 1;
    const int px = std::max(4, static_cast<int>(std::lround(t.fontSize * scale)));
    TTF_Font* font = fonts_->At(px, t.bold);
    ASSERT_NE(font, nullptr) << TTF_GetError();
    int w = 0, h = 0;
    if (t.wrap) {
      const Uint32 wrap = static_cast<Uint32>(std::max(1.0f, box.size.x));
      SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), SDL_Color{255, 255, 255, 255}, wrap);
      ASSERT_NE(s, nullptr) << TTF_GetError();
      w = s->w;
      h = s->h;
      SDL_FreeSurface(s);
      // A word longer than the line is broken inside it: that is an overflow too.
      std::istringstream words(text);
      for (std::string word; words >> word;) {
        int ww = 0, wh = 0;
        TTF_SizeUTF8(font, word.c_str(), &ww, &wh);
        w = std::max(w, ww);
      }
    } else {
      ASSERT_EQ(TTF_SizeUTF8(font, text.c_str(), &w, &h), 0) << TTF_GetError();
    }
    std::ostringstream where;
    where << PathOf(o) << " \"" << t.text << "\" (" << px << " px, " << w << " x " << h << ")";
    // The renderer's own measure of fitting: the width within the box, the line box's padding
    // allowed above and below.
    // In large text, as much smaller as fits, down to the normal text's size.
    const bool shrinks = large_ && !t.wrap && w > box.size.x + 2 && h <= box.size.y + px * 0.35f &&
                         t.fontSize * (box.size.x + 2) / static_cast<float>(w) >= NormalSize(o, t);
    if ((w > box.size.x + 2 || h > box.size.y + px * 0.35f) && !shrinks)
      problems.push_back(where.str() + " overflows its label of " + std::to_string(static_cast<int>(box.size.x)) + " x " +
                         std::to_string(static_cast<int>(box.size.y)));
    const GameObject* on = Container(o);
    if (on == nullptr) return;
    const auto outer = real(on->GetComponent<engine::UIRect>()->ScreenBox());
    float left = box.min.x + (box.size.x - static_cast<float>(w)) / 2;
    if (t.align == engine::TextAlign::Left) left = box.min.x;
    if (t.align == engine::TextAlign::Right) left = box.min.x + box.size.x - static_cast<float>(w);
    const float right = left + static_cast<float>(w);
    if (left < outer.min.x - 2 || right > outer.min.x + outer.size.x + 2)
      problems.push_back(where.str() + " runs past the edge of " + PathOf(*on));
  }

  // A label the game fills in while it runs, at its longest.
  void CheckFilled(engine::Text* t, const std::string& longest, std::vector<std::string>& problems) {
    ASSERT_NE(t, nullptr) << "no label for \"" << longest << "\"";
    const std::string was = t->text;
    t->text = longest;
    Check(t->Owner(), *t, problems);
    t->text = was;
  }

  // The most letters of any wheel, and the most levels of any category.
  static std::pair<size_t, int> Longest(engine::Engine& e) {
    size_t letters = 0;
    int levels = 0;
    for (const char* category : {"beginner", "intermediate", "advanced"}) {
      auto bytes = e.Files().ReadAsset(std::string("levels/") + category + ".json");
      if (!bytes) continue;
      const auto file = content::ParseLevelFile(std::string(bytes->begin(), bytes->end()), category);
      for (const auto& l : file.levels) {
        letters = std::max(letters, l.letters.size());
        levels = std::max(levels, l.number);
      }
    }
    return {letters, levels};
  }

  // An object by its path of names from a root, shown or not.
  static GameObject* AtPath(engine::Engine& e, const std::vector<std::string>& names) {
    GameObject* at = nullptr;
    for (const auto& root : e.ActiveScene()->Roots())
      if (root->Name() == names.front()) at = root.get();
    for (size_t i = 1; at != nullptr && i < names.size(); ++i) {
      GameObject* next = nullptr;
      for (const auto& c : at->Children())
        if (c->Name() == names[i]) next = c.get();
      at = next;
    }
    return at;
  }
  static engine::Text* LabelAt(engine::Engine& e, const std::vector<std::string>& names) {
    GameObject* o = AtPath(e, names);
    return o != nullptr ? o->GetComponent<engine::Text>() : nullptr;
  }

  void CheckTree(const GameObject& o, std::vector<std::string>& problems) {
    if (const auto* t = o.GetComponent<engine::Text>()) Check(o, *t, problems);
    for (const auto& c : o.Children()) CheckTree(*c, problems);
  }

  // A caption's size in normal text (recorded from the normal build); its own size when unknown.
  int NormalSize(const GameObject& o, const engine::Text& t) const {
    const auto it = normal_.find(PathOf(o));
    return it != normal_.end() ? it->second : t.fontSize.Get();
  }
  void RecordNormalSizes(const GameObject& o) {
    if (const auto* t = o.GetComponent<engine::Text>()) normal_[PathOf(o)] = t->fontSize;
    for (const auto& c : o.Children()) RecordNormalSizes(*c);
  }

  Fonts* fonts_ = nullptr;  // open while the platform (and so the font library) runs
  float density_ = 1;       // real pixels per logical pixel
  bool large_ = false;
  std::map<std::string, int> normal_;
};

TEST_P(TextFit, EveryCaptionOfEveryScreenFitsItsLabelAndWhatItSitsOn) {
  const ScreenShape shape = GetParam();
  auto p = sdltest::Offscreen(std::string("text-fit-") + shape.shape.name + (shape.largeText ? "-large" : ""), true,
                              &shape.shape);
  ASSERT_TRUE(p->Ok()) << p->Error();
  p->GetEngine().Store().SetInt("LargeText", shape.largeText ? 1 : 0);
  ASSERT_NE(TTF_WasInit(), 0);
  Fonts fonts;
  fonts_ = &fonts;
  density_ = static_cast<float>(shape.shape.width) / p->GetEngine().Screen().size.x;
  scenes::RegisterGameScenes(p->GetEngine());
  int labels = 0;
  std::vector<std::string> problems;
  if (shape.largeText) {
    p->GetEngine().Store().SetInt("LargeText", 0);
    for (int scene : {scenes::kSplashScene, scenes::kMenuScene, scenes::kPlayScene}) {
      p->GetEngine().LoadSceneNow(scene);
      for (const auto& root : p->GetEngine().ActiveScene()->Roots()) RecordNormalSizes(*root);
    }
    p->GetEngine().Store().SetInt("LargeText", 1);
    large_ = true;
  }
  for (int scene : {scenes::kSplashScene, scenes::kMenuScene, scenes::kPlayScene}) {
    p->GetEngine().LoadSceneNow(scene);
    p->Step();
    // Every object, shown or not: the panels, the menu's lists and every level of the play scene.
    for (const auto& root : p->GetEngine().ActiveScene()->Roots()) {
      std::function<void(const GameObject&)> count = [&](const GameObject& o) {
        labels += o.GetComponent<engine::Text>() != nullptr ? 1 : 0;
        for (const auto& c : o.Children()) count(*c);
      };
      count(*root);
      CheckTree(*root, problems);
    }
  }
  EXPECT_GT(labels, 50) << "the walk found the scenes' labels";

  // What the play screen fills in as it goes, at its longest: the widest word a wheel can spell
  // (W is the font's widest capital), the last level's number and completion caption, a balance of
  // six digits, the error message.
  scenes::SelectLevel({&playscreen::kBeginner, 1});
  p->GetEngine().LoadSceneNow(scenes::kPlayScene);
  p->Step(2);
  const auto [letters, levels] = Longest(p->GetEngine());
  ASSERT_GE(letters, 3u);
  CharObject* word = CharObject::instance.Get();
  GameManager* gm = GameManager::instance.Get();
  ASSERT_TRUE(word != nullptr && gm != nullptr && word->spelledword.Get() != nullptr);
  CheckFilled(word->spelledword->GetComponentInChildren<engine::Text>(), std::string(letters, 'W'), problems);
  CheckFilled(word->DebugText.Get(), CharObject::kNotCorrectMessage, problems);
  CheckFilled(gm->cmplvltxt.Get(), GameManager::CompletionCaption(levels), problems);
  CheckFilled(gm->totaldiamondstxt.Get(), "999999", problems);
  CheckFilled(LabelAt(p->GetEngine(), {"Canvas", "GamePlayPanel", "DiamondCountUp"}), "999999", problems);
  CheckFilled(LabelAt(p->GetEngine(), {"Canvas", "GamePlayPanel", "BonusWordsButton", "Badge", "Count"}), "99", problems);
  GameObject* check = p->GetEngine().Find("LevelCheck");
  ASSERT_NE(check, nullptr);
  CheckFilled(check->GetComponent<LevelCheck>()->leveltitletxt.Get(), std::to_string(levels), problems);

  // The daily puzzle's card and calendar, filled in at their longest: the longest day and month
  // names, a long streak, the longest reward line.
  const engine::CalendarDate longest{2027, 9, 29};
  daily::DailySelection::Choose(longest);
  p->GetEngine().LoadSceneNow(scenes::kPlayScene);  // checked before a frame: without a daily file it goes back
  GameObject* card = AtPath(p->GetEngine(), {"Canvas", scenes::play_names::kDailyCard});
  ASSERT_NE(card, nullptr);
  CheckTree(*card, problems);
  auto* done = AtPath(p->GetEngine(), {"DailyPuzzle"})->GetComponent<daily::DailyCompletion>();
  ASSERT_NE(done, nullptr);
  CheckFilled(done->datetxt.Get(), daily::LongDate(longest), problems);
  CheckFilled(done->streaktxt.Get(), "999", problems);
  CheckFilled(done->besttxt.Get(), "Best streak: 99999", problems);
  for (const char* line : {daily::DailyCompletion::kLateLine, daily::DailyCompletion::kAlreadyDoneLine,
                           "+125 diamonds: 777 days in a row!"})
    CheckFilled(done->rewardtxt.Get(), line, problems);
  daily::DailySelection::Clear();
  p->GetEngine().LoadSceneNow(scenes::kMenuScene);
  p->Step();
  CheckFilled(LabelAt(p->GetEngine(), {"Canvas", "DailyCalendarPanel", "Card", "Month"}), "September 2027", problems);
  CheckFilled(LabelAt(p->GetEngine(), {"Canvas", "DailyCalendarPanel", "Card", "Streak"}), "Streak 99999   Best 99999",
              problems);
  CheckFilled(LabelAt(p->GetEngine(), {"Canvas", "MainPanel", "DailyButton", "Date"}), "Wed, Sep 29", problems);

  std::string all;
  for (const auto& line : problems) all += "\n  " + line;
  EXPECT_TRUE(problems.empty()) << problems.size() << " captions do not fit:" << all;
}

INSTANTIATE_TEST_SUITE_P(Screens, TextFit, ::testing::ValuesIn(EveryShapeAndTextSize()), [](const auto& info) {
  return std::string(info.param.shape.name) + (info.param.largeText ? "_large" : "");
});

}  // namespace
