#pragma once
// How the middle tool leaves the workpiece between two passes it cannot join
// directly: out along its own axis to a safety cylinder round the rotary
// axis, round the cylinder in steps of at most 5 degrees and in again along
// the next pass's axis; or, when tried and the collision model is present,
// lifted only as high as the machine move needs, across and down again when
// every sweep is clear and that route is the shorter.

#include "toolpath/fouraxis/middle/Stage4CollisionContext.h"
#include "toolpath/fouraxis/middle/Stage4Connection.h"

#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace Path4d {

struct Stage4PassIds
{
    std::int32_t machiningRegionId = 0;
    std::int32_t sliceLayer = 0;
    std::int32_t passId = 0;
};

// One connection: the motions out carry the previous pass's ids, those
// across and in the next pass's; all carry the next region's direction group.
struct Stage4CylinderLink
{
    Stage4PassIds previous;
    Stage4PassIds next;
    std::int32_t nextDirectionGroupId = 0;
    glm::dvec3 exitPoint{0.0};
    glm::dvec3 exitDirection{1.0, 0.0, 0.0};
    glm::dvec3 entryPoint{0.0};
    glm::dvec3 entryDirection{1.0, 0.0, 0.0};
};

// Appends one record; the direction is normalised in xy ((1, 0) when it has
// no length) and its z is 0.
void AppendStage4Segment(std::vector<Stage4ConnectedSegment>& out, std::int32_t machiningRegionId,
                         std::int32_t directionGroupId, std::int32_t sliceLayer,
                         std::int32_t passId, bool rapid, const std::string& motion,
                         const glm::dvec3& start, const glm::dvec3& end,
                         const glm::dvec3& direction);

// Where the tool axis from p along the unit xy direction t leaves the
// cylinder of the given radius (z kept); a point the axis cannot reach that
// way goes radially out instead.
glm::dvec3 Stage4CylinderPoint(const glm::dvec3& p, const glm::dvec3& t, double radius);

// Machine X, Y, Z (mm) and A (degrees) of a planning point under a tool
// direction, both first rounded through their six-decimal text, each axis
// then rounded to 1e-5 half away from zero.
glm::dvec4 Stage4MachinePosition(const glm::dvec3& point, const glm::dvec3& direction);

// Appends the motions of one connection to result.segments and counts it.
// The way in (the descent from the cylinder or the lift height onto the
// next pass's entry) is a feed move: the sweeps prove it against the part,
// not against stock the roughing may have left over that entry; the way out
// of cut material and the moves across stay as marked. Throws
// std::runtime_error when the way out or in is longer than the tool length
// L (the validated shank length).
void ConnectStage4ViaSafetyCylinder(Stage4ConnectionResult& result, const Stage4CylinderLink& link,
                                    double radius, double toolLength,
                                    const Stage4ConnectionSettings& settings,
                                    const Stage4CollisionContext& context);

} // namespace Path4d
