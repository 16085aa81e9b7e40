#pragma once
// World-space renderers. World units are 100 logical pixels; nearer the camera (smaller z) draws
// over farther.
#include <memory>
#include <vector>

#include "platform/assets.h"
#include "platform/drawn.h"
#include "platform/object.h"

namespace engine {

class Engine;

// A sprite centred on the object, `size` world units before the object's scale.
class SpriteRenderer : public ComponentOf<SpriteRenderer> {
 public:
  SpriteRenderer() = default;
  SpriteRenderer(SpritePtr sprite, Vec2 size, Color color = Color::White())
      : sprite(std::move(sprite)), size(size), color(color) {}
  Drawn<SpritePtr> sprite;
  Drawn<Vec2> size = Vec2{1, 1};
  Drawn<Color> color = Color::White();
  Drawn<int> sortingOrder = 0;
};

// A flat mesh with a material. A Quad is centred on the pivot; a Strip starts at the pivot and runs
// `meshSize.x` along local x (one unit for the link segments), so an x scale of L makes it L long.
class MeshRenderer : public ComponentOf<MeshRenderer> {
 public:
  enum class Shape { Quad, Strip };
  Drawn<Shape> shape = Shape::Quad;
  Drawn<Vec2> meshSize = Vec2{1, 1};
  Drawn<int> sortingOrder = 0;

  // The material shared with the template it was cloned from.
  std::shared_ptr<Material> SharedMaterial() const { return shared_; }
  void SetSharedMaterial(std::shared_ptr<Material> m) {
    if (m != shared_) MarkFrame();
    shared_ = std::move(m);
    instanced_ = false;
  }
  // This renderer's own copy of the material, made on first use (changing it touches no other).
  Material& OwnMaterial();
  const Material* CurrentMaterial() const { return shared_.get(); }

  MeshRenderer() = default;
  MeshRenderer(const MeshRenderer& o);

 private:
  std::shared_ptr<Material> shared_ = std::make_shared<Material>();
  bool instanced_ = false;
};

// A polyline through points; in world space when useWorldSpace, else relative to the object.
class LineRenderer : public ComponentOf<LineRenderer> {
 public:
  Drawn<std::vector<Vec3>> points;
  Drawn<float> startWidth = 0.1f, endWidth = 0.1f;
  Drawn<Color> startColor = Color::White(), endColor = Color::White();
  Drawn<bool> useWorldSpace = true;
  Drawn<std::shared_ptr<Material>> material = std::make_shared<Material>();
  int PositionCount() const { return static_cast<int>(points->size()); }
  void SetPositionCount(int n);
  // Writes one point; an index outside the list logs one line and is skipped.
  void SetPosition(int index, Vec3 p);
};

// Draws a frame: implemented by each backend that shows pictures.
class Renderer {
 public:
  virtual ~Renderer() = default;
  virtual void Render(Engine& engine) = 0;
};

}  // namespace engine
