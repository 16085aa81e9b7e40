// Unlocking level buttons, choosing a level, switching it on in the play scene, and the stepping aid.
#include <gtest/gtest.h>

#include <string>

#include "platform/fixture.h"
#include "platform/store.h"
#include "platform/ui.h"
#include "playscreen/level_check.h"
#include "playscreen/levels_handler.h"

namespace {

using engine::GameObject;

// The menu side of choosing a level. Each test wires a handler to its containers by hand in scene
// 1, and the empty scene 2 is there so that a press has something to load.
class LevelSelection : public enginetest::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // The selected numbers and the current selection record are static, so they outlive scenes and
    // could otherwise pass from one test to the next.
    LevelsHandler::ResetLaunch();
    Engine().RegisterScene(2, "play", [](engine::Scene&) {});
  }
  // A menu with three button containers of 45, 32 and 42 locked buttons.
  void BuildMenu() {
    Load([this](engine::Scene& s) {
      handler = &s.CreateObject("handler").AddComponent<LevelsHandler>();
      auto container = [&](const char* name, int n) -> engine::ObjectRef {
        GameObject& c = s.CreateObject(name);
        for (int i = 0; i < n; ++i) {
          GameObject& b = s.CreateObject("level" + std::to_string(i + 1), &c);
          b.AddComponent<engine::Button>().interactable = false;
        }
        return &c;
      };
      handler->beginnerlevels = container("beginner", 45);
      handler->interlevels = container("inter", 32);
      handler->advancelevels = container("advance", 42);
      GameObject& img = s.CreateObject("loading");
      img.SetActive(false);
      handler->loadingimg = &img;
      handler->loadingText = &s.CreateObject("caption").AddComponent<engine::Text>();
    }, 1);
    platform->Step(1);
  }
  int Usable(const engine::ObjectRef& c) {
    int n = 0;
    for (int i = 0; i < c->ChildCount(); ++i) n += c->Child(i)->GetComponent<engine::Button>()->interactable ? 1 : 0;
    return n;
  }
  LevelsHandler* handler = nullptr;
};

// Progress p unlocks p + 1 buttons, capped at the container's size: 7 gives 8 everywhere, while 44
// gives 45 beginner buttons but only the 32 and 42 that the other containers hold.
TEST_F(LevelSelection, TheSavedProgressUnlocksTheNextLevelUpToTheLastButton) {
  struct Case {
    int progress;
    int beginner, inter, advance;
  };
  // 31 is the first progress that fills the container of 32, and 44 the first that fills the one
  // of 45.
  for (const Case c : {Case{0, 1, 1, 1}, Case{1, 2, 2, 2}, Case{7, 8, 8, 8}, Case{31, 32, 32, 32},
                       Case{44, 45, 32, 42}, Case{45, 45, 32, 42}, Case{1000, 45, 32, 42}}) {
    SCOPED_TRACE(c.progress);
    // The progress has to be in the store before the menu is built, since nothing afterwards tells
    // the handler to look again. The same value goes under all three keys, so the counts differ
    // only by container size.
    for (const char* key : {"beginnerlvls", "interlvls", "advancelvls"}) Engine().Store().SetInt(key, c.progress);
    BuildMenu();
    EXPECT_EQ(Usable(handler->beginnerlevels), c.beginner);
    EXPECT_EQ(Usable(handler->interlevels), c.inter);
    EXPECT_EQ(Usable(handler->advancelevels), c.advance);
    // The usable ones are the first ones.
    EXPECT_TRUE(handler->beginnerlevels->Child(c.beginner - 1)->GetComponent<engine::Button>()->interactable);
  }
}

