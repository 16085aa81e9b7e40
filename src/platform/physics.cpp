/*
 * Finds which colliders touch, tells the behaviours on both objects when a contact begins or ends,
 * and answers ray and point queries. Colliders enter the registration lists when their objects
 * become active and leave them when they become inactive. A step compares registered pairs with
 * the contacts kept from the step before, stores the new contacts, and only then calls behaviours,
 * so no callback runs inside the pair loops. MovePosition leaves a path on the body, which the
 * next 2D step sweeps and clears.
 */
#include "platform/physics.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/behaviour.h"
#include "platform/engine.h"

namespace engine {

// ------------------------------------------------------------------ colliders

Collider2D Collider2D::Circle(float radius, Vec2 offset) {
  Collider2D c;
  c.shape = Shape::Circle;
  c.radius = radius;
  c.offset = offset;
  return c;
}

Collider2D Collider2D::Box(Vec2 size, Vec2 offset) {
  Collider2D c;
  c.shape = Shape::Box;
  c.size = size;
  c.offset = offset;
  return c;
}

Vec2 Collider2D::WorldCenter() const { return Vec2(GetTransform().TransformPoint(Vec3(offset, 0))); }

float Collider2D::WorldRadius() const {
  const Vec3 s = GetTransform().LossyScale();
  // The absolute values keep the radius of a mirrored object positive: radius 0.5 under scale (2,
  // -3) gives 1.5.
  return radius * std::max(std::abs(s.x), std::abs(s.y));
}

Vec2 Collider2D::WorldSize() const {
  const Vec3 s = GetTransform().LossyScale();
  return {size.x * std::abs(s.x), size.y * std::abs(s.y)};
}

bool Collider2D::OverlapsPoint(Vec2 p) const {
  const Vec2 c = WorldCenter();
  if (shape == Shape::Circle) {
    const float r = WorldRadius();
    return glm::dot(p - c, p - c) <= r * r;
  }
  // Only the scale reaches the half size, so the box stays aligned to the world axes however its
  // object is rotated.
  const Vec2 h = WorldSize() * 0.5f;
  return std::abs(p.x - c.x) <= h.x && std::abs(p.y - c.y) <= h.y;
}

void Collider2D::OnBecameActive() { Owner().GetScene().GetEngine().GetPhysics().Register(this); }
void Collider2D::OnBecameInactive() { Owner().GetScene().GetEngine().GetPhysics().Unregister(this); }

void Rigidbody2D::MovePosition(Vec2 p) {
  Transform& t = GetTransform();
  // Only the first move since the last step sets the start; later ones just shift the end. Moves
  // from 0 to 3 and from 3 to 5 are swept as one straight line from 0 to 5.
  if (!pathStart_) pathStart_ = Vec2(t.Position());
  const Vec3 cur = t.Position();
  t.SetPosition(Vec3(p, cur.z));
  // Read back instead of copied from p, because Step2D compares it with a position read the same
  // way to tell a path from a later jump.
  pathEnd_ = Vec2(t.Position());
}

void Rigidbody2D::SweepTo(Vec2 p) {
  MovePosition(p);
  // This steps all registered colliders, so the pending paths of other bodies are used up too.
  Owner().GetScene().GetEngine().GetPhysics().Step();
}

BoxCollider::Bounds BoxCollider::WorldBounds() const {
  const Vec3 c = GetTransform().TransformPoint(center);
  const Vec3 s = GetTransform().LossyScale();
  const Vec3 h(std::abs(size.x * s.x) * 0.5f, std::abs(size.y * s.y) * 0.5f, std::abs(size.z * s.z) * 0.5f);
  return {c - h, c + h};
}

void BoxCollider::OnBecameActive() { Owner().GetScene().GetEngine().GetPhysics().Register(this); }
void BoxCollider::OnBecameInactive() { Owner().GetScene().GetEngine().GetPhysics().Unregister(this); }

void Physics::Register(Collider2D* c) {
  // A collider listed twice would report its contacts twice. List order also decides which of two
  // bodies leads a pair and how ties are ordered.
  if (std::find(colliders2d_.begin(), colliders2d_.end(), c) == colliders2d_.end()) colliders2d_.push_back(c);
}
// The list holds raw pointers, so a collider must leave it before it is freed. Erasing one that is
// not listed does nothing.
void Physics::Unregister(Collider2D* c) { std::erase(colliders2d_, c); }
void Physics::Register(BoxCollider* c) {
  if (std::find(colliders3d_.begin(), colliders3d_.end(), c) == colliders3d_.end()) colliders3d_.push_back(c);
}
void Physics::Unregister(BoxCollider* c) { std::erase(colliders3d_, c); }

// ------------------------------------------------------------------ 2D geometry

namespace {
struct Shape2 {
  bool circle;
  Vec2 center;
  float radius;
  Vec2 half;
};

Shape2 ShapeOf(const Collider2D& c, Vec2 center) {
  return {c.shape == Collider2D::Shape::Circle, center, c.WorldRadius(), c.WorldSize() * 0.5f};
}

bool Overlap(const Shape2& a, const Shape2& b) {
  if (a.circle && b.circle) {
    const float r = a.radius + b.radius;
    const Vec2 d = a.center - b.center;
    return glm::dot(d, d) <= r * r;
  }
  if (!a.circle && !b.circle) {
    return std::abs(a.center.x - b.center.x) <= a.half.x + b.half.x &&
           std::abs(a.center.y - b.center.y) <= a.half.y + b.half.y;
  }
  const Shape2& c = a.circle ? a : b;
  const Shape2& box = a.circle ? b : a;
  // The point of the box nearest the circle's centre. A centre inside the box clamps to itself, so
  // the distance is 0 and the shapes overlap.
  const Vec2 closest = glm::clamp(c.center, box.center - box.half, box.center + box.half);
  const Vec2 d = c.center - closest;
  return glm::dot(d, d) <= c.radius * c.radius;
}

// The first fraction of the path [from, to] at which the moving shape touches the other; < 0 if never.
float FirstTouch(Shape2 moving, Vec2 from, Vec2 to, const Shape2& other) {
  const Vec2 d = to - from;
  if (moving.circle && other.circle) {
    // |from + t d - c| = r: the smaller root in [0, 1].
    const float r = moving.radius + other.radius;
    const Vec2 f = from - other.center;
    // From (0,0) to (10,0) past a centre at (5,0) with r = 1: a = 100, b = -100, cc = 24, so disc
    // = 400 and t = (100 - 20) / 200 = 0.4, touching at x = 4. A cc of 0 or less means the circles
    // already touch at the start.
    const float a = glm::dot(d, d), b = 2 * glm::dot(f, d), cc = glm::dot(f, f) - r * r;
    if (cc <= 0) return 0;
    if (a < 1e-12f) return -1;
    const float disc = b * b - 4 * a * cc;
    if (disc < 0) return -1;
    const float t = (-b - std::sqrt(disc)) / (2 * a);
    return (t >= 0 && t <= 1) ? t : -1;
  }
  // Other shapes: sample the path finely enough that nothing of the moving shape's size is skipped.
  const float size = moving.circle ? moving.radius : std::min(moving.half.x, moving.half.y);
  const float len = glm::length(d);
  // Steps aim at a quarter of the size: radius 0.5 over 2 units gives 16 steps. The lower bound of
  // 1 keeps the division by steps valid when the path has no length.
  const int steps = std::clamp(static_cast<int>(std::ceil(len / std::max(size * 0.25f, 1e-4f))), 1, 1024);
  for (int i = 0; i <= steps; ++i) {
    const float t = static_cast<float>(i) / steps;
    moving.center = from + d * t;
    if (Overlap(moving, other)) return t;
  }
  return -1;
}

template <class C>
void Notify(GameObject* obj, C* other, bool enter) {
  if (obj == nullptr || other == nullptr) return;
  // Walked by index with the size read again each time, since a callback may add a component and
  // reallocate the vector.
  for (size_t i = 0; i < obj->Components().size(); ++i) {
    auto* b = dynamic_cast<Behaviour*>(obj->Components()[i].get());
    if (b == nullptr || !b->IsActiveAndEnabled() || !b->Awoken()) continue;
    if constexpr (std::is_same_v<C, Collider2D>) {
      Contact2D contact{other};
      if (enter)
        b->OnTriggerEnter2D(contact);
      else
        b->OnTriggerExit2D(contact);
    } else {
      Contact3D contact{other};
      if (enter)
        b->OnTriggerEnter(contact);
      else
        b->OnTriggerExit(contact);
    }
  }
}
}  // namespace

void Physics::Step() {
  Step2D();
  Step3D();
}

void Physics::Step2D() {
  struct Event {
    Ref<Collider2D> a, b;
    float t;
    bool enter;
  };
  std::vector<Event> enters, exits;
  std::vector<Pair2D> now;

  auto inContact = [&](const Collider2D* a, const Collider2D* b) {
    return std::any_of(contacts2d_.begin(), contacts2d_.end(), [&](const Pair2D& p) {
      return (p.a.Get() == a && p.b.Get() == b) || (p.a.Get() == b && p.b.Get() == a);
    });
  };

  for (size_t i = 0; i < colliders2d_.size(); ++i) {
    Collider2D* a = colliders2d_[i];
    Rigidbody2D* body = a->Owner().GetComponent<Rigidbody2D>();
    if (body == nullptr) continue;
    const Vec2 to = a->WorldCenter();
    // Only a MovePosition path is swept; a position set since then (or instead) is a jump.
    const Vec2 bodyPos = Vec2(a->GetTransform().Position());
    const bool swept = body->pathStart_ && glm::length(bodyPos - body->pathEnd_) < 1e-6f;
    // The collider's centre may lie off the body's position, so the start is shifted by the same
    // offset: a body going from (0,0) to (4,0) with its collider 1 above sweeps from (0,1) to
    // (4,1).
    const Vec2 from = swept ? *body->pathStart_ + (to - bodyPos) : to;
    for (size_t j = 0; j < colliders2d_.size(); ++j) {
      Collider2D* b = colliders2d_[j];
      if (b == a || &b->Owner() == &a->Owner()) continue;
      // A pair of two bodies is handled once, from the lower index.
      if (j < i && b->Owner().GetComponent<Rigidbody2D>() != nullptr) continue;
      // The other collider is taken where it stands now, even if its own body moved; only a's path
      // is swept.
      const Shape2 sa = ShapeOf(*a, to), sb = ShapeOf(*b, b->WorldCenter());
      const bool overlapping = Overlap(sa, sb);
      const bool was = inContact(a, b);
      if (overlapping) now.push_back({Ref<Collider2D>(a), Ref<Collider2D>(b)});
      // A pair already in contact is judged only by where it ends up, so it never gets a second
      // begin.
      if (was) {
        if (!overlapping) exits.push_back({a, b, 0, false});
        continue;
      }
      const float t = overlapping && from == to ? 0.0f : FirstTouch(sa, from, to, sb);
      if (t >= 0 || overlapping) {
        // An overlap at the end with no touch found on the way counts as reached at 1, the path's
        // end. The 2.0 below lies outside the 0 to 1 range and marks an exit that must wait for
        // its enter.
        enters.push_back({a, b, t >= 0 ? t : 1.0f, true});
        if (!overlapping) exits.push_back({a, b, 2.0f, false});  // passed through within the step
      }
    }
  }
  // Cleared only after all pairs are done, because several colliders on one object share the
  // body's path.
  for (Collider2D* c : colliders2d_)
    if (auto* body = c->Owner().GetComponent<Rigidbody2D>()) body->pathStart_.reset();

  // Stored before any callback: one that calls SweepTo runs a nested step, which must compare with
  // these contacts or it would report the same begins again.
  contacts2d_ = std::move(now);
  // Report in the order the moving bodies reached them.
  std::stable_sort(enters.begin(), enters.end(), [](const Event& x, const Event& y) { return x.t < y.t; });
  for (const Event& e : exits) {
    if (e.t >= 2.0f) continue;
    Collider2D *a = e.a.Get(), *b = e.b.Get();
    if (a == nullptr || b == nullptr) continue;
    Notify(a->OwnerPtr(), b, false);
    // Both are looked up again because the first callback may have destroyed either object.
    if ((b = e.b.Get()) && (a = e.a.Get())) Notify(b->OwnerPtr(), a, false);
  }
  for (const Event& e : enters) {
    Collider2D *a = e.a.Get(), *b = e.b.Get();
    if (a == nullptr || b == nullptr) continue;
    Notify(a->OwnerPtr(), b, true);
    if ((b = e.b.Get()) && (a = e.a.Get())) Notify(b->OwnerPtr(), a, true);
  }
  // Pass-through exits go last, so each one follows its own enter.
  for (const Event& e : exits) {
    if (e.t < 2.0f) continue;
    Collider2D *a = e.a.Get(), *b = e.b.Get();
    if (a == nullptr || b == nullptr) continue;
    Notify(a->OwnerPtr(), b, false);
    if ((b = e.b.Get()) && (a = e.a.Get())) Notify(b->OwnerPtr(), a, false);
  }
}

// Boxes are compared only where they stand now; unlike in 2D, no path is swept.
void Physics::Step3D() {
  std::vector<Pair3D> now;
  std::vector<Pair3D> enters, exits;
  auto overlap = [](const BoxCollider::Bounds& x, const BoxCollider::Bounds& y) {
    return x.min.x <= y.max.x && x.max.x >= y.min.x && x.min.y <= y.max.y && x.max.y >= y.min.y && x.min.z <= y.max.z &&
           x.max.z >= y.min.z;
  };
  for (size_t i = 0; i < colliders3d_.size(); ++i) {
    BoxCollider* a = colliders3d_[i];
    if (a->Owner().GetComponent<Rigidbody>() == nullptr) continue;
    for (size_t j = 0; j < colliders3d_.size(); ++j) {
      BoxCollider* b = colliders3d_[j];
      if (b == a || &b->Owner() == &a->Owner()) continue;
      if (j < i && b->Owner().GetComponent<Rigidbody>() != nullptr) continue;
      const bool o = overlap(a->WorldBounds(), b->WorldBounds());
      const bool was = std::any_of(contacts3d_.begin(), contacts3d_.end(), [&](const Pair3D& p) {
        return (p.a.Get() == a && p.b.Get() == b) || (p.a.Get() == b && p.b.Get() == a);
      });
      if (o) now.push_back({a, b});
      if (o && !was) enters.push_back({a, b});
      if (!o && was) exits.push_back({a, b});
    }
  }
  contacts3d_ = std::move(now);
  for (auto& p : exits) {
    if (!p.a || !p.b) continue;
    Notify(p.a->OwnerPtr(), p.b.Get(), false);
    if (p.a && p.b) Notify(p.b->OwnerPtr(), p.a.Get(), false);
  }
  for (auto& p : enters) {
    if (!p.a || !p.b) continue;
    Notify(p.a->OwnerPtr(), p.b.Get(), true);
    if (p.a && p.b) Notify(p.b->OwnerPtr(), p.a.Get(), true);
  }
}

std::optional<RaycastHit> Physics::Raycast(const Ray& ray, float maxDistance) const {
  std::optional<RaycastHit> best;
  for (BoxCollider* c : colliders3d_) {
    const auto b = c->WorldBounds();
    // Starting tmin at 0 makes a box behind the origin a miss, and a ray that starts inside a box
    // hits it at distance 0.
    float tmin = 0, tmax = std::numeric_limits<float>::max();
    bool miss = false;
    for (int k = 0; k < 3 && !miss; ++k) {
      const float o = ray.origin[k], d = ray.direction[k];
      if (std::abs(d) < 1e-12f) {
        if (o < b.min[k] || o > b.max[k]) miss = true;
        continue;
      }
      // Each axis narrows the range of t in which the ray is inside the box: origin 0, direction 2
      // and a box from 4 to 6 give 2 to 3. The result counts in lengths of the direction, so it is
      // a world distance only when the direction has length 1.
      float t1 = (b.min[k] - o) / d, t2 = (b.max[k] - o) / d;
      if (t1 > t2) std::swap(t1, t2);
      tmin = std::max(tmin, t1);
      tmax = std::min(tmax, t2);
      if (tmin > tmax) miss = true;
    }
    if (miss) continue;
    if (maxDistance >= 0 && tmin > maxDistance) continue;
    if (!best || tmin < best->distance) best = RaycastHit{c, ray.origin + ray.direction * tmin, tmin};
  }
  return best;
}

std::vector<Collider2D*> Physics::OverlapPoint(Vec2 p) const {
  std::vector<Collider2D*> out;
  for (Collider2D* c : colliders2d_)
    if (c->OverlapsPoint(p)) out.push_back(c);
  // Colliders at equal z keep their registration order.
  std::stable_sort(out.begin(), out.end(), [](Collider2D* a, Collider2D* b) {
    return a->GetTransform().Position().z < b->GetTransform().Position().z;
  });
  return out;
}

}  // namespace engine
