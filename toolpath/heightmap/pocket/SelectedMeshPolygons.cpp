// Meshes seen from above in the active frame: the triangles of a subtree
// (a STEP model's selected faces only), the floor polygons of a pocket
// level, the outlines of what bounds it and the bottom points of a mesh.
// Every polygon but the bottom points is in segment-pair form.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "geometry/ClipperHelper.h"
#include "toolpath/heightmap/HeightMapServices.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A selected face that the pocket knows as a face of the model: its
// current records hold the face. Such a floor is taken as its convex hull
// unless the caller keeps the face triangles.
bool hasValidSelectedPocketFace(Mesh* mesh)
{
    if (mesh == nullptr || mesh->kind != MeshType::StepModel)
        return false;
    if (!(mesh->pickedFace > 0 || !mesh->selectedFaces.empty()))
        return false;
    // The records are read from the cache just below, so they are brought up to date first, and a
    // mesh whose records cannot be refreshed counts as having no valid face.
    if (!HeightMapServices::get().ensureCurrentStepFaceSignatures(mesh))
        return false;
    for (const StepFaceRecord& r : mesh->stepFaceCache->stepFaceWorldRecords) {
        if (r.faceIndex <= 0)
            continue;
        const std::vector<int32_t>& list = mesh->selectedFaces;
        // A non-empty list decides alone, and the single picked face counts only when the list is
        // empty. With picked face 4 and list {7, 9}, a record for face 4 does not match.
        const bool selected = list.empty()
                                  ? r.faceIndex == mesh->pickedFace
                                  : std::find(list.begin(), list.end(), r.faceIndex) != list.end();
        if (selected)
            return true;
    }
    return false;
}

// Walks the subtree depth first and returns a flat list in which every three points make one
// triangle, seen from above. `box` is extended, not reset, and takes only the corners of triangles
// that were kept. With `toCoordinateFrame` false, both hold the untransformed mesh positions.
std::vector<glm::dvec2> collectPocketTriangles(Scene* scene, Mesh* mesh, glm::AABB& box,
                                               bool toCoordinateFrame)
{
    std::vector<glm::dvec2> out;
    if (mesh == nullptr)
        return out;
    const glm::mat4 inverse = PocketFrame::worldToFrame(scene);
    std::function<void(Mesh*)> visit = [&](Mesh* m) {
        if (PocketFrame::carriesTriangles(m)) {
            const Geometry& g = *m->geometry;
            const glm::mat4 toFrame = inverse * m->worldMatrix;
            const std::vector<glm::vec3>& raw = g.position.data;
            std::vector<glm::vec3> positions;
            positions.reserve(raw.size());
            for (const glm::vec3& p : raw)
                positions.push_back(toCoordinateFrame ? glm::vec3(toFrame * glm::vec4(p, 1.0f))
                                                      : p);
            // Built anew for each mesh, so a child's triangles are judged by a filter of its own
            // and not by the parent's.
            const PocketFrame::TriangleFilter filter(m);
            const std::vector<uint32_t>& idx = g.indices.data;
            for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
                const uint32_t a = idx[k], b = idx[k + 1], c = idx[k + 2];
                // A bad index drops the whole triangle, never a single corner, since callers cut
                // the list into threes.
                if (a >= positions.size() || b >= positions.size() || c >= positions.size())
                    continue;
                if (!filter.keeps(a, b, c))
                    continue;
                for (uint32_t v : {a, b, c}) {
                    box.extend(positions[v]);
                    out.emplace_back(positions[v].x, positions[v].y);
                }
            }
        }
        // Children are visited even when the mesh itself carries no triangles, so a bare group
        // node still yields its parts.
        for (Mesh* child : m->children)
            if (child != nullptr)
                visit(child);
    };
    visit(mesh);
    return out;
}

void sortPocketPolygonsLargestFirst(std::vector<glm::polygon>& polygons)
{
    std::sort(polygons.begin(), polygons.end(), [](const glm::polygon& a, const glm::polygon& b) {
        return PocketFrame::enclosedArea(a) > PocketFrame::enclosedArea(b);
    });
}

} // namespace

