// What the play screen draws as a word is spelled and judged: links under the letters, a chosen
// letter filled, a readable miss, the captions of a word found again and of a whole-wheel word,
// and the pause's veil.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/camera.h"
#include "platform/engine.h"
#include "platform/ui.h"
#include "playscreen/game_manager.h"
#include "playscreen/pause_veil.h"
#include "scenes/game_driver.h"
#include "scenes/level_content.h"
#include "scenes/theme.h"
#include "sdl_fixture.h"
#include "wheel/click_control.h"
#include "wordplay/char_object.h"
#include "wordplay/word_motion.h"

using engine::Color;
using engine::GameObject;
using engine::Vec2;

namespace {

using sdltest::Luminance;
// Plays one three-letter level offscreen and judges it by the state of the game's objects and,
// where looks matter, by the colours of drawn pixels. The fixture builds a fresh platform for each
// test and turns letters and boxes into screen positions. The tests then feed input at those
// positions and step some frames between acting and looking. Colours are compared by distance, or
// by luminance where contrast or dimming is the question.
float Ratio(Color a, Color b) { return sdltest::Ratio(Luminance(a), Luminance(b)); }

class PlayFeel : public ::testing::Test {
 protected:
  void SetUp() override {
    p = sdltest::GameOnSplash("play-feel");
    sdltest::OpenBeginnerLevel(*p, 1);  // T, E, A: every answer uses the whole wheel
    p->Step(2);
  }
  engine::Engine& E() { return p->GetEngine(); }
  // Where a wheel letter stands on screen.
  Vec2 LetterAt(char c) {
    // Matches an active wheel object whose first child holds exactly this one letter. When nothing
    // matches, the test is marked failed but goes on with the origin, as a function that returns a
    // value cannot use a fatal assertion.
    for (GameObject* l : E().FindAllWithTag("buttons"))
      if (l->ActiveInHierarchy() && l->Child(0)->GetComponent<engine::Text>()->text.Get() == std::string(1, c))
        return E().MainCamera()->WorldToScreenPoint(l->GetTransform().Position());
    ADD_FAILURE() << "no letter " << c;
    return {0, 0};
  }
  static engine::sdl::ScreenRect BoxOf(const GameObject& o) {
    const auto b = o.GetComponent<engine::UIRect>()->ScreenBox();
    return {b.min.x, b.min.y, b.size.x, b.size.y};
  }
  scenes::GameDriver Driver() { return scenes::GameDriver(E(), p->Gestures(), 1.0 / 60.0, 6); }
  std::unique_ptr<engine::sdl::SdlPlatform> p;
};

TEST_F(PlayFeel, TheLinksRunUnderTheLettersAndAChosenLetterIsFilledWithTheAccent) {
  const Vec2 t = LetterAt('T'), e = LetterAt('E'), a = LetterAt('A');
  const float r = scenes::PlayLayout::kLetterRadius;
  // A point of E's disc on the link from T, clear of the letter's glyph in the middle.
  const Vec2 dir = (t - e) / glm::length(t - e);
  const Vec2 onLink = e + dir * (r * 0.7f);
  // Taken before the press, this colour is the baseline for two later checks: the chosen disc must
  // lie more than 0.3 away from it, and the released disc less than 0.1.
  const Color before = p->PixelAt(onLink);
  E().QueueInput(engine::PointerDown{t});
  p->Step(2);
  // The drag stops halfway and gets frames of its own, so the pointer travels from T to E in steps
  // as a finger would, not in one jump.
  E().QueueInput(engine::PointerMove{(t + e) * 0.5f});
  p->Step(2);
  E().QueueInput(engine::PointerMove{e});
  p->Step(3);
  ASSERT_EQ(CharObject::instance->currentword, "TE");
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("feel_links_under_letters")));
  const Color accent = scenes::Theme::Get().CategoryAccent("beginner").light;
  const Color chosen = p->PixelAt(onLink);
  EXPECT_LT(sdltest::Distance(chosen, accent), 0.35f) << "the chosen disc shows its accent over the link";
  EXPECT_GT(sdltest::Distance(chosen, before), 0.3f);
  // A letter not chosen keeps its plain disc.
  const Vec2 plain = a + Vec2(0, r * 0.7f);
  EXPECT_GT(sdltest::Distance(p->PixelAt(plain), accent), 0.5f);
  E().QueueInput(engine::PointerUp{e});
  p->Step(3);
  EXPECT_LT(sdltest::Distance(p->PixelAt(onLink), before), 0.1f) << "the fill goes with the release";
}

