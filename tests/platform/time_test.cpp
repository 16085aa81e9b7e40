/*
 * Pins down when scheduled work runs: coroutine routines, delayed calls by name, posted tasks and
 * the clock they depend on. Small components record what ran, some of them with the frame number,
 * while the tests move time by stepping or advancing a headless platform at 60 frames a second.
 * Waits and delayed calls follow scaled time, so a time scale of 0 holds them, and they end with
 * the object or scene that owns them. Start begins the routines, so a test sets up a component
 * before the first step after creating it.
 */
#include <gtest/gtest.h>

#include <limits>

#include "fixture.h"
#include "platform/behaviour.h"
#include "platform/render.h"
#include "platform/routine.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// Records on which frame each step of its routine ran.
struct Waiter : BehaviourOf<Waiter> {
  // Tests overwrite this before the first step, because Start begins the wait with whatever value
  // it finds.
  double seconds = 1.5;
  std::uint64_t startFrame = 0, resumedFrame = 0;
  std::vector<std::string> steps;
  void Start() override {
    startFrame = Time().FrameCount();
    StartRoutine(Wait());
  }
  Routine Wait() {
    steps.push_back("first");  // runs before StartRoutine returns
    co_await WaitForSeconds{seconds};
    resumedFrame = Time().FrameCount();
    steps.push_back("after wait");
    co_await NextFrame{};
    steps.push_back("next frame");
    // Waits for Inner to finish, so both of Inner's steps land between "next frame" and "after
    // inner".
    co_await Inner();
    steps.push_back("after inner");
  }
  Routine Inner() {
    steps.push_back("inner");
    co_await NextFrame{};
    steps.push_back("inner done");
  }
};

struct Caller : BehaviourOf<Caller> {
  std::vector<std::string> calls;
  void Ping() { calls.push_back("ping@" + std::to_string(Time().FrameCount())); }
  void Pong() { calls.push_back("pong"); }
  // Schedules another call with no delay from inside a delayed call.
  void Chain() {
    calls.push_back("chain@" + std::to_string(Time().FrameCount()));
    // Booked while a delayed call is running; the frame numbers in the two records show that a
    // zero delay still means the next frame.
    Invoke("Ping", 0);
  }
  QUILLORY_OPERATIONS(Caller, {"Ping", &Caller::Ping}, {"Pong", &Caller::Pong}, {"Chain", &Caller::Chain})
};

// Starts a routine from Start, from Update and from inside another routine; each waits a frame.
struct FrameWaiter : BehaviourOf<FrameWaiter> {
  std::vector<std::string> steps;
  bool startedFromUpdate = false;
  void Start() override { StartRoutine(Wait("start")); }
  void Update() override {
    if (startedFromUpdate) return;
    startedFromUpdate = true;
    StartRoutine(Wait("update"));
  }
  // The name is taken by value so that it lives in the coroutine's own frame. A reference to the
  // caller's temporary would dangle once the routine has suspended.
  Routine Wait(std::string from) {
    // Runs before StartRoutine returns, so this is the frame in which the routine was started.
    const auto begun = Time().FrameCount();
    co_await NextFrame{};
    steps.push_back(from + " +" + std::to_string(Time().FrameCount() - begun));
    // Only the routine begun in Start begins another, which keeps the chain at three.
    if (from == "start") StartRoutine(Wait("routine"));
  }
};
// A loop that sleeps between frames asks how long it may: until the soonest delayed call, posted
// task or timed wait (in real seconds, so a slowed clock stretches it and a stopped one holds it),
// not at all while a frame is marked or the last one drew a change, input waits or a routine waits
// for the next frame, and the decoration's own every-frame routine is no reason to wake.
struct EveryFrame : BehaviourOf<EveryFrame> {
  void Start() override { StartRoutine(Loop()); }
  Routine Loop() {
    for (;;) co_await NextFrame{};
  }
};

// Stands in as a renderer that draws nothing, since this test is about when a frame is due and not
// what it shows.
struct Still : Renderer {
  void Render(Engine&) override {}
};