// Turns each point triple into a ring, merges the rings and returns the result as segment-pair
// polygons. Empty input gives an empty list.
std::vector<glm::polygon> getPolygonsFromTriangles(const std::vector<glm::dvec2>& triangles,
                                                   bool convexHull, bool sortByArea)
{
    Utility::RingList rings;
    for (std::size_t off = 0; off + 2 < triangles.size(); off += 3)
        rings.push_back({triangles[off], triangles[off + 1], triangles[off + 2]});
    const Utility::ClipperHelper helper;
    Utility::RingList chosen;
    if (!rings.empty()) {
        const Utility::RingList united = helper.unionMeshes(rings, static_cast<int>(rings.size()));
        // The second union runs on the result of the first. Its outcome is also the test for
        // whether the union is usable at all.
        const Utility::RingList cleaned =
            helper.unionMeshes2(united, static_cast<int>(united.size()));
        // The hull is built from the original triangles, not from the union, so it also serves as
        // the fallback when the union comes out empty.
        chosen =
            cleaned.empty() || convexHull ? helper.projectSilhouetteConvexHull(rings) : cleaned;
    }
    std::vector<glm::polygon> out;
    for (const Utility::Ring& ring : chosen)
        if (!ring.empty())
            out.push_back(PocketFrame::segmentPairPolygon(ring));
    if (sortByArea)
        sortPocketPolygonsLargestFirst(out);
    return out;
}

std::vector<glm::dvec2> Pocket3DGenerator::getTrianglesClipper(Mesh* mesh, glm::AABB& box,
                                                               bool toCoordinateFrame)
{
    return collectPocketTriangles(scene, mesh, box, toCoordinateFrame);
}

std::vector<glm::dvec2> Pocket3DGenerator::getTrianglesClipperPositive(Mesh* mesh, glm::AABB& box,
                                                                       bool toCoordinateFrame)
{
    return collectPocketTriangles(scene, mesh, box, toCoordinateFrame);
}

// Adds up the cross products of the selected triangles, which gives a normal weighted by area, and
// tests how far that normal leans out of the horizontal. Large triangles therefore outweigh small
// ones, and a selection whose normals cancel out is not called vertical.
bool Pocket3DGenerator::isNearVerticalStepFace(Mesh* mesh) const
{
    if (!PocketFrame::hasFaceSelection(mesh) || mesh->geometry == nullptr)
        return false;
    const Geometry& g = *mesh->geometry;
    if (g.face_id.data.empty() || g.indices.data.empty())
        return false;
    const glm::mat4 toFrame = PocketFrame::worldToFrame(scene) * mesh->worldMatrix;
    std::vector<glm::vec3> positions;
    positions.reserve(g.position.data.size());
    for (const glm::vec3& p : g.position.data)
        positions.push_back(glm::vec3(toFrame * glm::vec4(p, 1.0f)));
    const PocketFrame::TriangleFilter filter(mesh);
    glm::vec3 sum(0.0f);
    const std::vector<uint32_t>& idx = g.indices.data;
    for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
        const uint32_t a = idx[k], b = idx[k + 1], c = idx[k + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size() ||
            !filter.keeps(a, b, c))
            continue;
        sum += glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
    }
    const float lengthSquared = glm::dot(sum, sum);
    // The limit is on the squared length, so sums shorter than 1e-6 are refused before the
    // division below. The negated comparison refuses NaN as well.
    if (!(lengthSquared >= 1e-12f))
        return false;
    // The ratio is the sine of the face's tilt from vertical, so 0.1 allows about 5.7 degrees. A
    // sum of (3, 4, 0.4) has length 5.02 and ratio 0.08, which passes, while (3, 4, 1) gives 0.196
    // and fails.
    return std::fabs(sum.z) / std::sqrt(lengthSquared) < 0.1f;
}

// Pools the triangles of all the meshes before the union, so touching meshes merge into one
// polygon. The result is sorted largest first.
std::vector<glm::polygon> Pocket3DGenerator::getSelectedMeshesPolygon(std::vector<Mesh*> meshes,
                                                                      glm::AABB& box,
                                                                      bool keepSelectedFaces, bool)
{
    std::vector<glm::dvec2> triangles;
    bool hull = false;
    for (Mesh* mesh : meshes) {
        glm::AABB b;
        const std::vector<glm::dvec2> own = getTrianglesClipperPositive(mesh, b, true);
        // One flag serves the whole set: a single mesh asking for the hull makes the pooled
        // triangles of all the meshes go through it.
        if (hasValidSelectedPocketFace(mesh) && !keepSelectedFaces)
            hull = true;
        else if (own.empty() && isNearVerticalStepFace(mesh))
            hull = true;
        box.extend(b);
        triangles.insert(triangles.end(), own.begin(), own.end());
    }
    return getPolygonsFromTriangles(triangles, hull, true);
}

