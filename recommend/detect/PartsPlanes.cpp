// Faces in the current coordinate system, faces on planes, and the level
// by level comparison of slice contours.
#include "recommend/detect/PartsDetectionor.h"

#include "geometry/ClipperHelper.h"
#include "geometry/clipper2/Clipper2.h"
#include "render/core/Geometry.h"
#include "scene/AxisNodeMesh.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "toolpath/slicing/MeshSlicer.h"

#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>
#include <glm/matrix.hpp>

#include <algorithm>
#include <cmath>

namespace {

// World coordinates times this matrix give coordinates in the scene's current system. Without a
// scene, or when the lookup gives null, the identity leaves them in world coordinates.
glm::mat4 toCurrentFrame(Scene* scene)
{
    if (scene)
        if (AxisNodeMesh* frame = scene->getCoordinateById(scene->currentCoordinateId))
            return glm::inverse(frame->worldMatrix);
    return glm::mat4(1.0f);
}

// Adds the mesh and its descendants to the one map. Each mesh combines `toFrame` with its own
// world matrix, so the recursion hands `toFrame` on unchanged rather than the combined transform.
void addTopology(const Mesh& mesh, const glm::mat4& toFrame, TopoTriangleMap& map)
{
    if (const Geometry* geometry = mesh.geometry) {
        const glm::mat4 transform = toFrame * mesh.worldMatrix;
        const std::vector<glm::vec3>& positions = geometry->position.data;
        // A fresh weld per mesh: points are never shared between meshes.
        std::map<glm::vec3, TvTopoPoint*, WeldLess> weld;
        // Runs parallel to the positions, with a null for each one left out, so that the mesh's
        // indices still address the right entry.
        std::vector<TvTopoPoint*> points;
        points.reserve(positions.size());
        // A position that is not finite gets no point (the weld order needs
        // comparable positions), and its faces are left out.
        for (const glm::vec3& p : positions) {
            const glm::vec3 q(transform * glm::vec4(p, 1.0f));
            const bool finite = std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z);
            points.push_back(finite ? map.pointAt(weld, q) : nullptr);
        }
        const std::vector<uint32_t>& indices = geometry->indices.data;
        // An index past the end gives null just as a point that is not finite does, so the single
        // test below drops both kinds of face.
        auto at = [&](uint32_t i) { return i < points.size() ? points[i] : nullptr; };
        for (size_t k = 0; k + 2 < indices.size(); k += 3) {
            TvTopoPoint* a = at(indices[k]);
            TvTopoPoint* b = at(indices[k + 1]);
            TvTopoPoint* c = at(indices[k + 2]);
            if (a && b && c)
                map.addFace(a, b, c);
        }
    }
    for (const Mesh* child : mesh.children)
        if (child)
            addTopology(*child, toFrame, map);
}

Clipper2Lib::PathD pathOf(const glm::polygon& polygon)
{
    Clipper2Lib::PathD path;
    path.reserve(polygon.points.size());
    for (const glm::dvec2& p : polygon.points)
        path.emplace_back(p.x, p.y);
    return path;
}

} // namespace

TopoTriangleMap PartsDetectionor::getTopoFaces(Scene* scene, const std::vector<Mesh*>& meshes)
{
    TopoTriangleMap map;
    const glm::mat4 toFrame = toCurrentFrame(scene);
    for (const Mesh* mesh : meshes)
        if (mesh)
            addTopology(*mesh, toFrame, map);
    return map;
}

// The keys of the result are addresses inside `planes`, so the caller's list must outlive the
// result and must not be reallocated while the keys are in use. Without planes the topology is
// still filled in.
PlaneFaces PartsDetectionor::getTrianglesOnPlane(Scene* scene, const std::vector<Mesh*>& meshes,
                                                 const std::vector<glm::plane>& planes)
{
    PlaneFaces out;
    // Stored in the result before any face is collected, because the pointers gathered below refer
    // to faces this topology owns.
    out.topology = getTopoFaces(scene, meshes);
    if (planes.empty())
        return out;
    for (TvTopoFace* face : out.topology.faces) {
        const glm::vec3 first = face->halfEdges[0]->from->position;
        for (const glm::plane& plane : planes) {
            // The absolute values let a face match whichever way it points and on either side of
            // the plane. The plane's normal must have unit length for the second test to be a
            // distance: with a plane at z = 10 facing up, a first point at z = 10.6 passes and one
            // at z = 11 does not.
            if (std::abs(glm::dot(face->normal, plane.normal)) >= 0.999f &&
                std::abs(glm::dot(plane.normal, first - plane.point)) < 1.0f) {
                out.faces[&plane].push_back(face);
                // A face is listed once at most, so where planes lie close together their order in
                // the list decides which one gets it.
                break;
            }
        }
    }
    return out;
}

