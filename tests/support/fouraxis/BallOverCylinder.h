#pragma once
// The cutter and workpiece the four-axis route, export and retraction tests
// share: a 6 mm ball nose 30 mm long (20 mm of flutes) and the collision
// model of the radius-20 cylinder about the planning z axis (z from 0 to 60),
// built once per facet count.

#include "geometry/ToolGeometry.h"
#include "tests/support/fouraxis/FourAxisShapes.h"
#include "toolpath/fouraxis/collision/ToolCollisionMesh.h"

#include <map>
#include <memory>

namespace brenwick::test::fouraxis {

inline ToolGeometry sixMillimetreBall()
{
    ToolGeometry tool;
    tool.kind = 1;
    tool.tipDiameter = 6.0;
    tool.shankDiameter = 6.0;
    tool.overallLength = 30.0;
    tool.cuttingLength = 20.0;
    return tool;
}

// Called from a test's own thread only (the cache is not guarded).
inline std::shared_ptr<ToolCollision::Mesh> radiusTwentyCylinderMesh(int facets = 360)
{
    static std::map<int, std::shared_ptr<ToolCollision::Mesh>> meshes;
    std::shared_ptr<ToolCollision::Mesh>& mesh = meshes[facets];
    if (!mesh)
        mesh = std::make_shared<ToolCollision::Mesh>(shaftTriangles(cylinderShape(facets)),
                                                     rotaryAxisFrame());
    return mesh;
}

} // namespace brenwick::test::fouraxis
