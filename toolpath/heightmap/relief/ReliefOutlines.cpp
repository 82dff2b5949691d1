// Relief outlines from the models' triangles: the corner collectors, the
// boundary loops of the triangles that face one way, and the outline
// builders that unite those loops and keep the outermost outlines.
#include "toolpath/heightmap/ReliefGenerator.h"
#include "toolpath/heightmap/engine/SceneFrame.h"
#include "toolpath/heightmap/relief/BoundaryLoopTracer.h"
#include "toolpath/heightmap/relief/ModelTopDepth.h"
#include "toolpath/heightmap/relief/ReliefRegionForms.h"

#include "geometry/ClipperHelper.h"
#include "geometry/clipper2/Clipper2.h"
#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/mat4x4.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

bool contributes(const Mesh* mesh)
{
    return (mesh->kind & (MeshType::Model | MeshType::StepModel)) != 0 && mesh->geometry;
}

std::vector<glm::vec3> framedVertices(const Mesh& mesh, const glm::mat4& inverseCoordinate,
                                      bool transform)
{
    const std::vector<glm::vec3>& raw = mesh.geometry->position.data;
    if (!transform)
        return raw;
    const glm::mat4 m = inverseCoordinate * mesh.worldMatrix;
    std::vector<glm::vec3> out;
    out.reserve(raw.size());
    for (const glm::vec3& v : raw)
        out.emplace_back(m * glm::vec4(v, 1.0f));
    return out;
}

// Calls `visit` on every contributing mesh of the tree, a mesh before its
// children, children in order.
void walkModels(Mesh* root, const std::function<void(Mesh&)>& visit)
{
    std::vector<Mesh*> stack{root};
    while (!stack.empty()) {
        Mesh* mesh = stack.back();
        stack.pop_back();
        if (!mesh)
            continue;
        if (contributes(mesh))
            visit(*mesh);
        for (auto child = mesh->children.rbegin(); child != mesh->children.rend(); ++child)
            stack.push_back(*child);
    }
}

// Whether the STEP model's face selection keeps the triangle of these
// three corners; meshes without a selection keep everything.
struct FaceFilter
{
    explicit FaceFilter(const Mesh& mesh)
        : mesh(mesh),
          active(mesh.kind == MeshType::StepModel && !mesh.geometry->face_id.data.empty() &&
                 (mesh.pickedFace != -1 || !mesh.selectedFaces.empty()))
    {
    }
    bool keeps(uint32_t a, uint32_t b, uint32_t c) const
    {
        if (!active)
            return true;
        const std::vector<float>& faces = mesh.geometry->face_id.data;
        const auto faceOf = [&faces](uint32_t i) { return i < faces.size() ? int(faces[i]) : -1; };
        const auto selected = [this](int face) {
            if (mesh.selectedFaces.empty())
                return face == mesh.pickedFace;
            return std::find(mesh.selectedFaces.begin(), mesh.selectedFaces.end(), face) !=
                   mesh.selectedFaces.end();
        };
        return selected(faceOf(a)) && selected(faceOf(b)) && selected(faceOf(c));
    }
    const Mesh& mesh;
    bool active;
};

Clipper2Lib::PathD pathOfLoop(const std::vector<glm::dvec3>& loop)
{
    Clipper2Lib::PathD path;
    path.reserve(loop.size());
    for (const glm::dvec3& p : loop)
        path.push_back({p.x, p.y});
    return path;
}

// The models' triangles in the scene's active coordinate system, every
// three corners one.
std::vector<glm::vec3> framedTriangles(Scene* scene, const std::vector<Mesh*>& meshes)
{
    const glm::mat4 inverseCoordinate = fbvh::worldToCoordinate(scene);
    std::vector<glm::vec3> corners;
    for (Mesh* selected : meshes)
        walkModels(selected, [&](Mesh& m) {
            const std::vector<glm::vec3> v = framedVertices(m, inverseCoordinate, true);
            const std::vector<uint32_t>& idx = m.geometry->indices.data;
            for (std::size_t i = 0; i + 2 < idx.size(); i += 3)
                if (idx[i] < v.size() && idx[i + 1] < v.size() && idx[i + 2] < v.size())
                    corners.insert(corners.end(), {v[idx[i]], v[idx[i + 1]], v[idx[i + 2]]});
        });
    return corners;
}

// A gap of less than this (mm^2) holds no cutter's tip: a 1 mm ball's
// footprint is 0.8 mm^2.
constexpr double kLeastGapArea = 1.0;

// The area the outlines (edge-pair form) cover together, each counted
// whatever its winding.
double areaOf(const std::vector<glm::polygon>& outlines)
{
    double area = 0.0;
    for (const glm::polygon& outline : outlines) {
        Clipper2Lib::PathD path;
        for (const glm::dvec2& p : relief::edgeStarts(outline))
            path.emplace_back(p.x, p.y);
        area += std::abs(Clipper2Lib::Area(path));
    }
    return area;
}

} // namespace