TEST_F(EngineTest, SecondsUntilDueIsTheSoonestCallTaskOrTimedWait) {
  Still still;
  Engine().SetRenderer(&still);
  Engine().SetDrawPolicy(Engine::DrawPolicy::MarkedFrames);
  Scene& s = Load([](Scene& s) { s.CreateObject("c").AddComponent<Caller>(); });
  auto* c = s.Find("c")->GetComponent<Caller>();
  platform->Step();
  EXPECT_EQ(Engine().SecondsUntilDue(), 0) << "the last frame drew a change";
  // A second frame with nothing changed is needed before the engine counts as idle.
  platform->Step();
  const double none = std::numeric_limits<double>::infinity();
  EXPECT_EQ(Engine().SecondsUntilDue(), none);

  c->Invoke("Ping", 0.5);
  EXPECT_NEAR(Engine().SecondsUntilDue(), 0.5, 1e-6);
  // At half speed, 0.5 scaled seconds take 1 real second.
  Engine().Time().SetTimeScale(0.5);
  EXPECT_NEAR(Engine().SecondsUntilDue(), 1.0, 1e-6);
  Engine().Time().SetTimeScale(0);
  EXPECT_EQ(Engine().SecondsUntilDue(), none) << "a stopped clock holds the call";
  Engine().Post([] {}, 0.25);
  EXPECT_NEAR(Engine().SecondsUntilDue(), 0.25, 1e-6) << "a posted task counts real time";
  Engine().Time().SetTimeScale(1);
  // 0.6 seconds is past both the 0.5 of the call and the 0.25 of the task, so nothing is left to
  // wait for.
  platform->Advance(0.6);
  EXPECT_EQ(c->calls.size(), 1u);
  EXPECT_EQ(Engine().SecondsUntilDue(), none);

  auto& waiter = s.CreateObject("w").AddComponent<Waiter>();
  waiter.seconds = 2;
  // Start begins the wait in the first of these frames and the second uses up 1/60 of its 2
  // seconds.
  platform->Step(2);
  EXPECT_NEAR(Engine().SecondsUntilDue(), 2 - 1.0 / 60, 1e-6) << "the wait counts from the frame it began";

  Engine().MarkFrame();
  EXPECT_EQ(Engine().SecondsUntilDue(), 0) << "a marked frame";
  platform->Step();
  Engine().QueueInput(KeyDown{Key::Space});
  EXPECT_EQ(Engine().SecondsUntilDue(), 0) << "input waiting";
  platform->Step();

  auto& loop = s.CreateObject("loop").AddComponent<EveryFrame>();
  platform->Step(2);
  EXPECT_EQ(Engine().SecondsUntilDue(), 0) << "a routine waiting for the next frame";
  loop.SetAmbient(true);
  // Six frames have run since the waiter was added and its wait began in the first, so 5/60 has
  // passed. With the loop marked ambient, that wait is the soonest thing again.
  EXPECT_NEAR(Engine().SecondsUntilDue(), 2 - 5.0 / 60, 1e-6) << "the decoration's routine is no reason to wake";
}

}  // namespace

TEST(ClockTest, SixtyFramesASecondSumExactlyAndScaleZeroFreezesScaledTime) {
  Clock c;
  for (int i = 0; i < 90; ++i) c.BeginFrame(1.0 / 60.0);
  // Compared in whole ticks: 90 frames of 1/60 second have to equal 1.5 seconds exactly, so a
  // rounding error in each frame would show.
  EXPECT_EQ(c.ScaledTicks(), Clock::ToTicks(1.5)) << "no floating drift after 90 frames";
  c.SetTimeScale(0);
  c.BeginFrame(1.0 / 60.0);
  EXPECT_EQ(c.DeltaTime(), 0.0);
  EXPECT_DOUBLE_EQ(c.UnscaledDeltaTime(), 1.0 / 60.0);
  // The 91st frame ran at scale 0, so game time stays at 1.5 while the unscaled delta is still
  // 1/60.
  EXPECT_DOUBLE_EQ(c.GameTime(), 1.5);
  c.SetTimeScale(-3);
  EXPECT_EQ(c.TimeScale(), 0);
}

