// Drawing follows marks: every change that can alter the picture marks the frame, a frame without
// changes is not drawn, and a value set to what it already was marks nothing.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/animator.h"
#include "platform/camera.h"
#include "platform/render.h"
#include "platform/tween.h"
#include "platform/ui.h"

using namespace engine;
using enginetest::EngineTest;

namespace {

// Counts the frames the engine hands it.
struct CountingRenderer : Renderer {
  int frames = 0;
  std::function<void()> onFrame;  // reads what the frame would show
  void Render(Engine&) override {
    ++frames;
    if (onFrame) onFrame();
  }
};

// A world sprite, a textured strip, a line and a label; a canvas with a faded panel holding an
// image, a caption and a button; a hidden object; an animated object.
void BuildPicture(Scene& s) {
  auto& cam = s.CreateObject("Camera");
  cam.SetTag("MainCamera");
  cam.GetTransform().SetPosition({0, 0, -10});
  cam.AddComponent<Camera>();
  auto& sprite = s.CreateObject("sprite");
  sprite.AddComponent<SpriteRenderer>(std::make_shared<Sprite>(Sprite{"a", std::make_shared<Texture>("a", 4, 4), 0}),
                                      Vec2(1, 1));
  auto& strip = s.CreateObject("strip");
  auto& mesh = strip.AddComponent<MeshRenderer>();
  mesh.shape = MeshRenderer::Shape::Strip;
  strip.AddComponent<LineRenderer>().SetPositionCount(2);
  auto& label = s.CreateObject("world label");
  label.AddComponent<Text>("A", 40);
  auto& canvas = s.CreateObject("Canvas");
  canvas.AddComponent<Canvas>();
  auto& panel = canvas.CreateChild("panel");
  panel.AddComponent<UIRect>(Vec2(300, 300));
  panel.AddComponent<CanvasGroup>();
  auto& image = panel.CreateChild("image");
  image.AddComponent<UIRect>(Vec2(100, 100));
  image.AddComponent<Image>();
  auto& caption = panel.CreateChild("caption");
  caption.AddComponent<UIRect>(Vec2(200, 50));
  caption.AddComponent<Text>("Hello", 30);
  auto& button = panel.CreateChild("button");
  button.AddComponent<UIRect>(Vec2(100, 50));
  button.AddComponent<Button>();
  auto& hidden = canvas.CreateChild("hidden");
  hidden.AddComponent<UIRect>(Vec2(50, 50));
  hidden.AddComponent<Image>();
  hidden.SetActive(false);
  auto& animated = canvas.CreateChild("animated");
  animated.AddComponent<UIRect>(Vec2(50, 50));
  animated.AddComponent<Image>();
  AnimationClip slide;
  slide.duration = 0.5;
  slide.from = {-100, 0, 0};
  animated.AddComponent<Animator>().triggers["slide"] = slide;
}

class DrawingMarksTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    Engine().SetRenderer(&renderer);
    Engine().SetDrawPolicy(Engine::DrawPolicy::MarkedFrames);
    Load(BuildPicture);
    Settle();
  }
  void TearDown() override { Engine().SetRenderer(nullptr); }
  // Steps until nothing changes any more.
  void Settle() {
    for (int i = 0; i < 120 && (platform->Step(), Engine().LastFrameDrawn()); ++i) {
    }
    ASSERT_FALSE(Engine().FrameMarked());
  }
  // Frames drawn over the next `frames` steps.
  int DrawnOver(int frames) {
    const int before = renderer.frames;
    platform->Step(frames);
    return renderer.frames - before;
  }
  // The object of that name, shown or hidden.
  GameObject& Obj(const std::string& name) {
    std::function<GameObject*(GameObject&)> walk = [&](GameObject& o) -> GameObject* {
      if (o.Name() == name && !o.PendingDestroy()) return &o;
      for (const auto& c : o.Children())
        if (GameObject* f = walk(*c)) return f;
      return nullptr;
    };
    for (const auto& root : Engine().ActiveScene()->Roots())
      if (GameObject* f = walk(*root)) return *f;
    ADD_FAILURE() << "no object " << name;
    return *Engine().ActiveScene()->Roots().front();
  }
  template <class T>
  T& Get(const std::string& name) {
    return *Obj(name).GetComponent<T>();
  }
  CountingRenderer renderer;
};

