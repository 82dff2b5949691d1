#pragma once
// The tool assembly above the cutter: shank, stop collar and spindle as
// solids of revolution measured from the tool tip, the direction of the
// tool axis for an A angle, and the conservative box tests that tell
// whether a part may reach the stock during a move.
#include "cutsim/CNCToolInfo.h"
#include "cutsim/CompressVolume.h"
#include "cutsim/ToolAssemblyProfile.h"

#include <glm/vec3.hpp>

#include <vector>

namespace cutsim {

bool isValidCollisionProfile(const CollisionProfile& profile);

// stopCollar for StopCollar, spindle for Spindle, an empty outline otherwise.
const CollisionProfile& GetAssemblyCollisionProfile(const ToolAssemblyProfile& profile,
                                                    CollisionKind kind);

// Radii and heights of a valid outline; both empty for an invalid one.
void AssemblyProfileToRevolution(const CollisionProfile& profile, std::vector<float>& radii,
                                 std::vector<float>& heights);

// The shank from the end of the flutes up to `length`; empty for a laser, a
// tool without flutes or cutter profile, or a length not above the flutes.
void BuildShankProfile(const CNCToolInfo& tool, std::vector<float>& radii,
                       std::vector<float>& heights, float length, float extraRadius);

// The shank's map on the processor (an empty tool when it has no profile).
Tool BuildShankTool(const CNCToolInfo& tool, int radialSegments, float length, float extraRadius,
                    float cellSize, const glm::vec3& axis);

// Unit direction from the tip towards the spindle: the vertical axis turned
// about X by the angle, or with tiltAxisMode leaning from -Z towards +-Y.
glm::vec3 ToolAxisDirection(float angleDegrees, bool tiltAxisMode);

// Whether the tool above its flutes may touch the stock on a move from
// `from` to `to`, and how far the stock reaches along the axis (`reach`,
// 0 when false).
bool ShankReach(const CNCToolInfo& tool, const glm::vec3& axis, const glm::vec3& from,
                const glm::vec3& to, const CompressVolume& stock, float& reach, float cellSize);

// Whether a profiled part may touch the stock on that move.
bool PartSweepTouchesStock(const CollisionProfile& profile, const glm::vec3& axis,
                           const glm::vec3& from, const glm::vec3& to, const CompressVolume& stock,
                           float cellSize);

} // namespace cutsim
