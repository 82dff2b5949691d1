#pragma once
// Shared pieces of the roughing planner's tests: a mesh record from a
// triangle list, report lines caught for the life of an object, hand-made
// offset layers (square contours about the axis), and roughing components
// joined over four empty slices.

#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/FourAxisReport.h"
#include "toolpath/fouraxis/roughing/CoarsePlanner.h"
#include "toolpath/fouraxis/roughing/RotaryAngles.h"
#include "toolpath/fouraxis/roughing/RoughingComponentConnection.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>

#include <cmath>

#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace brenwick::test::coarse {

inline FourAxisContours::TriangleMesh meshOf(const fouraxis::Triangles& triangles)
{
    FourAxisContours::TriangleMesh mesh;
    mesh.triangles = triangles;
    for (const auto& t : triangles)
        mesh.vertices.insert(mesh.vertices.end(), {t.v0, t.v1, t.v2});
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

// A pose of a roughing component at radius r and angle (radians) about the
// axis, at height z, the tool pointing away from the axis.
inline CoarsePath4d::ToolPose componentPose(int slice, float r, float angle, float z)
{
    CoarsePath4d::ToolPose pose;
    pose.Slice = slice;
    pose.OffsetLevel = 0;
    pose.ToolPosition = pose.ContactPoint = glm::vec3(r * std::cos(angle), r * std::sin(angle), z);
    pose.ToolDirection = glm::vec3(std::cos(angle), std::sin(angle), 0.0f);
    pose.Angle = Path4d::WrapAngle(angle);
    pose.UnwrappedAngle = angle;
    return pose;
}

// Four empty slices 20 .. 23 at heights 0 .. 3 and the assembly that joins
// components over them: safe clearance 2, a 1 mm tip and shank on a 20 mm
// tool, stock radius 10.
struct ComponentAssembly
{
    CoarsePath4d::RoughingPlanningResult result;
    CoarsePath4d::RoughingPlannerParameters planner;
    CoarsePath4d::RoughingAssembly assembly;

    explicit ComponentAssembly(CoarsePath4d::RoughingStrategyKind strategy)
    {
        for (int s = 0; s < 4; ++s) {
            result.Layers.emplace_back();
            result.Layers.back().Slice = 20 + s;
            result.Layers.back().Height = float(s);
        }
        planner.RoughingStrategy = strategy;
        planner.RoughingSafeClearance = 2.0f;
        planner.ToolTipRadius = planner.ToolShankRadius = 1.0f;
        planner.ToolLength = 20.0f;
        assembly.Result = &result;
        assembly.Planner = &planner;
        assembly.Transfers = &planner;
        assembly.StockRadius = 10.0f;
    }
    ComponentAssembly(const ComponentAssembly&) = delete;
    ComponentAssembly& operator=(const ComponentAssembly&) = delete;
};

// A program or summary text with the lines that report times or the thread
// count masked, so that two runs compare line by line.
inline std::string maskedTimes(const std::string& text)
{
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.find("seconds: ") != std::string::npos || line.rfind("; OpenMP workers", 0) == 0)
            line = line.substr(0, line.find(':')) + ": (masked)";
        out += line + '\n';
    }
    return out;
}

} // namespace brenwick::test::coarse
