#pragma once
// Which side of a picked wall a 3D thread goes: inside a hole or outside a
// boss, decided here by a ray cast straight down the wall's middle.

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>

#include <functional>
#include <vector>

namespace SpecialPaths {

enum ThreadWallSide : int {
    Inner = 0,        // the inside of a hole: inner thread passes
    Undetermined = 1, // no side found: the wall gets no passes
    Outer = 2,        // the outside of a boss: outer thread passes
};

// Casts a ray from `origin` along `direction`; true on a hit, with the hit
// distance (in units of the direction's length) written to `distance`.
using WallRayCast =
    std::function<bool(const glm::vec3& origin, const glm::vec3& direction, float& distance)>;

// The side of a wall from its points in work coordinates: a ray from far
// above the box centre (above in the world, `activeWorld` being the active
// coordinate node's world matrix) straight down the work Z axis. A miss
// (a through hole) or a hit below the wall's mid height (a hole's floor)
// is Inner; a hit at or above it (a boss's top) is Outer. Undetermined
// without points or for a wall of no height.
ThreadWallSide rayWallSide(const std::vector<glm::vec3>& points, const glm::mat4& activeWorld,
                           const WallRayCast& cast);

} // namespace SpecialPaths
