#include "scenes/level_content.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <set>
#include <string_view>

#include "platform/audio.h"
#include "platform/camera.h"
#include "platform/log.h"
#include "platform/physics.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "playscreen/categories.h"
#include "playscreen/game_manager.h"
#include "playscreen/level_resume.h"
#include "playscreen/unavailable_levels.h"
#include "scenes/game_scenes.h"
#include "scenes/theme.h"
#include "wheel/chosen_letter_look.h"
#include "wheel/click_control.h"
#include "wordplay/found_word_shadows.h"
#include "wheel/cup.h"
#include "wheel/dot.h"
#include "wheel/letter_trigger.h"
#include "wheel/mouse_drag.h"
#include "wheel/rope.h"
#include "wheel/shaker.h"
#include "wheel/shufflescript.h"
#include "wheel/tap_speller.h"
#include "playscreen/first_level_guide.h"
#include "wordplay/buttons_handler.h"
#include "wordplay/char_object.h"

namespace scenes {

namespace {
// The wheel's discs and letters stand this far nearer the camera than the letter objects, in
// front of the links and joints.
constexpr float kLetterFaceZ = -2.0f;

// Keeps the image under a fading label as opaque as the label, so the capsule fades with its
// message instead of lingering after it. Looks only: it reads the label and writes its own tint.
class BackingFollowsText : public engine::BehaviourOf<BackingFollowsText> {
 public:
  void OnEnable() override { Follow(1.0f); }
  void Update() override {
    if (const auto* text = Owner().GetComponent<engine::Text>()) Follow(text->color->a);
  }