TEST_F(EngineTest, AOneAndAHalfSecondWaitResumesExactlyNinetyFramesLater) {
  Scene& s = Load([](Scene& s) { s.CreateObject("w").AddComponent<Waiter>(); });
  auto* w = s.Find("w")->GetComponent<Waiter>();
  platform->Step();
  EXPECT_EQ(w->steps, (std::vector<std::string>{"first"}));
  // The wait takes 90 frames, and the rest leave room for the two NextFrame steps that follow it.
  platform->Step(95);
  EXPECT_EQ(w->resumedFrame - w->startFrame, 90u);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"first", "after wait", "next frame", "inner", "inner done", "after inner"}));
}

TEST_F(EngineTest, TimeScaleZeroHoldsWaitsAndDelayedCallsAndResumingReleasesThem) {
  Scene& s = Load([](Scene& s) {
    s.CreateObject("w").AddComponent<Waiter>().seconds = 0.5;
    s.CreateObject("c").AddComponent<Caller>();
  });
  auto* w = s.Find("w")->GetComponent<Waiter>();
  auto* c = s.Find("c")->GetComponent<Caller>();
  // Lets Start run, so the wait is already under way when the clock stops.
  platform->Step();
  c->Invoke("Ping", 0.5);
  Engine().Time().SetTimeScale(0);
  platform->Advance(5);
  EXPECT_EQ(w->steps.size(), 1u) << "a scaled wait must not run during pause";
  EXPECT_TRUE(c->calls.empty());
  Engine().Time().SetTimeScale(1);
  // 0.6 seconds is 36 frames: 30 release the wait and the call, and the others carry the waiter
  // through its NextFrame steps to all six entries.
  platform->Advance(0.6);
  EXPECT_EQ(w->steps.size(), 6u);
  EXPECT_EQ(c->calls.size(), 1u);
}

TEST_F(EngineTest, DelayedCallsRunByNameOnTheExpectedFrameAndCanBeCancelled) {
  Scene& s = Load([](Scene& s) { s.CreateObject("c").AddComponent<Caller>(); });
  auto* c = s.Find("c")->GetComponent<Caller>();
  platform->Step();
  const auto start = Engine().Time().FrameCount();
  c->Invoke("Ping", 3.0);
  c->Invoke("Pong", 1.0);
  EXPECT_TRUE(c->IsInvoking("Ping"));
  c->CancelInvoke("Pong");
  // Three seconds are 180 frames, so after 179 the call must still be pending and the next step
  // must run it. Pong would have come due at frame 60, so an empty list also proves the cancel.
  platform->Step(179);
  EXPECT_TRUE(c->calls.empty());
  platform->Step();
  EXPECT_EQ(c->calls, (std::vector<std::string>{"ping@" + std::to_string(start + 180)}));
  EXPECT_FALSE(c->IsInvoking("Ping"));
}

TEST_F(EngineTest, ARoutineWaitingForTheNextFrameResumesOnTheFollowingFrameWhereverItStarted) {
  Scene& s = Load([](Scene& s) { s.CreateObject("w").AddComponent<FrameWaiter>(); });
  auto* w = s.Find("w")->GetComponent<FrameWaiter>();
  platform->Step();
  EXPECT_TRUE(w->steps.empty()) << "started this frame, so none may resume in it";
  platform->Step();
  // Both began in the first frame and resume in the order they were started. The third routine
  // starts while these resume and has to wait a frame itself.
  EXPECT_EQ(w->steps, (std::vector<std::string>{"start +1", "update +1"}));
  platform->Step(3);
  EXPECT_EQ(w->steps, (std::vector<std::string>{"start +1", "update +1", "routine +1"}));
}

TEST_F(EngineTest, ADelayedCallScheduledFromInsideADelayedCallWaitsForTheNextFrame) {
  Scene& s = Load([](Scene& s) { s.CreateObject("c").AddComponent<Caller>(); });
  auto* c = s.Find("c")->GetComponent<Caller>();
  platform->Step();
  const auto frame = Engine().Time().FrameCount();
  // Frame numbers are read between steps, so a zero delay runs in the next one, frame + 1, and the
  // Ping it books in frame + 2. If Ping ran at once, a call that books itself with no delay could
  // keep a frame from ending.
  c->Invoke("Chain", 0);
  platform->Step();
  EXPECT_EQ(c->calls, (std::vector<std::string>{"chain@" + std::to_string(frame + 1)}));
  platform->Step();
  EXPECT_EQ(c->calls, (std::vector<std::string>{"chain@" + std::to_string(frame + 1), "ping@" + std::to_string(frame + 2)}));
}

