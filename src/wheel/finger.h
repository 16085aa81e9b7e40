#pragma once
// Where the finger is in the world: the main camera's conversion of the pointer's screen
// position at a given depth along the view.
#include <optional>

#include "platform/behaviour.h"
#include "platform/math.h"

namespace wheel {

// The finger at depth `depth`; nullopt (and one log line per caller) when the scene has no main camera.
std::optional<engine::Vec3> Finger(const engine::Behaviour& asker, float depth);

}  // namespace wheel