 private:
  void Follow(float alpha) {
    if (auto* image = Owner().GetComponent<engine::Image>()) image->color = image->color->WithAlpha(std::clamp(alpha, 0.0f, 1.0f));
  }
};

using engine::GameObject;
using engine::Vec2;
using engine::Vec3;

constexpr float kPixelsPerUnit = engine::Camera::kPixelsPerUnit;

template <class T>
struct Tag {
  using type = T;
};

Vec3 WorldOfScreen(Vec2 screen, float z = 0) {
  const Vec2 fromCentre = screen - engine::ScreenShape::kDesignCentre;
  return Vec3(fromCentre.x / kPixelsPerUnit, fromCentre.y / kPixelsPerUnit, z);
}

std::string Prefix(const std::string& category, int number) {
  return category + " level " + std::to_string(number) + ": ";
}

std::string Cell(const content::GridCell& c) {
  return "(" + std::to_string(c.col) + "," + std::to_string(c.row) + ")";
}

std::string JoinLetters(const std::vector<std::string>& letters) {
  std::string out;
  for (const auto& l : letters) out += (out.empty() ? "" : " ") + l;
  return out;
}

// A UI element under `parent` at screen position `pos` (relative to the parent).
GameObject& UiObject(engine::Scene& scene, const std::string& name, GameObject& parent, Vec2 pos, Vec2 size) {
  GameObject& o = scene.CreateObject(name, &parent);
  o.GetTransform().SetLocalPosition(Vec3(pos, 0));
  o.AddComponent<engine::UIRect>(size);
  return o;
}

engine::Text& Label(GameObject& o, const std::string& text, int fontSize, engine::Color color, bool bold = false) {
  auto& t = o.AddComponent<engine::Text>(text, Theme::Get().TextSize(fontSize), color);
  t.bold = bold;
  return t;
}

// The box pitch and the centre of cell (col, row) for a grid of cols x rows on the grid's area.
struct GridGeometry {
  float pitch = 0;
  float boxSize = 0;     // the visible box
  float spriteSize = 0;  // the box's rectangle: the visible box and its sprite's shadow margin
  Vec2 centre;           // of the grid's area
  Vec2 Centre(int cols, int rows, content::GridCell c) const {
    return {centre.x + (static_cast<float>(c.col) - (static_cast<float>(cols) - 1) / 2) * pitch,
            centre.y + ((static_cast<float>(rows) - 1) / 2 - static_cast<float>(c.row)) * pitch};
  }
};
GridGeometry GeometryFor(int cols, int rows, const PlayLayout::Placement& at) {
  GridGeometry g;
  g.centre = {(at.gridLeft + at.gridRight) / 2, (at.gridBottom + at.gridTop) / 2};
  const float w = (at.gridRight - at.gridLeft) / static_cast<float>(std::max(cols, 1));
  const float h = (at.gridTop - at.gridBottom) / static_cast<float>(std::max(rows, 1));
  // As large as the board allows, up to a pitch that keeps a small grid from looking huge; the
  // gap between boxes is about 6% of a box, so crossing answers read as words, not scattered tiles.
  g.pitch = std::min({w, h, PlayLayout::kMaxBoxPitch});
  g.boxSize = g.pitch / 1.06f;
  g.spriteSize = g.boxSize + 2.0f * static_cast<float>(Theme::kRaisedBoxPad);
  return g;
}

// The problems of an authored word play: answers that do not fit their group, box arrays shorter
// than their answer, a selected-letter list shorter than the wheel.
std::vector<std::string> CheckAuthoredWordplay(CharObject& word, int wheelLetters, const std::string& prefix) {
  std::vector<std::string> problems;
  int slotNumber = 0;
  for (const CharObject::Slot& slot : word.Slots()) {
    ++slotNumber;
    if (slot.answer->empty()) continue;
    const std::string field = "slot " + std::to_string(slotNumber);
    if (static_cast<int>(slot.answer->size()) != slot.length)
      problems.push_back(prefix + field + ": answer " + *slot.answer + " does not have the group's " +
                         std::to_string(slot.length) + " letters");
    if (static_cast<int>(slot.boxes->size()) < slot.length)
      problems.push_back(prefix + field + ": box array holds " + std::to_string(slot.boxes->size()) + " boxes for " +
                         std::to_string(slot.length) + " letters");
  }
  if (static_cast<int>(word.selectedletter.size()) < wheelLetters)
    problems.push_back(prefix + "selectedletter: " + std::to_string(word.selectedletter.size()) +
                       " entries for a wheel of " + std::to_string(wheelLetters));
  return problems;
}

// The play screen's shared pieces: templates, sounds, the button handler and the two buttons.
void BuildSharedPieces(engine::Scene& scene, GameManager& gm, GameObject& canvas, LevelContent& out) {
  Theme& theme = Theme::Get();
  const Palette& colors = theme.Colors();

  // Templates live under an inactive holder, so clones (made at the root) come out active.
  GameObject& holder = scene.CreateObject("templates");
  holder.SetActive(false);
  out.templates = &holder;
  auto segment = [&](const std::string& name, auto tag) -> GameObject& {
    using Rope = typename decltype(tag)::type;
    GameObject& o = scene.CreateObject(name, &holder);
    auto& mesh = o.AddComponent<engine::MeshRenderer>();
    mesh.shape = engine::MeshRenderer::Shape::Strip;
    mesh.meshSize = Vec2(1, 0.11f);  // one unit along x; the y scale 2 gives a 22 px band
    auto material = std::make_shared<engine::Material>();
    material->mainTexture = theme.Sprite("segment")->texture;
    material->color = colors.link.WithAlpha(0.85f);
    mesh.SetSharedMaterial(material);
    o.AddComponent<Rope>();
    return o;
  };
  auto joint = [&](const std::string& name) -> GameObject& {
    GameObject& o = scene.CreateObject(name, &holder);
    o.AddComponent<engine::SpriteRenderer>(theme.Sprite("joint"), Vec2(0.3f, 0.3f), engine::Color::White().WithAlpha(0.85f));
    o.AddComponent<dot>();
    return o;
  };
  gm.plane1 = &segment("Plane", Tag<rope1>{});
  gm.plane2 = &segment("Plane 1", Tag<rope2>{});
  gm.plane3 = &segment("Plane 2", Tag<rope3>{});
  gm.plane4 = &segment("Plane 3", Tag<rope4>{});
  gm.plane5 = &segment("Plane 4", Tag<rope5>{});
  gm.plane6 = &segment("Plane 5", Tag<rope6>{});
  gm.dot = &joint("dot");
  gm.dot1 = &joint("dot 1");
  gm.dot2 = &joint("dot 2");
  gm.dot3 = &joint("dot 3");
  gm.dot4 = &joint("dot 4");
  gm.dot5 = &joint("dot 5");

  GameObject& sounds = scene.CreateObject("wordplay sounds");
  auto sound = [&](const std::string& name, const std::string& clip, const std::string& tag) {
    GameObject& o = scene.CreateObject(name, &sounds);
    o.SetTag(tag);
    o.AddComponent<engine::AudioSource>(theme.Clip(clip, scene.GetEngine().Files()));
  };
  sound("boxfillsnd", "boxfill", "boxesfillsnd");
  sound("buzzersnd", "buzzer", "buzzersnd");
  sound("wordclicksnd", "wordclick", "wordclicksnd");

  // The filled sprite the word play gives a box is the one the completion check counts.
  gm.sp = theme.Sprite("box_filled");
  if (!gm.sp1) gm.sp1 = theme.Sprite("box_empty");

  GameObject& handlerObject = scene.CreateObject("ButtonsHandler");
  auto& handler = handlerObject.AddComponent<ButtonsHandler>();
  out.buttonsHandler = &handlerObject;

  const PlayLayout::Placement at = PlayLayout::On(scene.GetEngine().Screen());
  const float y = PlayLayout::kWheelCentreY + at.wheel.y, dx = at.wheel.x;
  GameObject& shuffle = UiObject(scene, "shufflebtn", canvas, Vec2(62 + dx, y), Vec2(100, 100));
  shuffle.AddComponent<engine::Image>(theme.Sprite("button_round"), colors.accent);
  auto& shuffleButton = shuffle.AddComponent<engine::Button>();
  shuffleButton.interactable = false;  // usable once its start motion has run
  shuffleButton.Bind(handler, "OnShuffleRef");
  GameObject& shuffleTag = UiObject(scene, "label", shuffle, Vec2(0, -25), Vec2(100, 26));
  engine::Text& shuffleLabel = Label(shuffleTag, "Shuffle", 19, colors.text, true);
  shuffleLabel.fontSize = theme.TextSize(19, 1.2f);  // the tag holds no wider a word
  widgets::PutOnTag(shuffleTag, 100);
  UiObject(scene, "icon", shuffle, Vec2(0, 10), Vec2(40, 40))
      .AddComponent<engine::Image>(theme.Sprite("icon_shuffle"), engine::Color::White())
      .raycastTarget = false;
  shuffle.AddComponent<shufflescript>();
  GameObject& turn = UiObject(scene, "shuffletransform", canvas, Vec2(62 + dx, y + 36), Vec2(1, 1));
  turn.SetTag("shuffletransform");
  gm.shufflebtn = &shuffle;
  out.shuffleButton = &shuffle;

  GameObject& hintObject = UiObject(scene, "hintbtn", canvas, Vec2(658 + dx, y), Vec2(100, 100));
  hintObject.AddComponent<engine::Image>(theme.Sprite("button_round"), colors.diamond);
  hintObject.AddComponent<engine::Button>().Bind(handler, "OnHintRef");
  GameObject& hintTag = UiObject(scene, "label", hintObject, Vec2(0, -25), Vec2(100, 26));
  engine::Text& hintLabel = Label(hintTag, "Hint 60", 19, colors.text, true);
  hintLabel.fontSize = theme.TextSize(19, 1.2f);
  widgets::PutOnTag(hintTag, 100);
  UiObject(scene, "icon", hintObject, Vec2(0, 10), Vec2(40, 40))
      .AddComponent<engine::Image>(theme.Sprite("icon_bulb"), engine::Color::Rgb(255, 236, 150))
      .raycastTarget = false;
  out.hintButton = &hintObject;
}

// The first level's guide: a hand over the wheel and one line above it, on the level's canvas.
void BuildFirstLevelGuide(engine::Scene& scene, GameObject& ui, const content::LevelDefinition& def,
                          const std::map<std::pair<int, int>, GameObject*>& boxes) {
  Theme& theme = Theme::Get();
  GameObject& holder = scene.CreateObject("FirstLevelGuide", &ui);
  auto& guide = holder.AddComponent<FirstLevelGuide>();
  GameObject& shown = UiObject(scene, "Guide", holder, Vec2(0, 0), Vec2(1, 1));
  // With the wheel's group, in the gap between the balance's capsule and the board; two lines
  // in large text.
  const PlayLayout::Placement at = PlayLayout::On(scene.GetEngine().Screen());
  const float lineHeight = theme.Large() ? 96 : 84;
  const float lineY = theme.Large() ? 656 : 653;
  GameObject& line = UiObject(scene, "GuideCaption", shown, Vec2(360, lineY) + at.wheel, Vec2(660, lineHeight));
  line.AddComponent<engine::Image>(theme.Sprite("pill"), engine::Color::White()).raycastTarget = false;
  // Large text's longer lines keep clear of the capsule's round ends.
  const float lineWidth = theme.Large() ? 600 : 620;
  guide.caption =
      &Label(UiObject(scene, "Text", line, Vec2(0, 0), Vec2(lineWidth, lineHeight - 6)), "", 28, theme.Colors().text, true);
  // A white hand on a dark silhouette of itself, so it shows over the white letters and the sky.
  GameObject& hand = UiObject(scene, "GuideHand", shown, Vec2(0, 0), Vec2(100, 100));
  hand.AddComponent<engine::Image>(theme.Sprite("icon_hand"), engine::Color::Rgb(10, 12, 30)).raycastTarget = false;
  UiObject(scene, "Hand", hand, Vec2(0, 0), Vec2(84, 84))
      .AddComponent<engine::Image>(theme.Sprite("icon_hand"), engine::Color::White())
      .raycastTarget = false;
  guide.guide = &shown;
  guide.hand = &hand;
  guide.tipOffset = Vec2(-10, 40);  // the fingertip, up and a little left of the picture's centre
  // The shortest answer: the fewest moves to follow.
  const content::LevelAnswer* pick = &def.answers.front();
  for (const auto& a : def.answers)
    if (a.word.size() < pick->word.size()) pick = &a;
  guide.answer = pick->word;
  for (const auto& [cell, box] : boxes) guide.boxes.emplace_back(box);
  guide.filled = theme.Sprite("box_filled");
}

// A level's letter boxes by (column, row).
using BoxMap = std::map<std::pair<int, int>, GameObject*>;

// The box on a cell; every answer's cells are given boxes before anything looks one up.
GameObject& BoxOn(const BoxMap& boxes, const content::GridCell& c) { return *boxes.at({c.col, c.row}); }

// The grid: a faint board round its used part, each answer's shadow, and the letter boxes in
// reading order (so the grid's tree order is top row first).
BoxMap BuildGrid(engine::Scene& scene, GameObject& ui, const content::LevelDefinition& def, const BuiltLevel& built,
                 const PlayLayout::Placement& at) {
  Theme& theme = Theme::Get();
  const GridGeometry grid = GeometryFor(def.cols, def.rows, at);
  BoxMap boxes;
  auto boxAt = [&](const content::GridCell& c) -> GameObject& {
    auto key = std::make_pair(c.col, c.row);
    if (auto it = boxes.find(key); it != boxes.end()) return *it->second;
    GameObject& box = UiObject(scene, "box " + std::to_string(c.col) + "," + std::to_string(c.row), ui,
                               grid.Centre(def.cols, def.rows, c), Vec2(grid.spriteSize, grid.spriteSize));
    box.SetTag("lbboxes");
    auto& image = box.AddComponent<engine::Image>(theme.Sprite("box_empty"), engine::Color::White());
    image.raycastTarget = false;
    // The letter fills its box; with Large text it takes more of it (the label is not scaled again).
    const float share = theme.CurrentLook().largeText ? 0.8f : 0.65f;
    UiObject(scene, "letter", box, Vec2(0, 0), Vec2(grid.boxSize, grid.boxSize))
        .AddComponent<engine::Text>("", static_cast<int>(grid.boxSize * share), theme.Colors().letter)
        .bold = true;
    boxes[key] = &box;
    return box;
  };
  std::vector<content::GridCell> cells;
  for (const auto& a : def.answers) cells.insert(cells.end(), a.cells.begin(), a.cells.end());
  std::sort(cells.begin(), cells.end(), [](auto& x, auto& y) { return std::tie(x.row, x.col) < std::tie(y.row, y.col); });
  if (!cells.empty()) {
    Vec2 lo(1e9f, 1e9f), hi(-1e9f, -1e9f);
    for (const auto& c : cells) {
      const Vec2 centre = grid.Centre(def.cols, def.rows, c);
      lo = glm::min(lo, centre);
      hi = glm::max(hi, centre);
    }
    const float margin = grid.boxSize / 2 + std::max(10.0f, grid.pitch * 0.22f);
    GameObject& board = UiObject(scene, "board", ui, (lo + hi) * 0.5f, hi - lo + Vec2(2 * margin, 2 * margin));
    board.AddComponent<engine::Image>(theme.Sprite("board", built.category), engine::Color::White()).raycastTarget = false;
  }
  // Each answer's shadow lies under its boxes, shown once the answer is found.
  auto& shadows = ui.AddComponent<FoundWordShadows>();
  shadows.filled = theme.Sprite("box_filled");
  for (const auto& a : def.answers) {
    if (a.cells.empty()) continue;
    const Vec2 first = grid.Centre(def.cols, def.rows, a.cells.front());
    const Vec2 last = grid.Centre(def.cols, def.rows, a.cells.back());
    const Vec2 extent = glm::abs(last - first) + Vec2(grid.boxSize + 16, grid.boxSize + 16);
    GameObject& shadow = UiObject(scene, "shadow " + a.word, ui, (first + last) * 0.5f - Vec2(0, 3), extent);
    shadow.AddComponent<engine::Image>(theme.Sprite("word_shadow"), engine::Color::White()).raycastTarget = false;
    shadow.SetActive(false);
    shadows.words.push_back({&shadow, {}});
  }
  for (const auto& c : cells) boxAt(c);
  for (std::size_t i = 0, w = 0; i < def.answers.size(); ++i) {
    if (def.answers[i].cells.empty()) continue;
    for (const auto& c : def.answers[i].cells) shadows.words[w].boxes.emplace_back(&BoxOn(boxes, c));
    ++w;
  }
  return boxes;
}

// The level's screen-space displays around the wheel: its touch area, the word being spelled,
// the extra-word list and the floating error.
struct LevelDisplays {
  engine::PointerArea* area = nullptr;
  GameObject* spelled = nullptr;
  engine::Text* debugText = nullptr;
  engine::Text* extraText = nullptr;
  GameObject* floating = nullptr;
  engine::Text* floatingText = nullptr;
};

LevelDisplays BuildDisplays(engine::Scene& scene, GameObject& ui, BuiltLevel& built, const PlayLayout::Placement& at) {
  Theme& theme = Theme::Get();
  const Palette& colors = theme.Colors();
  LevelDisplays out;
  // The wheel's screen parts stand with its group; its world parts stay at their design place and
  // the camera (anchored as the group is) shows them there.
  GameObject& touch = UiObject(scene, "wheel touch area", ui, at.WheelCentre(),
                               Vec2(PlayLayout::kTouchAreaSize, PlayLayout::kTouchAreaSize));
  out.area = &touch.AddComponent<engine::PointerArea>();
  built.touchArea = &touch;

  GameObject& spelled =
      UiObject(scene, "spelledword", ui, Vec2(360, PlayLayout::kSpelledWordY) + at.wheel, Vec2(360, 64));
  spelled.AddComponent<engine::Image>(theme.Sprite("panel"), colors.accent).raycastTarget = false;
  Label(UiObject(scene, "word", spelled, Vec2(0, 0), Vec2(340, 64)), "", 40, colors.panelText, true);
  spelled.SetActive(false);
  out.spelled = &spelled;

  // A diagnostic echo of the word; kept for tools, drawn fully transparent so players never see it.
  GameObject& debug = UiObject(scene, "DebugText", ui, Vec2(360, 30) + at.bottom, Vec2(600, 40));
  out.debugText = &Label(debug, "", 18, colors.textDim.WithAlpha(0));

  GameObject& extra = UiObject(scene, "extrawordlist", ui, Vec2(360, 760) + at.centre, Vec2(560, 700));
  out.extraText = &Label(extra, "", 34, colors.panelText);
  out.extraText->valign = engine::TextVAlign::Top;
  extra.SetActive(false);
  built.extrawordlist = &extra;

  // Light text on a dark capsule that fades with it, legible over the grid, the wheel or the
  // backdrop; above the spelled word, whose shaking copy would otherwise cover it.
  GameObject& floating = UiObject(scene, "floatingerror", ui,
                                  Vec2(360, PlayLayout::kSpelledWordY + PlayLayout::kAboveSpelledWord) + at.wheel,
                                  Vec2(660, 56));
  floating.AddComponent<engine::Image>(theme.Sprite("pill"), engine::Color::White()).raycastTarget = false;
  out.floatingText = &Label(floating, "", 25, engine::Color::Rgb(255, 214, 214), true);
  out.floatingText->wrap = false;
  floating.AddComponent<BackingFollowsText>();
  floating.SetActive(false);
  out.floating = &floating;
  return out;
}

// The world part: the wheel's disc, its letters clockwise from the top, and the pointer marker.
void BuildWheel(engine::Scene& scene, GameObject& root, const content::LevelDefinition& def, BuiltLevel& built) {
  Theme& theme = Theme::Get();
  const Vec2 wheelCentre(PlayLayout::kWheelCentreX, PlayLayout::kWheelCentreY);
  const Vec3 wheelWorld = WorldOfScreen(wheelCentre);
  GameObject& disc = scene.CreateObject("wheel disc", &root);
  disc.GetTransform().SetPosition(Vec3(wheelWorld.x, wheelWorld.y, 1));
  const float discSize = 2 * (PlayLayout::kWheelRadius + PlayLayout::kLetterRadius + 24) / kPixelsPerUnit;
  disc.AddComponent<engine::SpriteRenderer>(theme.Sprite("wheel", built.category), Vec2(discSize, discSize));

  const int n = static_cast<int>(def.letters.size());
  for (int k = 0; k < n; ++k) {
    const double angle = std::numbers::pi / 2 - 2 * std::numbers::pi * k / n;
    const Vec2 screen = wheelCentre + PlayLayout::kWheelRadius * Vec2(std::cos(angle), std::sin(angle));
    GameObject& letter = scene.CreateObject("letter " + std::to_string(k + 1), &root);
    letter.SetTag("buttons");
    letter.GetTransform().SetPosition(WorldOfScreen(screen));
    // With Large text the letters' discs grow where the wheel leaves room between them.
    const float gap = 2 * PlayLayout::kWheelRadius * static_cast<float>(std::sin(std::numbers::pi / std::max(n, 2)));
    const float grow = theme.CurrentLook().largeText ? std::clamp(gap * 0.9f / (2 * PlayLayout::kLetterRadius), 1.0f, 1.2f) : 1.0f;
    const float d = 2 * PlayLayout::kLetterRadius * grow / kPixelsPerUnit;
    // The disc and its letter draw nearer than the links (z 0) and their joints (z -1), so the
    // links run under the letters; the letter object itself stands where the wheel puts it.
    GameObject& label = scene.CreateObject("label", &letter);
    label.GetTransform().SetLocalPosition(Vec3(0, 0, kLetterFaceZ - 0.1f));
    engine::Text& letterText =
        Label(label, def.letters[static_cast<size_t>(k)], static_cast<int>(56 * grow), theme.Colors().letter, true);
    // Even a W keeps inside the disc's rim: the letter grows with its disc, not past it.
    letterText.fontSize = std::min(letterText.fontSize.Get(), static_cast<int>(0.57f * d * kPixelsPerUnit));
    GameObject& face = scene.CreateObject("face", &letter);
    face.GetTransform().SetLocalPosition(Vec3(0, 0, kLetterFaceZ));
    auto& disc = face.AddComponent<engine::SpriteRenderer>(theme.Sprite("letter"), Vec2(d, d));
    auto& look = letter.AddComponent<ChosenLetterLook>();
    look.face = &disc;
    look.chosen = theme.CategoryAccent(built.category).light;
    letter.AddComponent<engine::Collider2D>(engine::Collider2D::Circle(PlayLayout::kLetterRadius / kPixelsPerUnit));
    letter.AddComponent<trigger>();
    letter.AddComponent<Cup>();
    built.letterObjects.emplace_back(&letter);
  }

  GameObject& marker = scene.CreateObject("Rigidbody2D", &root);
  marker.SetTag("baller");
  marker.GetTransform().SetPosition(MouseDrag::kParkingSpot);
  marker.AddComponent<engine::Collider2D>(engine::Collider2D::Circle(PlayLayout::kMarkerRadius / kPixelsPerUnit));
  marker.AddComponent<engine::Rigidbody2D>();
  marker.AddComponent<MouseDrag>();
  // In high contrast the marker shows where the finger is on the wheel.
  if (theme.CurrentLook().highContrast) {
    const float md = 2 * PlayLayout::kMarkerRadius / kPixelsPerUnit;
    marker.AddComponent<engine::SpriteRenderer>(theme.Sprite("marker"), Vec2(md, md));
  }
}

// The word play: the answers in their slots with their boxes, and the record that resumes the level.
void BuildWordPlay(engine::Scene& scene, GameObject& root, const content::LevelDefinition& def, BuiltLevel& built,
                   const LevelDisplays& shown, const BoxMap& boxes) {
  GameObject& wordObject = scene.CreateObject("wordplay", &root);
  auto& word = wordObject.AddComponent<CharObject>();
  built.wordplay = &wordObject;
  word.spelledword = shown.spelled;
  word.emptybtn = Theme::Get().Sprite("box_filled");
  word.DebugText = shown.debugText;
  word.extrawordtxt = shown.extraText;
  word.floatingerrortxtgbt = shown.floating;
  word.floatingerrortxt = shown.floatingText;
  word.selectedletter.assign(def.letters.size(), std::string());
  auto slots = word.Slots();
  for (const auto& answer : def.answers) {
    const CharObject::Slot& slot = slots[static_cast<size_t>(answer.slot - 1)];
    *slot.answer = answer.word;
    for (const auto& c : answer.cells) slot.boxes->emplace_back(&BoxOn(boxes, c));
  }

  // Keeps the answers found so far, so the level can be left and resumed.
  auto& resume = wordObject.AddComponent<LevelResume>();
  resume.level = def.number;
  resume.category = playscreen::CategoryNamed(built.category);
  if (resume.category == nullptr && built.category == playscreen::kDaily.name) resume.category = &playscreen::kDaily;
}

// The wheel's controller, last, so on creation it finds the marker and boxes above. Presses reach
// it through the tap speller: a drag's OnDown and OnUp, or a word by taps checked with its button.
void BuildWheelControl(engine::Scene& scene, GameObject& root, GameObject& ui, BuiltLevel& built,
                       engine::PointerArea& area) {
  Theme& theme = Theme::Get();
  GameObject& wheelObject = scene.CreateObject("wheel", &root);
  auto& control = wheelObject.AddComponent<ClickControl>();
  wheelObject.AddComponent<Shaker>();
  built.wheel = &wheelObject;
  auto& taps = wheelObject.AddComponent<TapSpeller>();
  taps.control = &control;
  taps.letterRadius = PlayLayout::kLetterRadius;
  const Vec2 wheelCentre(PlayLayout::kWheelCentreX, PlayLayout::kWheelCentreY);
  GameObject& check = UiObject(scene, "TapCheckButton", ui, wheelCentre, Vec2(96, 96));
  check.AddComponent<engine::Image>(theme.Sprite("button_round"), engine::Color::White()).raycastTarget = false;
  UiObject(scene, "icon", check, Vec2(0, 0), Vec2(52, 52))
      .AddComponent<engine::Image>(theme.Sprite("icon_tick"), engine::Color::White())
      .raycastTarget = false;
  check.SetActive(false);
  taps.checkbutton = &check;
  taps.checkRadius = 48;
  area.BindDown(taps, "OnPress");
  area.BindUp(taps, "OnRelease");
}

// One level's content under `root` (hidden by its container).
void BuildLevel(engine::Scene& scene, GameObject& root, const content::LevelDefinition& def, BuiltLevel& built,
                int canvasSortOrder) {
  built.letters = def.letters;
  // The level's screen-space part: boxes, touch area, displays.
  GameObject& ui = scene.CreateObject("ui", &root);
  ui.AddComponent<engine::Canvas>().sortOrder = canvasSortOrder;
  const PlayLayout::Placement at = PlayLayout::On(scene.GetEngine().Screen());
  const BoxMap boxes = BuildGrid(scene, ui, def, built, at);
  const LevelDisplays shown = BuildDisplays(scene, ui, built, at);
  BuildWheel(scene, root, def, built);
  BuildWordPlay(scene, root, def, built, shown, boxes);
  BuildWheelControl(scene, root, ui, built, *shown.area);
  if (playscreen::CategoryNamed(built.category) == &playscreen::kBeginner && def.number == 1 && !def.answers.empty())
    BuildFirstLevelGuide(scene, ui, def, boxes);
}

}  // namespace

const BuiltLevel* LevelContent::Find(const std::string& category, int number) const {
  for (const auto& l : levels)
    if (l.category == category && l.number == number) return &l;
  return nullptr;
}

PlayLayout::Placement PlayLayout::On(const engine::ScreenShape& screen) {
  Placement p;
  p.wheel = screen.Offset(kWheelAnchor);
  p.bottom = screen.Offset(widgets::kAnchorBottom);
  p.centre = screen.Offset(widgets::kAnchorCentre);
  const Vec2 top = screen.Offset(kGridTopAnchor);
  // The board keeps its width and its margins from the design; it grows into the room between
  // the top of the safe area and the wheel's group, and the boxes grow with it up to their cap.
  p.gridLeft = kGridLeft + top.x;
  p.gridRight = kGridRight + top.x;
  p.gridTop = kGridTop + top.y;
  p.gridBottom = kGridBottom + p.wheel.y;
  return p;
}

engine::Vec2 ScreenOfWorld(engine::Vec3 world) {
  return engine::Vec2(world.x, world.y) * kPixelsPerUnit + engine::ScreenShape::kDesignCentre;
}

engine::Vec2 ScreenOf(const engine::GameObject& worldObject) {
  const engine::Vec3 world = worldObject.GetTransform().Position();
  if (const engine::Camera* camera = worldObject.GetScene().GetEngine().MainCamera())
    return camera->WorldToScreenPoint(world);
  return ScreenOfWorld(world);
}

std::vector<std::string> CheckLevelDefinition(const std::string& category, const content::LevelDefinition& level) {
  std::vector<std::string> problems;
  const std::string prefix = Prefix(category, level.number);
  if (level.letters.empty()) problems.push_back(prefix + "letters: the wheel has no letters");
  if (static_cast<int>(level.letters.size()) > PlayLayout::kMaxWheelLetters)
    problems.push_back(prefix + "letters: " + std::to_string(level.letters.size()) + " letters; a wheel holds at most " +
                       std::to_string(PlayLayout::kMaxWheelLetters));
  for (size_t i = 0; i < level.letters.size(); ++i) {
    const std::string& l = level.letters[i];
    if (l.size() != 1 || l[0] < 'A' || l[0] > 'Z')
      problems.push_back(prefix + "letters[" + std::to_string(i) + "]: \"" + l + "\" is not one upper-case letter");
  }
  if (level.cols < 1 || level.rows < 1)
    problems.push_back(prefix + "grid: " + std::to_string(level.cols) + " x " + std::to_string(level.rows) +
                       " holds no box");
  std::set<int> slotsUsed;
  std::map<std::string, int> slotOfWord;  // one spelling would fill every slot that holds it
  std::map<std::pair<int, int>, std::pair<char, std::string>> letterAt;
  for (size_t i = 0; i < level.answers.size(); ++i) {
    const content::LevelAnswer& a = level.answers[i];
    const std::string field = "answers[" + std::to_string(i) + "]";
    const int groupLength = content::SlotLength(a.slot);
    if (groupLength == 0) {
      problems.push_back(prefix + field + ".slot: " + std::to_string(a.slot) + " is not a slot 1..14");
      continue;
    }
    if (!slotsUsed.insert(a.slot).second)
      problems.push_back(prefix + field + ".slot: slot " + std::to_string(a.slot) + " is used twice");
    if (auto [at, fresh] = slotOfWord.try_emplace(a.word, a.slot); !fresh)
      problems.push_back(prefix + field + ".word: " + a.word + " is also the answer of slot " + std::to_string(at->second));
    if (static_cast<int>(a.word.size()) != groupLength)
      problems.push_back(prefix + field + ".word: " + a.word + " has " + std::to_string(a.word.size()) +
                         " letters but slot " + std::to_string(a.slot) + " holds " + std::to_string(groupLength));
    if (a.cells.size() < a.word.size())
      problems.push_back(prefix + field + ".cells: " + std::to_string(a.cells.size()) + " boxes for the " +
                         std::to_string(a.word.size()) + " letters of " + a.word);
    if (!content::IsSpellableFromWheel(a.word, level.letters))
      problems.push_back(prefix + field + ".word: " + a.word + " cannot be spelled from the wheel " +
                         JoinLetters(level.letters));
    for (size_t k = 0; k < a.cells.size(); ++k) {
      const content::GridCell& c = a.cells[k];
      if (c.col < 0 || c.row < 0 || c.col >= level.cols || c.row >= level.rows) {
        problems.push_back(prefix + field + ".cells[" + std::to_string(k) + "]: " + Cell(c) + " lies outside the " +
                           std::to_string(level.cols) + " x " + std::to_string(level.rows) + " grid");
        continue;
      }
      if (k >= a.word.size()) continue;
      auto [it, fresh] = letterAt.try_emplace({c.col, c.row}, a.word[k], a.word);
      if (!fresh && it->second.first != a.word[k])
        problems.push_back(prefix + field + ".cells[" + std::to_string(k) + "]: box " + Cell(c) + " holds " +
                           std::string(1, a.word[k]) + " in " + a.word + " but " + std::string(1, it->second.first) +
                           " in " + it->second.second);
    }
  }
  return problems;
}

LevelContent BuildLevelContent(engine::Scene& scene, GameManager& gm, engine::GameObject& canvas,
                               const LevelContentOptions& options) {
  LevelContent out;
  BuildSharedPieces(scene, gm, canvas, out);

  std::vector<const playscreen::Category*> categories(std::begin(playscreen::kCategories), std::end(playscreen::kCategories));
  if (options.only) categories = {options.only->category};
  std::vector<std::string> said;  // the lines this build says
  for (const playscreen::Category* c : categories) {
    const playscreen::Category& category = *c;
    // A level built alone and levels a test authors are checked at each build; the level files
    // once a session, when the library reads them (and says their problems then).
    CheckedLevels authored;
    const CheckedLevels* checked = &authored;
    if (options.only) {
      authored.byNumber.resize(1);
      for (const auto& p : CheckLevelDefinition(category.name, options.only->level)) authored.errors.push_back(p + "; the level is not loaded");
      if (authored.errors.empty()) authored.byNumber[0] = std::make_shared<const content::LevelDefinition>(options.only->level);
    } else if (auto it = options.levels.find(category.name); it != options.levels.end()) {
      int last = 0;
      for (const auto& d : it->second) last = std::max(last, d.number);
      authored = CheckLevels(category, it->second, std::min(last, category.levels));
    } else if (options.readShippedFiles) {
      checked = &LevelLibrary::Of(scene.GetEngine()).For(category);
    }
    out.errors.insert(out.errors.end(), checked->errors.begin(), checked->errors.end());
    said.insert(said.end(), authored.errors.begin(), authored.errors.end());

    GameObject& container = scene.CreateObject(category.containerName);
    out.containers[category.name] = &container;
    // Child n - 1 is level n: a level that cannot be played keeps an empty placeholder. A level
    // built alone is child 0 whatever its number.
    const int count = static_cast<int>(checked->byNumber.size());
    for (int index = 1; index <= count; ++index) {
      const content::LevelDefinition* def = checked->byNumber[static_cast<size_t>(index - 1)].get();
      const int number = options.only ? options.only->level.number : index;
      GameObject& root = scene.CreateObject(std::string(category.name) + " level " + std::to_string(number), &container);
      root.SetActive(false);
      BuiltLevel built;
      built.category = category.name;
      built.number = number;
      built.root = &root;
      std::vector<std::string> problems;
      if (def != nullptr) {
        BuildLevel(scene, root, *def, built, options.levelCanvasSortOrder);
        auto* word = built.wordplay.Get() ? built.wordplay->GetComponent<CharObject>() : nullptr;
        if (word != nullptr)
          problems = CheckAuthoredWordplay(*word, static_cast<int>(def->letters.size()), Prefix(category.name, number));
        if (!problems.empty()) {
          // Take the half-authored level apart again; the placeholder stays.
          std::vector<GameObject*> parts;
          for (const auto& child : root.Children()) parts.push_back(child.get());
          for (GameObject* part : parts) scene.Destroy(part);
        }
      }
      if (def == nullptr || !problems.empty()) {
        // A shipped level that fails only once built is as unavailable as one its file refused.
        if (checked != &authored) playscreen::UnavailableLevels::Of(scene.GetEngine()).Refuse(category, number);
        built.rejected = true;
        built.letters.clear();
        built.letterObjects.clear();
        for (auto& p : problems) {
          out.errors.push_back(p + "; the level is not loaded");
          said.push_back(out.errors.back());
        }
      }
      out.levels.push_back(std::move(built));
    }
  }
  for (const auto& e : said) engine::Log::Error(e);
  return out;
}

const content::LevelDefinition* CheckedLevels::Find(int number) const {
  if (number < 1 || number > static_cast<int>(byNumber.size())) return nullptr;
  return byNumber[static_cast<size_t>(number - 1)].get();
}

CheckedLevels CheckLevels(const playscreen::Category& category, const std::vector<content::LevelDefinition>& levels,
                          int count) {
  CheckedLevels out;
  out.byNumber.resize(static_cast<size_t>(std::max(count, 0)));
  std::vector<bool> given(out.byNumber.size(), false);
  for (const content::LevelDefinition& d : levels) {
    if (d.number < 1 || d.number > category.levels) {
      out.errors.push_back(Prefix(category.name, d.number) + "number: " + category.name + " levels are numbered 1 to " +
                           std::to_string(category.levels) + "; the level is not loaded");
      continue;
    }
    if (d.number > count) continue;  // a test authoring only the first few levels
    const size_t at = static_cast<size_t>(d.number - 1);
    if (given[at]) {
      out.errors.push_back(Prefix(category.name, d.number) + "number: given twice; the first is kept");
      continue;
    }
    given[at] = true;
    const std::vector<std::string> problems = CheckLevelDefinition(category.name, d);
    for (const auto& p : problems) out.errors.push_back(p + "; the level is not loaded");
    if (problems.empty()) out.byNumber[at] = std::make_shared<const content::LevelDefinition>(d);
  }
  for (size_t at = 0; at < given.size(); ++at)
    if (!given[at]) out.errors.push_back(Prefix(category.name, static_cast<int>(at) + 1) + "level: not in the level file; the level is not loaded");
  return out;
}

const LevelLibrary& LevelLibrary::Of(engine::Engine& engine) {
  LevelLibrary& library = engine.SessionData<LevelLibrary>();
  if (!library.read_) library.Read(engine);
  return library;
}

const CheckedLevels& LevelLibrary::For(const playscreen::Category& category) const { return categories_[category.index]; }

bool LevelLibrary::Playable(const playscreen::Category& category, int number) const {
  return For(category).Find(number) != nullptr;
}

void LevelLibrary::Read(engine::Engine& engine) {
  read_ = true;
  categories_.clear();
  for (const playscreen::Category* c : playscreen::kCategories) {
    const playscreen::Category& category = *c;
    std::vector<std::string> errors;
    std::vector<content::LevelDefinition> defs;
    const auto bytes = engine.Files().ReadAsset(category.levelFile);
    if (!bytes) {
      errors.push_back(std::string("level file ") + category.levelFile + " is missing; no " + category.name + " levels");
    } else {
      content::LevelFile file = content::ParseLevelFile(
          std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()), category.levelFile);
      errors = std::move(file.errors);
      if (!file.category.empty() && file.category != category.name)
        errors.push_back(std::string(category.levelFile) + ": category: \"" + file.category + "\" in the " + category.name +
                         " file; its levels are read as " + category.name + " levels");
      defs = std::move(file.levels);
    }
    CheckedLevels checked = CheckLevels(category, defs, category.levels);
    // A file that gave no level at all is said in one line, not one per missing level.
    if (!defs.empty()) errors.insert(errors.end(), checked.errors.begin(), checked.errors.end());
    if (defs.empty() && errors.empty()) errors.push_back(std::string(category.levelFile) + ": holds no level");
    checked.errors = std::move(errors);
    for (const auto& e : checked.errors) engine::Log::Error(e);
    for (int number = 1; number <= category.levels; ++number)
      if (checked.Find(number) == nullptr) playscreen::UnavailableLevels::Of(engine).Refuse(category, number);
    categories_.push_back(std::move(checked));
  }
}

