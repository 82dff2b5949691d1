/*
 * Builds a circle as line chords around a centre at one height; both `setPos` forms store the
 * shape and rebuild through `updateSegments`.
 */
#include "scene/CircleGeometry.h"

#include "geometry/MathConstants.h"
#include "scene/CurveChords.h"

CircleGeometry::CircleGeometry()
{
    drawMode = kLines;
}

void CircleGeometry::setPos(glm::vec2 newCenter, float newRadius, float newZ)
{
    center = newCenter;
    radius = newRadius;
    z = newZ;
    // The chord count follows from the circumference: radius 10 gives a length of about 62.8.
    segments = CurveChords::countFor(static_cast<double>(radius) * Math::kTwoPi);
    updateSegments(segments);
}

void CircleGeometry::setPos(glm::vec2 newCenter, float newRadius, float newZ, int chords)
{
    center = newCenter;
    radius = newRadius;
    z = newZ;
    updateSegments(chords);
}

// `n` is a copy, so clearing `segments` does not disturb a count passed from that field.
void CircleGeometry::updateSegments(int n)
{
    const bool valid = std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(z) &&
                       std::isfinite(radius) && radius > 0.0f;
    segments = 0;
    segments = CurveChords::build(*this, valid, n, [this](float theta) {
        // Centre (5, 5) and radius 2 give (7, 5) at theta 0.
        return glm::vec3(center.x + radius * std::cos(theta), center.y + radius * std::sin(theta),
                         z);
    });
}

Geometry* CircleGeometry::clone() const
{
    // The caller owns the copy.
    auto* copy = new CircleGeometry(*this);
    copy->generate(true, true);
    return copy;
}