std::vector<glm::polygon> Pocket3DGenerator::getSelectedMeshesPolygon(std::vector<Mesh*> meshes,
                                                                      float& minZ, float& maxZ)
{
    // The range starts at 0 below and at -1e13 above, so `minZ` is never reported higher than 0.
    // Meshes spanning 2 to 5 give 0 and 5, and an empty list leaves both start values.
    minZ = 0.0f;
    maxZ = -1e13f;
    std::vector<glm::dvec2> triangles;
    bool hull = false;
    for (Mesh* mesh : meshes) {
        glm::AABB b;
        const std::vector<glm::dvec2> own = getTrianglesClipperPositive(mesh, b, true);
        if (hasValidSelectedPocketFace(mesh))
            hull = true;
        else if (own.empty() && isNearVerticalStepFace(mesh))
            hull = true;
        minZ = std::min(minZ, b.min.z);
        maxZ = std::max(maxZ, b.max.z);
        triangles.insert(triangles.end(), own.begin(), own.end());
    }
    // Unsorted, unlike the overload that fills a box: the polygons keep the order the union gave
    // them.
    return getPolygonsFromTriangles(triangles, hull, false);
}

// Unlike getPolygonsFromTriangles, this takes the first union as it is and never falls back to a
// hull, so concave borders and separate pieces survive.
std::vector<glm::polygon>
Pocket3DGenerator::getSelectedMeshesPolygonOutline(std::vector<Mesh*> meshes, glm::AABB& box)
{
    std::vector<glm::dvec2> triangles;
    for (Mesh* mesh : meshes) {
        glm::AABB b;
        const std::vector<glm::dvec2> own = getTrianglesClipper(mesh, b, true);
        box.extend(b);
        triangles.insert(triangles.end(), own.begin(), own.end());
    }
    Utility::RingList rings;
    for (std::size_t off = 0; off + 2 < triangles.size(); off += 3)
        rings.push_back({triangles[off], triangles[off + 1], triangles[off + 2]});
    std::vector<glm::polygon> out;
    if (rings.empty())
        return out;
    const Utility::ClipperHelper helper;
    for (const Utility::Ring& ring : helper.unionMeshes(rings, static_cast<int>(rings.size()))) {
        if (ring.empty())
            continue;
        glm::polygon polygon = PocketFrame::segmentPairPolygon(ring);
        // Slivers left by the union are no outline.
        if (double(PocketFrame::enclosedArea(polygon)) > 0.005)
            out.push_back(std::move(polygon));
    }
    sortPocketPolygonsLargestFirst(out);
    return out;
}

// Collects the mesh's distinct vertices at its lowest height as a plain point list in vertex
// order. It reads all vertices, whatever faces are selected. `box` is written only on success and
// then holds world bounds, although the points are in the active frame.
glm::polygon Pocket3DGenerator::getSelectedMeshesPolygonOnlyMinZ(Mesh* mesh, glm::AABB& box)
{
    if (!PocketFrame::carriesTriangles(mesh))
        return glm::polygon();
    mesh->updateBoundingBox();
    const glm::AABB world = mesh->getWorldBounds();
    const glm::mat4 inverse = PocketFrame::worldToFrame(scene);
    const float reference = (inverse * glm::vec4(world.min, 1.0f)).z;
    const glm::mat4 toFrame = inverse * mesh->worldMatrix;
    std::vector<glm::vec3> kept;
    std::vector<glm::dvec2> points;
    for (const glm::vec3& raw : mesh->geometry->position.data) {
        const glm::vec3 p(toFrame * glm::vec4(raw, 1.0f));
        // Vertices shared by several triangles are often stored more than once. A point within
        // 0.001 of a kept one on every axis is dropped, so (10, 5, 0) and (10.0005, 5, 0) leave
        // one point. Each vertex is compared with all kept points, so the cost grows with their
        // number.
        const bool repeated = std::any_of(kept.begin(), kept.end(), [&p](const glm::vec3& q) {
            return std::fabs(q.x - p.x) <= 0.001f && std::fabs(q.y - p.y) <= 0.001f &&
                   std::fabs(q.z - p.z) <= 0.001f;
        });
        if (repeated || std::fabs(p.z - reference) > 0.001f)
            continue;
        kept.push_back(p);
        points.emplace_back(p.x, p.y);
    }
    if (points.empty())
        return glm::polygon();
    box = world;
    return glm::polygon(points);
}
