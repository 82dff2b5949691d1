// Booleans of line-mesh outlines: unions, subtractions, the merging of
// crossing outlines, and the union preview of the developer panel.

#include "toolpath/engine/PathGenerator.h"

#include "toolpath/engine/ContourSources.h"
#include "toolpath/engine/OpenRing.h"

#include "geometry/DisjointSets.h"
#include "scene/AxisGeometry.h"
#include "scene/GCodeGeometry.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/GCodeMaterial.h"
#include "render/core/MeshBasicMaterial.h"

#include <algorithm>
#include <set>
#include <utility>

namespace {

using Utility::Ring;
using Utility::RingList;

// Lays the ring's points out in order at z = 0, then adds the last point once more and the first
// one after it, so a ring A, B, C becomes A, B, C, C, A. Fewer than two points give an empty list,
// which the callers read as "build no mesh".
std::vector<glm::vec3> closedVertices(const Ring& ring)
{
    std::vector<glm::vec3> v;
    if (ring.size() < 2)
        return v;
    for (const glm::dvec2& p : ring)
        v.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    v.push_back(v.back());
    v.push_back(v.front());
    return v;
}

// Keeps one vertex for each distinct place in the ring's own order and adds no closing vertices:
// A, B, C, A becomes A, B, C. Only an empty ring gives an empty list here.
std::vector<glm::vec3> openVertices(const Ring& ring)
{
    std::vector<glm::vec3> v;
    for (const glm::dvec2& p : openRingForm(ring))
        v.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y), 0.0f);
    return v;
}

// A new white line mesh, not in any scene.
Mesh* mergedOutline(const std::vector<glm::vec3>& vertices)
{
    // Geometry, material and mesh are all plain allocations. The mesh reaches the caller unowned,
    // so whoever receives it must put it in a scene or delete it.
    auto* geometry = new AxisGeometry(vertices, glm::vec3(1.0f));
    geometry->updateVBO();
    auto* mesh =
        new Mesh(geometry, new MeshBasicMaterial(glm::vec3(1.0f), std::string()), MeshType::Model);
    // The mesh is built as a Model and then marked Vector2D, the kind the containment test asks
    // for; without it a merged outline would take no part in later nesting or crossing tests.
    mesh->kind = MeshType::Vector2D;
    return mesh;
}

// Gives exactly one ring for each mesh, in the order of the list. Callers that pass a count of
// leading rings to the clipper depend on this, so a mesh must not be skipped here.
RingList outlines(PathGenerator& generator, const std::vector<Mesh*>& meshes, bool toCoordinate)
{
    RingList rings;
    for (Mesh* mesh : meshes)
        rings.push_back(generator.getLineClipper(mesh, toCoordinate).points);
    return rings;
}

// The set of crossing outlines each outline belongs to, named by its
// smallest index. The pairwise tests run in parallel; the sets are joined
// afterwards in pair order, so they never depend on the thread count.
std::vector<int> crossingSets(PathGenerator& generator, const std::vector<Mesh*>& meshes)
{
    const int n = static_cast<int>(meshes.size());
    std::vector<std::vector<int>> crossing(meshes.size());
#pragma omp parallel for schedule(static)
    // Each turn of the loop writes only its own list crossing[i], so the threads share no
    // container they write to and need no lock. Only pairs with j above i are tried, as crossing
    // is mutual.
    for (int i = 0; i < n; ++i)
        for (int j = i + 1; j < n; ++j)
            if (generator.contain2D(meshes[i], meshes[j], true).first == -1)
                crossing[i].push_back(j);

    geometry::BasicDisjointSets<int> sets(meshes.size());
    // Joining is transitive: if 0 crosses 2 and 2 crosses 3, the roots of four outlines come out
    // as 0, 1, 0, 0, although 0 and 3 never meet.
    for (int i = 0; i < n; ++i)
        for (int j : crossing[i])
            sets.joinUnderLowest(i, j);
    std::vector<int> root(meshes.size());
    for (int i = 0; i < n; ++i)
        root[i] = sets.root(i);
    return root;
}

} // namespace

// Merges the given outlines without testing whether they cross; meshesUnion does that first and
// calls this once for each crossing set. The inputs stay as they are, and the new meshes have no
// parent yet.
std::vector<Mesh*> PathGenerator::unionTheseInteresectedMeshes(const std::vector<Mesh*>& meshes)
{
    std::vector<Mesh*> made;
    for (const Ring& ring : clipperHelper->unionMeshes(outlines(*this, meshes, false), false)) {
        const std::vector<glm::vec3> vertices = closedVertices(ring);
        if (!vertices.empty())
            made.push_back(mergedOutline(vertices));
    }
    return made;
}

