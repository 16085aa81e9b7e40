// The play screen controller on a small scene: a few letter boxes, the panels and the sounds.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/fixture.h"
#include "platform/audio.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/diamond_balance.h"
#include "playscreen/game_manager.h"
#include "playscreen/levels_handler.h"
#include "wheel/click_control.h"
#include "wordplay/char_object.h"

namespace {

using engine::GameObject;

// Builds a play scene by hand and hands the controller its parts, so that a test can fill boxes
// directly, step frames and read the panels, store, log and sounds. The level selection lives in
// statics that outlast a scene, which is why SetUp chooses it afresh for each test.
class GameManagerTest : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Select({true, false, false}, 5);
    filled = std::make_shared<engine::Sprite>(engine::Sprite{"filled", nullptr, 0});
    empty = std::make_shared<engine::Sprite>(engine::Sprite{"empty", nullptr, 0});
    // Scenes the controller loads: the menu (1) and the play scene (2) are empty stand-ins here.
    Engine().RegisterScene(1, "menu", [](engine::Scene&) {});
  }
  void Select(LevelsHandler::Selection sel, int level) {
    LevelsHandler::instance = std::make_shared<LevelsHandler::Selection>(sel);
    // All three categories get the same number, so the level holds whichever category the
    // selection turns on.
    LevelsHandler::beginnerlvl = LevelsHandler::interlvl = LevelsHandler::advancelvl = level;
    GameManager::beg_levels = GameManager::int_levels = GameManager::adv_levels = false;
  }
  // The play scene with `boxCount` empty boxes.
  void Build(int boxCount) {
    // The scene is registered again on each call because the box count is captured in the builder.
    // The builder runs at each load of scene 2 and rewrites gm, word and boxes; pointers taken
    // from an earlier load must not be used after it.
    Engine().RegisterScene(2, "play", [this, boxCount](engine::Scene& s) {
      GameObject& gmObj = s.CreateObject("GameManager");
      gm = &gmObj.AddComponent<GameManager>();
      // These two sprites are the controller's idea of a filled and an empty box. The tests put
      // the same shared pointers into the boxes, so identity is what counts.
      gm->sp = filled;
      gm->sp1 = empty;
      gm->btnsnd = &s.CreateObject("click", &gmObj).AddComponent<engine::AudioSource>(Clip("click"));
      gm->cmpltlvlsnd = &s.CreateObject("done", &gmObj).AddComponent<engine::AudioSource>(Clip("levelcomplete"));
      s.CreateObject("boxfill").SetTag("boxesfillsnd");
      // Inactive panels are handed over as references, since Find would not give them back by name
      // while they are hidden.
      auto panel = [&](const char* name, bool shown) -> engine::ObjectRef {
        GameObject& p = s.CreateObject(name);
        p.SetActive(shown);
        return &p;
      };
      gm->gameplaypanel = panel("play", true);
      gm->completepanel = panel("complete", false);
      gm->extrapanel = panel("extra", false);
      gm->likedislikepanel = panel("like", false);
      gm->settpanel = panel("sett", false);
      gm->plusdiamondpanel = panel("plus", false);
      gm->networkerrorpanel = panel("network", false);
      gm->coinsanim = panel("coins", false);
      gm->cmplvltxt = &s.CreateObject("caption").AddComponent<engine::Text>();
      gm->totaldiamondstxt = &s.CreateObject("balance").AddComponent<engine::Text>();
      GameObject& anim = s.CreateObject("announcement");
      gm->extrawordanimtxt = &anim.AddComponent<engine::Text>();
      anim.SetActive(false);
      s.CreateObject("AudioManager").AddComponent<engine::AudioSource>(Clip("music"), true);
      s.CreateObject("wheel").AddComponent<ClickControl>();
      word = &s.CreateObject("word").AddComponent<CharObject>();
      boxes.clear();
      for (int i = 0; i < boxCount; ++i) {
        GameObject& b = s.CreateObject("box" + std::to_string(i));
        // The tag and the letter as first child are the box's layout here; the reset test reads
        // the letter through Child(0).
        b.SetTag("lbboxes");
        b.AddComponent<engine::Image>(empty);
        s.CreateObject("letter", &b).AddComponent<engine::Text>("");
        boxes.push_back(&b);
      }
    });
    Engine().LoadSceneNow(2);
    // One frame passes before a test touches the boxes, so the controller first sees them all
    // empty.
    platform->Step(1);
  }
  static engine::AudioClipPtr Clip(const std::string& name) {
    return std::make_shared<engine::AudioClip>(engine::AudioClip{name, 44100, std::vector<std::int16_t>(4410)});
  }
  void Fill(int i, engine::SpritePtr sprite = nullptr) {
    boxes[static_cast<size_t>(i)]->GetComponent<engine::Image>()->sprite = sprite ? sprite : filled;
  }
  void FillAll() {
    for (size_t i = 0; i < boxes.size(); ++i) Fill(static_cast<int>(i));
  }
  // Find passes over inactive objects, so being found by name is the same as being shown.
  bool Shown(const char* name) { return Engine().Find(name) != nullptr; }
  engine::KeyValueStore& Store() { return Engine().Store(); }

  GameManager* gm = nullptr;
  CharObject* word = nullptr;
  std::vector<GameObject*> boxes;
  engine::SpritePtr filled, empty;
};