std::vector<glm::polygon>
ReliefGenerator::closedOverNarrowGaps(const std::vector<glm::polygon>& outlines)
{
    Clipper2Lib::PathsD paths;
    for (const glm::polygon& outline : outlines) {
        Clipper2Lib::PathD path;
        for (const glm::dvec2& p : relief::edgeStarts(outline))
            path.emplace_back(p.x, p.y);
        // Counter-clockwise, so that the outward offset grows it.
        if (Clipper2Lib::Area(path) < 0.0)
            std::reverse(path.begin(), path.end());
        if (path.size() >= 3)
            paths.push_back(std::move(path));
    }
    if (paths.empty())
        return outlines;
    const double half = 0.5 * kNarrowGap;
    Clipper2Lib::PathsD closed;
    try {
        // Mitred, so that a corner the closing does not fill comes back
        // sharp: a convex outline closes onto itself.
        closed = Clipper2Lib::InflatePaths(
            Clipper2Lib::InflatePaths(paths, half, Clipper2Lib::JoinType::Miter,
                                      Clipper2Lib::EndType::Polygon),
            -half, Clipper2Lib::JoinType::Miter, Clipper2Lib::EndType::Polygon);
    } catch (const std::exception&) {
        return outlines; // beyond the offset's range: carved as it stands
    }
    // The outlines themselves are kept whole where the offsets round them.
    Clipper2Lib::PathsD united;
    Clipper2Lib::ClipperD clipper(2);
    clipper.AddSubject(closed);
    clipper.AddSubject(paths);
    if (!clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united))
        return outlines;
    closed = std::move(united);
    std::vector<glm::polygon> out;
    for (const Clipper2Lib::PathD& path : closed) {
        if (Clipper2Lib::Area(path) < relief::kMinRegionArea)
            continue; // a hole of the union, or a sliver
        std::vector<glm::dvec2> ring;
        for (const Clipper2Lib::PointD& p : path)
            ring.emplace_back(p.x, p.y);
        out.push_back(relief::edgePairPolygon(ring));
    }
    // Where nothing closes, the outlines stand as they were made.
    if (out.empty() || areaOf(out) <= areaOf(outlines) + kLeastGapArea)
        return outlines;
    return out;
}

float ReliefGenerator::modelFloor(Mesh* mesh, float fallback) const
{
    // A prism's walls and underside face no way up, yet a bore through it
    // or a notch in its side goes down to its foot: the floor is the
    // lowest corner of the whole model, not of the faces seen from above.
    const std::vector<glm::vec3> corners = framedTriangles(scene, {mesh});
    if (corners.empty())
        return fallback;
    float lowest = corners.front().z;
    for (const glm::vec3& corner : corners)
        lowest = std::min(lowest, corner.z);
    return lowest;
}

std::optional<float> ReliefGenerator::lowestModelTop() const
{
    return relieftop::lowestTop(framedTriangles(scene, selectedMeshes));
}

std::optional<float> ReliefGenerator::lowestReach(const std::vector<Mesh*>& meshes,
                                                  std::optional<float> lastLayerDepth)
{
    std::optional<float> lowest;
    for (Mesh* mesh : meshes) {
        // Each model is carved as its own region down to its own floor,
        // as the passes take them.
        glm::AABB region;
        const std::vector<glm::polygon> outlines =
            mesh ? getSelectedMeshesPolygonNew({mesh}, region) : std::vector<glm::polygon>();
        if (outlines.empty() || region.isEmpty())
            continue;
        const float floor = passFloor(lastLayerDepth.has_value(), lastLayerDepth.value_or(0.0f),
                                      modelFloor(mesh, region.min.z));
        std::optional<float> reach = relieftop::lowestReach(framedTriangles(scene, {mesh}), floor);
        // A gap the relief carves (closedOverNarrowGaps) goes down to the
        // floor where a cutter fits into it.
        if (reach && *reach > floor && areaOf(closedOverNarrowGaps(outlines)) > areaOf(outlines))
            reach = floor;
        if (reach)
            lowest = lowest ? std::min(*lowest, *reach) : *reach;
    }
    return lowest;
}

std::vector<glm::dvec2> ReliefGenerator::getTrianglesClipper(Mesh* mesh, glm::AABB& box,
                                                             bool transformToCoordinate)
{
    std::vector<glm::dvec2> corners;
    const glm::mat4 inverseCoordinate = fbvh::worldToCoordinate(scene);
    walkModels(mesh, [&](Mesh& m) {
        const std::vector<glm::vec3> v =
            framedVertices(m, inverseCoordinate, transformToCoordinate);
        for (uint32_t index : m.geometry->indices.data) {
            if (index >= v.size())
                continue; // an index past the vertices names no corner
            box.extend(v[index]);
            corners.emplace_back(v[index].x, v[index].y);
        }
    });
    return corners;
}

