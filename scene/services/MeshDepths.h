#pragma once
// Depths of chosen meshes below the scene's active work frame: positive
// below its origin plane, kNoDepth when nothing was measured and
// kDifferentDepths when the measures disagree (compared exactly). The
// facade and the scheme strategies both measure through these, so they
// agree.

#include <string>
#include <vector>

class AxisNodeMesh;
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

} // namespace meshdepths
