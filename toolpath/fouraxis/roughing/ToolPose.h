#pragma once
// One tool pose of the four-axis roughing and rest planners, in the planning
// frame (the rotary axis is +Z). Every pose list of both planners is a vector
// of it; the rest planner names the same record Path4d::ToolPose.

#include <glm/vec3.hpp>

#include <cstdint>

namespace CoarsePath4d {

enum class PoseMotion : std::int32_t { Cut = 0, Transfer = 1, Retract = 2 };

enum class ToolpathKind : std::int32_t { Roughing = 0, Finishing = 1 };

struct ToolPose
{
    std::int32_t Slice = 0;
    // -1 when not set. Slice loops: 0 for the stock loop, 1, 2, ... for the
    // offset loops; axial roughing: the radius layer.
    std::int32_t OffsetLevel = -1;
    PoseMotion Motion = PoseMotion::Cut;
    ToolpathKind Kind = ToolpathKind::Roughing;
    glm::vec3 ContactPoint{0.0f};
    // Centre of the tool's spherical tip, where the tool axis starts.
    glm::vec3 ToolPosition{0.0f};
    // Unit tool axis from the tip towards the spindle.
    glm::vec3 ToolDirection{0.0f};
    // Direction angle about +Z, radians, in [0, 2 pi).
    float Angle = 0.0f;
    // Continuous along a path: consecutive poses differ by the shortest turn.
    float UnwrappedAngle = 0.0f;
    // Nonzero on a pose of an endpoint connection; merges keep such poses.
    std::uint8_t EndpointConnection = 0;
    // A cut whose move plunges from a transfer into stock: written at the
    // tool's plunge feed where it has one.
    bool Plunge = false;
};

} // namespace CoarsePath4d

namespace Path4d {
using CoarsePath4d::PoseMotion;
using CoarsePath4d::ToolpathKind;
using CoarsePath4d::ToolPose;
} // namespace Path4d