std::vector<Mesh*> PathGenerator::subtractMesh(const std::vector<Mesh*>& kept,
                                               const std::vector<Mesh*>& cut)
{
    // The kept rings must come before the cut ones, because the clipper is told only how many
    // rings lead the list. With two kept and three cut outlines it gets five rings and the count
    // 2.
    RingList rings = outlines(*this, kept, false);
    const RingList cutRings = outlines(*this, cut, false);
    rings.insert(rings.end(), cutRings.begin(), cutRings.end());
    std::vector<Mesh*> made;
    for (const Ring& ring : clipperHelper->unionMeshes(rings, static_cast<int>(kept.size()))) {
        const std::vector<glm::vec3> vertices = openVertices(ring);
        if (!vertices.empty())
            made.push_back(mergedOutline(vertices));
    }
    return made;
}

std::vector<Mesh*> PathGenerator::meshesUnionAll(const std::vector<Mesh*>& first,
                                                 const std::vector<Mesh*>& second)
{
    for (Mesh* mesh : second)
        if (mesh)
            mesh->updateBoundingBox();
    for (Mesh* mesh : first)
        if (mesh)
            mesh->updateBoundingBox();
    std::vector<Mesh*> ordered;
    // A mesh named in both lists is left out here, so it enters the clipper only at its place in
    // the second list.
    for (Mesh* mesh : first)
        if (std::find(second.begin(), second.end(), mesh) == second.end())
            ordered.push_back(mesh);
    ordered.insert(ordered.end(), second.begin(), second.end());
    std::vector<Mesh*> made;
    for (const Ring& ring : clipperHelper->unionMeshes(outlines(*this, ordered, false),
                                                       static_cast<int>(first.size()))) {
        const std::vector<glm::vec3> vertices = closedVertices(ring);
        if (!vertices.empty())
            made.push_back(mergedOutline(vertices));
    }
    return made;
}

// Sorts the outlines into crossing sets and merges each set of two or more; an outline that
// crosses nothing is returned as the same mesh, not as a copy. The result therefore mixes old and
// new pointers, and a caller must not delete the inputs wholesale afterwards.
std::vector<Mesh*> PathGenerator::meshesUnion(const std::vector<Mesh*>& meshes, bool destroy)
{
    for (Mesh* mesh : meshes)
        if (mesh)
            mesh->updateBoundingBox();
    const std::vector<int> root = crossingSets(*this, meshes);
    std::vector<std::vector<int>> members(meshes.size());
    // Indices are added in rising order, so the first member of a set is the one that names it,
    // and the sets come out in the order of their first outlines.
    for (std::size_t i = 0; i < meshes.size(); ++i)
        members[root[i]].push_back(static_cast<int>(i));

    std::vector<Mesh*> result;
    std::set<Mesh*> destroyed;
    for (std::size_t i = 0; i < meshes.size(); ++i) {
        // Each set is handled once, at the index that is its own root; the other members were
        // gathered under it above.
        if (root[i] != static_cast<int>(i))
            continue;
        if (members[i].size() < 2) {
            result.push_back(meshes[i]);
            continue;
        }
        std::vector<Mesh*> group;
        for (int m : members[i])
            group.push_back(meshes[m]);
        Mesh* first = group.front();
        for (Mesh* merged : unionTheseInteresectedMeshes(group)) {
            // Only the pointer to the parent is set, so that syncTransform can work with it; the
            // merged mesh is not entered in the parent's or the scene's own lists here.
            merged->parent = first->parent;
            if (merged->parent)
                merged->syncTransform();
            merged->markBoundsDirty();
            result.push_back(merged);
        }
        if (!destroy)
            continue;
        // Starts at 1, so the first mesh of a set outlives the call even when destroy is set.
        for (std::size_t m = 1; m < group.size(); ++m) {
            if (group[m] == first || !destroyed.insert(group[m]).second)
                continue; // listed twice
            // The scene may still hold it: take it out before it goes.
            if (scene)
                scene->remove(group[m]);
            else if (group[m]->parent)
                group[m]->parent->remove(group[m]);
            delete group[m];
        }
    }
    return result;
}

void PathGenerator::mesh_union(const std::vector<Mesh*>& meshes, int positiveCount)
{
    if (!MeshContours::activeCoordinateInverse(scene))
        return;
    // A count of 0 stands for all of the meshes, which makes the preview a plain union.
    const int count = positiveCount == 0 ? static_cast<int>(meshes.size()) : positiveCount;
    std::vector<glm::vec3> vertices;
    for (const Ring& ring : clipperHelper->unionMeshes(outlines(*this, meshes, true), count)) {
        const std::vector<glm::vec3> v = closedVertices(ring);
        vertices.insert(vertices.end(), v.begin(), v.end());
    }
    // All rings share one mesh with one cyan colour for each vertex. An empty result still adds a
    // mesh to the scene, with empty geometry.
    GCodeGeometry* geometry =
        vertices.empty() ? new GCodeGeometry()
                         : new GCodeGeometry(vertices, std::vector<glm::vec3>(vertices.size(),
                                                                              {0.0f, 1.0f, 1.0f}));
    geometry->updateVBO();
    auto* mesh = new Mesh(geometry, new GCodeMaterial(), MeshType::Model);
    mesh->kind = MeshType::Toolpath;
    mesh->name = "gcode_test";
    scene->addToCoordinate(mesh);
}