// The second press comes one second after the first and replaces the level number, and the play
// scene appears about two seconds after that second press.
TEST_F(LevelSelection, TwoPressesDuringTheWaitMakeOneLoadOfTheLaterLevelWithAnAdvertEach) {
  BuildMenu();
  handler->BeginnerLevelsInput(4);
  EXPECT_TRUE(handler->loadScene);
  EXPECT_TRUE(Engine().Find("loading") != nullptr);
  EXPECT_EQ(handler->loadingText->text, "Loading...");
  platform->Advance(1.0);
  handler->BeginnerLevelsInput(9);
  EXPECT_EQ(platform->GetAdverts().Count("interstitial"), 2);
  EXPECT_EQ(LevelsHandler::beginnerlvl, 9);
  EXPECT_TRUE(LevelsHandler::instance->isbeginner);
  // The two steps bracket the load: two frames short of two seconds the menu is still active, and
  // three frames later scene 2 is.
  platform->Step(platform->FramesIn(2.0) - 2);
  EXPECT_EQ(Engine().ActiveScene()->Number(), 1);
  platform->Step(3);
  EXPECT_EQ(Engine().ActiveScene()->Number(), 2);
  // The selection is still readable after the menu has gone.
  EXPECT_TRUE(LevelsHandler::instance->isbeginner);
  EXPECT_EQ(LevelsHandler::beginnerlvl, 9);
}

// The alpha rises from 0 to 1 during one second of game time and falls back during the next, so at
// 1.75 it is 2 - 1.75 = 0.25.
TEST_F(LevelSelection, TheLoadingCaptionPulsesWithTheGameClock) {
  BuildMenu();
  handler->InterLevelsInput(2);
  auto alphaAt = [&](double t) {
    // The times are absolute, so only the distance still to go is stepped, and the samples must be
    // taken in rising order.
    platform->Step(platform->FramesIn(t - Engine().Time().GameTime()));
    return handler->loadingText->color->a;
  };
  EXPECT_NEAR(alphaAt(0.5), 0.5f, 0.02f);
  EXPECT_NEAR(alphaAt(1.0), 1.0f, 0.02f);
  EXPECT_NEAR(alphaAt(1.75), 0.25f, 0.02f);
  EXPECT_NEAR(alphaAt(2.0), 0.0f, 0.02f);
}

TEST_F(LevelSelection, ANewHandlerStartsWithNoCategoryButKeepsTheSelectedNumbers) {
  BuildMenu();
  handler->AdvanceLevelsInput(7);
  // The shared pointer is copied before the second menu is built, so the old record stays alive
  // after a new one takes its place.
  auto kept = LevelsHandler::instance;
  BuildMenu();
  EXPECT_FALSE(LevelsHandler::instance->isadvance);
  EXPECT_TRUE(kept->isadvance);  // whoever read the old record still sees it
  EXPECT_EQ(LevelsHandler::advancelvl, 7);
}

// The play scene's side: the selection is written straight into the statics, with no handler or
// press involved.
class PlayLevelCheck : public enginetest::EngineTest {
 protected:
  void Build(LevelsHandler::Selection sel, int number) {
    // The selection is set before the scene loads because the checks act on it as the scene
    // starts. All three numbers are the same, so the flags alone decide the category.
    LevelsHandler::instance = std::make_shared<LevelsHandler::Selection>(sel);
    LevelsHandler::beginnerlvl = LevelsHandler::interlvl = LevelsHandler::advancelvl = number;
    Load([this](engine::Scene& s) {
      check = &s.CreateObject("check").AddComponent<LevelCheck>();
      auto container = [&](const char* name, int n) -> engine::ObjectRef {
        GameObject& c = s.CreateObject(name);
        for (int i = 0; i < n; ++i) s.CreateObject("level" + std::to_string(i + 1), &c).SetActive(false);
        return &c;
      };
      check->beg_levels = container("beg", 45);
      check->inter_levels = container("inter", 32);
      check->adv_levels = container("adv", 42);
      check->leveltitletxt = &s.CreateObject("title").AddComponent<engine::Text>();
      cat = &s.CreateObject("category").AddComponent<CategoryCheck>();
      for (int i = 0; i < 3; ++i) {
        GameObject& o = s.CreateObject("cat" + std::to_string(i));
        o.SetActive(false);
        cat->category[static_cast<size_t>(i)] = &o;
      }
    });
    platform->Step(1);
  }
  // Counts over all three containers, so a level switched on in the wrong category shows up too.
  int ShownLevels() {
    int n = 0;
    for (const engine::ObjectRef* c : {&check->beg_levels, &check->inter_levels, &check->adv_levels})
      for (int i = 0; i < (*c)->ChildCount(); ++i) n += (*c)->Child(i)->ActiveSelf() ? 1 : 0;
    return n;
  }
  LevelCheck* check = nullptr;
  CategoryCheck* cat = nullptr;
};