TEST_F(PlayFeel, TheMissReadsAboveTheSpelledWordAtFourAndAHalfToOne) {
  // A press and release on one letter is a miss.
  p->Tap(LetterAt('T'));
  p->Step();
  GameObject* message = E().Find("floatingerror");
  ASSERT_NE(message, nullptr);
  ASSERT_TRUE(message->ActiveInHierarchy());
  EXPECT_EQ(CharObject::instance->floatingerrortxt->text.Get(), CharObject::kNotCorrectMessage);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("feel_miss")));
  const engine::sdl::ScreenRect box = BoxOf(*message), capsule = BoxOf(*CharObject::instance->spelledword.Get());
  // Screen y grows upward here, so the message's lower edge must be at or over the capsule's top
  // edge.
  EXPECT_GE(box.y, capsule.y + capsule.h) << "the message stands clear above the capsule";
  // The glyphs' brightest core against the backing's darkest middle, across the message's row.
  Color ink = Color::Black(), backing = Color::White();
  // Ink starts at black and backing at white, so sampled pixels can only brighten the one and
  // darken the other. Eight units are left out at each end, so the box must be wider than 16 for
  // anything to be sampled.
  for (float x = box.x + 8; x < box.x + box.w - 8; x += 1) {
    const Color c = p->PixelAt({x, box.y + box.h / 2});
    if (Luminance(c) > Luminance(ink)) ink = c;
    if (Luminance(c) < Luminance(backing)) backing = c;
  }
  EXPECT_GE(Ratio(ink, backing), 4.5f);
}

TEST_F(PlayFeel, AWholeWheelWordBurstsWithItsCaptionAndAWordFoundAgainSaysSo) {
  const std::string answer = CharObject::instance->wd3len.empty() ? "TEA" : CharObject::instance->wd3len;
  ASSERT_TRUE(Driver().Spell(answer, 0));
  p->Step(3);
  GameObject* caption = E().Find("WordCaption");
  ASSERT_NE(caption, nullptr);
  EXPECT_TRUE(caption->ActiveInHierarchy());
  EXPECT_EQ(caption->GetComponent<engine::Text>()->text.Get(), WordMotion::kWholeWheel);
  int pieces = 0;
  // Searching backwards from position 0 can match only at the start of the name, so this counts
  // active children whose names begin with FlyingCoin.
  for (const auto& o : E().Find("MotionLayer")->Children())
    if (o->Name().rfind("FlyingCoin", 0) == 0 && o->ActiveInHierarchy()) ++pieces;
  EXPECT_GE(pieces, WordMotion::kBurstPieces) << "the burst from the wheel";
  p->Advance(0.25);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("feel_whole_wheel")));
  p->Advance(2.0);
  // The caption has to be gone before the second spelling, or finding it active afterwards would
  // not show that it came back.
  EXPECT_FALSE(caption->ActiveInHierarchy());

  // The same word in the same level, with no reload between, is what makes this a repeat.
  ASSERT_TRUE(Driver().Spell(answer, 0));
  p->Step(3);
  EXPECT_TRUE(caption->ActiveInHierarchy());
  EXPECT_EQ(caption->GetComponent<engine::Text>()->text.Get(), WordMotion::kAlreadyFound);
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("feel_already_found")));
}

TEST_F(PlayFeel, WithReduceMotionAWholeWheelWordGetsItsCaptionOnly) {
  // Set before the word is spelled, so the setting already holds when the word is judged.
  E().SetReduceMotion(true);
  ASSERT_TRUE(Driver().Spell(CharObject::instance->wd3len, 0));
  p->Step(3);
  ASSERT_NE(E().Find("WordCaption"), nullptr) << "the caption shows";
  // Stricter than a count of active pieces: even an inactive child with this name fails the test.
  for (const auto& o : E().Find("MotionLayer")->Children())
    EXPECT_NE(o->Name().rfind("FlyingCoin", 0), 0u) << "no burst with Reduce motion";
}

TEST_F(PlayFeel, PauseDimsTheLevelUnderAVeilThatSaysPaused) {
  const auto box = ClickControl::instance->lbboxes.front()->GetComponent<engine::UIRect>()->ScreenBox();
  const Vec2 middle = box.min + box.size * 0.5f;
  // Read before the pause, since the same point is measured again under the veil.
  const Color before = p->PixelAt(middle);
  GameObject* veil = E().Find("PauseWatch")->GetComponent<PauseVeil>()->veil.Get();
  ASSERT_NE(veil, nullptr);
  GameManager::instance->OnPausebtn();
  p->Step(2);
  EXPECT_TRUE(veil->ActiveInHierarchy());
  EXPECT_TRUE(p->SaveScreenshot(sdltest::ShotPath("feel_pause_veil")));
  // The veil must take away over 30% of the luminance: a point at 0.5 has to fall below 0.35.
  EXPECT_LT(Luminance(p->PixelAt(middle)), Luminance(before) * 0.7f) << "the level is dimmed";
  EXPECT_TRUE(E().Find("PauseResumeButton")->ActiveInHierarchy());
  GameManager::instance->OnResumebtn();
  p->Step(2);
  EXPECT_FALSE(veil->ActiveInHierarchy());
}

}  // namespace
