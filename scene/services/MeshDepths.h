#pragma once
// Depths of chosen meshes below the scene's active work frame: positive
// below its origin plane, kNoDepth when nothing was measured and
// kDifferentDepths when the measures disagree (compared exactly). The
// facade and the scheme strategies both measure through these, so they
// agree.

#include <string>
#include <vector>

class AxisNodeMesh;
class Mesh;
class Scene;

namespace meshdepths {

constexpr double kNoDepth = -99999.0;
constexpr double kDifferentDepths = 123456789.0;

// The one depth of `depths`, kDifferentDepths when they differ, kNoDepth
// when there is none.
double common(const std::vector<double>& depths);

// The scene's active coordinate system, or null (also for a null scene).
AxisNodeMesh* activeFrame(Scene* scene);

// The bottom of each mesh's world box below the active frame, as common()
// joins them; ids the scene does not hold and empty boxes are skipped.
double belowActiveFrame(Scene* scene, const std::vector<std::string>& ids);

// How deep a contour around whole models must reach: the depth below the
// active frame of the models' lowest vertex that lies, seen from above,
// inside one of the closed `outlines` or on it (to a hundredth of a mm:
// a wall's foot lies on the outline its top projects to). Outlines are
// line meshes, models the bodies they were drawn around; kNoDepth when no
// vertex lies inside, a mesh is missing or there is no active frame.
double lowestInsideOutlines(Scene* scene, const std::vector<std::string>& models,
                            const std::vector<std::string>& outlines);

// Where a hole's walls meet the part around it: the depth below the active
// frame of the models' highest vertex that lies, seen from above, on the
// edge of one of the `outlines` (to a hundredth of a mm), the rim of the
// holes they outline; kNoDepth as lowestInsideOutlines gives it.
double highestOnOutlines(Scene* scene, const std::vector<std::string>& models,
                         const std::vector<std::string>& outlines);

} // namespace meshdepths