// Filled is judged by sprite identity, not by looks. The lookalike is a copy with the same name
// and contents but another pointer, and it keeps the level open.
TEST_F(GameManagerTest, ALevelCountsAsCompleteOnlyWhenEveryBoxShowsTheVeryFilledSprite) {
  struct Case {
    const char* what;
    int boxes;
    int filledBoxes;
    bool lookalikeInLast;
    bool completes;
  };
  const Case cases[] = {
      {"all filled", 6, 6, false, true},
      {"one short", 6, 5, false, false},
      {"a lookalike sprite", 6, 5, true, false},
      {"no boxes at all", 0, 0, false, false},
  };
  for (const Case& c : cases) {
    // Five real sprites plus a copy in the sixth box separate this from the case that is merely
    // one short. With no boxes, "every box is filled" would hold trivially, and the level must
    // still not complete.
    SCOPED_TRACE(c.what);
    log.Clear();
    Build(c.boxes);
    for (int i = 0; i < c.filledBoxes; ++i) Fill(i);
    if (c.lookalikeInLast) Fill(c.boxes - 1, std::make_shared<engine::Sprite>(*filled));
    // Five seconds cover the three-second wait before the panel appears and also show that the
    // line is logged once, not on each frame the boxes stay full.
    platform->Advance(5);
    EXPECT_EQ(log.Count("completed"), c.completes ? 1 : 0);
    EXPECT_EQ(gm->iscompletetigerlvls, c.completes);
    EXPECT_EQ(Shown("complete"), c.completes);
  }
}

TEST_F(GameManagerTest, DetectionHappensOnceAndAgainOnlyAfterABoxWasEmptiedAndRefilled) {
  Build(4);
  FillAll();
  platform->Advance(1);
  EXPECT_EQ(log.Count("completed"), 1);
  gm->backtopos();  // every box back to the empty sprite
  platform->Step(1);
  // The reset request is used up within one frame; if it stayed raised, the refilled boxes would
  // be emptied again.
  EXPECT_FALSE(gm->isback);
  FillAll();
  platform->Step(2);
  EXPECT_EQ(log.Count("completed"), 2);
}

TEST_F(GameManagerTest, TheProgressEntryKeepsTheHighestLevelEverCompleted) {
  struct Case {
    LevelsHandler::Selection sel;
    const char* key;
    int stored;
    int level;
    int expected;
  };
  // The result is the larger of the stored and the finished level: 3 and 5 give 5, while replaying
  // level 3 with 7 stored leaves 7.
  const Case cases[] = {
      {{true, false, false}, "beginnerlvls", 3, 5, 5},
      {{true, false, false}, "beginnerlvls", 7, 3, 7},
      {{false, true, false}, "interlvls", 0, 1, 1},
      {{false, false, true}, "advancelvls", 42, 42, 42},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.key) + " " + std::to_string(c.stored) + " " + std::to_string(c.level));
    // Clearing the store between cases matters for the check on the other keys, which asks that
    // they do not exist at all, not just that they are 0.
    Store().DeleteAll();
    Store().SetInt(c.key, c.stored);
    Select(c.sel, c.level);
    Build(2);
    FillAll();
    platform->Step(2);
    EXPECT_EQ(Store().GetInt(c.key), c.expected);
    for (const char* other : {"beginnerlvls", "interlvls", "advancelvls"})
      if (std::string(other) != c.key) {
        EXPECT_FALSE(Store().HasKey(other)) << other;
      }
  }
}

