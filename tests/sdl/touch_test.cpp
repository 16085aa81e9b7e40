// Fingers and the phone's lifecycle through SDL's own events, pushed into its queue as a touch
// screen and the system would send them: finger ids, positions normalised to the window, a window
// whose shape is not the game's (so the picture is letterboxed), background and foreground events.
#include <gtest/gtest.h>

#include <SDL.h>

#include "platform/camera.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/levels_handler.h"
#include "scenes/game_scenes.h"
#include "sdl_fixture.h"
#include "wheel/click_control.h"
#include "wheel/letter_trigger.h"
#include "wheel/mouse_drag.h"
#include "wordplay/char_object.h"
#include "scenes/level_choice.h"

using engine::GameObject;
using engine::Vec2;

namespace {

class Touch : public ::testing::Test {
 protected:
  void SetUp() override {
    sdltest::UseDummyDrivers();
    // A real window on the display-less driver, drawn in software: without a GL library loaded
    // (which keeps allocations of its own to the end) the leak check sees only the game's.
    setenv("SDL_VIDEO_EGL_DRIVER", "none", 0);
    setenv("SDL_RENDER_DRIVER", "software", 0);
    engine::sdl::SdlOptions o;
    o.assetsFolder = QUILLORY_ASSETS_DIR;
    o.dataFolder = sdltest::FreshFolder("touch").string();
    o.seed = 7;
    o.openLinks = false;
    p = std::make_unique<engine::sdl::SdlPlatform>(o);
    ASSERT_TRUE(p->Ok()) << p->Error();
    ASSERT_NE(p->Window(), nullptr);
    // Wider than 9:16, so the picture has bars at the sides and touches must be mapped through them.
    SDL_SetWindowSize(p->Window(), 600, 800);
    scenes::RegisterGameScenes(E());
    scenes::SelectLevel({&playscreen::kBeginner, 1});
    E().LoadSceneNow(scenes::kPlayScene);
    p->Advance(1.0);
    ASSERT_NE(ClickControl::instance.Get(), nullptr);
  }

  engine::Engine& E() { return p->GetEngine(); }

  // A touch at a logical point (origin bottom-left), normalised to the window as SDL reports it.
  void Finger(Uint32 type, SDL_FingerID id, Vec2 at) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(p->Window(), &ww, &wh);
    const float scale = std::min(ww / 720.0f, wh / 1280.0f);
    const float left = (ww - 720 * scale) / 2, top = (wh - 1280 * scale) / 2;
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = id;
    e.tfinger.x = (left + at.x * scale) / static_cast<float>(ww);
    e.tfinger.y = (top + (1280 - at.y) * scale) / static_cast<float>(wh);
    e.tfinger.pressure = 1;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void Down(SDL_FingerID id, Vec2 at) { Finger(SDL_FINGERDOWN, id, at); }
  void Up(SDL_FingerID id, Vec2 at) { Finger(SDL_FINGERUP, id, at); }
  // Slides a finger from one point to another over a few frames.
  void Slide(SDL_FingerID id, Vec2 from, Vec2 to, int frames = 4) {
    for (int f = 1; f <= frames; ++f) {
      Finger(SDL_FINGERMOTION, id, from + (to - from) * (static_cast<float>(f) / frames));
      p->Step();
    }
  }
  void Push(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }
  void PushWindow(Uint8 event) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(p->Window());
    e.window.event = event;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
  }

