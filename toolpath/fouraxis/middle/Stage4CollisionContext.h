#pragma once
// Every collision decision of the stage-4 connector: whether a pass can be
// machined without touching the workpiece and whether two poses may be
// joined by a direct move. A flat end of the normal profile is tested
// against the workpiece collision model, every other tool against the
// context's own triangle hierarchy with a stepped model of the tool. Built
// once per connector run and only read afterwards, from many threads.

#include "geometry/ToolGeometry.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"
#include "toolpath/fouraxis/middle/Stage4Pass.h"
#include "toolpath/fouraxis/middle/Stage4TriangleBvh.h"

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

#include <cstddef>
#include <optional>
#include <vector>

namespace Path4d {

// A cylinder of the tool between heights h0 and h1 above the tip, its
// sampled radius less 0.002 mm (never below 0).
struct Stage4ProfileSample
{
    double h0 = 0.0;
    double h1 = 0.0;
    double radius = 0.0;
    double radiusSquared = 0.0;
};

struct Stage4CollisionContext
{
    ToolGeometry tool;
    std::optional<ToolCollision::Mesh> mesh; // present when meshBuilt
    bool meshBuilt = false;
    Stage4TriangleBvh bvh; // empty when meshBuilt
    std::vector<Stage4ProfileSample> profile;
};

// A pose of a direct link, in single precision like the plan it comes from.
struct Stage4LinkPose
{
    glm::vec3 position{0.0f};
    glm::vec2 direction{1.0f, 0.0f};
};

// No triangles build no back end at all: nothing is then clear. The tool's
// std::invalid_argument (from its profile) passes through.
Stage4CollisionContext
BuildStage4CollisionContext(const ToolGeometry& tool,
                            const std::vector<ToolCollision::MeshSlicerTriangle>& triangles);

// segmentsExamined, when given, gains the segments looked at (up to the
// first that is not clear).
bool Stage4PassSweepClear(const Stage4CollisionContext& context, const Stage4Pass& pass,
                          std::size_t* segmentsExamined = nullptr);

// The interior samples of the move, at most step apart and half a degree
// of turn apart (never fewer than one), are tested; the ends are not.
bool Stage4DirectLinkClear(const Stage4LinkPose& from, const Stage4LinkPose& to,
                           const Stage4CollisionContext& context, double step);

// The number of intervals Stage4DirectLinkClear cuts the move into.
std::size_t Stage4DirectLinkSteps(const Stage4LinkPose& from, const Stage4LinkPose& to,
                                  double step);

} // namespace Path4d
