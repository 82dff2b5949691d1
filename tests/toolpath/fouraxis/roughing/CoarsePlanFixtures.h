#pragma once
// Shared pieces of the roughing planner's tests: a mesh record from a
// triangle list, report lines caught for the life of an object, and
// hand-made offset layers (square contours about the axis).

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <string>
#include <utility>
#include <vector>

namespace brenwick::test::coarse {

inline CoarsePath4d::TriangleMesh meshOf(const fouraxis::Triangles& triangles)
{
    CoarsePath4d::TriangleMesh mesh;
    mesh.Triangles = triangles;
    for (const auto& t : triangles)
        mesh.Vertices.insert(mesh.Vertices.end(), {t.v0, t.v1, t.v2});
    return mesh;
}

class CaughtReports
{
public:
    CaughtReports()
    {
        previous_ =
            FourAxis::SetReportSink([this](FourAxis::ReportStream stream, const std::string& text) {
                lines.push_back({stream, text});
            });
    }
    ~CaughtReports() { FourAxis::SetReportSink(previous_); }
    CaughtReports(const CaughtReports&) = delete;
    CaughtReports& operator=(const CaughtReports&) = delete;

    // The first line of the stream that starts with prefix, or "".
    std::string startingWith(const std::string& prefix,
                             FourAxis::ReportStream stream = FourAxis::ReportStream::Output) const
    {
        for (const auto& [s, text] : lines)
            if (s == stream && text.rfind(prefix, 0) == 0)
                return text;
        return {};
    }

    std::vector<std::pair<FourAxis::ReportStream, std::string>> lines;

private:
    FourAxis::ReportSink previous_;
};

// A square contour of half side h about the axis at height z, counter-
// clockwise, cut into pieces of length step, each offset outwards by
// offset (its tool centre) with the outward normal.
inline std::vector<CoarsePath4d::AtomicSegment> squareContour(float h, float z, float step,
                                                              float offset)
{
    std::vector<CoarsePath4d::AtomicSegment> pieces;
    const glm::vec3 corners[] = {{-h, -h, z}, {h, -h, z}, {h, h, z}, {-h, h, z}};
    for (int side = 0; side < 4; ++side) {
        const glm::vec3 a = corners[side];
        const glm::vec3 b = corners[(side + 1) % 4];
        const glm::vec3 along = glm::normalize(b - a);
        const glm::vec3 normal(along.y, -along.x, 0.0f);
        const int n = int(glm::length(b - a) / step + 0.5f);
        for (int k = 0; k < n; ++k) {
            CoarsePath4d::AtomicSegment s;
            s.Start = a + float(k) * step * along;
            s.End = a + float(k + 1) * step * along;
            s.BoundsMin = glm::min(s.Start, s.End);
            s.BoundsMax = glm::max(s.Start, s.End);
            s.SurfacePoint = 0.5f * (s.Start + s.End);
            s.CentrePoint = s.SurfacePoint + offset * normal;
            s.Normal = normal;
            pieces.push_back(s);
        }
    }
    return pieces;
}

inline CoarsePath4d::RoughingLayer squareLayer(std::int32_t slice, float z, float h = 10.0f,
                                               float step = 1.0f, float offset = 0.2f)
{
    CoarsePath4d::RoughingLayer layer;
    layer.Slice = slice;
    layer.Height = z;
    layer.Contours.push_back(squareContour(h, z, step, offset));
    return layer;
}

// A finishing pose at p whose tool points along angle (planning X-Y).
inline CoarsePath4d::ToolPose
finishingPose(std::int32_t slice, const glm::vec3& p, float angle,
              CoarsePath4d::PoseMotion motion = CoarsePath4d::PoseMotion::Cut)
{
    CoarsePath4d::ToolPose pose;
    pose.Slice = slice;
    pose.Motion = motion;
    pose.Kind = CoarsePath4d::ToolpathKind::Finishing;
    pose.ContactPoint = pose.ToolPosition = p;
    pose.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
    pose.Angle = angle;
    pose.UnwrappedAngle = angle;
    return pose;
}

} // namespace brenwick::test::coarse
