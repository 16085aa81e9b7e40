#pragma once
// Vectors, rotations and colours shared by the engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// RGBA, full strength 1.0; components above 1.0 draw at full strength.
struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  friend bool operator==(const Color&, const Color&) = default;
  static Color White() { return {1, 1, 1, 1}; }
  static Color Black() { return {0, 0, 0, 1}; }
  static Color Clear() { return {0, 0, 0, 0}; }
  static Color Rgb(int r, int g, int b, float a = 1.0f) { return {r / 255.0f, g / 255.0f, b / 255.0f, a}; }
  Color WithAlpha(float alpha) const { return {r, g, b, alpha}; }
};

// The rotation that turns `from` onto `to` along the shortest arc (both need not be unit length).
Quat ShortestArc(Vec3 from, Vec3 to);

}  // namespace engine