TEST_F(EngineTest, AnUnknownOperationNameLogsWhenScheduledAndWhenBoundOrCalled) {
  Scene& s = Load([](Scene& s) { s.CreateObject("c").AddComponent<Caller>(); });
  auto* c = s.Find("c")->GetComponent<Caller>();
  c->Invoke("Nope", 0.1);
  EXPECT_FALSE(c->CallOperation("AlsoNope"));
  // Passes the 0.1 second delay, so a call left in the queue would have come due before the log
  // and the count are checked.
  platform->Advance(0.5);
  EXPECT_TRUE(log.Contains("Invoke: no operation \"Nope\""));
  EXPECT_TRUE(log.Contains("no operation \"AlsoNope\""));
  EXPECT_EQ(Engine().PendingCallCount(), 0u);
}

TEST_F(EngineTest, RoutinesAndDelayedCallsEndWithTheirOwner) {
  Scene& s = Load([](Scene& s) {
    s.CreateObject("w").AddComponent<Waiter>().seconds = 1;
    s.CreateObject("c").AddComponent<Caller>();
  });
  platform->Step();
  s.Find("c")->GetComponent<Caller>()->Invoke("Ping", 0.5);
  // A Ref and not a plain pointer, because it is asked whether its target is still there after the
  // object has been destroyed.
  Ref<Waiter> w(s.Find("w")->GetComponent<Waiter>());
  EXPECT_EQ(w->RunningRoutineCount(), 1);
  Engine().Destroy(s.Find("w"));
  Engine().Destroy(s.Find("c"));
  platform->Advance(2);  // would touch freed memory under the sanitizers if anything outlived its owner
  EXPECT_FALSE(w.Valid());
  EXPECT_EQ(Engine().PendingCallCount(), 0u);
}

TEST_F(EngineTest, HidingAnObjectStopsItsRoutinesAndStopAllWorksFromInsideARoutine) {
  struct SelfStopper : BehaviourOf<SelfStopper> {
    int ticks = 0;
    void Start() override { StartRoutine(Loop()); }
    Routine Loop() {
      for (;;) {
        co_await NextFrame{};
        // The routine stops itself while it is running, so its coroutine has to stay intact until
        // it next suspends at NextFrame; it is then not resumed, which leaves ticks at 3.
        if (++ticks == 3) StopAllRoutines();
      }
    }
  };
  Scene& s = Load([](Scene& s) {
    s.CreateObject("w").AddComponent<Waiter>();
    s.CreateObject("stop").AddComponent<SelfStopper>();
  });
  platform->Step();
  auto* w = s.Find("w")->GetComponent<Waiter>();
  s.Find("w")->SetActive(false);
  // Checked without another step: hiding the object ends its routines at once, not on the next
  // frame.
  EXPECT_EQ(w->RunningRoutineCount(), 0);
  auto* st = s.Find("stop")->GetComponent<SelfStopper>();
  platform->Step(10);
  EXPECT_EQ(st->ticks, 3);
  EXPECT_EQ(st->RunningRoutineCount(), 0);
}

TEST_F(EngineTest, SceneLoadCancelsWhatTheOldSceneScheduled) {
  Engine().RegisterScene(1, "one", [](Scene& s) { s.CreateObject("c").AddComponent<Caller>(); });
  Engine().RegisterScene(2, "two", [](Scene& s) { s.CreateObject("other"); });
  Engine().LoadSceneNow(1);
  platform->Step();
  Engine().Find("c")->GetComponent<Caller>()->Invoke("Ping", 1);
  // Unlike LoadSceneNow, this only asks for the change; the step below carries it out and drops
  // the pending Ping.
  Engine().LoadScene(2);
  platform->Step();
  EXPECT_EQ(Engine().PendingCallCount(), 0u);
  // Runs past the second at which Ping would have been due, when the component it belonged to is
  // gone.
  platform->Advance(2);
}