TEST_F(GameManagerTest, WithNoCategorySelectedNothingIsCheckedOrSavedAndLevelsGoesToThePlainMenu) {
  Select({false, false, false}, 5);
  Build(2);
  FillAll();
  platform->Advance(4);
  EXPECT_EQ(log.Count("completed"), 0);
  EXPECT_FALSE(Store().HasKey("beginnerlvls"));
  // The sounds pile up over the whole test, so the click is measured against the count before it.
  const int clicks = platform->CountSounds("click");
  gm->OnNextbtn();
  EXPECT_EQ(platform->CountSounds("click"), clicks + 1);
  EXPECT_EQ(platform->GetAdverts().Count("interstitial"), 1);
  // -1 stands for no load pending: without a category Next still clicks and shows its advert but
  // goes nowhere.
  EXPECT_EQ(Engine().PendingSceneLoad(), -1);
  gm->OnLevelsGo();
  EXPECT_EQ(Engine().PendingSceneLoad(), 1);
  EXPECT_FALSE(GameManager::beg_levels || GameManager::int_levels || GameManager::adv_levels);
}

TEST_F(GameManagerTest, NextAfterACategorysLastLevelReturnsToItsListAndOtherwiseLoadsTheNextLevel) {
  struct Case {
    LevelsHandler::Selection sel;
    int level;
    const char* line;  // logged when the category is finished
    bool* request;
    int32_t* number;
  };
  // The last levels are 45, 32 and 42. Level 99 shows that the test is "at or past the last" and
  // not equality, and 44 is the ordinary case, going on to 45.
  const Case cases[] = {
      {{true, false, false}, 45, "Beginner Levels Completed!", &GameManager::beg_levels, &LevelsHandler::beginnerlvl},
      {{false, true, false}, 32, "Inter Levels Completed!", &GameManager::int_levels, &LevelsHandler::interlvl},
      {{false, false, true}, 42, "Advance Levels Completed!", &GameManager::adv_levels, &LevelsHandler::advancelvl},
      {{false, false, true}, 99, "Advance Levels Completed!", &GameManager::adv_levels, &LevelsHandler::advancelvl},
      {{true, false, false}, 44, nullptr, &GameManager::beg_levels, &LevelsHandler::beginnerlvl},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.level);
    log.Clear();
    Select(c.sel, c.level);
    Build(1);
    // All three flags are raised, not just the selected category's, to show that Next lowers each
    // of them.
    gm->iscompletetigerlvls = gm->iscompleterhinolvls = gm->iscompletezebralvls = true;
    gm->OnNextbtn();
    EXPECT_FALSE(gm->iscompletetigerlvls || gm->iscompleterhinolvls || gm->iscompletezebralvls);
    if (c.line != nullptr) {
      EXPECT_EQ(log.Count(c.line), 1);
      EXPECT_TRUE(*c.request);
      // On a finished category the number stays where it is; only the ordinary case adds one. The
      // pending scene tells the two apart as well: 1 for the menu, 2 for the play scene again.
      EXPECT_EQ(*c.number, c.level);
      EXPECT_EQ(Engine().PendingSceneLoad(), 1);
    } else {
      EXPECT_FALSE(*c.request);
      EXPECT_EQ(*c.number, c.level + 1);
      EXPECT_EQ(Engine().PendingSceneLoad(), 2);
    }
    // Lets the pending load take place, so the next case does not begin with this one's request.
    platform->Step(1);
  }
}

TEST_F(GameManagerTest, TheCompletionPanelHidesTheOverlayPanelsAndTheRewardIsGrantedOncePerLoad) {
  Store().SetInt("Diamonds", 5);
  Build(2);
  FillAll();
  // Just past the three seconds between detection and panel, and before the reward, which falls
  // due later.
  platform->Advance(3.1);
  ASSERT_TRUE(Shown("complete"));
  EXPECT_EQ(gm->cmplvltxt->text, "Completed Level:\t5");
  gm->OnSettPanel();
  gm->OnPlusdiamondbtn();
  EXPECT_TRUE(Shown("sett"));
  platform->Step(1);
  EXPECT_FALSE(Shown("sett"));  // a run of the completion panel falls due every frame
  EXPECT_FALSE(Shown("plus"));
  // The panel's run keeps coming due for five more seconds, yet the balance grows by a single
  // reward: 5 + 30 = 35.
  platform->Advance(5);
  EXPECT_EQ(Store().GetInt("Diamonds"), 35);
  EXPECT_EQ(gm->totaldiamondstxt->text, "35");
  // A replay in a new load pays again.
  Build(2);
  FillAll();
  platform->Advance(4.2);
  EXPECT_EQ(Store().GetInt("Diamonds"), 65);
}

