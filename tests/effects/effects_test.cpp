// Link settings, the share text, link buttons, the mute switch's start and the glow effect.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "effects/go_link_url.h"
#include "effects/lightanim.h"
#include "effects/link_settings.h"
#include "effects/share.h"
#include "effects/sound_manager.h"
#include "platform/audio.h"
#include "platform/fixture.h"
#include "platform/store.h"
#include "platform/time.h"
#include "platform/ui.h"

namespace {

using engine::GameObject;

// Checks what the link settings, share button, link button, mute switch and glow leave behind for
// a player to see or hear. The link settings test works without a scene: it changes environment
// variables, reloads the settings and compares the links built from them. The other tests build a
// small scene with Load, step the platform where the component needs frames to run, then read its
// fields, the platform's recorded clipboard, links and Java calls, or the engine's store and audio
// state. The link settings are shared by the whole process, and the share test builds its expected
// text from them.
TEST(LinkSettings, LinksHaveTheStoreFormAndTheEnvironmentCanRebrandThem) {
  ::unsetenv("QUILLORY_PACKAGE_ID");
  ::unsetenv("QUILLORY_DEVELOPER_NAME");
  effects::LinkSettings::Reload();
  const auto& d = effects::LinkSettings::Get();
  EXPECT_EQ(d.StorePageLink(),
            std::string("https://play.google.com/store/apps/details?id=") + effects::LinkSettings::kDefaultPackageId);
  // The developer name goes into the link percent-encoded: the space becomes %20 here, and in the
  // second name & becomes %26 and ? becomes %3F, so an & in a name cannot begin another query
  // parameter.
  EXPECT_EQ(d.DeveloperPageLink(), "https://play.google.com/store/apps/developer?id=Quillory%20Studio");

  ::setenv("QUILLORY_PACKAGE_ID", "org.example.words_2", 1);
  ::setenv("QUILLORY_DEVELOPER_NAME", "Ann & Bo?", 1);
  effects::LinkSettings::Reload();
  EXPECT_EQ(effects::LinkSettings::Get().StorePageLink(), "https://play.google.com/store/apps/details?id=org.example.words_2");
  EXPECT_EQ(effects::LinkSettings::Get().DeveloperPageLink(),
            "https://play.google.com/store/apps/developer?id=Ann%20%26%20Bo%3F");

  // Something that is not a package identifier is refused; the default stays.
  for (const char* bad : {"com..x", "1com.x", "com.x&evil=1", ".com", "com.", "com x"}) {
    ::setenv("QUILLORY_PACKAGE_ID", bad, 1);
    effects::LinkSettings::Reload();
    // A valid identifier, org.example.words_2, was loaded just before the loop, so this also shows
    // that a refused value falls back to the built-in default and not to the last accepted one.
    EXPECT_EQ(effects::LinkSettings::Get().packageId, effects::LinkSettings::kDefaultPackageId) << bad;
  }
  ::unsetenv("QUILLORY_PACKAGE_ID");
  ::unsetenv("QUILLORY_DEVELOPER_NAME");
  // Unsetting the variables is not enough: the reload takes the developer name back from "Ann &
  // Bo?" to the default for later tests.
  effects::LinkSettings::Reload();
}

class EffectsTest : public enginetest::EngineTest {};

TEST_F(EffectsTest, TheShareTextIsFixedWhateverTheSceneGaveAndEndsWithTheStoreLink) {
  Share* share = nullptr;
  Load([&](engine::Scene& s) {
    share = &s.CreateObject("share").AddComponent<Share>();
    share->subject = "something else";
    share->body = "tampered";
  });
  // The scene's texts are set after AddComponent has returned, so the fixed ones have to be
  // written later than that. This frame gives the component the chance to do it.
  platform->Step(1);
  EXPECT_EQ(share->subject, "Quillory");
  EXPECT_EQ(share->body,
            "Hi!\nCome and play the challenging word puzzle game with super fun and enjoy.\nGet it on Google Play:\n" +
                effects::LinkSettings::Get().StorePageLink());
  share->ShareIt();
  EXPECT_EQ(platform->GetShell().clipboard, share->body);
  const auto& calls = platform->GetBridge().Calls();
  // The entries at 2, 5 and 7 are covered by this count alone. It is an ASSERT because the checks
  // below index up to 10.
  ASSERT_EQ(calls.size(), 11u);
  EXPECT_EQ(calls[0], "new android.content.Intent()");
  EXPECT_EQ(calls[1], "static android.content.Intent.ACTION_SEND");
  EXPECT_EQ(calls[3], "call android.content.Intent#1.setType(\"text/plain\")");
  EXPECT_EQ(calls[4], "static android.content.Intent.EXTRA_SUBJECT");
  EXPECT_EQ(calls[6], "static android.content.Intent.EXTRA_TEXT");
  EXPECT_EQ(calls[8], std::string("static ") + Share::kPlayerClass + ".currentActivity");
  // rfind with position 0 is a prefix test, so whatever the log adds after the closing parenthesis
  // does not matter.
  EXPECT_EQ(calls[9].rfind("call android.content.Intent.createChooser(android.content.Intent#1, \"Share Via\")", 0), 0u)
      << calls[9];
  EXPECT_NE(calls[10].find(".startActivity(android.content.Intent#"), std::string::npos) << calls[10];
}

TEST_F(EffectsTest, ALinkButtonHandsItsLinkOverUnchangedEvenWhenEmpty) {
  GoLinkURL* link = nullptr;
  Load([&](engine::Scene& s) { link = &s.CreateObject("link").AddComponent<GoLinkURL>(); });
  // URL has not been set yet, so this press hands over the empty string expected first in the
  // list.
  link->OnGo();
  link->URL = "https://example.org/a?b=c";
  link->OnGo();
  EXPECT_EQ(platform->GetShell().links, (std::vector<std::string>{"", "https://example.org/a?b=c"}));
}

TEST_F(EffectsTest, TheMuteSwitchAppliesTheStoredStateOnStartAndLeavesUnknownValuesAlone) {
  struct Case {
    int stored;  // -1: absent
    bool muted, muteShown, unmuteShown;
    float volume;
  };
  // Absent and 0 both mean sound on: the mute button shows and the volume is 1. A stored 1 swaps
  // the buttons and sets 0. The 2 stands for an unknown value, where both buttons and the volume
  // stay as they were before the start.
  for (const Case c : {Case{-1, false, true, false, 1}, Case{0, false, true, false, 1}, Case{1, true, false, true, 0},
                       Case{2, false, true, true, 0.5f}}) {
    SCOPED_TRACE(c.stored);
    Engine().Store().DeleteAll();
    if (c.stored >= 0) Engine().Store().SetInt("AudioIsMuted", c.stored);
    // Half volume is a value that neither the muted (0) nor the unmuted (1) state produces, so the
    // last case can tell an untouched volume from one that was set.
    Engine().Audio().SetListenerVolume(0.5f);
    SoundManager* sm = nullptr;
    engine::AudioListener* camera = nullptr;
    Load([&](engine::Scene& s) {
      GameObject& cam = s.CreateObject("Main Camera");
      camera = &cam.AddComponent<engine::AudioListener>();
      GameObject& o = s.CreateObject("switch");
      o.AddComponent<engine::AudioListener>();
      sm = &o.AddComponent<SoundManager>();
      GameObject& mute = s.CreateObject("mute");
      GameObject& unmute = s.CreateObject("unmute");
      sm->mute_btn = &mute;
      sm->unmute_btn = &unmute;  // both shown as authored
    });
    platform->Step(1);
    EXPECT_EQ(sm->SoundCheck, c.muted);
    EXPECT_EQ(sm->mute_btn->ActiveSelf(), c.muteShown);
    EXPECT_EQ(sm->unmute_btn->ActiveSelf(), c.unmuteShown);
    EXPECT_EQ(Engine().Audio().ListenerVolume(), c.volume);
    // The listeners are compared just for an explicit 0 or 1; for an absent or unknown value the
    // test makes no demand on them.
    if (c.stored == 0 || c.stored == 1) {
      EXPECT_EQ(sm->audioListener->enabled, !c.muted);  // exactly one listener on
      EXPECT_EQ(camera->enabled, c.muted);
    }
    EXPECT_EQ(Engine().Store().GetInt("AudioIsMuted", -1), c.stored);  // nothing stored on start
  }
}

TEST_F(EffectsTest, TheGlowFadesInQuicklyThenPulsesSlowlyAndTurnsWithScaledTime) {
  lightanim* glow = nullptr;
  Load([&](engine::Scene& s) {
    GameObject& o = s.CreateObject("glow");
    o.AddComponent<engine::Image>(nullptr, engine::Color{0.2f, 0.4f, 0.6f, 1});
    glow = &o.AddComponent<lightanim>();
  });
  const float step = 1.0f / 60.0f;
  float peak = 0, previous = 0;
  std::vector<int> turns;  // frames where the fade changed direction
  // First fade-in 1.5 s, fade-out 5 s, next fade-in 2.5 s, fade-out again.
  for (int f = 1; f <= 60 * 10; ++f) {
    platform->Step(1);
    const engine::Color c = glow->img->color;
    ASSERT_EQ(c.r, 0.2f);
    ASSERT_EQ(c.g, 0.4f);
    ASSERT_EQ(c.b, 0.6f);
    peak = std::max(peak, c.a);
    const bool falling = c.a < previous;
    // Fades alternate and the first one rises, so an odd number of turns so far means the glow was
    // falling.
    const bool wasFalling = turns.size() % 2 == 1;
    if (falling != wasFalling && f > 1) {
      turns.push_back(f);
      // A new fade starts from its own start value and takes its first step in the same frame.
      EXPECT_NEAR(c.a, falling ? 0.5f - step / 10 : step / 5, 1e-5f) << f;
    }
    previous = c.a;
  }
  // A fade may pass its end by one step, here step / 3. The image was authored fully opaque, so
  // the bound also shows that the first frame already replaced that alpha.
  EXPECT_LE(peak, 0.5f + step / 3 + 1e-6f);
  ASSERT_GE(turns.size(), 3u);
  // Half opacity at step / 3 a frame takes 0.5 * 180 = 90 frames, so the fall shows at frame 91.
  // At step / 10 it lasts 300 frames, and at step / 5 the next rise lasts 150. The third turn is
  // thus near frame 541, inside the 600 stepped.
  EXPECT_NEAR(turns[0], 91, 2);
  EXPECT_NEAR(turns[1] - turns[0], 300, 2);
  EXPECT_NEAR(turns[2] - turns[1], 150, 2);
  // About -45 degrees a second about z; paused time holds both the turn and the fade.
  const engine::Quat before = glow->GetTransform().LocalRotation();
  const float alpha = glow->img->color->a;
  Engine().Time().SetTimeScale(0);
  platform->Step(60);
  EXPECT_EQ(glow->img->color->a, alpha);
  EXPECT_EQ(glow->GetTransform().LocalRotation(), before);
  Engine().Time().SetTimeScale(1);
  platform->Step(60);
  // Taking out the earlier rotation leaves just the turn of these 60 frames, one second, however
  // far the glow had turned before.
  const engine::Quat turn = glm::inverse(before) * glow->GetTransform().LocalRotation();
  EXPECT_NEAR(glm::degrees(glm::roll(turn)), -45.0f, 0.5f);
}

TEST_F(EffectsTest, AHiddenGlowStandsStillAndWhenShownCarriesOnWithItsFadeFromTheOpacityItHad) {
  lightanim* glow = nullptr;
  Load([&](engine::Scene& s) {
    GameObject& o = s.CreateObject("glow");
    o.AddComponent<engine::Image>(nullptr, engine::Color{0.2f, 0.4f, 0.6f, 1});
    glow = &o.AddComponent<lightanim>();
  });
  const float step = 1.0f / 60.0f;
  struct Hide {
    int afterFrames;  // shown for this long, then hidden
    bool fadingOut;   // the fade the hide interrupts
  };
  // In the first fade-in, then in the fade-out after it.
  for (const Hide h : {Hide{30, false}, Hide{150, true}}) {
    SCOPED_TRACE(h.afterFrames);
    platform->Step(h.afterFrames);
    const float before = glow->img->color->a;
    glow->Owner().SetActive(false);
    EXPECT_EQ(glow->RunningRoutineCount(), 0);  // hiding ended the fade
    // Ten seconds is longer than any single fade, so a fade still running while hidden would have
    // changed the alpha.
    platform->Step(600);
    EXPECT_EQ(glow->img->color->a, before);
    glow->Owner().SetActive(true);
    // Exactly one fade runs again, in the same direction and speed, from where it stopped.
    EXPECT_EQ(glow->RunningRoutineCount(), 1);
    // The divisor is the slope of the interrupted fade: 3 for the first fade-in, not the 5 of
    // later ones, and 10 for a fade-out. The alpha has already moved one step when SetActive
    // returns, before another frame runs.
    const float t = h.fadingOut ? 10.0f : 3.0f;
    EXPECT_NEAR(glow->img->color->a, before + (h.fadingOut ? -step : step) / t, 1e-6f);
    platform->Step(1);
    EXPECT_NEAR(glow->img->color->a, before + 2 * (h.fadingOut ? -step : step) / t, 1e-6f);
  }
  // The chain goes on as before: it reaches 0 and rises again to half opaque.
  float low = 1, high = 0;
  // About 90 frames of the fade-out are over by now, so some 210 remain, and the 150 of the next
  // rise still fit into these 480. The alpha starts near 0.35, so only a new rise can bring high
  // close to 0.5.
  for (int f = 0; f < 60 * 8; ++f) {
    platform->Step(1);
    low = std::min(low, glow->img->color->a);
    high = std::max(high, glow->img->color->a);
    ASSERT_EQ(glow->RunningRoutineCount(), 1);
  }
  EXPECT_LT(low, step / 5);
  EXPECT_GT(high, 0.5f - step / 5);
  EXPECT_EQ(glow->img->color->r, 0.2f);
}

}  // namespace