std::shared_ptr<LevelContent> RegisterWordplayTestScene(engine::Engine& engine, int sceneNumber,
                                                        WordplayTestSceneOptions options) {
  auto record = std::make_shared<LevelContent>();
  engine.RegisterScene(sceneNumber, "wordplay test", [record, options](engine::Scene& scene) {
    const auto assets = UseStoredLook(scene);
    Theme& theme = Theme::Get();
    GameObject& cam = scene.CreateObject("Main Camera");
    cam.SetTag("MainCamera");
    cam.GetTransform().SetPosition(Vec3(0, 0, -10));
    cam.AddComponent<engine::Camera>().anchor = PlayLayout::kWheelAnchor;

    GameObject& canvas = scene.CreateObject("Canvas");
    canvas.AddComponent<engine::Canvas>();

    GameObject& gmObject = scene.CreateObject("GameManager");
    auto& gm = gmObject.AddComponent<GameManager>();
    GameObject& click = scene.CreateObject("btnsnd", &gmObject);
    gm.btnsnd = &click.AddComponent<engine::AudioSource>(theme.Clip("click", scene.GetEngine().Files()));
    GameObject& plus = UiObject(scene, "plusdiamondpanel", canvas, Vec2(360, 640), Vec2(600, 400));
    plus.SetActive(false);
    gm.plusdiamondpanel = &plus;

    *record = BuildLevelContent(scene, gm, canvas, options.content);
    if (const BuiltLevel* level = record->Find(options.category, options.level); level && level->root.Get()) {
      level->root->SetActive(true);
    } else {
      engine::Log::Error("wordplay test scene: no " + options.category + " level " + std::to_string(options.level));
    }
  });
  return record;
}

}  // namespace scenes