  Vec2 Centre(const GameObject& o) {
    if (const auto* r = o.GetComponent<engine::UIRect>()) return r->ScreenBox().min + r->ScreenBox().size * 0.5f;
    return E().MainCamera()->WorldToScreenPoint(o.GetTransform().Position());
  }
  Vec2 Centre(const std::string& name) {
    GameObject* o = E().Find(name);
    EXPECT_NE(o, nullptr) << name;
    return o != nullptr ? Centre(*o) : Vec2(-1, -1);
  }
  // The screen position of a letter of the wheel, by its label.
  Vec2 Letter(char c) {
    for (GameObject* l : E().FindAllWithTag("buttons")) {
      const auto* label = l->GetComponentInChildren<engine::Text>();
      if (label != nullptr && label->text->size() == 1 && label->text->front() == c) return Centre(*l);
    }
    ADD_FAILURE() << "no letter " << c;
    return {-1, -1};
  }
  Vec2 WheelCentre() {
    Vec2 sum(0, 0);
    const auto letters = E().FindAllWithTag("buttons");
    for (GameObject* l : letters) sum += Centre(*l);
    return sum / static_cast<float>(letters.size());
  }
  Vec2 Marker() { return Centre(*ClickControl::instance->rb2d.Get()); }
  // The first answer of three or more letters.
  std::string Word() {
    for (const auto& s : CharObject::instance->Slots())
      if (s.answer->size() >= 3) return *s.answer;
    ADD_FAILURE() << "no answer of three letters";
    return "???";
  }
  bool Filled(const std::string& answer) {
    for (const auto& s : CharObject::instance->Slots())
      if (*s.answer == answer) return s.boxes->front()->GetComponent<engine::Image>()->sprite == CharObject::instance->emptybtn;
    return false;
  }

  engine::LogCapture log;
  std::unique_ptr<engine::sdl::SdlPlatform> p;
};

TEST_F(Touch, ASecondFingerDuringADragNeitherRestartsTheWordNorMovesTheMarker) {
  const std::string word = Word();
  const Vec2 a = Letter(word[0]), b = Letter(word[1]), c = Letter(word[2]), mid = WheelCentre();
  Down(1, a);
  p->Step();
  Slide(1, a, mid);
  Slide(1, mid, b);
  ASSERT_EQ(CharObject::instance->currentword, word.substr(0, 2));

  // A second finger lands on the next letter and wanders about.
  Down(2, c);
  p->Step();
  Slide(2, c, mid);
  EXPECT_TRUE(ClickControl::instance->check);
  EXPECT_EQ(CharObject::instance->currentword, word.substr(0, 2));
  EXPECT_LT(glm::distance(Marker(), b), 40.0f) << "the marker stays under the first finger";
  Up(2, mid);
  p->Step(2);
  EXPECT_TRUE(ClickControl::instance->check) << "the other finger's lift is not the release";

  // The first finger drives on to the end.
  Slide(1, b, mid);
  Slide(1, mid, c);
  Up(1, c);
  p->Step(3);
  EXPECT_FALSE(ClickControl::instance->check);
  EXPECT_EQ(CharObject::instance->currentword, word.substr(0, 3));
  if (word.size() == 3) {
    EXPECT_TRUE(Filled(word));
  }
  EXPECT_EQ(log.Count("checkonup"), 1);
}

TEST_F(Touch, ACancelledTouchEndsThePressLikeAFocusChangeAndItsLiftIsIgnored) {
  const std::string word = Word();
  const Vec2 a = Letter(word[0]), b = Letter(word[1]), c = Letter(word[2]), mid = WheelCentre();
  struct Case {
    const char* name;
    bool byFocus;  // the window loses the focus; otherwise the finger is reported down again
  };
  for (const Case k : {Case{"focus lost", true}, Case{"lift never reported", false}}) {
    SCOPED_TRACE(k.name);
    const int evaluations = log.Count("checkonup");
    Down(1, a);
    p->Step();
    Slide(1, a, mid);
    Slide(1, mid, b);
    ASSERT_TRUE(ClickControl::instance->check);
    if (k.byFocus) {
      PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
      p->Step(2);
      EXPECT_FALSE(ClickControl::instance->check);
      EXPECT_EQ(log.Count("checkonup"), evaluations + 1) << "the two letters are evaluated, as after a release";
      // The finger goes on and lifts: that press is over.
      Slide(1, b, c);
      Up(1, c);
      p->Step(2);
      EXPECT_FALSE(ClickControl::instance->check);
      EXPECT_EQ(log.Count("checkonup"), evaluations + 1);
      PushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
      p->Step(2);
    } else {
      Down(1, c);  // the same finger again: its lift was lost
      p->Step(3);
      EXPECT_EQ(log.Count("checkonup"), evaluations + 1) << "the old press ended and was evaluated";
      EXPECT_TRUE(ClickControl::instance->check) << "and the new one began";
      EXPECT_EQ(CharObject::instance->currentword, word.substr(2, 1));
      Up(1, c);
      p->Step(3);
      EXPECT_FALSE(ClickControl::instance->check);
    }
  }

  // A button under a cancelled touch is not clicked.
  const Vec2 pause = Centre("PauseButton");
  Down(1, pause);
  p->Step();
  PushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
  p->Step();
  Up(1, pause);
  p->Step(2);
  EXPECT_EQ(E().Time().TimeScale(), 1.0);
}

