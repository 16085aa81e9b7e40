/*
 * Registers a scene whose builder lambda makes the camera, the letter wheel, a line and a canvas
 * of boxes and buttons in code. One DemoControl on the canvas holds the state: the builder hands
 * it the sounds and the balance label, and the buttons reach its methods by operation name. A
 * press runs such a method, and Update writes the diamond count into the label. The builder takes
 * the button positions from DemoLayout, while the box row computes its own from the same
 * constants, so those two must change together.
 */
#include "scenes/demo_scene.h"

#include <cmath>

#include "platform/audio.h"
#include "platform/behaviour.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "scenes/theme.h"

namespace scenes {

using namespace engine;

namespace {

// The demo's buttons: a sound, a vibration, a copied text and a rewarded video.
class DemoControl : public BehaviourOf<DemoControl> {
 public:
  Ref<AudioSource> click;
  Ref<AudioSource> buzzer;
  Ref<Text> balance;
  // Starts at the same 120 that the balance label is built with, so the first frame agrees with
  // later ones.
  int diamonds = 120;

  void OnClick() {
    if (auto* c = click.Get()) c->Play();
  }
  void OnBuzz() {
    if (auto* b = buzzer.Get()) b->Play();
    GetEngine().GetShell().Vibrate();
  }
  void OnCopy() {
    GetEngine().GetShell().SetClipboardText("Quillory demo");
    GetEngine().GetShell().ShowNotice("copied");
  }
  // The callback may come after the scene has gone, so it holds a Ref instead of a raw this and
  // checks it before paying. Each outcome is logged, but just Finished adds 60, turning 120 into
  // 180, which Update then shows.
  void OnVideo() {
    OnClick();
    Ref<DemoControl> self(this);
    GetEngine().Adverts().ShowRewardedVideo([self](RewardedOutcome o) {
      Log::Info(std::string("demo video: ") + ToString(o));
      if (auto* me = self.Get(); me != nullptr && o == RewardedOutcome::Finished) me->diamonds += 60;
    });
  }
  void Update() override {
    if (auto* t = balance.Get()) t->text = std::to_string(diamonds);
  }
  // Buttons are bound by these strings, so an operation name passed to MakeButton has to appear
  // here with the same spelling.
  QUILLORY_OPERATIONS(DemoControl, {"OnClick", &DemoControl::OnClick}, {"OnBuzz", &DemoControl::OnBuzz},
                      {"OnCopy", &DemoControl::OnCopy}, {"OnVideo", &DemoControl::OnVideo})
};

constexpr float kBoxSize = 84;
constexpr Vec2 kGridOrigin{192, 1010};  // centre of the top-left box

// Positions are local to the parent: the diamond at {230, 0} in a bar at {360, 1225} lands at 590,
// 1225. The canvas keeps its default position, so the numbers of its direct children are screen
// positions.
GameObject& UiRect(Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size) {
  GameObject& o = s.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(Vec3(pos, 0));
  o.AddComponent<UIRect>(size);
  return o;
}

GameObject& Label(Scene& s, GameObject& parent, const std::string& name, Vec2 pos, Vec2 size, const std::string& text,
                  int fontSize, Color colour, bool bold = true) {
  GameObject& o = UiRect(s, parent, name, pos, size);
  auto& t = o.AddComponent<Text>(text, fontSize, colour);
  t.bold = bold;
  return o;
}

// The caption is a child at {0, 0} with the button's own size, so it stays centred wherever the
// button is put.
GameObject& MakeButton(Scene& s, GameObject& parent, DemoControl& control, const std::string& name, Vec2 pos,
                       Vec2 size, const std::string& sprite, const std::string& caption, const std::string& op) {
  Theme& theme = Theme::Get();
  GameObject& b = UiRect(s, parent, name, pos, size);
  b.AddComponent<Image>(theme.Sprite(sprite));
  b.AddComponent<Button>().Bind(control, op);
  Label(s, b, "Text", {0, 0}, size, caption, 30, theme.Colors().text);
  return b;
}

}  // namespace

// Centre of box 3: with a gap of 8 the centres lie 92 apart, so x is 192 + 3 * 92 = 468. The index
// must stay the one that the box loop leaves unfilled.
Vec2 DemoLayout::EmptyBox() { return {kGridOrigin.x + 3 * (kBoxSize + 8), kGridOrigin.y}; }
Vec2 DemoLayout::FilledBox() { return kGridOrigin; }
Vec2 DemoLayout::VideoButton() { return {180, 250}; }
Vec2 DemoLayout::BuzzButton() { return {540, 250}; }
Vec2 DemoLayout::CopyButton() { return {180, 130}; }
Vec2 DemoLayout::LockedButton() { return {540, 130}; }

void RegisterDemoScene(Engine& engine, int number) {
  engine.RegisterScene(number, "demo", [](Scene& s) {
    Theme& theme = Theme::Get();
    const Palette& p = theme.Colors();

    GameObject& cam = s.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetLocalPosition({0, 0, -10});
    cam.AddComponent<Camera>().background = p.background;
    cam.AddComponent<AudioListener>();

    GameObject& bg = s.CreateObject("Background");
    bg.GetTransform().SetLocalPosition({0, 0, 50});
    bg.AddComponent<SpriteRenderer>(theme.Sprite("background"), Vec2(7.2f, 12.8f));

    // The wheel: a disc, six letters with world labels, a tiled link strip and its joints.
    GameObject& wheel = s.CreateObject("Wheel");
    // Depth orders the wheel's parts. The camera stands at z = -10, so a smaller z is nearer: disc
    // 5, quad 4, letters 2, link strip 0, joints -1.
    wheel.GetTransform().SetLocalPosition({0, -2.6f, 5});
    wheel.AddComponent<SpriteRenderer>(theme.Sprite("wheel"), Vec2(4.2f, 4.2f));
    const char* letters = "QUILRY";
    std::vector<Vec3> spots;
    for (int i = 0; i < 6; ++i) {
      // Starts at a quarter turn, which puts letter 0 at the top, about (0, -1.15), and goes on
      // anticlockwise by 60 degrees, so letter 1 is at about (-1.256, -1.875).
      const float a = 1.5708f + i * 6.2831853f / 6;
      const Vec3 pos{1.45f * std::cos(a), -2.6f + 1.45f * std::sin(a), 2};
      spots.push_back(pos);
      GameObject& l = s.CreateObject(std::string("Letter ") + letters[i]);
      l.GetTransform().SetLocalPosition(pos);
      l.AddComponent<SpriteRenderer>(theme.Sprite("letter"), Vec2(1.05f, 1.05f));
      GameObject& lab = l.CreateChild("Label");
      // Relative to the letter, so the label is at z 1.5 against the tile's 2 and is not hidden by
      // it.
      lab.GetTransform().SetLocalPosition({0, 0, -0.5f});
      auto& t = lab.AddComponent<Text>(std::string(1, letters[i]), 56, p.letter);
      t.bold = true;
    }
    GameObject& seg = s.CreateObject("Plane");
    seg.GetTransform().SetLocalPosition({spots[0].x, spots[0].y, 0});
    const Vec3 d = spots[1] - spots[0];
    // The strip sits at the first letter, is turned so that its local x axis points to the second,
    // and is stretched in x to the distance between them. Neighbours on a hexagon are one radius
    // apart, so that length is 1.45.
    seg.GetTransform().SetLocalRotation(ShortestArc(Vec3(1, 0, 0), Vec3(d.x, d.y, 0)));
    seg.GetTransform().SetLocalScale({glm::length(Vec2(d)), 0.28f, 1});
    auto& mesh = seg.AddComponent<MeshRenderer>();
    mesh.shape = MeshRenderer::Shape::Strip;
    mesh.OwnMaterial().mainTexture = theme.Sprite("segment")->texture;
    mesh.OwnMaterial().mainTextureScale = {3.5f, 1};
    for (int i = 0; i < 2; ++i) {
      GameObject& dot = s.CreateObject("dot");
      dot.GetTransform().SetLocalPosition({spots[i].x, spots[i].y, -1});
      dot.AddComponent<SpriteRenderer>(theme.Sprite("joint"), Vec2(0.5f, 0.5f));
    }
    GameObject& quad = s.CreateObject("Quad");
    quad.GetTransform().SetLocalPosition({0, -2.6f, 4});
    auto& qm = quad.AddComponent<MeshRenderer>();
    qm.meshSize = {0.6f, 0.6f};
    qm.OwnMaterial().color = p.accent.WithAlpha(0.5f);
    GameObject& line = s.CreateObject("Line");
    auto& lr = line.AddComponent<LineRenderer>();
    lr.points = {{-3.0f, 2.0f, 0}, {-1.0f, 2.4f, 0}, {1.0f, 2.0f, 0}, {3.0f, 2.4f, 0}};
    lr.startWidth = 0.04f;
    lr.endWidth = 0.12f;
    lr.startColor = p.diamond;
    lr.endColor = p.accent;

    // The canvas: balance, a grid row of boxes, buttons, a faded caption panel.
    GameObject& ui = s.CreateObject("Canvas");
    ui.AddComponent<Canvas>();
    auto& control = ui.AddComponent<DemoControl>();
    GameObject& sounds = s.CreateObject("Sounds");
    const engine::FileSystem& files = s.GetEngine().Files();
    control.click = &sounds.CreateChild("click").AddComponent<AudioSource>(theme.Clip("click", files));
    control.buzzer = &sounds.CreateChild("buzzer").AddComponent<AudioSource>(theme.Clip("buzzer", files));
    auto& music = sounds.CreateChild("AudioManager").AddComponent<AudioSource>(theme.Clip("music", files), true);
    music.playOnAwake = true;
    music.volume = 0.5f;

    GameObject& bar = UiRect(s, ui, "TopBar", {360, 1225}, {720, 110});
    // The bar is decoration, so it is taken out of pointer hits.
    bar.AddComponent<Image>(theme.Sprite("white"), Color{0, 0, 0, 0.25f}).raycastTarget = false;
    UiRect(s, bar, "Diamond", {230, 0}, {54, 54}).AddComponent<Image>(theme.Sprite("diamond"));
    control.balance = Label(s, bar, "Balance", {300, 0}, {100, 60}, "120", 36, p.text).GetComponent<Text>();
    UiRect(s, bar, "Coin", {-300, 0}, {54, 54}).AddComponent<Image>(theme.Sprite("coin"));
    Label(s, bar, "Title", {0, 0}, {400, 70}, "Level 1", 42, p.text);

    const std::string word = "QUIL";
    // Boxes 0 to 2 carry Q, U and I; box 3 stays empty, so the word's L is not drawn.
    for (int i = 0; i < 4; ++i) {
      const bool filled = i < 3;
      GameObject& box = UiRect(s, ui, "Box " + std::to_string(i), {kGridOrigin.x + i * (kBoxSize + 8), kGridOrigin.y},
                               {kBoxSize, kBoxSize});
      box.SetTag("lbboxes");
      box.AddComponent<Image>(theme.Sprite(filled ? "box_filled" : "box_empty"));
      if (filled) Label(s, box, "Letter", {0, 0}, {kBoxSize, kBoxSize}, std::string(1, word[i]), 50, p.letter);
    }

    GameObject& panel = UiRect(s, ui, "Caption", {360, 860}, {560, 100});
    panel.AddComponent<Image>(theme.Sprite("panel"));
    // The group's alpha covers the panel and the label under it together, so neither needs a faded
    // colour of its own.
    panel.AddComponent<CanvasGroup>().alpha = 0.85f;
    Label(s, panel, "Text", {0, 0}, {520, 90}, "Renderer demo: every kind of drawing", 28, p.panelText, false);

    MakeButton(s, ui, control, "VideoButton", DemoLayout::VideoButton(), {300, 96}, "button", "Video", "OnVideo");
    MakeButton(s, ui, control, "BuzzButton", DemoLayout::BuzzButton(), {300, 96}, "button_secondary", "Buzz", "OnBuzz");
    MakeButton(s, ui, control, "CopyButton", DemoLayout::CopyButton(), {300, 96}, "button_secondary", "Copy", "OnCopy");
    GameObject& locked =
        MakeButton(s, ui, control, "LockedButton", DemoLayout::LockedButton(), {300, 96}, "button_locked", "Locked", "OnClick");
    // The button is bound to OnClick like a working one, so this flag is what keeps it from
    // responding.
    locked.GetComponent<Button>()->interactable = false;
  });
}

}  // namespace scenes
