// Two engines in one process share nothing: each has its own clock for routines and delayed calls
// and its own object slots, and one going away leaves the other's objects and handles alone.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "fixture.h"
#include "platform/behaviour.h"
#include "platform/object.h"
#include "platform/routine.h"
#include "platform/ui.h"

using namespace engine;

namespace {
// Notes the frames (of its own engine) on which each wait ended. Its routine starts in Awake,
// which a scene loaded outside any frame runs at once, between the other engine's frames.
struct FrameNoter : BehaviourOf<FrameNoter> {
  std::uint64_t awoken = 0, started = 0;
  std::vector<std::uint64_t> resumed;
  void Awake() override {
    awoken = Time().FrameCount();
    StartRoutine(Run());
  }
  void Start() override {
    started = Time().FrameCount();
    Invoke("Note", 0.25);
  }
  Routine Run() {
    co_await WaitForSeconds{0.5};
    resumed.push_back(Time().FrameCount());
    co_await NextFrame{};
    resumed.push_back(Time().FrameCount());
  }
  void Note() { resumed.push_back(Time().FrameCount()); }
  QUILLORY_OPERATIONS(FrameNoter, {"Note", &FrameNoter::Note})
};

std::unique_ptr<headless::HeadlessPlatform> MakePlatform(const std::string& name) {
  return std::make_unique<headless::HeadlessPlatform>(
      headless::Options{QUILLORY_ASSETS_DIR, enginetest::TempFolder(name), 7, 1.0 / 60.0, false});
}

void LoadNoterScene(Engine& e, int extraObjects) {
  e.RegisterScene(0, "noter", [extraObjects](Scene& s) {
    s.CreateObject("noter").AddComponent<FrameNoter>();
    for (int i = 0; i < extraObjects; ++i) s.CreateObject("filler");
  });
  e.LoadSceneNow(0);
}
}  // namespace

TEST(TwoEngines, RoutinesAndDelayedCallsCountOnTheirOwnEnginesClockWhileTheOtherRunsAhead) {
  auto a = MakePlatform("engine-a");
  auto b = MakePlatform("engine-b");
  LoadNoterScene(a->GetEngine(), 0);
  a->Step(200);  // engine A is far ahead when B starts

  LoadNoterScene(b->GetEngine(), 0);
  // Side by side, B one frame for each five of A's.
  for (int i = 0; i < 60; ++i) {
    b->Step();
    a->Step(5);
  }
  auto* inA = a->GetEngine().Find("noter")->GetComponent<FrameNoter>();
  auto* inB = b->GetEngine().Find("noter")->GetComponent<FrameNoter>();
  // Both count on their own clock: the call 15 frames after Start, the wait 30 after Awake, then
  // one frame more.
  for (const FrameNoter* n : {inA, inB}) {
    EXPECT_EQ(n->awoken, 0u);
    EXPECT_EQ(n->started, 1u);
    EXPECT_EQ(n->resumed, (std::vector<std::uint64_t>{16, 30, 31}));
  }
}

TEST(TwoEngines, EachCountsOnlyItsOwnObjectsAndOneGoingAwayLeavesTheOthersHandlesResolving) {
  auto a = MakePlatform("engine-a");
  auto b = MakePlatform("engine-b");
  LoadNoterScene(a->GetEngine(), 10);
  const size_t aObjects = LiveGameObjectCount(a->GetEngine());
  EXPECT_EQ(aObjects, a->GetEngine().LiveObjectCount());
  EXPECT_EQ(LiveGameObjectCount(b->GetEngine()), 0u);

  LoadNoterScene(b->GetEngine(), 40);
  EXPECT_EQ(LiveGameObjectCount(a->GetEngine()), aObjects);
  EXPECT_EQ(LiveGameObjectCount(b->GetEngine()), 41u);

  ObjectRef inA(a->GetEngine().Find("noter"));
  ObjectRef inB(b->GetEngine().Find("noter"));
  Ref<FrameNoter> behaviourInB(inB->GetComponent<FrameNoter>());
  EXPECT_NE(inA, inB);
  b.reset();
  EXPECT_FALSE(inB.Valid()) << "a handle kept past its engine reads gone";
  EXPECT_FALSE(behaviourInB.Valid());
  ASSERT_TRUE(inA.Valid());
  EXPECT_EQ(inA->Name(), "noter");
  a->Step(40);
  EXPECT_EQ(inA->GetComponent<FrameNoter>()->resumed.size(), 3u);
  EXPECT_EQ(LiveGameObjectCount(a->GetEngine()), aObjects);
}

TEST(TwoEngines, AChangeDrawnInOneEngineMarksItsOwnNextFrameAndNotTheOthers) {
  auto a = MakePlatform("engine-a");
  auto b = MakePlatform("engine-b");
  for (auto* p : {a.get(), b.get()}) {
    p->GetEngine().RegisterScene(0, "labels", [](Scene& s) {
      s.CreateObject("label").AddComponent<Text>("A", 30);
      s.CreateObject("template").AddComponent<Image>();
    });
    p->GetEngine().LoadSceneNow(0);
    p->Step();
  }
  Engine& ea = a->GetEngine();
  Engine& eb = b->GetEngine();
  auto clearBoth = [&] {
    ea.ClearFrameMark();
    eb.ClearFrameMark();
  };
  clearBoth();
  ea.Find("label")->GetComponent<Text>()->text = "B";
  EXPECT_TRUE(ea.FrameMarked());
  EXPECT_FALSE(eb.FrameMarked()) << "engine B shows nothing that changed";

  // A clone's fields count for the engine it was made in.
  GameObject* clone = eb.ActiveScene()->Clone(*eb.Find("template"));
  ASSERT_NE(clone, nullptr);
  clearBoth();
  clone->GetComponent<Image>()->color = Color::Rgb(200, 0, 0);
  EXPECT_TRUE(eb.FrameMarked());
  EXPECT_FALSE(ea.FrameMarked());

  // What belongs to no engine (a shared texture) marks them all.
  clearBoth();
  MarkFrame();
  EXPECT_TRUE(ea.FrameMarked());
  EXPECT_TRUE(eb.FrameMarked());
}
