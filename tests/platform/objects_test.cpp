/*
 * Checks how game objects are found, cloned, destroyed and placed in the world. A test builds a
 * small scene, acts on it through the engine and steps a frame where the effect is due only at the
 * frame's end. Lookups by name or tag see active objects only, so hidden ones are reached through
 * the scene's roots and child indexes. Handles are the means of asking whether an object still
 * exists after a step, since a plain pointer cannot tell.
 */
#include <gtest/gtest.h>

#include "support/emulated.h"
#include "fixture.h"
#include "platform/behaviour.h"
#include "platform/object.h"

using namespace engine;
using enginetest::EngineTest;

namespace {
struct Counter : BehaviourOf<Counter> {
  int awake = 0, start = 0, update = 0, destroyed = 0;
  // Optional count kept outside the behaviour: its own `destroyed` field goes away with it and
  // could not be read after the frame ends.
  int* destroyLog = nullptr;
  void Awake() override { ++awake; }
  void Start() override { ++start; }
  void Update() override { ++update; }
  void OnDestroy() override {
    ++destroyed;
    if (destroyLog) ++*destroyLog;
  }
};
}  // namespace

TEST_F(EngineTest, FindReturnsOnlyActiveObjectsAndSkipsHiddenSubtrees) {
  Scene& s = Load([](Scene& s) {
    auto& level = s.CreateObject("level");
    level.CreateChild("box").SetTag("lbboxes");
    auto& hidden = s.CreateObject("hidden");
    hidden.SetActive(false);
    hidden.CreateChild("box2").SetTag("lbboxes");
    hidden.CreateChild("only-here");
  });
  EXPECT_NE(s.Find("box"), nullptr);
  EXPECT_EQ(s.Find("only-here"), nullptr);
  EXPECT_EQ(Engine().FindAllWithTag("lbboxes").size(), 1u);
  EXPECT_EQ(Engine().Find("hidden"), nullptr) << "inactive roots are not found either";
  // Index 1 is "hidden", the second root created; Find would not return it while it is inactive.
  s.Roots()[1]->SetActive(true);
  EXPECT_EQ(Engine().FindAllWithTag("lbboxes").size(), 2u);
  EXPECT_NE(Engine().Find("only-here"), nullptr);
}

TEST_F(EngineTest, ChildrenByIndexAndAMissingChildLogsInsteadOfCrashing) {
  Scene& s = Load([](Scene& s) {
    auto& p = s.CreateObject("panel");
    p.CreateChild("a");
    p.CreateChild("b");
  });
  GameObject* p = s.Find("panel");
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->Child(1)->Name(), "b");
  // An index past the end and a negative one both give null, so callers must check before using
  // the result.
  EXPECT_EQ(p->Child(5), nullptr);
  EXPECT_EQ(p->Child(-1), nullptr);
  EXPECT_TRUE(log.Contains("has no child 5"));
}

TEST_F(EngineTest, ACloneIsNamedAfterItsTemplateAndCopiesChildrenAndBehaviours) {
  Scene& s = Load([](Scene& s) {
    auto& holder = s.CreateObject("templates");
    holder.SetActive(false);
    auto& t = holder.CreateChild("Plane 1");
    t.GetTransform().SetLocalPosition({1, 2, 3});
    t.AddComponent<Counter>();
    t.CreateChild("label");
  });
  // The holder is inactive, so it has to be taken from the roots. Being inactive also keeps the
  // template's own behaviours from waking.
  GameObject* holder = s.Roots()[0].get();
  GameObject* clone = Engine().Clone(*holder->Child(0));
  ASSERT_NE(clone, nullptr);
  EXPECT_EQ(clone->Name(), "Plane 1(Clone)");
  EXPECT_TRUE(clone->ActiveInHierarchy()) << "a template under a hidden holder clones active at the root";
  EXPECT_EQ(clone->Parent(), nullptr);
  // The holder has no offset and the clone has no parent, so the copied local position is also the
  // world position.
  EXPECT_EQ(clone->GetTransform().Position(), Vec3(1, 2, 3));
  EXPECT_EQ(clone->Child(0)->Name(), "label");
  auto* c = clone->GetComponent<Counter>();
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->awake, 1) << "a clone wakes when made";
  EXPECT_EQ(holder->Child(0)->GetComponent<Counter>()->awake, 0) << "the hidden template never woke";
  EXPECT_EQ(Engine().Find("Plane 1(Clone)"), clone);
}

