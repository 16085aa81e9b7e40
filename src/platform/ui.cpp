/*
 * Gives the UI model its behaviour: canvases report to the engine when they become active or
 * inactive, rectangles work out their box on screen, and buttons and pointer areas collect
 * bindings, whose operation names are checked when bound and called through the target when fired.
 */
#include "platform/ui.h"

#include "platform/engine.h"
#include "platform/log.h"

namespace engine {

void Canvas::OnBecameActive() { Owner().GetScene().GetEngine().RegisterCanvas(this, true); }
void Canvas::OnBecameInactive() { Owner().GetScene().GetEngine().RegisterCanvas(this, false); }

bool UIRect::Box::Contains(Vec2 p) const {
  return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
}

UIRect::Box UIRect::ScreenBox() const {
  const Transform& t = GetTransform();
  const Vec3 pos = t.Position();
  const Vec3 s = t.LossyScale();
  // The absolute scale keeps the size positive when an object is mirrored: width 100 at x scale -2
  // gives 200, and with pivot 0.5 at x = 300 the box starts at 200.
  const Vec2 scaled(size->x * std::abs(s.x), size->y * std::abs(s.y));
  return {Vec2(pos.x, pos.y) - scaled * pivot.Get(), scaled};
}

void Binding::Fire() const {
  if (!operation.empty()) {
    Behaviour* b = target.Get();
    if (b == nullptr) {
      Log::Warning("button operation \"" + operation + "\": its behaviour is gone");
    } else {
      b->CallOperation(operation);
    }
  }
  if (callback) callback();
}

namespace {
Binding MakeBinding(Behaviour& target, std::string operation) {
  const OperationTable* ops = target.Operations();
  // An unknown name only warns; the binding is still made and added.
  if (ops == nullptr || !ops->Has(operation))
    Log::Warning("binding to unknown operation \"" + operation + "\" on \"" + target.Owner().Name() + "\"");
  return Binding{Ref<Behaviour>(&target), std::move(operation), {}};
}
}  // namespace

void Button::Bind(Behaviour& target, std::string operation) { onClick.push_back(MakeBinding(target, std::move(operation))); }
// The empty operation makes Fire skip the target and run just the callback.
void Button::AddListener(std::function<void()> fn) { onClick.push_back(Binding{{}, {}, std::move(fn)}); }
void PointerArea::BindDown(Behaviour& target, std::string operation) { onDown.push_back(MakeBinding(target, std::move(operation))); }
void PointerArea::BindUp(Behaviour& target, std::string operation) { onUp.push_back(MakeBinding(target, std::move(operation))); }

}  // namespace engine
