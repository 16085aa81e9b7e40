/*
 * Drives the engine's UI, animation and audio components through simulated frames and pointer
 * input. The pointer tests share one canvas whose buttons and touch area are bound by operation
 * name to a counting behaviour, so a press travels from the platform through hit testing to a
 * counter the test reads. The animator and sound tests build small scenes of their own and read
 * back transforms, the log and the list of played sounds. Input and time take effect through the
 * platform's frame steps, so each check follows a tap, drag, step or advance, apart from those on
 * effects that show at once.
 */
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/animator.h"
#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/ui.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// Counts what reaches it. The names listed in QUILLORY_OPERATIONS are the strings that Bind,
// BindDown and BindUp are given, so renaming one means changing both places.
struct Panel : BehaviourOf<Panel> {
  int clicks = 0, downs = 0, ups = 0;
  void OnClick() { ++clicks; }
  void OnDown() { ++downs; }
  void OnUp() { ++ups; }
  QUILLORY_OPERATIONS(Panel, {"OnClick", &Panel::OnClick}, {"OnDown", &Panel::OnDown}, {"OnUp", &Panel::OnUp})
};

// A canvas with a button at (100,100) 80x80, a touch area at (400,300) 200x200 and a blocking
// overlay at (600,1000) over a second button.
void BuildUi(Scene& s) {
  auto& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& logic = canvas.CreateChild("logic");
  auto& panel = logic.AddComponent<Panel>();
  auto& b = canvas.CreateChild("button");
  b.GetTransform().SetLocalPosition({100, 100, 0});
  b.AddComponent<UIRect>(Vec2(80, 80));
  b.AddComponent<Image>();
  b.AddComponent<Button>().Bind(panel, "OnClick");
  auto& label = b.CreateChild("label");
  // The label lies within the button and covers y 85 to 115, so a tap at (110, 90) meets the label
  // first and not the button's own image.
  label.AddComponent<UIRect>(Vec2(80, 30));
  label.AddComponent<Text>("Play");
  auto& area = canvas.CreateChild("wheel area");
  area.GetTransform().SetLocalPosition({400, 300, 0});
  area.AddComponent<UIRect>(Vec2(200, 200));
  auto& pa = area.AddComponent<PointerArea>();
  pa.BindDown(panel, "OnDown");
  pa.BindUp(panel, "OnUp");
  auto& under = canvas.CreateChild("under");
  under.GetTransform().SetLocalPosition({600, 1000, 0});
  under.AddComponent<UIRect>(Vec2(100, 100));
  under.AddComponent<Button>().Bind(panel, "OnClick");
  // Created after "under" with the same place and size, it lies in front. It has an Image but no
  // handler, and no button among its parents.
  auto& overlay = canvas.CreateChild("overlay");
  overlay.GetTransform().SetLocalPosition({600, 1000, 0});
  overlay.AddComponent<UIRect>(Vec2(100, 100));
  overlay.AddComponent<Image>();
}
}  // namespace

TEST_F(EngineTest, AButtonFiresItsOperationOnPressAndReleaseInsideWhileInteractable) {
  Scene& s = Load(BuildUi);
  auto* panel = s.Find("logic")->GetComponent<Panel>();
  platform->Tap({100, 100});
  platform->Tap({110, 90});  // a child label without a handler passes the press to its button
  EXPECT_EQ(panel->clicks, 2);
  // Press and release are sent separately, with a frame for each, because Tap does both at the
  // same point and could not release elsewhere.
  platform->PointerDown({100, 100});
  platform->Step();
  platform->PointerUp({300, 300});  // released outside: no click
  platform->Step();
  EXPECT_EQ(panel->clicks, 2);
  s.Find("button")->GetComponent<Button>()->interactable = false;
  platform->Tap({100, 100});
  EXPECT_EQ(panel->clicks, 2);
  // The overlay takes the press and nothing above it in the tree handles it, so the click is lost
  // and does not fall through to the button behind.
  platform->Tap({600, 1000});
  EXPECT_EQ(panel->clicks, 2) << "an image over a button blocks it";
  s.Find("overlay")->SetActive(false);
  platform->Tap({600, 1000});
  EXPECT_EQ(panel->clicks, 3);
}