TEST_F(GameManagerTest, ALongPauseAfterDetectionPilesUpNoDelayedCallsAndResumeStillShowsThePanel) {
  Build(2);
  FillAll();
  platform->Step(2);
  Engine().Time().SetTimeScale(0);
  platform->Step(1);
  // Taken one frame into the pause. Delayed calls do not come due at time scale 0, so a controller
  // that queued one each frame would hold 3600 more after the minute; one extra is tolerated.
  const size_t atPause = Engine().PendingCallCount();
  platform->Step(3600);  // a minute
  EXPECT_LE(Engine().PendingCallCount(), atPause + 1);
  EXPECT_FALSE(Shown("complete"));
  Engine().Time().SetTimeScale(1);
  // The minute of pause counts for nothing: the panel still needs its three seconds of running
  // time, and the reward follows in the next 1.2.
  platform->Advance(3.0);
  EXPECT_TRUE(Shown("complete"));
  platform->Advance(1.2);
  EXPECT_EQ(Store().GetInt("Diamonds"), 30);
}

TEST_F(GameManagerTest, TheBalanceStopsAtTheLargestValueInsteadOfOverflowing) {
  // Ten below the largest 32-bit value, so adding 30 would pass it by 20; the sum has to stop at
  // the limit and not wrap to a negative balance.
  Store().SetInt("Diamonds", 2147483647 - 10);
  playscreen::DiamondBalance::Add(Store(), 30);
  EXPECT_EQ(Store().GetInt("Diamonds"), 2147483647);
}

TEST_F(GameManagerTest, TheBoxResetEmptiesOnlyBoxesThatShowAnotherSprite) {
  Build(3);
  // Only box 0 shows a sprite other than the empty one. Box 1 gets a colour and a letter but keeps
  // the empty sprite, so the reset must pass it by and leave both as they are.
  Fill(0);
  auto* keep = boxes[1]->GetComponent<engine::Image>();
  keep->color = engine::Color{0.2f, 0.3f, 0.4f, 1};
  boxes[1]->Child(0)->GetComponent<engine::Text>()->text = "K";
  boxes[0]->Child(0)->GetComponent<engine::Text>()->text = "A";
  gm->backtopos();
  platform->Step(1);
  auto* reset = boxes[0]->GetComponent<engine::Image>();
  EXPECT_EQ(reset->sprite, empty);
  EXPECT_EQ(reset->color, (engine::Color{255.0f, 255.0f, 255.0f, 0.0f}));
  EXPECT_EQ(boxes[0]->Child(0)->GetComponent<engine::Text>()->text, "");
  EXPECT_EQ(keep->color, (engine::Color{0.2f, 0.3f, 0.4f, 1}));
  EXPECT_EQ(boxes[1]->Child(0)->GetComponent<engine::Text>()->text, "K");
}

TEST_F(GameManagerTest, TwoExtraWordsHalfASecondApartShowTheSecondWhichTheFirstCallHides) {
  Build(1);
  word->currentword = "FIRST";
  // The counter is a static that the word object raises and the controller sets back to 0 once it
  // has announced the word.
  CharObject::extrawordscntref = 1;
  platform->Step(1);
  EXPECT_EQ(gm->extrawordanimtxt->text, "FIRST");
  EXPECT_EQ(CharObject::extrawordscntref, 0);
  platform->Advance(0.5);
  word->currentword = "SECOND";
  CharObject::extrawordscntref = 2;  // two found between frame steps: one announcement
  platform->Step(1);
  EXPECT_EQ(gm->extrawordanimtxt->text, "SECOND");
  EXPECT_TRUE(Shown("announcement"));
  // At 60 frames a second 0.6 s is 36 frames, so 34 pass here and the next one hides the text.
  // With the 30 frames of the half second and the second word's own step that makes 66, or 1.1 s
  // from the first word. The second word's own hiding call would come about half a second later.
  platform->Step(platform->FramesIn(0.6) - 2);
  EXPECT_TRUE(Shown("announcement"));
  platform->Step(1);
  EXPECT_FALSE(Shown("announcement"));
}

}  // namespace
