#pragma once
// 2D trigger contacts between colliders, at least one of them on an object with a Rigidbody2D.
// Contacts begin and end between frames. A body that moved since the last step tests its whole
// path, so a fast swipe cannot jump over a letter, and the contacts it made along the way are
// reported in the order the path reached them. Minimal 3D: box colliders, ray casts, contact end.
#include <optional>
#include <vector>

#include "platform/camera.h"
#include "platform/object.h"

namespace engine {

class Collider2D : public ComponentOf<Collider2D> {
 public:
  enum class Shape { Circle, Box };
  static Collider2D Circle(float radius, Vec2 offset = {0, 0});
  static Collider2D Box(Vec2 size, Vec2 offset = {0, 0});
  Shape shape = Shape::Circle;
  float radius = 0.5f;   // world units, before the object's scale
  Vec2 size{1, 1};
  Vec2 offset{0, 0};
  bool isTrigger = true;

  Vec2 WorldCenter() const;
  float WorldRadius() const;  // scaled by the larger of the x and y scale
  Vec2 WorldSize() const;
  bool OverlapsPoint(Vec2 p) const;

 protected:
  void OnBecameActive() override;
  void OnBecameInactive() override;
};

// A kinematic body: moved by the game, it makes its object's collider report contacts.
// Setting the object's position is a jump (no contacts along the way); MovePosition moves it along
// a path that the next physics step tests as a whole.
class Rigidbody2D : public ComponentOf<Rigidbody2D> {
 public:
  bool isKinematic = true;
  void MovePosition(Vec2 p);
  // MovePosition, then the contact step at once instead of at the next frame's: whatever the path
  // crosses is reported before the caller goes on (a release must not lose the last letter).
  void SweepTo(Vec2 p);

 private:
  friend class Physics;
  std::optional<Vec2> pathStart_;  // where the path began since the last step
  Vec2 pathEnd_{0, 0};             // where MovePosition left it; anywhere else means it jumped since
};

// 3D box trigger; contacts between two boxes when one has a Rigidbody.
class BoxCollider : public ComponentOf<BoxCollider> {
 public:
  Vec3 center{0, 0, 0};
  Vec3 size{1, 1, 1};
  struct Bounds { Vec3 min, max; Vec3 Size() const { return max - min; } };
  Bounds WorldBounds() const;

 protected:
  void OnBecameActive() override;
  void OnBecameInactive() override;
};
class Rigidbody : public ComponentOf<Rigidbody> {};

struct RaycastHit {
  BoxCollider* collider = nullptr;
  Vec3 point{0, 0, 0};
  float distance = 0;
};

class Physics {
 public:
  // Runs one contact step: reports begins and ends to the behaviours of both objects.
  void Step();
  // The nearest 3D box the ray hits within maxDistance (negative: unlimited).
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = -1) const;
  // Colliders under a world point (2D), nearest first by z.
  std::vector<Collider2D*> OverlapPoint(Vec2 p) const;

  // Engine-internal registration of colliders in active objects.
  void Register(Collider2D* c);
  void Unregister(Collider2D* c);
  void Register(BoxCollider* c);
  void Unregister(BoxCollider* c);
  size_t ActiveContactCount() const { return contacts2d_.size() + contacts3d_.size(); }

 private:
  struct Pair2D { Ref<Collider2D> a, b; };
  struct Pair3D { Ref<BoxCollider> a, b; };
  void Step2D();
  void Step3D();
  std::vector<Collider2D*> colliders2d_;
  std::vector<BoxCollider*> colliders3d_;
  std::vector<Pair2D> contacts2d_;
  std::vector<Pair3D> contacts3d_;
};

}  // namespace engine