// Level n is child n - 1, so 17 shows child 16. The title and the category object appear even when
// the number fits no child.
TEST_F(PlayLevelCheck, ExactlyTheSelectedLevelIsShownWithItsTitleAndCategory) {
  struct Case {
    LevelsHandler::Selection sel;
    int number;
    const char* container;
    int shownChild;  // -1: none
    const char* categoryObject;
  };
  const Case cases[] = {
      {{true, false, false}, 1, "beg", 0, "cat0"},
      {{false, true, false}, 32, "inter", 31, "cat1"},
      {{false, false, true}, 17, "adv", 16, "cat2"},
      {{true, false, false}, 0, "beg", -1, "cat0"},    // 0 or less shows no level
      {{false, true, false}, 33, "inter", -1, "cat1"}, // beyond the container: one line, nothing shown
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.container) + " " + std::to_string(c.number));
    log.Clear();
    Build(c.sel, c.number);
    EXPECT_EQ(check->leveltitletxt->text, std::to_string(c.number));
    EXPECT_EQ(ShownLevels(), c.shownChild >= 0 ? 1 : 0);
    if (c.shownChild >= 0) {
      EXPECT_TRUE(Engine().Find(c.container)->Child(c.shownChild)->ActiveSelf());
    }
    EXPECT_EQ(log.Count("wooo: ", true), c.sel.isbeginner ? 1 : 0);
    EXPECT_NE(Engine().Find(c.categoryObject), nullptr);
  }
  // The pointer leads to the last scene built, so this is the final case's number, kept as it was
  // though the container has only 32 children.
  EXPECT_EQ(check->interlvls, 33);
  EXPECT_GE(platform->GetAdverts().Count("hide banner"), 2);
}

class SteppingAid : public enginetest::EngineTest {
 protected:
  void Build(std::vector<bool> shown) {
    Load([this, shown](engine::Scene& s) {
      GameObject& c = s.CreateObject("levels");
      for (size_t i = 0; i < shown.size(); ++i) {
        std::string name = "l";  // appended: GCC 12 -O3 warns falsely (-Wrestrict) on "l" + to_string(i)
        name += std::to_string(i);
        s.CreateObject(name, &c).SetActive(shown[i]);
      }
      aid = &s.CreateObject("aid").AddComponent<testing_gameplay>();
      aid->getlevels = &c;
    });
    platform->Step(1);
  }
  testing_gameplay* aid = nullptr;
};

// Starting with children 1 and 3 shown leaves lvls at 3. A step hides that child and shows the
// next, and at 4, the last of five, a further step changes nothing.
TEST_F(SteppingAid, StartLogsTheShownChildrenAndNextStepsOnUntilTheLastChild) {
  Build({false, true, false, true, false});
  EXPECT_EQ(log.Count("1 is active"), 1);
  EXPECT_EQ(log.Count("3 is active"), 1);
  EXPECT_EQ(log.Count("3"), 1);  // the last shown wins
  EXPECT_EQ(aid->lvls, 3);
  aid->gotonext();
  auto* c = Engine().ActiveScene()->Find("levels");
  EXPECT_EQ(aid->lvls, 4);
  EXPECT_TRUE(c->Child(4)->ActiveSelf());
  EXPECT_FALSE(c->Child(3)->ActiveSelf());
  aid->gotonext();  // past the last child: nothing changes
  EXPECT_EQ(aid->lvls, 4);
  EXPECT_TRUE(c->Child(4)->ActiveSelf());
  EXPECT_EQ(c->ChildCount(), 5);
}

}  // namespace
