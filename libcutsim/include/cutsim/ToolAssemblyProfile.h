#pragma once
// What a host says sits above the cutter of one tool: the outlines of the
// stop collar and the spindle, as solids of revolution about the tool axis.
#include <vector>

namespace cutsim {

// One outline point: the distance from the tool tip along the axis, and
// the part's radius there.
struct ProfileSample
{
    float axial = 0.0f;
    float radius = 0.0f;
};

// Valid with at least two samples, all finite, every axial >= 0 and every
// radius > 0, axial never decreasing and increasing at least once; an
// invalid outline counts as no part at all.
using CollisionProfile = std::vector<ProfileSample>;

struct ToolAssemblyProfile
{
    CollisionProfile stopCollar;
    CollisionProfile spindle;
};

} // namespace cutsim
