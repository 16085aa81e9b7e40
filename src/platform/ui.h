#pragma once
// The screen-space UI model: a canvas drawn over the world, with rectangles, images, labels,
// buttons and pointer areas. Positions under a canvas are logical screen pixels, origin bottom-left;
// a child's position is relative to its parent's, as everywhere.
#include <functional>
#include <string>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/drawn.h"
#include "platform/object.h"

namespace engine {

// Marks the root of a screen-space UI tree. Canvases draw over the world, lower sortOrder first.
class Canvas : public ComponentOf<Canvas> {
 public:
  Drawn<int> sortOrder = 0;

 protected:
  void OnBecameActive() override;
  void OnBecameInactive() override;
};

// The rectangle of a UI element, centred on its position by default (pivot 0.5, 0.5).
class UIRect : public ComponentOf<UIRect> {
 public:
  UIRect() = default;
  explicit UIRect(Vec2 size, Vec2 pivot = {0.5f, 0.5f}) : size(size), pivot(pivot) {}
  Drawn<Vec2> size = Vec2{100, 100};
  Drawn<Vec2> pivot = Vec2{0.5f, 0.5f};
  // Screen rectangle (min corner and size) with the owner's scale applied.
  struct Box { Vec2 min; Vec2 size; bool Contains(Vec2 p) const; };
  Box ScreenBox() const;
};

// Fades a whole subtree (a panel and its content): every image and label below multiplies its alpha.
class CanvasGroup : public ComponentOf<CanvasGroup> {
 public:
  Drawn<float> alpha = 1.0f;
};

// A sprite with a tint. With no sprite it draws a plain rectangle in the tint colour.
class Image : public ComponentOf<Image> {
 public:
  Image() = default;
  explicit Image(SpritePtr sprite, Color color = Color::White()) : sprite(std::move(sprite)), color(color) {}
  Drawn<SpritePtr> sprite;
  Drawn<Color> color = Color::White();
  bool raycastTarget = true;  // blocks the pointer from what lies under it
  Drawn<bool> preserveAspect = false;
};

enum class TextAlign { Left, Center, Right };
enum class TextVAlign { Top, Middle, Bottom };

// A text label; also used in world space (then sizes are in world units x 100).
class Text : public ComponentOf<Text> {
 public:
  Text() = default;
  explicit Text(std::string text, int fontSize = 36, Color color = Color::Black())
      : text(std::move(text)), fontSize(fontSize), color(color) {}
  Drawn<std::string> text;
  Drawn<int> fontSize = 36;  // pixels
  Drawn<Color> color = Color::Black();
  Drawn<bool> bold = false;
  Drawn<TextAlign> align = TextAlign::Center;
  Drawn<TextVAlign> valign = TextVAlign::Middle;
  Drawn<bool> wrap = true;
  Drawn<float> lineSpacing = 1.0f;
  Drawn<Color> outline = Color::Clear();  // drawn behind the glyphs when alpha > 0
  // Kept clear at the box's left and right ends: a label on a capsule of its own (an image on the
  // same object) keeps off the capsule's round ends.
  Drawn<float> sideMargin = 0.0f;
};

// A target behaviour and one of its operations, called by name.
struct Binding {
  Ref<Behaviour> target;
  std::string operation;
  std::function<void()> callback;  // engine-side listeners (tests, tools); runs after the operation
  // Runs it; a gone target or unknown operation logs one line.
  void Fire() const;
};

// A clickable element: a press and release inside it while interactable fire its bindings.
class Button : public ComponentOf<Button> {
 public:
  Drawn<bool> interactable = true;  // drawn dimmed when false
  std::vector<Binding> onClick;
  // Binds an operation by name; an unknown name logs one line at binding time.
  void Bind(Behaviour& target, std::string operation);
  void AddListener(std::function<void()> fn);
  bool Pressed() const { return pressed_; }
  void SetPressed(bool p) {
    if (p != pressed_) MarkFrame();
    pressed_ = p;
  }

 private:
  bool pressed_ = false;
};

// Reports the pointer's press on it and the end of that press: its release, wherever that happens,
// or its cancellation (a cancelled touch, the game leaving for the background).
class PointerArea : public ComponentOf<PointerArea> {
 public:
  std::vector<Binding> onDown;
  std::vector<Binding> onUp;
  void BindDown(Behaviour& target, std::string operation);
  void BindUp(Behaviour& target, std::string operation);
};

}  // namespace engine