TEST_F(Touch, ATapOnAButtonWithASecondFingerDownStillWorksButNotDuringADrag) {
  // During a drag across the wheel another finger's tap on the pause button does nothing.
  const std::string word = Word();
  const Vec2 a = Letter(word[0]), mid = WheelCentre(), pause = Centre("PauseButton");
  Down(1, a);
  p->Step();
  Slide(1, a, mid);
  Down(2, pause);
  p->Step();
  Up(2, pause);
  p->Step(2);
  EXPECT_EQ(E().Time().TimeScale(), 1.0);
  EXPECT_TRUE(ClickControl::instance->check);
  Up(1, mid);
  p->Step(2);

  // A finger resting on the backdrop: the other finger's tap works.
  const Vec2 backdrop(40, 660);
  Down(1, backdrop);
  p->Step();
  Down(2, pause);
  p->Step();
  EXPECT_EQ(E().Time().TimeScale(), 1.0) << "a button acts on its release";
  Up(2, pause);
  p->Step(2);
  EXPECT_EQ(E().Time().TimeScale(), 0.0);
  EXPECT_FALSE(ClickControl::instance->check);
  Up(1, backdrop);
  p->Step(2);
  EXPECT_EQ(E().Time().TimeScale(), 0.0);
}

TEST_F(Touch, SdlsBackgroundEventsAndAMinimisedWindowHoldTheGameUntilItComesBack) {
  ASSERT_TRUE(p->GetAudio().Open());
  ASSERT_GE(p->GetAudio().PlayingVoiceCount(), 1) << "the music plays";
  struct Case {
    const char* name;
    std::vector<std::pair<Uint32, Uint8>> leave, back;  // event type, window event
  };
  const Case cases[] = {
      {"phone", {{SDL_APP_WILLENTERBACKGROUND, 0}, {SDL_APP_DIDENTERBACKGROUND, 0}},
       {{SDL_APP_WILLENTERFOREGROUND, 0}, {SDL_APP_DIDENTERFOREGROUND, 0}}},
      {"desktop", {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_LOST}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_MINIMIZED}},
       {{SDL_WINDOWEVENT, SDL_WINDOWEVENT_RESTORED}, {SDL_WINDOWEVENT, SDL_WINDOWEVENT_FOCUS_GAINED}}},
  };
  const std::string word = Word();
  const Vec2 a = Letter(word[0]), b = Letter(word[1]), mid = WheelCentre();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const int evaluations = log.Count("checkonup");
    Down(1, a);
    p->Step();
    Slide(1, a, mid);
    Slide(1, mid, b);
    for (const auto& [type, window] : k.leave) type == SDL_WINDOWEVENT ? PushWindow(window) : Push(type);
    p->Step();
    EXPECT_TRUE(E().Suspended());
    EXPECT_FALSE(ClickControl::instance->check);
    EXPECT_EQ(log.Count("checkonup"), evaluations + 1);
    EXPECT_EQ(p->GetAudio().PlayingVoiceCount(), 0);
    const std::uint64_t frame = E().Time().FrameCount();
    Up(1, mid);
    p->Advance(2.0);
    EXPECT_EQ(E().Time().FrameCount(), frame);

    for (const auto& [type, window] : k.back) type == SDL_WINDOWEVENT ? PushWindow(window) : Push(type);
    p->Step(2);
    EXPECT_FALSE(E().Suspended());
    EXPECT_GE(p->GetAudio().PlayingVoiceCount(), 1);
    EXPECT_EQ(E().Time().FrameCount(), frame + 2);
    EXPECT_EQ(log.Count("checkonup"), evaluations + 1) << "the lift while away ended nothing more";
  }
}

}  // namespace
