// PathGenerator's planar tests on line meshes and its filled regions.
#include "toolpath/engine/FilledRegions.h"
#include "toolpath/engine/OutlineContainment.h"
#include "toolpath/engine/PathGenerator.h"
#include "toolpath/engine/PlanarTests.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

using namespace OffsetEngine;

namespace {

// Both meshes exist, are line meshes and hold at least three vertices.
bool comparableOutlines(const Mesh* a, const Mesh* b)
{
    // The null test stands first in the chain, so kind and geometry are read only from a mesh that
    // exists.
    for (const Mesh* m : {a, b})
        if (m == nullptr || m->kind != MeshType::Vector2D || m->geometry == nullptr ||
            m->geometry->position.data.size() < 3)
            return false;
    return true;
}

} // namespace

// Answers -1 for world boxes that meet and 0 otherwise, never 1, so a caller must not test for a
// positive value. Zero also stands for a pair that cannot be compared.
int PathGenerator::boxIntersect(Mesh* a, Mesh* b)
{
    if (!comparableOutlines(a, b))
        return 0;
    return a->getWorldBounds().intersect(b->getWorldBounds()) == 1 ? -1 : 0;
}

double PathGenerator::signedArea(const std::vector<std::array<double, 2>>& points)
{
    // The namespace has to be spelled out: inside this member the bare name finds the member
    // itself, and the call would recurse without end.
    return OffsetEngine::signedArea(points);
}

bool PathGenerator::pointInPoly(const std::array<double, 2>& point,
                                const std::vector<std::array<double, 2>>& points)
{
    return OffsetEngine::pointInPoly(point, points);
}

std::pair<int, float> PathGenerator::contain2D(Mesh* a, Mesh* b, bool world)
{
    return MeshContours::outlineContainment(a, b, world);
}

// The unnamed bool has no effect on the result; only the shapes, precision and parityModulus reach
// the builder.
Mesh* PathGenerator::buildFilledMeshesFromShapes(const std::vector<std::vector<glm::vec3>>& shapes,
                                                 int precision, bool, int parityModulus)
{
    return buildFilledRegions(shapes, precision, parityModulus);
}
