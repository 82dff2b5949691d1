// Simpler searches for what rises above a pocket level, all judging whole
// meshes by their boxes in the active frame.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/LevelBoxRelations.h"

#include "scene/Mesh.h"

#include <algorithm>

// Keeps a mesh when its box starts at or above the level's floor, ends above it and passes
// strictlyInside; the kept ones go together to getSelectedMeshesPolygon. A flat mesh lying exactly
// on the floor fails the second test.
std::vector<glm::polygon> Pocket3DGenerator::getSelectedMeshesUptoPolygon(std::vector<Mesh*> meshes,
                                                                          glm::AABB level)
{
    std::vector<Mesh*> inner;
    for (Mesh* m : meshes) {
        if (m == nullptr)
            continue;
        const glm::AABB b = getMeshWorldBoundBox(m, true);
        // No tolerance here: a mesh reaching below the floor does not stand
        // on it.
        if (b.min.z >= level.min.z && b.max.z > level.min.z && LevelBox::strictlyInside(b, level))
            inner.push_back(m);
    }
    glm::AABB box;
    return getSelectedMeshesPolygon(inner, box, false, false);
}

// Sorts the meshes into two groups and gives each its own polygon search: those strictly inside
// are returned, those that only touch or cross the footprint replace the contents of outlines.
std::vector<glm::polygon> Pocket3DGenerator::getSelectedMeshesUptoPolygonNew(
    std::vector<Mesh*> meshes, std::vector<Mesh*> excluded, std::vector<glm::polygon>& outlines,
    glm::AABB level)
{
    std::vector<Mesh*> inner;
    std::vector<Mesh*> boundary;
    for (Mesh* m : meshes) {
        // Excluded meshes are matched by pointer, so an equal copy of one is still judged.
        if (m == nullptr || std::find(excluded.begin(), excluded.end(), m) != excluded.end())
            continue;
        const glm::AABB b = getMeshWorldBoundBox(m, true);
        if (!LevelBox::risesAboveFloor(b, level))
            continue;
        if (LevelBox::strictlyInside(b, level)) {
            inner.push_back(m);
            continue;
        }
        // A mesh that matches the level's own footprint is no obstacle at its edge, and neither is
        // a flat sheet lying exactly at the level's top.
        if (LevelBox::sameFootprint(b, level) || LevelBox::nearFootprint(b, level) ||
            (b.min.z == b.max.z && b.min.z == level.max.z))
            continue;
        if (!isMeshRelativeConcaveOrConvex(m, level.min.z))
            continue;
        boundary.push_back(m);
    }
    glm::AABB outlineBox;
    outlines = getSelectedMeshesPolygon(boundary, outlineBox, false, false);
    glm::AABB innerBox;
    return getSelectedMeshesPolygon(inner, innerBox, false, false);
}

// Judges by height alone, with no footprint test. With zLow = -5 a box from -5 to 0 is kept, while
// one from -6 to 0 and a flat one at -5 are dropped. zHigh drops nothing here; it is only handed
// on to the polygon search.
std::vector<glm::polygon> Pocket3DGenerator::getSelectedMeshesUptoPolygon(std::vector<Mesh*> meshes,
                                                                          float zLow, float zHigh)
{
    std::vector<Mesh*> kept;
    for (Mesh* m : meshes) {
        if (m == nullptr)
            continue;
        const glm::AABB b = getMeshWorldBoundBox(m, true);
        if (b.min.z >= zLow && b.max.z > zLow)
            kept.push_back(m);
    }
    float low = zLow;
    float high = zHigh;
    return getSelectedMeshesPolygon(kept, low, high);
}
