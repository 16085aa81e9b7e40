/*
 * Checks when behaviours receive their hooks and how scene loads fit into the frame. Most order
 * checks attach a small recorder to objects, and each recorder appends "id:hook" to one list
 * shared by the whole test, so a single comparison covers the order across objects as well as
 * within one. Tests clear that list where only the later hooks matter; otherwise it holds the full
 * history. Frames advance only through explicit steps, which separates hooks that run inside a
 * call from those that wait for a frame.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fixture.h"
#include "platform/behaviour.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// Writes each hook it receives into a shared journal.
struct Journal : BehaviourOf<Journal> {
  Journal(std::vector<std::string>* out, std::string id) : out(out), id(std::move(id)) {}
  // Not owned. The list must outlive the behaviour, because disable and destroy notes can still
  // arrive while the scene is being torn down.
  std::vector<std::string>* out;
  std::string id;
  void Note(const char* what) const { out->push_back(id + ":" + what); }
  void Awake() override { Note("awake"); }
  void OnEnable() override { Note("enable"); }
  void Start() override { Note("start"); }
  void Update() override { Note("update"); }
  void OnDisable() override { Note("disable"); }
  void OnDestroy() override { Note("destroy"); }
};
Journal& Add(GameObject& o, std::vector<std::string>& out, std::string id) {
  // Fields go in through the constructor: adding to an active object wakes the behaviour at once.
  return o.AddComponent<Journal>(&out, std::move(id));
}
}  // namespace

TEST_F(EngineTest, AwakeRunsAfterTheSceneIsBuiltAndStartBeforeTheFirstUpdate) {
  auto& j = journal;
  Load([&](Scene& s) {
    Add(s.CreateObject("a"), j, "a");
    Add(s.CreateObject("b"), j, "b");
    EXPECT_TRUE(j.empty()) << "no hook runs while the builder is still adding objects";
  });
  // Awake and enable run as a pair for one object before the next object gets its turn. Start
  // differs: below, both objects start before either of them updates.
  EXPECT_EQ(j, (std::vector<std::string>{"a:awake", "a:enable", "b:awake", "b:enable"}));
  j.clear();
  platform->Step();
  EXPECT_EQ(j, (std::vector<std::string>{"a:start", "b:start", "a:update", "b:update"}));
}

TEST_F(EngineTest, AnInactiveSubtreeDoesNothingUntilShownAndThenWakesOnce) {
  auto& j = journal;
  Scene& s = Load([&](Scene& s) {
    auto& level = s.CreateObject("level");
    level.SetActive(false);
    Add(level.CreateChild("word"), j, "w");
  });
  platform->Step(3);
  EXPECT_TRUE(j.empty());
  // The child itself was never switched off; it slept because its parent was hidden. Showing the
  // parent runs the child's hooks inside this call, with no step in between.
  s.Roots()[0]->SetActive(true);
  EXPECT_EQ(j, (std::vector<std::string>{"w:awake", "w:enable"}));
  platform->Step();
  s.Roots()[0]->SetActive(false);
  s.Roots()[0]->SetActive(true);
  platform->Step();
  // The second showing adds only an enable: awake and start are not repeated.
  EXPECT_EQ(j, (std::vector<std::string>{"w:awake", "w:enable", "w:start", "w:update", "w:disable", "w:enable", "w:update"}));
}

TEST_F(EngineTest, AnObjectCreatedDuringUpdateStartsAndUpdatesFromTheNextFrame) {
  auto& j = journal;
  struct Spawner : BehaviourOf<Spawner> {
    std::vector<std::string>* out = nullptr;
    bool done = false;
    void Update() override {
      // Without this flag each later frame would spawn another object and the exact list below
      // would not match.
      if (done) return;
      done = true;
      Add(Owner().GetScene().CreateObject("spawned"), *out, "s");
    }
  };
  // The list can be set after the behaviour is added because it is first read in Update, which
  // cannot run until a step.
  Load([&](Scene& s) { s.CreateObject("spawner").AddComponent<Spawner>().out = &j; });
  platform->Step();
  EXPECT_EQ(j, (std::vector<std::string>{"s:awake", "s:enable"}));
  platform->Step();
  EXPECT_EQ(j, (std::vector<std::string>{"s:awake", "s:enable", "s:start", "s:update"}));
}

TEST_F(EngineTest, LoadingASceneEndsTheOldOneButKeepsObjectsMarkedToOutliveLoads) {
  auto& j = journal;
  Engine().RegisterScene(1, "one", [&](Scene& s) {
    Add(s.CreateObject("stays"), j, "stays");
    Add(s.CreateObject("goes"), j, "goes");
    Engine().DontDestroyOnLoad(*s.Roots()[0]);
  });
  Engine().RegisterScene(2, "two", [&](Scene& s) { Add(s.CreateObject("new"), j, "new"); });
  Engine().LoadSceneNow(1);
  platform->Step();
  // Handles, not plain pointers, because they are asked again after the load, when "goes" no
  // longer exists.
  ObjectRef stays(Engine().Find("stays"));
  ObjectRef goes(Engine().Find("goes"));
  j.clear();
  Engine().LoadScene(2);
  EXPECT_EQ(Engine().ActiveScene()->Number(), 1) << "a load waits for the end of the frame";
  platform->Step();
  EXPECT_EQ(Engine().ActiveScene()->Number(), 2);
  EXPECT_TRUE(stays.Valid());
  EXPECT_FALSE(goes.Valid());
  // The old scene gets its full update before the switch at the frame's end. "stays" receives no
  // disable or destroy, and "new" wakes but does not start in this step.
  EXPECT_EQ(j, (std::vector<std::string>{"stays:update", "goes:update", "goes:disable", "goes:destroy", "new:awake", "new:enable"}));
  platform->Step();
  EXPECT_NE(std::find(j.begin(), j.end(), "stays:update"), j.end());
}

TEST_F(EngineTest, AnAsyncLoadRaisesItsDoneFlagWhenTheNewSceneRuns) {
  Engine().RegisterScene(0, "zero", [](Scene& s) { s.CreateObject("menu"); });
  Engine().RegisterScene(2, "play", [](Scene& s) { s.CreateObject("play"); });
  Engine().LoadSceneNow(0);
  platform->Step();
  auto op = Engine().LoadSceneAsync(2);
  EXPECT_FALSE(op->isDone);
  EXPECT_NE(Engine().Find("menu"), nullptr) << "the running scene goes on while the load is pending";
  platform->Step();
  EXPECT_TRUE(op->isDone) << "the load finishes at the end of the next frame";
  EXPECT_NE(Engine().Find("play"), nullptr);
}

TEST_F(EngineTest, LoadingAnUnknownSceneNumberLogsAndKeepsTheRunningScene) {
  Load([](Scene& s) { s.CreateObject("here"); });
  Engine().LoadScene(9);
  auto op = Engine().LoadSceneAsync(9);
  platform->Step(3);
  EXPECT_NE(Engine().Find("here"), nullptr);
  // A refused load still returns an operation that can be read, but it never finishes here, so
  // code that waits for isDone needs another way out.
  EXPECT_FALSE(op->isDone);
  EXPECT_EQ(log.Count("LoadScene: there is no scene number 9"), 1);
}

// The host leaves the scene's roots in the middle of the waking pass. With host at 0 and next at
// 1, a walk by index would find next moved down to 0, go on to 1 and miss it.
TEST_F(EngineTest, AnObjectMadePersistentInItsAwakeDoesNotStopTheNextRootWaking) {
  struct Keeper : BehaviourOf<Keeper> {
    void Awake() override { GetEngine().DontDestroyOnLoad(Owner()); }
  };
  auto& j = journal;
  Load([&](Scene& s) {
    s.CreateObject("host").AddComponent<Keeper>();
    Add(s.CreateObject("next"), j, "next");
  });
  EXPECT_EQ(j, (std::vector<std::string>{"next:awake", "next:enable"}));
  EXPECT_NE(Engine().PersistentScene().Find("host"), nullptr);
}
