#pragma once
// The plain maths of the axis gizmo: which corner of the stock a point
// names, where a corner lands when the stock is resized, the frame of a turn
// about an axis, the places of the corner markers and where a ray meets the
// board plane.

#include "geometry/Primitives.h"

#include <glm/mat3x3.hpp>
#include <glm/vec3.hpp>

#include <array>

namespace AxisGizmoFrames {

// Bit 0 for a negative x, bit 1 for y, bit 2 for z (a negative zero counts
// as negative), 0 to 7; a point within 0.001 of the Z axis is the centre of
// the top face (8) or, with a negative z, of the bottom face (9).
int cornerId(const glm::vec3& corner);

// Each coordinate of `position` becomes 0 within `deadBand` of 0, else
// +half or -half of that axis by its sign.
glm::vec3 sameCorner(const glm::vec3& position, const glm::vec3& half, float deadBand);

// The columns n, u', v' of a frame turned by `degrees` about `axis`; the
// identity for 0.001 degrees or less. The reference direction is Y for an
// axis near X, so the frame never degenerates.
glm::mat3 turnedFrame(const glm::vec3& axis, float degrees);

// Where the ray meets the plane y = 0, or the origin when it runs parallel
// to the plane or away from it.
glm::vec3 boardPoint(const glm::ray& ray);

struct MarkerPlace
{
    const char* name;
    // Multiplies the half size of the stock.
    glm::vec3 signs;
    // Half a turn about X: the markers of the far side look down.
    bool halfTurnAboutX;
};

// The eight corners and the two face centres, in the markers' order.
const std::array<MarkerPlace, 10>& markerPlaces();

} // namespace AxisGizmoFrames
