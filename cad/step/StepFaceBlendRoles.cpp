/*
 * Decides which faces are blends and records the role, plus a size for edge blends.
 * assignBlendRoles visits each face once: internal torus faces get their role at once, while
 * partial cylinders and planes go to a test that finds the neighbours through the edge map and
 * compares their reference normals. The record of face f is read at faces[f - 1], so the records
 * must stand in face map order. The tests read no role of a neighbouring face, so the order in
 * which faces are visited does not change the result.
 */
#include "cad/step/StepFaceBuildPhases.h"

#include "cad/step/StepFaceNormalProbes.h"
#include "cad/step/StepFaceSelection.h"

#include <BRep_Tool.hxx>
#include <Geom_Curve.hxx>
#include <Standard_Failure.hxx>
#include <TopExp.hxx>
#include <TopLoc_Location.hxx>
#include <TopoDS.hxx>

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>

namespace StepFaceSelection {

namespace {

// The reference normal of face `g`, or nothing when it cannot be formed
// (no surface, or a degenerate normal at the probe point): such a face
// cannot prove a blend and must not cost the model its face data.
std::optional<glm::dvec3> referenceNormal(const TopTools_IndexedMapOfShape& faceMap, int32_t g)
{
    try {
        return computeFaceReferenceNormal(TopoDS::Face(faceMap(g)));
    } catch (const Standard_Failure&) {
        return std::nullopt;
    }
}

// The direction an edge runs in: end to end, or its tangent in the middle
// when it closes on itself. False without a 3D curve or a direction.
bool edgeDirection(const TopoDS_Edge& edge, glm::vec3& direction)
{
    TopLoc_Location location;
    double first = 0.0, last = 0.0;
    const Handle(Geom_Curve) curve = BRep_Tool::Curve(edge, location, first, last);
    if (curve.IsNull())
        return false;
    gp_Pnt p0 = curve->Value(first);
    gp_Pnt p1 = curve->Value(last);
    // The curve comes back in its own coordinates, so the edge's location has to be applied to
    // both ends.
    if (!location.IsIdentity()) {
        p0.Transform(location.Transformation());
        p1.Transform(location.Transformation());
    }
    gp_Vec d(p0, p1);
    // On a closed edge both ends coincide and the chord vanishes, so D1 overwrites d with the
    // tangent at the middle parameter.
    if (d.Magnitude() < 1e-6) {
        gp_Pnt mid;
        curve->D1((first + last) / 2.0, mid, d);
        if (!location.IsIdentity())
            d.Transform(location.Transformation());
    }
    direction =
        glm::vec3(static_cast<float>(d.X()), static_cast<float>(d.Y()), static_cast<float>(d.Z()));
    return glm::length(direction) >= 1e-6f;
}

// For unit normals 0.99 is the cosine of about 8 degrees. The absolute value makes opposite
// normals count as parallel, so the two sides of a slot do not pass. Fewer than two normals give
// false.
bool anyPairNotParallel(const std::vector<glm::dvec3>& normals)
{
    for (std::size_t i = 0; i < normals.size(); ++i)
        for (std::size_t j = i + 1; j < normals.size(); ++j)
            if (std::abs(glm::dot(normals[i], normals[j])) < 0.99)
                return true;
    return false;
}

void testPartialCylinder(const TopTools_IndexedMapOfShape& faceMap,
                         const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                         std::vector<StepFaceRecord>& faces, int32_t f)
{
    StepFaceRecord& r = faces[static_cast<std::size_t>(f - 1)];
    const int32_t count = static_cast<int32_t>(faces.size());
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(faceMap(f), TopAbs_EDGE, edges);
    std::vector<int32_t> collected;
    std::vector<glm::dvec3> normals;
    for (int k = 1; k <= edges.Extent(); ++k) {
        const TopoDS_Edge& edge = TopoDS::Edge(edges(k));
        glm::vec3 d;
        if (!edgeDirection(edge, d))
            continue;
        // Keeps edges within about 10 degrees of the cylinder axis, which leaves out the arcs at
        // its ends and so the planes that cap it. Neither length can be zero here: edgeDirection
        // checks the edge and the caller checks the axis.
        if (std::abs(glm::dot(d, r.axis)) / (glm::length(d) * glm::length(r.axis)) < 0.985f)
            continue;
        const int e = edgeMap.FindIndex(edge);
        // FindIndex gives 0 for an edge that is not in the map, and slot 0 of the lists is unused.
        if (e < 1 || e >= static_cast<int>(edgeFaces.size()))
            continue;
        for (int32_t g : edgeFaces[static_cast<std::size_t>(e)]) {
            // Each neighbouring plane counts once, even when it meets the cylinder along several
            // edges.
            if (g < 1 || g == f || g > count || g > faceMap.Extent() ||
                std::find(collected.begin(), collected.end(), g) != collected.end() ||
                faces[static_cast<std::size_t>(g - 1)].surfaceKind != StepSurfaceKind::Plane)
                continue;
            collected.push_back(g);
            const std::optional<glm::dvec3> n = referenceNormal(faceMap, g);
            // A single neighbour without a normal ends the whole test and leaves the role as it
            // was.
            if (!n)
                return;
            normals.push_back(*n);
        }
    }
    if (normals.size() >= 2 && anyPairNotParallel(normals)) {
        r.blendRole = StepFaceBlendRole::EdgeBlend;
        // Without a usable radius the side of a square of equal area stands in: an area of 4 gives
        // a size of 2.
        r.blendSize = r.radius > 0.01 ? r.radius : std::sqrt(r.area);
    }
}

void testSmallPlane(const TopTools_IndexedMapOfShape& faceMap,
                    const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                    std::vector<StepFaceRecord>& faces, int32_t f)
{
    TopTools_IndexedMapOfShape edges;
    TopExp::MapShapes(faceMap(f), TopAbs_EDGE, edges);
    if (edges.Extent() < 3 || edges.Extent() > 10)
        return;
    // Counts the edges each neighbour shares with this plane. With counts of 2 for face 3, 2 for
    // face 5 and 1 for face 7, only 3 and 5 become walls.
    std::map<int32_t, int> shared;
    for (int k = 1; k <= edges.Extent(); ++k) {
        const int e = edgeMap.FindIndex(edges(k));
        if (e < 1 || e >= static_cast<int>(edgeFaces.size()))
            continue;
        for (int32_t g : edgeFaces[static_cast<std::size_t>(e)])
            if (g != f)
                ++shared[g];
    }
    // The map is sorted, so the walls come out in ascending face order.
    std::vector<int32_t> walls;
    for (const auto& [g, n] : shared)
        if (n >= 2)
            walls.push_back(g);
    if (walls.size() != 2 && walls.size() != 3)
        return;
    const std::optional<glm::dvec3> a = referenceNormal(faceMap, walls[0]);
    const std::optional<glm::dvec3> b = referenceNormal(faceMap, walls[1]);
    if (!a || !b)
        return;
    StepFaceRecord& r = faces[static_cast<std::size_t>(f - 1)];
    if (std::abs(glm::dot(*a, *b)) < 0.99) {
        r.blendRole = StepFaceBlendRole::EdgeBlend;
        r.blendSize = std::sqrt(r.area);
    }
}

} // namespace

void assignBlendRoles(const TopTools_IndexedMapOfShape& faceMap,
                      const TopTools_IndexedMapOfShape& edgeMap, const EdgeFaceLists& edgeFaces,
                      std::vector<StepFaceRecord>& faces)
{
    // The smaller of the two sizes keeps both the map lookup and the record access in range.
    const int32_t count = std::min(faceMap.Extent(), static_cast<int>(faces.size()));
    for (int32_t f = 1; f <= count; ++f) {
        StepFaceRecord& r = faces[static_cast<std::size_t>(f - 1)];
        if (r.surfaceKind == StepSurfaceKind::Torus && r.isInternal) {
            r.blendRole = StepFaceBlendRole::ToroidalBlend;
            continue;
        }
        // The upper limit is a full turn less 0.05 rad, so a quarter round of about 1.571 passes
        // and a complete bore does not. The axis length check protects the division in
        // testPartialCylinder.
        if (r.surfaceKind == StepSurfaceKind::Cylinder && r.blendRole == StepFaceBlendRole::None &&
            r.angularSpan > 0.05 && r.angularSpan < 6.233185307179586 &&
            glm::length(r.axis) >= 1e-6f)
            testPartialCylinder(faceMap, edgeMap, edgeFaces, faces, f);
        if (r.surfaceKind == StepSurfaceKind::Plane)
            testSmallPlane(faceMap, edgeMap, edgeFaces, faces, f);
    }
}

} // namespace StepFaceSelection
