/*
 * Changes only the depth; x and y stay as placed.
 */
#include "wheel/dot.h"

void dot::Start() {
  pos = GetTransform().Position();
  GetTransform().SetPosition(engine::Vec3(pos.x, pos.y, -1));
}
