/*
 * Samples an ellipse by angle and hands the points to CurveChords. setPos() picks a chord count
 * from the size, then updateSegments() validates and builds.
 */
#include "scene/EllipseGeometry.h"

#include "geometry/MathConstants.h"
#include "scene/CurveChords.h"

EllipseGeometry::EllipseGeometry()
{
    drawMode = kLines;
}

void EllipseGeometry::setPos(glm::vec2 newCenter, float newRadiusX, float newRadiusY, float newZ)
{
    center = newCenter;
    radiusX = newRadiusX;
    radiusY = newRadiusY;
    z = newZ;
    // Radii 3 and 1 give 12.566 / 0.005, rounded up to 2514 chords. An unusable length gives 0,
    // which build() rejects.
    segments = CurveChords::countFor((static_cast<double>(radiusX) + radiusY) * Math::kPi);
    updateSegments(segments);
}

void EllipseGeometry::updateSegments(int n)
{
    const bool valid = std::isfinite(center.x) && std::isfinite(center.y) && std::isfinite(z) &&
                       std::isfinite(radiusX) && std::isfinite(radiusY) && radiusX > 0.0f &&
                       radiusY > 0.0f;
    // Cleared first because build() throws on invalid values, which would otherwise leave the old
    // count standing.
    segments = 0;
    segments = CurveChords::build(*this, valid, n, [this](float theta) {
        return glm::vec3(center.x + radiusX * std::cos(theta), center.y + radiusY * std::sin(theta),
                         z);
    });
}

Geometry* EllipseGeometry::clone() const
{
    auto* copy = new EllipseGeometry(*this);
    copy->generate(true, true);
    return copy;
}
