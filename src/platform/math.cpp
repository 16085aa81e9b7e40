#include "platform/math.h"

#include <cmath>

namespace engine {

Quat ShortestArc(Vec3 from, Vec3 to) {
  const float lf = glm::length(from), lt = glm::length(to);
  if (lf < 1e-9f || lt < 1e-9f) return Quat(1, 0, 0, 0);
  const Vec3 a = from / lf, b = to / lt;
  const float d = glm::dot(a, b);
  if (d < -0.999999f) {
    // Opposite directions: half a turn about any axis perpendicular to `a`.
    Vec3 axis = glm::cross(Vec3(0, 0, 1), a);
    if (glm::length(axis) < 1e-6f) axis = glm::cross(Vec3(0, 1, 0), a);
    return glm::angleAxis(glm::pi<float>(), glm::normalize(axis));
  }
  const Vec3 c = glm::cross(a, b);
  return glm::normalize(Quat(1.0f + d, c.x, c.y, c.z));
}

}  // namespace engine
