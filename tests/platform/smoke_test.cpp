// A small scene that uses every engine mechanism the game relies on at once.
#include <gtest/gtest.h>

#include "fixture.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/physics.h"
#include "platform/ui.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
// Drives the scene with a delayed call that books itself again every second, an endless routine
// that ticks every half second, and a marker dragged by the pointer.
struct Smoke : BehaviourOf<Smoke> {
  std::string touched;
  int ticks = 0, calls = 0, clonesMade = 0;
  ObjectRef marker;
  void Awake() override { marker = Find("marker"); }
  void Start() override {
    Invoke("Spawn", 1.0);
    StartRoutine(Tick());
  }
  void Update() override {
    // The marker follows the finger while the pointer is held, along a swept path.
    if (!GetInput().GetMouseButton(0) || !marker) return;
    // Depth 100 from a camera at z = -10 puts the marker at z = 90, the depth it was created at.
    const Vec3 w = MainCamera()->ScreenToWorldPoint(Vec3(GetInput().PointerPosition(), 100));
    auto* body = marker->GetComponent<Rigidbody2D>();
    // The press itself jumps, so letters between the marker's old place and the finger stay
    // untouched; the frames after it sweep.
    if (GetInput().GetMouseButtonDown(0))
      marker->GetTransform().SetPosition(w);
    else
      body->MovePosition(Vec2(w));
  }
  void Spawn() {
    ++calls;
    GameObject* c = Clone(*Find("template"));
    ++clonesMade;
    Destroy(c);
    Invoke("Spawn", 1.0);
  }
  Routine Tick() {
    for (;;) {
      co_await WaitForSeconds{0.5};
      ++ticks;
    }
  }
  // Invoke finds the method through this name, so renaming one side alone would stop the spawning.
  QUILLORY_OPERATIONS(Smoke, {"Spawn", &Smoke::Spawn})
};

struct Touch : BehaviourOf<Touch> {
  explicit Touch(std::string* out) : out(out) {}
  std::string* out;
  void OnTriggerEnter2D(const Contact2D& c) override {
    if (c.OtherObject().CompareTag("baller")) *out += Owner().Name();
  }
};
}  // namespace

TEST_F(EngineTest, TheSmokeSceneCallsByNameRunsRoutinesClonesReactsToADragAndPauses) {
  Scene& s = Load([](Scene& s) {
    auto& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>();
    auto& t = s.CreateObject("template");
    t.CreateChild("part");
    auto& m = s.CreateObject("marker");
    m.SetTag("baller");
    m.GetTransform().SetLocalPosition({0, 20, 90});
    m.AddComponent<Collider2D>(Collider2D::Circle(0.1f));
    m.AddComponent<Rigidbody2D>();
    // Added last, so the marker and the template exist by the time Smoke looks for them.
    s.CreateObject("director").AddComponent<Smoke>();
  });
  auto* smoke = s.Find("director")->GetComponent<Smoke>();
  // These are added after Load because Touch needs the address of a string inside the Smoke
  // component.
  for (const char* name : {"X", "Y"}) {
    auto& l = s.CreateObject(name);
    l.GetTransform().SetLocalPosition({name[0] == 'X' ? -1.0f : 1.0f, -3, 0});
    l.AddComponent<Collider2D>(Collider2D::Circle(0.4f));
    l.AddComponent<Touch>(&smoke->touched);
  }
  const size_t objectsBefore = Engine().LiveObjectCount();
  platform->Step();        // Start runs on the first frame and schedules from there
  // Two seconds from Start: Spawn runs at 1 and 2, the ticks come at 0.5, 1, 1.5 and 2.
  platform->Advance(2.0);
  EXPECT_EQ(smoke->calls, 2);
  EXPECT_EQ(smoke->ticks, 4);
  EXPECT_EQ(Engine().LiveObjectCount(), objectsBefore) << "every clone was destroyed at its frame end";

  // Screen (260, 340) is world (-1, -3): a drag from X to Y in two quick legs.
  platform->Drag({{260, 340}, {460, 340}}, 1);
  EXPECT_EQ(smoke->touched, "XY");

  Engine().Time().SetTimeScale(0);
  platform->Advance(3.0);
  EXPECT_EQ(smoke->calls, 2);
  EXPECT_EQ(smoke->ticks, 4);
  Engine().Time().SetTimeScale(1);
  // Scaled time goes on from a few drag frames past 2 seconds, so Spawn runs at 3 and the ticks
  // come at 2.5 and 3. The three seconds at scale 0 count for nothing.
  platform->Advance(1.0);
  EXPECT_EQ(smoke->calls, 3);
  EXPECT_EQ(smoke->ticks, 6);
}

TEST_F(EngineTest, KeysNamedButtonsAndFocusChangesReachTheGame) {
  struct Keys : BehaviourOf<Keys> {
    int pDown = 0, fire1 = 0;
    std::vector<bool> focus;
    void Update() override {
      if (GetInput().GetKeyDown(Key::P)) ++pDown;
      if (GetInput().GetButtonDown("Fire1")) ++fire1;
    }
    void OnApplicationFocus(bool f) override { focus.push_back(f); }
  };
  Scene& s = Load([](Scene& s) { s.CreateObject("k").AddComponent<Keys>(); });
  platform->Step();
  auto* k = s.Find("k")->GetComponent<Keys>();
  platform->PressKey(Key::P);
  Engine().QueueInput(KeyDown{Key::P});  // held across frames counts once
  platform->Step(3);
  platform->Tap({10, 10});
  platform->SetFocus(false);
  platform->SetFocus(true);
  platform->Step();
  // One comes from PressKey and one from the KeyDown queued by hand. No release follows the
  // second, so GetKey still reports P as held.
  EXPECT_EQ(k->pDown, 2);
  EXPECT_TRUE(Engine().GetInput().GetKey(Key::P));
  // A tap on the screen counts as one press of Fire1.
  EXPECT_EQ(k->fire1, 1);
  // Both changes arrive, in order, though no step was made between them.
  EXPECT_EQ(k->focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(KeyForLetter('c'), Key::C);
}