TEST_F(DrawingMarksTest, AFrameWithoutChangesIsNotDrawnAndTheFirstFrameOfASceneIs) {
  EXPECT_EQ(DrawnOver(30), 0);
  Load(BuildPicture);
  EXPECT_EQ(DrawnOver(1), 1);
  EXPECT_EQ(DrawnOver(30), 0);
  // Every frame is drawn where the policy says so (screenshots, tests of the picture).
  Engine().SetDrawPolicy(Engine::DrawPolicy::EveryFrame);
  EXPECT_EQ(DrawnOver(5), 5);
}

TEST_F(DrawingMarksTest, EachKindOfChangeMarksTheNextFrameOnce) {
  const auto texture = std::make_shared<Texture>("b", 2, 2);
  const SpritePtr other = std::make_shared<Sprite>(Sprite{"b", texture, 0});
  const std::vector<std::pair<std::string, std::function<void()>>> changes = {
      {"an object hidden", [&] { Obj("image").SetActive(false); }},
      {"an object shown again", [&] { Obj("image").SetActive(true); }},
      {"a hidden object shown", [&] { Obj("hidden").SetActive(true); }},
      {"a local position", [&] { Obj("sprite").GetTransform().SetLocalPosition({1, 0, 0}); }},
      {"a world position", [&] { Obj("image").GetTransform().SetPosition({10, 20, 0}); }},
      {"a rotation", [&] { Obj("sprite").GetTransform().SetRotation(glm::angleAxis(0.5f, Vec3(0, 0, 1))); }},
      {"a scale", [&] { Obj("panel").GetTransform().SetLocalScale({2, 2, 1}); }},
      {"a world sprite", [&] { Get<SpriteRenderer>("sprite").sprite = other; }},
      {"a world sprite's size", [&] { Get<SpriteRenderer>("sprite").size = Vec2(2, 1); }},
      {"a world sprite's tint", [&] { Get<SpriteRenderer>("sprite").color = Color::Black(); }},
      {"a sorting order", [&] { Get<SpriteRenderer>("sprite").sortingOrder = 3; }},
      {"an image's sprite", [&] { Get<Image>("image").sprite = other; }},
      {"an image's tint", [&] { Get<Image>("image").color = Color{1, 0, 0, 1}; }},
      {"an image's alpha", [&] { Get<Image>("image").color = Get<Image>("image").color->WithAlpha(0.5f); }},
      {"a caption", [&] { Get<Text>("caption").text = "World"; }},
      {"a caption grown", [&] { Get<Text>("caption").text += "!"; }},
      {"a font size", [&] { Get<Text>("caption").fontSize = 31; }},
      {"a text colour", [&] { Get<Text>("world label").color = Color::White(); }},
      {"a canvas group's alpha", [&] { Get<CanvasGroup>("panel").alpha = 0.25f; }},
      {"a canvas order", [&] { Get<Canvas>("Canvas").sortOrder = 2; }},
      {"a rectangle's size", [&] { Get<UIRect>("image").size = Vec2(120, 100); }},
      {"a button made not interactable", [&] { Get<Button>("button").interactable = false; }},
      {"a button pressed", [&] { Get<Button>("button").SetPressed(true); }},
      {"a shared material", [&] { Get<MeshRenderer>("strip").SetSharedMaterial(std::make_shared<Material>()); }},
      {"a material's tiling", [&] { Get<MeshRenderer>("strip").OwnMaterial().mainTextureScale = Vec2(3, 1); }},
      {"a material's colour", [&] { Get<MeshRenderer>("strip").OwnMaterial().color = Color::Black(); }},
      {"a material's texture", [&] { Get<MeshRenderer>("strip").OwnMaterial().mainTexture = texture; }},
      {"a line point", [&] { Get<LineRenderer>("strip").SetPosition(1, {2, 0, 0}); }},
      {"a line's width", [&] { Get<LineRenderer>("strip").startWidth = 0.3f; }},
      {"pixels written into a texture", [&] {
         texture->SetPixel(0, 0, Color::Black());
         texture->Apply();
       }},
      {"a renderer added", [&] { Obj("world label").AddComponent<SpriteRenderer>(); }},
      {"an object cloned", [&] { Engine().Clone(Obj("sprite")); }},
      {"an object moved under another", [&] { Obj("image").SetParent(&Obj("Canvas")); }},
      {"a camera's background", [&] { Get<Camera>("Camera").background = Color::White(); }},
      {"the engine told by other engine code", [&] { MarkFrame(); }},
      {"an object destroyed", [&] { Engine().Destroy(&Obj("sprite")); }},
  };
  for (const auto& [what, change] : changes) {
    SCOPED_TRACE(what);
    Settle();
    change();
    EXPECT_TRUE(Engine().FrameMarked());
    EXPECT_EQ(DrawnOver(1), 1);
    EXPECT_EQ(DrawnOver(3), 0);
  }
}

