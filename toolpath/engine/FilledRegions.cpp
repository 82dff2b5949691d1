/*
 * Turns closed shapes into a group of flat, translucent meshes, one for each region that can be
 * triangulated. The shapes are united into a tree of outlines and holes, which is flattened into
 * regions; each region is then oriented, triangulated and coloured. The tessellator's callbacks
 * share one record whose point list is the caller's own, so points added on the way get indices
 * that fit the finished geometry. Colour comes from the input shapes, because the union no longer
 * tells how many of them overlapped.
 */
#include "toolpath/engine/FilledRegions.h"

#include "toolpath/engine/PlanarTests.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include "geometry/clipper2/Clipper2.h"

#include <GL/glu.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <stdexcept>

namespace OffsetEngine {

namespace {

using Clipper2Lib::PathD;
using Clipper2Lib::PathsD;
using Clipper2Lib::PolyPathD;

const glm::vec3 kOddColour(1.0f, 0.65f, 0.2f);
const glm::vec3 kEvenColour(0.8f, 0.9f, 1.0f);
constexpr float kOpacity = 0.45f;

std::vector<glm::dvec2> toPoints(const PathD& path)
{
    std::vector<glm::dvec2> points;
    points.reserve(path.size());
    for (const auto& p : path)
        points.emplace_back(p.x, p.y);
    return points;
}

std::vector<PlanarPoint> toPlanar(const std::vector<glm::dvec2>& points)
{
    std::vector<PlanarPoint> out;
    out.reserve(points.size());
    for (const glm::dvec2& p : points)
        out.push_back({p.x, p.y});
    return out;
}

// The tree's root is level 0, outlines are level 1, their holes 2, islands in those holes 3, and
// so on. Odd levels are therefore outer rings and their direct children the holes.
void collectRegions(const PolyPathD& node, std::vector<RegionRings>& regions)
{
    for (const auto& child : node) {
        if (child->Level() % 2 == 1) {
            RegionRings region;
            region.outer = toPoints(child->Polygon());
            for (const auto& hole : *child)
                region.holes.push_back(toPoints(hole->Polygon()));
            regions.push_back(std::move(region));
        }
        // Also descends into holes: a hole makes no region of its own, but the islands inside it
        // do.
        collectRegions(*child, regions);
    }
}

// The tessellator's output, collected through its data callbacks.
struct Tessellation
{
    // Points at the list triangulateRegion fills; onCombine appends to it while the tessellator
    // runs.
    std::vector<glm::dvec2>* points = nullptr;
    std::vector<uint32_t> indices;
    std::vector<std::unique_ptr<GLdouble[]>> added;
    // Set by onError and read after the polygon has ended, since the callback has no return value
    // to report with.
    bool failed = false;
};

// The vertex pointer is not an address but the point's index cast to a pointer, as handed over by
// gluTessVertex or onCombine. It must not be dereferenced.
void GLAPIENTRY onVertex(void* vertex, void* data)
{
    static_cast<Tessellation*>(data)->indices.push_back(
        static_cast<uint32_t>(reinterpret_cast<uintptr_t>(vertex)));
}

void GLAPIENTRY onEdgeFlag(GLboolean, void*)
{
    // Having this callback makes the tessellator emit plain triangles.
}

// Called where contours cross or points coincide and a new vertex is needed. It takes the next
// free index: with 8 points given, the first added one is number 8. The neighbours and weights are
// ignored, as only the position matters.
void GLAPIENTRY onCombine(GLdouble coords[3], void* [4], GLfloat[4], void** out, void* data)
{
    auto* t = static_cast<Tessellation*>(data);
    const size_t index = t->points->size();
    t->points->emplace_back(coords[0], coords[1]);
    *out = reinterpret_cast<void*>(static_cast<uintptr_t>(index));
}

void GLAPIENTRY onError(GLenum, void* data)
{
    static_cast<Tessellation*>(data)->failed = true;
}

// Reverses the ring in place when the sign of its area disagrees with the wanted direction; a ring
// of zero area stays as it is.
void orient(std::vector<glm::dvec2>& ring, bool counterClockwise)
{
    if (ring.size() < 3)
        return;
    const double area = signedArea(toPlanar(ring));
    if (counterClockwise ? area < 0.0 : area > 0.0)
        std::reverse(ring.begin(), ring.end());
}

} // namespace

std::vector<RegionRings> unitedRegions(const std::vector<std::vector<glm::vec3>>& shapes,
                                       int precision)
{
    PathsD paths;
    for (const std::vector<glm::vec3>& shape : shapes) {
        if (shape.size() < 3)
            continue;
        PathD path;
        for (const glm::vec3& p : shape)
            path.emplace_back(p.x, p.y);
        paths.push_back(std::move(path));
    }
    std::vector<RegionRings> regions;
    if (paths.empty())
        return regions;
    Clipper2Lib::ClipperD clipper(precision);
    clipper.AddSubject(paths);
    PolyPathD tree;
    // Even-odd filling takes a spot covered by two shapes as empty and one covered by three as
    // filled, whatever direction the shapes run in.
    clipper.Execute(Clipper2Lib::ClipType::Union, Clipper2Lib::FillRule::EvenOdd, tree);
    collectRegions(tree, regions);
    return regions;
}

std::vector<uint32_t> triangulateRegion(const RegionRings& region, std::vector<glm::dvec2>& points)
{
    points.clear();
    std::vector<const std::vector<glm::dvec2>*> rings{&region.outer};
    for (const auto& hole : region.holes)
        rings.push_back(&hole);
    // The order fixes the indices: with 4 outer points and a hole of 4, the hole's points are 4 to
    // 7.
    for (const auto* ring : rings)
        points.insert(points.end(), ring->begin(), ring->end());
    const size_t given = points.size();
    // The tessellator keeps pointers to these coordinates until the polygon ends. They need an
    // array of their own because `points` may reallocate when onCombine appends to it.
    std::vector<GLdouble> coords(given * 3, 0.0);
    for (size_t i = 0; i < given; ++i) {
        coords[3 * i] = points[i].x;
        coords[3 * i + 1] = points[i].y;
    }

    Tessellation t;
    t.points = &points;
    GLUtesselator* tess = gluNewTess();
    if (tess == nullptr)
        return {};
    using Callback = void(GLAPIENTRY*)();
    gluTessCallback(tess, GLU_TESS_VERTEX_DATA, reinterpret_cast<Callback>(&onVertex));
    gluTessCallback(tess, GLU_TESS_EDGE_FLAG_DATA, reinterpret_cast<Callback>(&onEdgeFlag));
    gluTessCallback(tess, GLU_TESS_COMBINE_DATA, reinterpret_cast<Callback>(&onCombine));
    gluTessCallback(tess, GLU_TESS_ERROR_DATA, reinterpret_cast<Callback>(&onError));
    // The odd rule cuts the holes out whichever way they run, so this function does not depend on
    // orient.
    gluTessProperty(tess, GLU_TESS_WINDING_RULE, GLU_TESS_WINDING_ODD);
    // Giving the normal spares the tessellator from estimating the plane and makes the triangles
    // counter-clockwise seen from +z.
    gluTessNormal(tess, 0.0, 0.0, 1.0);
    gluTessBeginPolygon(tess, &t);
    // Counts on across all rings without a reset, in step with the layout of `points`.
    size_t next = 0;
    for (const auto* ring : rings) {
        gluTessBeginContour(tess);
        for (size_t k = 0; k < ring->size(); ++k, ++next)
            gluTessVertex(tess, &coords[3 * next], reinterpret_cast<void*>(next));
        gluTessEndContour(tess);
    }
    gluTessEndPolygon(tess);
    gluDeleteTess(tess);
    // An index count that is not a multiple of three cannot be read as a list of triangles, so it
    // is treated like a reported error.
    if (t.failed || t.indices.size() % 3 != 0)
        return {};
    return t.indices;
}

Mesh* buildFilledRegions(const std::vector<std::vector<glm::vec3>>& shapes, int precision,
                         int parityModulus)
{
    // Tested before anything is allocated; a modulus of 0 would divide by zero in the colour
    // choice.
    if (parityModulus < 1)
        throw std::invalid_argument("The parity modulus of filled regions must be at least 1.");
    std::vector<RegionRings> regions = unitedRegions(shapes, precision);

    // The input shapes with the same minimum of three points that unitedRegions applies, so both
    // work on the same set.
    std::vector<std::vector<PlanarPoint>> covers;
    for (const std::vector<glm::vec3>& shape : shapes) {
        if (shape.size() < 3)
            continue;
        std::vector<PlanarPoint> ring;
        for (const glm::vec3& p : shape)
            ring.push_back({p.x, p.y});
        covers.push_back(std::move(ring));
    }

    // Held by a unique_ptr until the release at the end, so an exception on the way frees the
    // group.
    auto group = std::make_unique<Mesh>("", nullptr, MeshType::Model);
    group->name = "filled_region";
    group->kind = MeshType::ModelLayer;
    for (RegionRings& region : regions) {
        orient(region.outer, true);
        for (auto& hole : region.holes)
            orient(hole, false);
        std::vector<glm::dvec2> points;
        const std::vector<uint32_t> indices = triangulateRegion(region, points);
        // A region that cannot be triangulated is left out, and the others are still built.
        if (indices.empty())
            continue;

        auto* geometry = new Geometry();
        // One vertex for each point in the same order, added points included, so the tessellator's
        // indices can be used unchanged.
        for (const glm::dvec2& p : points) {
            geometry->position.data.emplace_back(static_cast<float>(p.x), static_cast<float>(p.y),
                                                 0.0f);
            geometry->normal.data.emplace_back(0.0f, 0.0f, 1.0f);
            geometry->uv.data.emplace_back(0.0f, 0.0f);
        }
        geometry->indices.data = indices;
        geometry->drawMode = Geometry::kTriangles;
        geometry->generate(true, false);

        // The mean of the outer ring's points stands for the whole region: a square from (0,0) to
        // (2,2) is tested at (1,1).
        PlanarPoint test{0.0, 0.0};
        for (const glm::dvec2& p : region.outer) {
            test[0] += p.x;
            test[1] += p.y;
        }
        test[0] /= static_cast<double>(region.outer.size());
        test[1] /= static_cast<double>(region.outer.size());
        const auto coverage = std::count_if(covers.begin(), covers.end(),
                                            [&](const auto& c) { return pointInPoly(test, c); });
        // With a modulus of 4, coverage 1 or 5 gives orange and 3 gives pale blue. With a modulus
        // of 1 the remainder is 0, so every region is pale blue.
        const bool odd = coverage % parityModulus == 1;
        const glm::vec3 colour = odd ? kOddColour : kEvenColour;

        auto* material = new MeshBasicMaterial(colour, "");
        material->alpha = kOpacity;
        material->role = odd ? 2 : 1;
        auto* mesh = new Mesh(geometry, material, MeshType::Model);
        mesh->kind = MeshType::ModelLayer;
        mesh->setColor(colour, true);
        mesh->pickable = false;
        group->add(mesh);
    }
    return group.release();
}

} // namespace OffsetEngine
