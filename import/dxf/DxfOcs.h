#pragma once
// The object coordinate system of a DXF entity: its extrusion direction and
// the format's arbitrary-axis rule for the other two axes. Internal to the
// DXF reader's sources (it includes dime).

#include <dime/util/Linear.h>

#include <glm/vec2.hpp>

#include <cmath>

namespace dxfwrap {

struct OcsBasis
{
    dimeVec3f xAxis, yAxis, zAxis;
};

inline bool isDefaultExtrusion(const dimeVec3f& e)
{
    return std::abs(double(e.x)) < 1e-6 && std::abs(double(e.y)) < 1e-6 &&
           std::abs(double(e.z) - 1.0) < 1e-6;
}

// Whether the entity's plane leans against the top view: its extrusion is
// neither +Z nor -Z, so circles in it are seen as ellipses.
inline bool isTiltedExtrusion(const dimeVec3f& e)
{
    const double length = std::sqrt(double(e.x) * e.x + double(e.y) * e.y + double(e.z) * e.z);
    return !(length > 0.0) || std::sqrt(double(e.x) * e.x + double(e.y) * e.y) > 1e-6 * length;
}

// Whether the entity's plane stands upright to the top view (or has no
// direction at all): seen from above it is a line, whatever it draws.
inline bool isEdgeOnExtrusion(const dimeVec3f& e)
{
    const double length = std::sqrt(double(e.x) * e.x + double(e.y) * e.y + double(e.z) * e.z);
    return !(length > 0.0) || !(std::abs(double(e.z)) > 1e-6 * length);
}

// The arbitrary-axis rule of the format.
inline OcsBasis buildOcsBasis(const dimeVec3f& extrusion)
{
    OcsBasis b;
    b.zAxis = extrusion;
    b.zAxis.normalize();
    const dimeVec3f worldY(0, 1, 0), worldZ(0, 0, 1);
    if (std::abs(b.zAxis.x) < 1.0 / 64 && std::abs(b.zAxis.y) < 1.0 / 64)
        b.xAxis = worldY.cross(b.zAxis);
    else
        b.xAxis = worldZ.cross(b.zAxis);
    b.yAxis = b.zAxis.cross(b.xAxis);
    b.xAxis.normalize();
    b.yAxis.normalize();
    return b;
}

// World X and Y of the OCS point (x, y, z).
inline glm::vec2 ocsToWorld(const OcsBasis& b, double x, double y, double z)
{
    return {static_cast<float>(b.xAxis.x * x + b.yAxis.x * y + b.zAxis.x * z),
            static_cast<float>(b.xAxis.y * x + b.yAxis.y * y + b.zAxis.y * z)};
}

} // namespace dxfwrap