TEST_F(DrawingMarksTest, SettingWhatIsAlreadyThereMarksNothing) {
  Image& image = Get<Image>("image");
  Text& caption = Get<Text>("caption");
  Transform& t = Obj("image").GetTransform();
  const std::vector<std::pair<std::string, std::function<void()>>> sameValues = {
      {"the same position", [&] { t.SetPosition(t.Position()); }},
      {"the same local values", [&] {
         t.SetLocalPosition(t.LocalPosition());
         t.SetLocalRotation(t.LocalRotation());
         t.SetLocalScale(t.LocalScale());
       }},
      {"the same tint and sprite", [&] {
         image.color = image.color.Get();
         image.sprite = image.sprite.Get();
       }},
      {"the same caption", [&] { caption.text = std::string("Hello"); }},
      {"an active object shown", [&] { Obj("image").SetActive(true); }},
      {"a hidden object hidden", [&] { Obj("hidden").SetActive(false); }},
      {"a hidden object moved", [&] { Obj("hidden").GetTransform().SetLocalPosition({5, 5, 0}); }},
      {"a button released that was not pressed", [&] { Get<Button>("button").SetPressed(false); }},
  };
  for (const auto& [what, change] : sameValues) {
    SCOPED_TRACE(what);
    change();
    EXPECT_FALSE(Engine().FrameMarked());
    EXPECT_EQ(DrawnOver(2), 0);
  }
}

TEST_F(DrawingMarksTest, ARunningClipMarksEveryFrameUntilItEnds) {
  Get<Animator>("animated").SetTrigger("slide");
  EXPECT_EQ(DrawnOver(20), 20);  // 0.5 s at 60 frames a second: still moving
  platform->Advance(0.5);
  EXPECT_EQ(DrawnOver(10), 0);
}

TEST_F(DrawingMarksTest, AMovingTweenMarksEveryFrameUntilItStops) {
  Tweener::Of(Obj("image")).Chain().MoveTo({300, 200, 0}, 0.5).FadeTo(0.2f, 0.25);
  EXPECT_EQ(DrawnOver(40), 40);  // 0.75 s of motion at 60 frames a second
  platform->Advance(0.5);
  EXPECT_EQ(DrawnOver(10), 0);
}