void PartsDetectionor::decideGenerator(Scene*, const std::vector<Mesh*>& meshes)
{
    glm::AABB box;
    for (const Mesh* mesh : meshes)
        if (mesh)
            box.extend(mesh->getLocalBounding());
    const std::vector<glm::plane> planes = {{box.min, {0, -1, 0}}, {box.min, {-1, 0, 0}},
                                            {box.min, {0, 0, -1}}, {box.max, {0, 1, 0}},
                                            {box.max, {1, 0, 0}},  {box.max, {0, 0, 1}}};
    // Nothing uses the bounding planes yet.
    (void)planes;
}

void PartsDetectionor::detectionPartsPlanes(const std::vector<Mesh*>&)
{
}

// Dropping z lets contours from different heights be compared as flat shapes.
glm::polygon PartsDetectionor::transContourToPolygon(const struct Contour& contour)
{
    std::vector<glm::dvec2> points;
    points.reserve(contour.points.size());
    for (const glm::vec3& p : contour.points)
        points.emplace_back(p.x, p.y);
    return glm::polygon(points);
}

// The cheap tests on bounds and area come first, so the clipping runs only for pairs that are
// already close.
bool PartsDetectionor::compareContour(const glm::polygon& p, const glm::polygon& q)
{
    if (!p.bounds.isSimilarTo(q.bounds, 0.01f))
        return false;
    const Clipper2Lib::PathD a = pathOf(p), b = pathOf(q);
    const Utility::ClipperHelper helper;
    if (std::abs(helper.AreaPathD(a) - helper.AreaPathD(b)) > 0.01)
        return false;
    // Two decimal places: the clipper rounds coordinates to 0.01 before it subtracts q from p.
    Clipper2Lib::ClipperD clipper(2);
    clipper.AddSubject({a});
    clipper.AddClip({b});
    Clipper2Lib::PathsD rest;
    clipper.Execute(Clipper2Lib::ClipType::Difference, Clipper2Lib::FillRule::NonZero, rest);
    // Only p outside q is measured, but for simple outlines nearly equal areas bound the other
    // side too, since both leftovers then differ by no more than the areas do. A 10 by 10 square
    // moved by 0.05 along x leaves 0.5 and passes.
    return rest.empty() || std::abs(Clipper2Lib::Area(rest)) < 10.0;
}

bool PartsDetectionor::compareSliceContours(const std::vector<glm::polygon>& a,
                                            const std::vector<glm::polygon>& b)
{
    // Equal counts make the paired indexing below valid; two levels without contours count as
    // alike.
    if (a.size() != b.size())
        return false;
    auto byLowerCorner = [](const glm::polygon& l, const glm::polygon& r) {
        if (std::abs(l.bounds.min.x - r.bounds.min.x) >= 0.001f)
            return l.bounds.min.x < r.bounds.min.x;
        return l.bounds.min.y < r.bounds.min.y;
    };
    // Copies are sorted because the inputs are const, and sliceMesh compares the same reference
    // list with several levels.
    std::vector<glm::polygon> sa = a, sb = b;
    std::stable_sort(sa.begin(), sa.end(), byLowerCorner);
    std::stable_sort(sb.begin(), sb.end(), byLowerCorner);
    for (size_t i = 0; i < sa.size(); ++i)
        if (!compareContour(sa[i], sb[i]))
            return false;
    return true;
}

// Only the first mesh is sliced, without its children being visited here. It needs geometry of its
// own, otherwise nothing happens.
void PartsDetectionor::sliceMesh(const std::vector<Mesh*>& meshes, glm::vec3 direction)
{
    if (meshes.empty() || !meshes.front() || !meshes.front()->geometry)
        return;
    MeshSlicer slicer;
    slicer.setMesh(meshes.front());
    slicer.process(direction, 1.0f, false);
    const auto& levels = slicer.getSliceContours();
    if (levels.empty())
        return;
    auto polygonsOf = [this](const std::vector<struct Contour>& level) {
        std::vector<glm::polygon> polygons;
        for (const struct Contour& c : level)
            polygons.push_back(transContourToPolygon(c));
        return polygons;
    };
    std::vector<std::vector<size_t>> runs{{0}};
    // The reference is the first level of the current run, not the level just before, so slow
    // drift cannot stretch a run. With single contours of areas 100, 100.006 and 100.012, the
    // third differs from the first by 0.012, above the 0.01 limit, and starts a new run although
    // its neighbour is only 0.006 away.
    std::vector<glm::polygon> reference = polygonsOf(levels.front());
    for (size_t d = 1; d < levels.size(); ++d) {
        std::vector<glm::polygon> current = polygonsOf(levels[d]);
        if (compareSliceContours(reference, current)) {
            runs.back().push_back(d);
        } else {
            runs.push_back({d});
            // `current` is not used again in this pass, so its polygons can be moved instead of
            // copied.
            reference = std::move(current);
        }
    }
    // Nothing reads the runs yet.
}
