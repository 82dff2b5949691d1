#pragma once
// Slices, contours and tool poses made in code for the rest planner's tests,
// all in the planning frame (the rotary axis is Z).

#include "geometry/clipper2/Clipper2Core.h"
#include "toolpath/fouraxis/rest/RestPlanningResult.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"

#include <glm/common.hpp>
#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace brenwick::test::rest {

using Path4d::PoseMotion;
using Path4d::ToolpathKind;
using Path4d::ToolPose;

inline std::vector<glm::vec2> ringOutline(float radius, int n = 360)
{
    std::vector<glm::vec2> points;
    for (int i = 0; i < n; ++i) {
        const float a = float(i) * Math::kTwoPiF / float(n);
        points.emplace_back(radius * std::cos(a), radius * std::sin(a));
    }
    return points;
}

// An axis-aligned rectangle, counter-clockwise.
inline std::vector<glm::vec2> boxOutline(float x0, float y0, float x1, float y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

// The closed outline as contour pieces at height z, one per edge, each with
// its midpoint as surface point.
inline std::vector<Path4d::AtomicSegment> contourPieces(const std::vector<glm::vec2>& outline,
                                                        float z)
{
    std::vector<Path4d::AtomicSegment> pieces;
    for (std::size_t i = 0; i < outline.size(); ++i) {
        Path4d::AtomicSegment s;
        s.Start = glm::vec3(outline[i], z);
        s.End = glm::vec3(outline[(i + 1) % outline.size()], z);
        s.BoundsMin = glm::min(s.Start, s.End);
        s.BoundsMax = glm::max(s.Start, s.End);
        s.SurfacePoint = 0.5f * (s.Start + s.End);
        pieces.push_back(s);
    }
    return pieces;
}

inline Path4d::RoughingLayer sliceLayer(int slice, float z,
                                        const std::vector<std::vector<glm::vec2>>& outlines)
{
    Path4d::RoughingLayer layer;
    layer.Slice = slice;
    layer.Height = z;
    for (const auto& outline : outlines)
        layer.Contours.push_back(contourPieces(outline, z));
    return layer;
}

inline ToolPose pose(int slice, glm::vec3 position, glm::vec3 direction = {1, 0, 0},
                     PoseMotion motion = PoseMotion::Cut,
                     ToolpathKind kind = ToolpathKind::Finishing, int loop = -1)
{
    ToolPose p;
    p.Slice = slice;
    p.OffsetLevel = loop;
    p.Motion = motion;
    p.Kind = kind;
    p.ToolPosition = p.ContactPoint = position;
    p.ToolDirection = direction;
    p.Angle = p.UnwrappedAngle = std::atan2(direction.y, direction.x);
    return p;
}

// Finishing cuts round the closed outline at height z, `perEdge` poses per
// edge, closing on the first point, the tool along the outward normal of a
// counter-clockwise outline.
inline std::vector<ToolPose> finishingLoop(int slice, const std::vector<glm::vec2>& outline,
                                           float z, int perEdge = 1)
{
    std::vector<ToolPose> poses;
    const std::size_t n = outline.size();
    for (std::size_t i = 0; i <= n; ++i) {
        const glm::vec2 a = outline[i % n];
        const glm::vec2 b = outline[(i + 1) % n];
        const glm::vec2 d = b - a;
        const float length = std::hypot(d.x, d.y);
        const glm::vec3 normal(d.y / length, -d.x / length, 0.0f);
        for (int k = 0; k < (i == n ? 1 : perEdge); ++k) {
            const glm::vec2 p = a + (float(k) / float(perEdge)) * d;
            poses.push_back(pose(slice, glm::vec3(p, z), normal));
        }
    }
    return poses;
}

// The same rectangle as a Clipper path.
inline Clipper2Lib::PathD boxPath(double x0, double y0, double x1, double y1)
{
    return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
}

inline std::string readText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace brenwick::test::rest