TEST_F(DrawingMarksTest, WithDrawingOffTheMarkWaitsForTheNextDrawnFrame) {
  Engine().SetDrawPolicy(Engine::DrawPolicy::None);
  Get<Text>("caption").text = "Later";
  EXPECT_EQ(DrawnOver(10), 0);
  EXPECT_TRUE(Engine().FrameMarked());
  Engine().SetDrawPolicy(Engine::DrawPolicy::MarkedFrames);
  EXPECT_EQ(DrawnOver(1), 1);
  EXPECT_EQ(DrawnOver(5), 0);
}

// What a renderer changes while it draws (labels it sets up for itself) is no change of the picture.
TEST_F(DrawingMarksTest, ChangesMadeWhileTheFrameIsDrawnMarkNothing) {
  struct Scribbler : Renderer {
    int frames = 0;
    void Render(engine::Engine&) override {
      ++frames;
      Text scratch("scratch", 20);
      scratch.text = "frame " + std::to_string(frames);
    }
  } scribbler;
  Engine().SetRenderer(&scribbler);
  Get<Text>("caption").text = "Once";
  platform->Step(5);
  EXPECT_EQ(scribbler.frames, 1);
  Engine().SetRenderer(&renderer);
}

// Slow decoration: turns its object and fades its image a little every frame.
struct Pulse : BehaviourOf<Pulse> {
  void Update() override {
    auto& image = *Owner().GetComponent<Image>();
    image.color = image.color->WithAlpha(image.color->a > 0.5f ? 0.1f : image.color->a + 0.01f);
    GetTransform().SetLocalRotation(GetTransform().LocalRotation() * Quat(Vec3(0, 0, 0.01f)));
  }
};

// At 60 frames a second: ambient changes alone draw every 15th frame (4 a second), every 30th once
// nothing else has been drawn for 2 s, none once nothing else has been drawn for 5 s; anything
// else still draws the next frame, and a behaviour that is not ambient draws every frame.
TEST_F(DrawingMarksTest, AmbientChangesAloneAreDrawnAtTheAmbientInterval) {
  Pulse& pulse = Obj("image").AddComponent<Pulse>();
  pulse.SetAmbient(true);
  platform->Step(15);
  EXPECT_EQ(DrawnOver(60), 4);
  Get<Text>("caption").text = "Now";
  EXPECT_EQ(DrawnOver(1), 1);  // at once, not at the next ambient frame
  EXPECT_EQ(DrawnOver(14), 0);
  EXPECT_EQ(DrawnOver(1), 1);

  // The last ambient change is drawn within the interval, then nothing is.
  for (int i = 0; i < 15 && !(platform->Step(), Engine().LastFrameDrawn()); ++i) {
  }
  ASSERT_TRUE(Engine().LastFrameDrawn());
  platform->Step();  // a change not drawn yet
  pulse.SetEnabled(false);
  EXPECT_EQ(DrawnOver(15), 1);
  EXPECT_EQ(DrawnOver(60), 0);
  pulse.SetEnabled(true);

  // The player rests: twice a second after 2 s, then the picture holds still.
  Quat shown;
  renderer.onFrame = [&] { shown = Obj("image").GetTransform().LocalRotation(); };
  Get<Text>("caption").text = "Rest";
  EXPECT_EQ(DrawnOver(1), 1);
  platform->Advance(2.0);
  EXPECT_EQ(DrawnOver(120), 4);
  platform->Advance(1.0);
  EXPECT_EQ(DrawnOver(120), 0);
  // The decoration went on meanwhile; the next change shows it where it has got to, and it goes on
  // at 4 a second.
  const Quat stillShown = shown;
  Get<Text>("caption").text = "Back";
  EXPECT_EQ(DrawnOver(1), 1);
  EXPECT_NE(shown, stillShown);
  EXPECT_EQ(shown, Obj("image").GetTransform().LocalRotation());
  EXPECT_EQ(DrawnOver(60), 4);
  renderer.onFrame = nullptr;

  pulse.SetAmbient(false);
  EXPECT_EQ(DrawnOver(30), 30);
}

}  // namespace
