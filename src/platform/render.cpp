/*
 * Keeps the longer members of the renderers: a mesh renderer gets a material of its own on first
 * request, and line points are edited in a copy that is then assigned back whole.
 */
#include "platform/render.h"

#include "platform/log.h"

namespace engine {

// instanced_ is left out of the copy and starts false, so the new renderer's first OwnMaterial
// call makes a fresh material.
MeshRenderer::MeshRenderer(const MeshRenderer& o)
    : ComponentOf<MeshRenderer>(o), shape(o.shape), meshSize(o.meshSize), sortingOrder(o.sortingOrder), shared_(o.shared_) {}

Material& MeshRenderer::OwnMaterial() {
  if (!instanced_) {
    shared_ = std::make_shared<Material>(shared_ ? *shared_ : Material{});
    instanced_ = true;
  }
  return *shared_;
}

void LineRenderer::SetPositionCount(int n) {
  std::vector<Vec3> p = points;
  // A count of -3 empties the list; growing from 2 to 4 keeps both points and adds two at the
  // origin.
  p.resize(n > 0 ? static_cast<size_t>(n) : 0, Vec3(0, 0, 0));
  points = std::move(p);
}

void LineRenderer::SetPosition(int index, Vec3 p) {
  if (index < 0 || index >= PositionCount()) {
    Log::Warning("line point " + std::to_string(index) + " is outside the line's " + std::to_string(PositionCount()) +
                 " points");
    return;
  }
  std::vector<Vec3> now = points;
  now[static_cast<size_t>(index)] = p;
  points = std::move(now);
}

}  // namespace engine
