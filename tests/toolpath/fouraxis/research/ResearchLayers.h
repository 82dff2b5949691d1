#pragma once
// Layers, atoms, direction arcs and planners for the research planners'
// tests, made in code: atoms placed where a case needs them, each with the
// arc of directions the case gives it.

#include "toolpath/fouraxis/contours/FinishPlanner.h"
#include "toolpath/fouraxis/contours/FourAxisPlanner.h"
#include "toolpath/fouraxis/contours/LayerAtoms.h"
#include "toolpath/fouraxis/contours/MdsSegment.h"

#include "tests/support/fouraxis/ContourPlanners.h"

#include <glm/geometric.hpp>

#include <cmath>
#include <vector>

namespace brenwick::test::fouraxis::research {

constexpr float kStep = 0.0872664675f; // one direction index, 5 degrees

inline float degrees(float d)
{
    return d * 3.14159265f / 180.0f;
}

// The arc holding the given direction indices (consecutive, ascending, may
// pass 71 to 0); every index when none is given.
inline FourAxisContours::DirectionArc arcOf(std::vector<int> indices = {})
{
    FourAxisContours::DirectionArc arc;
    if (indices.empty()) {
        for (int k = 0; k < FourAxisContours::kToolDirectionCount; ++k)
            arc.directions.Set(k);
        arc.width = 6.2831855f;
        return arc;
    }
    for (int k : indices)
        arc.directions.Set(k % FourAxisContours::kToolDirectionCount);
    float start = float(indices.front()) * kStep - 0.5f * kStep;
    if (start < 0.0f)
        start += 6.2831855f;
    arc.start = start;
    arc.width = float(indices.size()) * kStep;
    return arc;
}

// An atom whose contact point is `contact`, its tool point one unit along
// the normal at angle normalDeg, its chord `length` long across the normal.
inline FourAxisContours::ContourAtom atomAt(glm::vec3 contact, float normalDeg, float length = 0.5f)
{
    FourAxisContours::ContourAtom atom;
    const glm::vec3 n(std::cos(degrees(normalDeg)), std::sin(degrees(normalDeg)), 0.0f);
    const glm::vec3 along(-n.y, n.x, 0.0f);
    atom.normal = n;
    atom.contactPoint = contact;
    atom.toolPoint = contact + n;
    atom.startPoint = contact - 0.5f * length * along;
    atom.endPoint = contact + 0.5f * length * along;
    return atom;
}

// n atoms round a circle of the given radius at height z, counter-clockwise
// from angle 0, normals pointing outwards, arcs of every direction.
inline std::vector<FourAxisContours::ContourAtom> circleAtoms(int n, float radius, float z = 0.0f)
{
    std::vector<FourAxisContours::ContourAtom> atoms;
    const float chord = 2.0f * radius * std::sin(3.14159265f / float(n));
    for (int i = 0; i < n; ++i) {
        const float deg = 360.0f * float(i) / float(n);
        atoms.push_back(atomAt(
            {radius * std::cos(degrees(deg)), radius * std::sin(degrees(deg)), z}, deg, chord));
        atoms.back().arcs = {arcOf()};
    }
    return atoms;
}

// The segment of atoms [first, first + count) of contour c (wrapping), each
// with the arc of its atom's directions that point within `spread`
// indices of its normal.
template <typename Segment = FourAxisContours::MdsSegment>
Segment segmentOf(const FourAxisContours::LayerAtoms& layer, int c, int first, int count,
                  int spread = 4)
{
    Segment segment;
    segment.layer = layer.layer;
    segment.contour = c;
    const auto& atoms = layer.contours[std::size_t(c)];
    for (int k = 0; k < count; ++k) {
        const int a = (first + k) % int(atoms.size());
        segment.atoms.push_back(a);
        const float angle =
            std::atan2(atoms[std::size_t(a)].normal.y, atoms[std::size_t(a)].normal.x);
        int centre = int(std::lround(angle / kStep));
        centre = (centre % 72 + 72) % 72;
        std::vector<int> indices;
        for (int d = -spread; d <= spread; ++d)
            indices.push_back((centre + d + 72) % 72);
        FourAxisContours::DirectionArc arc;
        for (int k2 : indices)
            arc.directions.Set(k2);
        float start = float(centre - spread) * kStep - 0.5f * kStep;
        while (start < 0.0f)
            start += 6.2831855f;
        arc.start = start;
        arc.width = float(indices.size()) * kStep;
        segment.arcs.push_back(arc);
    }
    return segment;
}

// A pose at cl whose tool points at angle (radians), unwrapped the same.
inline FourAxisContours::MdsPose poseAt(glm::vec3 cl, float angle, std::int32_t motion = 0)
{
    FourAxisContours::MdsPose p;
    p.motion = motion;
    p.toolPoint = cl;
    p.contactPoint = cl;
    p.angle = angle;
    p.unwrappedAngle = angle;
    p.toolDirection = {std::cos(angle), std::sin(angle), 0.0f};
    return p;
}

// A ball end of tip radius 1 and shank radius 1, 40 mm long.
inline FourAxisContours::PlannerParameters researchParameters()
{
    FourAxisContours::PlannerParameters p = middleParameters(0.5f, 1.0f, 1.0f, 30.0f);
    p.cutting_tool.kind = 1;
    p.cutting_tool.cuttingLength = 40.0;
    p.retract_distance_mm = 5.0f;
    p.direction_smoothing_iterations = 0;
    p.connection_strategy = 0;
    p.requested_slice_direction = {0.0f, 0.0f, 1.0f};
    return p;
}

inline FourAxisContours::PlannerParameters finishResearchParameters()
{
    const FourAxisContours::PlannerParameters m = researchParameters();
    FourAxisContours::PlannerParameters p;
    p.cutting_tool = m.cutting_tool;
    p.collision_tool = m.cutting_tool;
    p.layer_height_mm = m.layer_height_mm;
    p.atomic_spacing_mm = m.atomic_spacing_mm;
    p.tool_tip_radius_mm = m.tool_tip_radius_mm;
    p.tool_shank_radius_mm = m.tool_shank_radius_mm;
    p.tool_length_mm = m.tool_length_mm;
    p.reach_length_mm = m.reach_length_mm;
    p.retract_distance_mm = m.retract_distance_mm;
    p.direction_smoothing_iterations = 0;
    p.connection_strategy = 0;
    p.requested_slice_direction = m.requested_slice_direction;
    return p;
}

} // namespace brenwick::test::fouraxis::research