// Takes handles to the object, its child and its behaviour, because destroying the parent must end
// all three. Destroy is called between steps, so the removal falls at the end of the next one.
TEST_F(EngineTest, DestroyIsDeferredToFrameEndAndHandlesReportGone) {
  int destroyed = 0;
  Scene& s = Load([&](Scene& s) {
    auto& o = s.CreateObject("victim");
    o.AddComponent<Counter>().destroyLog = &destroyed;
    o.CreateChild("kid");
  });
  GameObject* victim = s.Find("victim");
  ObjectRef ref(victim);
  ObjectRef kid(victim->Child(0));
  Ref<Counter> behaviour(victim->GetComponent<Counter>());
  platform->Step();
  Engine().Destroy(victim);
  EXPECT_TRUE(ref.Valid()) << "memory stays until the frame ends";
  EXPECT_EQ(Engine().Find("victim"), nullptr) << "but it is no longer found";
  platform->Step();
  EXPECT_FALSE(ref.Valid());
  EXPECT_FALSE(kid.Valid());
  EXPECT_FALSE(behaviour.Valid());
  // Get gives null for a gone target, whereas using the arrow on a gone handle aborts, as the
  // death test below shows.
  EXPECT_EQ(behaviour.Get(), nullptr);
  EXPECT_EQ(destroyed, 1);
}

TEST_F(EngineTest, DestroyingTwiceOrNothingLogsAndDoesNotCrash) {
  Scene& s = Load([](Scene& s) { s.CreateObject("once"); });
  GameObject* o = s.Find("once");
  Engine().Destroy(o);
  // The plain pointer may be passed again only because no step has run yet; after one, the memory
  // behind it would be gone.
  Engine().Destroy(o);
  Engine().Destroy(nullptr);
  platform->Step();
  EXPECT_TRUE(log.Contains("already destroyed"));
  EXPECT_TRUE(log.Contains("no object given"));
}

TEST_F(EngineTest, ASlotReusedByANewObjectDoesNotReviveAnOldHandle) {
  Scene& s = Load([](Scene& s) { s.CreateObject("first"); });
  ObjectRef old(s.Find("first"));
  Engine().Destroy(s.Find("first"));
  platform->Step();
  // Made after the step has released "first", so it can take over the same slot. The old handle
  // must tell the two apart and not just find the slot occupied.
  s.CreateObject("second");
  EXPECT_FALSE(old.Valid());
}

TEST(RefDeathTest, DereferencingAGoneReferenceAbortsWithAMessage) {
  // Under the emulator the death test cannot start the test program again, so it forks only.
  GTEST_FLAG_SET(death_test_style, testsupport::kEmulated ? "fast" : "threadsafe");
  // The statement runs in a child process, so it builds its own engine there and the abort leaves
  // the test program running. The last argument is a pattern that the child's error output has to
  // match.
  EXPECT_DEATH(
      {
        engine::headless::HeadlessPlatform p({QUILLORY_ASSETS_DIR, enginetest::TempFolder("death"), 1, 1.0 / 60, false});
        p.GetEngine().RegisterScene(0, "x", [](Scene& s) { s.CreateObject("o"); });
        p.GetEngine().LoadSceneNow(0);
        ObjectRef r(p.GetEngine().Find("o"));
        p.GetEngine().Destroy(r.Get());
        p.Step();
        (void)r->Name();
      },
      "gone");
}

TEST_F(EngineTest, WorldTransformsComposeParentPositionRotationAndScale) {
  Scene& s = Load([](Scene& s) {
    auto& p = s.CreateObject("parent");
    p.GetTransform().SetLocalPosition({10, 0, 0});
    p.GetTransform().SetLocalScale({2, 2, 1});
    p.GetTransform().SetLocalRotation(glm::angleAxis(glm::half_pi<float>(), Vec3(0, 0, 1)));
    p.CreateChild("child").GetTransform().SetLocalPosition({1, 0, 0});
  });
  Transform& c = s.Find("child")->GetTransform();
  // Scale, then rotation, then offset: (1, 0, 0) doubles to (2, 0, 0), a quarter turn about z
  // makes it (0, 2, 0), and the parent's position gives (10, 2, 0).
  const Vec3 w = c.Position();
  EXPECT_NEAR(w.x, 10, 1e-5);
  EXPECT_NEAR(w.y, 2, 1e-5);
  // The same steps undone in reverse: (12, 0, 0) less the parent's position is (2, 0, 0), turned
  // back it is (0, -2, 0), and halved it is (0, -1, 0).
  c.SetPosition({12, 0, 0});
  EXPECT_NEAR(c.LocalPosition().x, 0, 1e-5);
  EXPECT_NEAR(c.LocalPosition().y, -1, 1e-5);
}