std::vector<glm::dvec2> ReliefGenerator::getTrianglesClipperPositive(Mesh* mesh, glm::AABB& box,
                                                                     bool transformToCoordinate)
{
    std::vector<glm::dvec2> corners;
    const glm::mat4 inverseCoordinate = fbvh::worldToCoordinate(scene);
    walkModels(mesh, [&](Mesh& m) {
        const std::vector<glm::vec3> v =
            framedVertices(m, inverseCoordinate, transformToCoordinate);
        const std::vector<uint32_t>& idx = m.geometry->indices.data;
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size())
                continue;
            for (std::size_t k = i; k < i + 3; ++k) {
                box.extend(v[idx[k]]);
                corners.emplace_back(v[idx[k]].x, v[idx[k]].y);
            }
        }
    });
    return corners;
}

std::vector<std::vector<glm::dvec3>> ReliefGenerator::getPositiveTriangleBoundaryPoints(
    Mesh* mesh, glm::AABB& box, const glm::vec3& direction, bool transformToCoordinate)
{
    glm::dvec3 d(direction);
    const double length = glm::length(d);
    if (!(length > 0.0) || !std::isfinite(length))
        return {};
    d /= length;
    relief::BoundaryLoopTracer tracer;
    const glm::mat4 inverseCoordinate = fbvh::worldToCoordinate(scene);
    walkModels(mesh, [&](Mesh& m) {
        const std::vector<glm::vec3> v =
            framedVertices(m, inverseCoordinate, transformToCoordinate);
        const std::vector<uint32_t>& idx = m.geometry->indices.data;
        const FaceFilter filter(m);
        for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
            if (idx[i] >= v.size() || idx[i + 1] >= v.size() || idx[i + 2] >= v.size())
                continue;
            if (!filter.keeps(idx[i], idx[i + 1], idx[i + 2]))
                continue;
            const glm::dvec3 c0(v[idx[i]]), c1(v[idx[i + 1]]), c2(v[idx[i + 2]]);
            // Edge-on in the plane: no area to outline, whatever the direction.
            const double r = (c1.x - c0.x) * (c2.y - c0.y) - (c1.y - c0.y) * (c2.x - c0.x);
            if (std::abs(r) < 1e-6)
                continue;
            const double q = glm::dot(glm::cross(c1 - c0, c2 - c0), d);
            if (q < 0.0 || std::abs(q) < 1e-6)
                continue;
            box.extend(glm::vec3(c0));
            box.extend(glm::vec3(c1));
            box.extend(glm::vec3(c2));
            tracer.addTriangle(c0, c1, c2);
        }
    });
    return tracer.loops();
}

std::vector<glm::polygon> ReliefGenerator::getSelectedMeshesPolygonNew(std::vector<Mesh*> meshes,
                                                                       glm::AABB& box)
{
    std::vector<std::vector<glm::dvec3>> loops;
    for (Mesh* mesh : meshes) {
        glm::AABB meshBox;
        std::vector<std::vector<glm::dvec3>> found =
            getPositiveTriangleBoundaryPoints(mesh, meshBox, glm::vec3(0, 0, 1), true);
        if (found.empty()) {
            // A mesh seen only from below: its loops run clockwise from
            // above and would cancel other meshes' outlines in the union.
            found = getPositiveTriangleBoundaryPoints(mesh, meshBox, glm::vec3(0, 0, -1), true);
            for (std::vector<glm::dvec3>& loop : found)
                std::reverse(loop.begin(), loop.end());
        }
        box.extend(meshBox);
        loops.insert(loops.end(), found.begin(), found.end());
    }
    if (loops.empty())
        return {};
    Clipper2Lib::PathsD paths;
    for (const std::vector<glm::dvec3>& loop : loops) {
        Clipper2Lib::PathD path = pathOfLoop(loop);
        if (path.size() >= 3 && std::abs(Clipper2Lib::Area(path)) >= relief::kMinRegionArea)
            paths.push_back(std::move(path));
    }
    Clipper2Lib::PathsD united;
    Clipper2Lib::ClipperD clipper(2);
    clipper.AddSubject(paths);
    if (!clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::NonZero, united))
        united.clear();
    std::vector<glm::polygon> outlines;
    for (const Clipper2Lib::PathD& path : united) {
        if (std::abs(Clipper2Lib::Area(path)) < relief::kMinRegionArea)
            continue;
        std::vector<glm::dvec2> ring;
        for (const Clipper2Lib::PointD& p : path)
            ring.emplace_back(p.x, p.y);
        outlines.push_back(relief::edgePairPolygon(ring));
    }
    return reduceToOutermost(std::move(outlines));
}

std::vector<glm::polygon> ReliefGenerator::getSelectedMeshesPolygon(std::vector<Mesh*> meshes,
                                                                    glm::AABB& box)
{
    std::vector<glm::dvec2> corners;
    for (Mesh* mesh : meshes) {
        glm::AABB meshBox;
        const std::vector<glm::dvec2> c = getTrianglesClipperPositive(mesh, meshBox, true);
        box.extend(meshBox);
        corners.insert(corners.end(), c.begin(), c.end());
    }
    std::vector<glm::polygon> outlines;
    for (const Utility::Ring& ring : relief::unitedTriangles(corners))
        if (!ring.empty())
            outlines.push_back(relief::edgePairPolygon(ring));
    return reduceToOutermost(std::move(outlines));
}
