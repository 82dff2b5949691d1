#pragma once
// The scene of the older V-carve generator's tests: an active work system
// at the origin, outlines added to the scene and selected, and readers of
// the generator's output meshes.

#include "tests/toolpath/special/SpecialScene.h"
#include "toolpath/special/vcarvegen/VcarveGenerator.h"

#include "scene/AxisGeometry.h"
#include "scene/AxisNodeMesh.h"

#include <vector>

namespace vcarvetest {

struct VcarveScene : brenwick::test::EngineScene
{
    // Adds the outline to the scene and to the selection.
    Mesh* select(Mesh* outline)
    {
        scene.add(outline);
        scene.selectedMeshes.push_back(outline);
        return outline;
    }
    AxisGeometry* output(const VcarveGenerator& generator, size_t k) const
    {
        Mesh* mesh = const_cast<Scene&>(scene).getMeshById(generator.meshIds.at(k));
        return mesh ? dynamic_cast<AxisGeometry*>(mesh->geometry.get()) : nullptr;
    }
};

// A V-bit of 90 degrees (tangent 1) and radius 10, carving 2 deep in steps
// of 1, no final layer.
inline VcarveParam vBit()
{
    VcarveParam p;
    p.toolType = 2;
    p.toolRadius = 10.0f;
    p.halfAngle = 45.0f;
    p.toolAngle = 1.5707963f;
    p.stepDown = 1.0f;
    p.startDepth = 0.0f;
    p.endDepth = 2.0f;
    p.stepOver = 0.5;
    p.singleRing = false;
    return p;
}

// How far inside the axis-aligned rectangle a point lies (negative outside).
inline double insideBy(const glm::vec3& p, double x0, double y0, double x1, double y1)
{
    return std::min(std::min(p.x - x0, x1 - p.x), std::min(p.y - y0, y1 - p.y));
}

} // namespace vcarvetest
