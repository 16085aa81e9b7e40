#pragma once
// Small pointer-following tools that a scene may carry outside the letter wheel: a free-hand line
// with a segment overlap test, a sprite stretched between two points, a paint texture and a
// counter of hits by objects tagged "Bullet".
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/behaviour.h"
#include "platform/math.h"
#include "platform/render.h"

// One straight piece for the overlap test.
struct myLine {
  engine::Vec3 StartPoint{0, 0, 0};
  engine::Vec3 EndPoint{0, 0, 0};
};

// Draws the distinct pointer points of one press as a polyline; the next press starts a new stroke.
class DrawLine : public engine::BehaviourOf<DrawLine> {
 public:
  void Awake() override;
  void Update() override;

  // Same x and y (exact); z is ignored.
  bool checkPoints(engine::Vec3 pointA, engine::Vec3 pointB) const;
  // Whether the bounding boxes of the two pieces overlap, edges included; false when they share an
  // end point (x and y only).
  bool isLinesIntersect(const myLine& L1, const myLine& L2) const;

  const std::vector<engine::Vec3>& Points() const { return pointsList; }
  engine::LineRenderer* Line() const { return line.Get(); }

 private:
  engine::Ref<engine::LineRenderer> line;
  bool isMousePressed = false;
  std::vector<engine::Vec3> pointsList;
  engine::Vec3 mousePos{0, 0, 0};
};

// Stretches its own sprite between two configured points while the pointer is held.
class Player : public engine::BehaviourOf<Player> {
 public:
  static engine::Ref<Player> instance;

  engine::Vec3 startPosition{0, 0, 0};
  engine::Vec3 endPosition{2, 1, 0};
  bool mirrorZ = true;

  void Awake() override;
  void Update() override;
  // Centres s between a and b, turns its x axis along b - a (the other way when m) and scales x to
  // the distance.
  void Strech(engine::GameObject& s, engine::Vec3 a, engine::Vec3 b, bool m);

  size_t SeenPointCount() const { return pointsList.size(); }

 private:
  bool isMousePressed = false;
  engine::Vec3 mousePos{0, 0, 0};
  engine::ObjectRef _sprite;
  engine::Vec3 _initialPosition{0, 0, 0};
  engine::Vec3 _finalPosition{0, 0, 0};
  bool _mirrorZ = true;
  std::vector<engine::Vec3> pointsList;
};

// Paints red 3 x 3 spots into a 128 x 128 texture shown on the object named "Plane" while "Fire1" is
// held over it; "Fire2" clears it to white.
class Paint : public engine::BehaviourOf<Paint> {
 public:
  static constexpr int kSize = 128;
  void Start() override;
  void Update() override;
  const std::shared_ptr<engine::Texture>& Texture() const { return tex; }

 private:
  std::shared_ptr<engine::Texture> tex;
};

// Remembers being touched (3D) by an object tagged "Bullet".
class ClosestCheck : public engine::BehaviourOf<ClosestCheck> {
 public:
  static engine::Ref<ClosestCheck> instance;
  engine::ObjectRef area1enemies;

  void Start() override;
  void OnTriggerEnter(const engine::Contact3D& contact) override;

  int Closest() const { return closest; }
  bool IsHit() const { return ishit; }

 private:
  int closest = 0;
  bool ishit = false;
};