TEST_F(EngineTest, APointerAreaReportsThePressAndItsReleaseWhereverItHappens) {
  Scene& s = Load(BuildUi);
  auto* panel = s.Find("logic")->GetComponent<Panel>();
  // The press lies in the 200x200 area around (400, 300) while the release is far outside it, yet
  // the area that took the press still hears the release.
  platform->Drag({{400, 300}, {700, 1200}});
  EXPECT_EQ(panel->downs, 1);
  EXPECT_EQ(panel->ups, 1);
  platform->Tap({10, 1200});
  EXPECT_EQ(panel->downs, 1);
}

TEST_F(EngineTest, AnAnimatorTriggerSlidesThePanelAndShowingItAgainPlaysTheEntryClip) {
  Scene& s = Load([](Scene& s) {
    auto& p = s.CreateObject("panel");
    p.GetTransform().SetLocalPosition({360, 640, 0});
    auto& a = p.AddComponent<Animator>();
    // The slide values are offsets from the authored position: a panel at x 360 ends at 360 - 800
    // = -440.
    a.triggers["slideverse"] = AnimationClip{AnimationClip::Property::Slide, 0.5, {0, 0, 0}, {-800, 0, 0}};
    a.entryClip = AnimationClip{AnimationClip::Property::Scale, 0.25, {0.5f, 0.5f, 1}, {1, 1, 1}};
  });
  GameObject* p = s.Find("panel");
  auto* a = p->GetComponent<Animator>();
  // Lets the 0.25 s entry clip finish, so that the slide is checked on its own.
  platform->Advance(0.5);
  EXPECT_EQ(p->GetTransform().LocalScale(), Vec3(1, 1, 1));
  a->SetTrigger("slideverse");
  platform->Advance(0.25);
  EXPECT_LT(p->GetTransform().LocalPosition().x, 360);
  EXPECT_GT(p->GetTransform().LocalPosition().x, -440);
  Engine().Time().SetTimeScale(0);  // UI clips run on real time
  // The slide has now had 0.55 s of its 0.5 s, so x must rest on the end value without passing it.
  platform->Advance(0.3);
  EXPECT_FLOAT_EQ(p->GetTransform().LocalPosition().x, -440);
  p->SetActive(false);
  // No frame runs between showing the panel and the checks: the position is restored and the entry
  // clip's small first scale applied within SetActive itself.
  p->SetActive(true);
  EXPECT_FLOAT_EQ(p->GetTransform().LocalPosition().x, 360) << "shown again at its authored place";
  EXPECT_LT(p->GetTransform().LocalScale().x, 1.0f) << "and entering";
  a->SetTrigger("nope");
  EXPECT_TRUE(log.Contains("has no trigger \"nope\""));
}

TEST_F(EngineTest, SoundsAreRecordedWithTheListenerVolumeAndSourcesPauseAndResume) {
  auto clip = std::make_shared<AudioClip>();
  clip->name = "click";
  clip->samples.assign(22050, 0);  // half a second at 44.1 kHz
  Scene& s = Load([&](Scene& s) {
    s.CreateObject("music").AddComponent<AudioSource>(clip, true);
    s.CreateObject("sfx").AddComponent<AudioSource>(clip);
  });
  auto* sfx = s.Find("sfx")->GetComponent<AudioSource>();
  auto* music = s.Find("music")->GetComponent<AudioSource>();
  sfx->Play();
  EXPECT_TRUE(sfx->IsPlaying());
  platform->Advance(0.6);
  EXPECT_FALSE(sfx->IsPlaying()) << "a one-shot ends with its clip";
  music->Play();
  // This source loops, so only the pause can explain that it is no longer playing.
  music->Pause();
  EXPECT_FALSE(music->IsPlaying());
  music->UnPause();
  EXPECT_TRUE(music->IsPlaying());
  Engine().Audio().SetListenerVolume(0);
  sfx->Play();
  // Three Play calls give three records: UnPause adds none, and a sound started at volume 0 is
  // still recorded. Each record keeps the volume of its own start, so the first still says 1.
  ASSERT_EQ(platform->Sounds().size(), 3u);
  EXPECT_EQ(platform->Sounds()[0].listenerVolume, 1.0f);
  EXPECT_EQ(platform->Sounds()[2].listenerVolume, 0.0f);
  EXPECT_EQ(platform->CountSounds("click"), 3);
}
