// What rises above a pocket floor in and around its footprint: up faces
// (islands, bosses, raised flat tops; their projections are returned) and
// up out faces (material touching or straddling the border; their outlines
// go to the outline list). On a STEP model floor mesh the work is done
// face by face with the face records and neighbour lists; other meshes are
// judged whole.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/LevelBoxRelations.h"
#include "toolpath/heightmap/pocket/PocketFrame.h"

#include "toolpath/heightmap/HeightMapServices.h"

#include "render/core/Geometry.h"
#include "scene/Mesh.h"
#include "scene/MeshHelper.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <unordered_map>
#include <unordered_set>

namespace {

// sin(1 degree): a face whose projection is smaller than this share of its
// area stands within one degree of vertical.
constexpr double kUpFaceSteepness = 0.01745240643728351;

// True only when the helper reports success and an angle of exactly 90, with no tolerance. Callers
// use it to keep upright meshes out of the border outlines.
bool perpendicularToFloor(Mesh* floorMesh, Mesh* mesh)
{
    // Without a floor mesh there is no plane to compare with.
    if (floorMesh == nullptr || mesh == nullptr)
        return false;
    const std::pair<bool, float> r = MeshHelper::checkTwoPlaneMeshAngle(floorMesh, mesh);
    return r.first && r.second == 90.0f;
}

// Running sums per face id. A face without a single measured triangle has no entry and reads as
// zero.
struct UpFaceAreas
{
    std::unordered_map<int32_t, double> total;
    std::unordered_map<int32_t, double> projected;

    // Both sums are doubled areas, so the factor cancels in the comparison. A total of 2.0 puts
    // the limit at about 0.035: a projected sum of 0.02 is steep, 0.05 is not. Written as a
    // negation so that zero or NaN areas also count as steep or empty.
    bool steepOrEmpty(int32_t f) const
    {
        const auto t = total.find(f);
        const auto p = projected.find(f);
        const double tv = t == total.end() ? 0.0 : t->second;
        const double pv = p == projected.end() ? 0.0 : p->second;
        return !(tv > 0.0 && pv > tv * kUpFaceSteepness);
    }
};

// Twice the area and twice the projected area of the faces of `faces`,
// from the triangles whose three corners carry the same face.
UpFaceAreas measureUpFaces(Mesh* mesh, const glm::mat4& toFrame,
                           const std::unordered_set<int32_t>& faces)
{
    UpFaceAreas areas;
    const Geometry& g = *mesh->geometry;
    const std::vector<glm::vec3>& positions = g.position.data;
    const std::vector<uint32_t>& idx = g.indices.data;
    if (positions.empty() || g.face_id.data.empty() || idx.size() < 3)
        return areas;
    for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
        const uint32_t a = idx[k], b = idx[k + 1], c = idx[k + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        const int32_t f = PocketFrame::faceIdOf(g, a);
        // A triangle whose corners disagree on the face belongs to no single face and is left out
        // of both sums.
        if (PocketFrame::faceIdOf(g, b) != f || PocketFrame::faceIdOf(g, c) != f ||
            faces.count(f) == 0)
            continue;
        const glm::dvec3 q0(toFrame * glm::vec4(positions[a], 1.0f));
        const glm::dvec3 q1(toFrame * glm::vec4(positions[b], 1.0f));
        const glm::dvec3 q2(toFrame * glm::vec4(positions[c], 1.0f));
        // The length of the cross product is twice the triangle's area, and its z part twice the
        // area seen from above.
        const glm::dvec3 n = glm::cross(q1 - q0, q2 - q0);
        areas.total[f] += glm::length(n);
        areas.projected[f] += std::abs(n.z);
    }
    return areas;
}

// The face-by-face search on a STEP model floor mesh.
class FaceLevelSearch
{
public:
    // Keeps its own copies of the level box and matrix but only refers to the generator and the
    // floor mesh, which must outlive it. An object serves one run, since `up`, `upSet` and
    // `excluded` are filled and never emptied.
    FaceLevelSearch(Pocket3DGenerator& generator, Mesh* floorMesh, const glm::AABB& level,
                    const glm::mat4& toFrame)
        : gen(generator), floor(floorMesh), L(level), toFrame(toFrame)
    {
    }

    std::vector<glm::polygon> run(const std::vector<Mesh*>& meshes,
                                  std::vector<glm::polygon>& outlines, bool keepSelectedFaces);

private:
    void classify();
    bool horizontal(int32_t n) const;
    bool aboveLevel(int32_t n) const;
    bool boxAllows(int32_t n) const;
    // The first current record of the face, or null.
    const StepFaceRecord* recordOf(int32_t n) const
    {
        const auto it = records.find(n);
        return it == records.end() ? nullptr : it->second;
    }
    const glm::AABB* boxOf(int32_t n) const
    {
        const auto it = boxes.find(n);
        return it == boxes.end() ? nullptr : &it->second;
    }
    // A face joins the up faces only if it is level, higher than the floor and within the widened
    // level box. The tests use both records and boxes, so classify and the filling of `records`
    // have to come first.
    bool canJoinUp(int32_t n) const { return horizontal(n) && aboveLevel(n) && boxAllows(n); }
    void addUp(int32_t f)
    {
        up.push_back(f);
        upSet.insert(f);
    }

    Pocket3DGenerator& gen;
    Mesh* floor;
    const glm::AABB L;
    const glm::mat4 toFrame;
    std::unordered_set<int32_t> excluded;
    // Holds only faces that are not excluded and have a valid box, so boxOf returning null is a
    // normal case.
    std::unordered_map<int32_t, glm::AABB> boxes;
    // Points into the floor's cached record list. The pointers dangle once that list is rebuilt,
    // so they are used only before the generator is called to project faces.
    std::unordered_map<int32_t, const StepFaceRecord*> records;
    // `up` keeps the order of discovery and `upSet` answers membership. classify fills only `up`,
    // and run copies it into the set before addUp keeps the two in step.
    std::vector<int32_t> up;
    std::unordered_set<int32_t> upSet;
    std::vector<int32_t> out;
};

// The box of face i with it alone selected, for every face at once: the
// face's own vertices (every vertex when the geometry has no face ids)
// with the boxes of the mesh's children.
std::vector<glm::AABB> singleFaceBoxes(Pocket3DGenerator& gen, Mesh* floor,
                                       const glm::mat4& toFrame, int32_t count)
{
    // One slot more than there are faces, so a 1-based face id is its own index and slot 0 stays
    // unused.
    std::vector<glm::AABB> own(std::size_t(count) + 1);
    const Geometry& g = *floor->geometry;
    const std::vector<glm::vec3>& positions = g.position.data;
    glm::AABB whole;
    for (uint32_t index : g.indices.data) {
        if (index >= positions.size())
            continue;
        const glm::vec3 p(toFrame * glm::vec4(positions[index], 1.0f));
        whole.extend(p);
        const int32_t f = PocketFrame::faceIdOf(g, index);
        if (f >= 1 && f <= count)
            own[std::size_t(f)].extend(p);
    }
    glm::AABB children;
    for (Mesh* child : floor->children)
        children.extend(gen.getMeshWorldBoundBox(child, true));
    for (int32_t f = 1; f <= count; ++f) {
        if (g.face_id.data.empty())
            own[std::size_t(f)] = whole;
        // The children's box is joined to every face, including one without vertices of its own,
        // which then has just the children's box.
        own[std::size_t(f)].extend(children);
    }
    return own;
}

// Whether face f has a triangle wholly above z, for every face at once:
// the concave-or-convex test with f alone selected.
std::vector<bool> singleFacesAbove(Mesh* floor, const glm::mat4& toFrame, int32_t count, float z)
{
    std::vector<bool> above(std::size_t(count) + 1, false);
    const Geometry& g = *floor->geometry;
    const std::vector<glm::vec3>& positions = g.position.data;
    const std::vector<uint32_t>& idx = g.indices.data;
    // Computes only the z row of the matrix product, as glm stores columns first. The x and y
    // results are not needed here.
    const auto height = [&toFrame](const glm::vec3& v) {
        return toFrame[0][2] * v.x + toFrame[1][2] * v.y + toFrame[2][2] * v.z + toFrame[3][2];
    };
    if (g.face_id.data.empty()) {
        // Without face ids the test looks at the whole mesh.
        const std::vector<glm::vec3> triangles = g.getTriangleList();
        bool any = false;
        for (std::size_t i = 0; i + 2 < triangles.size() && !any; i += 3)
            any = height(triangles[i]) > z && height(triangles[i + 1]) > z &&
                  height(triangles[i + 2]) > z;
        std::fill(above.begin(), above.end(), any);
        return above;
    }
    for (std::size_t i = 0; i + 2 < idx.size(); i += 3) {
        const uint32_t a = idx[i], b = idx[i + 1], c = idx[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size())
            continue;
        const int32_t f = PocketFrame::faceIdOf(g, a);
        if (f < 1 || f > count || PocketFrame::faceIdOf(g, b) != f ||
            PocketFrame::faceIdOf(g, c) != f)
            continue;
        // All three corners must be strictly above. With z at 5, corners at 5, 6 and 7 do not
        // count, while 5.1, 6 and 7 do.
        if (height(positions[a]) > z && height(positions[b]) > z && height(positions[c]) > z)
            above[std::size_t(f)] = true;
    }
    return above;
}

// Sorts each face by its box into `up`, `out` or neither. The order of the tests matters: a face
// strictly inside is accepted before the footprint tests can reject it, and the costlier triangle
// test comes last.
void FaceLevelSearch::classify()
{
    int32_t count = floor->stepFaceCount;
    // When the mesh does not state its face count, the highest finite face id takes its place.
    if (count < 1)
        for (float id : floor->geometry->face_id.data)
            if (std::isfinite(id))
                count = std::max(count, static_cast<int32_t>(id));
    if (count < 1)
        return;
    // One pass over the mesh for all faces gives what selecting each face
    // alone and measuring the mesh would.
    const std::vector<glm::AABB> faceBox = singleFaceBoxes(gen, floor, toFrame, count);
    std::vector<bool> above;
    for (int32_t i = 1; i <= count; ++i) {
        if (excluded.count(i) != 0)
            continue;
        const glm::AABB& b = faceBox[std::size_t(i)];
        if (!LevelBox::valid(b))
            continue;
        // Stored before the tests below, so that faces rejected here can still be judged by their
        // box when neighbours are added.
        boxes.emplace(i, b);
        if (!LevelBox::risesAboveFloor(b, L))
            continue;
        if (LevelBox::strictlyInside(b, L)) {
            up.push_back(i);
            continue;
        }
        if (LevelBox::sameFootprint(b, L) || LevelBox::nearFootprint(b, L))
            continue;
        if (LevelBox::flat(b)) {
            if (LevelBox::atLevelTop(b, L))
                continue;
            // A flat face higher than the floor is an up face even if it reaches the border, as
            // long as it stays within the widened box.
            if (b.min.z > L.min.z + LevelBox::kTolerance && LevelBox::insideWidened(b, L)) {
                up.push_back(i);
                continue;
            }
        }
        if (!LevelBox::touchesWidened(b, L))
            continue;
        // Computed for all faces at once when the first candidate gets this far, then reused. The
        // result is never empty, so the check holds for later faces.
        if (above.empty())
            above = singleFacesAbove(floor, toFrame, count, L.min.z);
        if (above[std::size_t(i)])
            out.push_back(i);
    }
}

// Either source is enough: the record's axis or a flat box. The axis need not have unit length,
// because its z share is compared: (0, 0, -2) gives 2 / 2 = 1 and passes, its sign ignored. The
// 0.9999 limit allows about 0.8 degrees of tilt.
bool FaceLevelSearch::horizontal(int32_t n) const
{
    if (const StepFaceRecord* r = recordOf(n)) {
        const double length = glm::length(glm::dvec3(r->axis));
        if (r->surfaceKind == 0 && !(length > 1e6f) && !(length < 1e-6) &&
            std::abs(double(r->axis.z)) / length >= 0.9999)
            return true;
    }
    const glm::AABB* b = boxOf(n);
    return b != nullptr && LevelBox::flat(*b);
}

// Accepts a face whose record lies wholly above the raised floor height, or a nearly level one
// whose centroid does. Failing that, a box that merely reaches above it is enough, so a missing
// record does not rule a face out.
bool FaceLevelSearch::aboveLevel(int32_t n) const
{
    const float h = L.min.z + LevelBox::kTolerance;
    if (const StepFaceRecord* r = recordOf(n)) {
        if (r->zMin > double(h))
            return true;
        if (double(r->centroid.z) > double(h) && r->zMax - r->zMin < double(LevelBox::kTolerance))
            return true;
    }
    const glm::AABB* b = boxOf(n);
    return b != nullptr && b->max.z > h;
}

bool FaceLevelSearch::boxAllows(int32_t n) const
{
    const glm::AABB* b = boxOf(n);
    // Without a box nothing speaks against the face. Such a face can join `up`, but the projection
    // step in run leaves it out.
    return b == nullptr ||
           (LevelBox::insideWidened(*b, L) && !(LevelBox::flat(*b) && LevelBox::atLevelTop(*b, L)));
}

// Settles the face lists first, then takes outlines from `out` and projections from `up`, and last
// judges the other meshes whole. `outlines` is replaced by the floor's own result before any mesh
// outlines are appended.
std::vector<glm::polygon> FaceLevelSearch::run(const std::vector<Mesh*>& meshes,
                                               std::vector<glm::polygon>& outlines,
                                               bool keepSelectedFaces)
{
    PocketFrame::FaceSelectionGuard restore({floor});
    // The floor's selected faces are the pocket floor itself, so they must not turn up as material
    // above it. The picked face stands in only when the list is empty.
    excluded.insert(floor->selectedFaces.begin(), floor->selectedFaces.end());
    if (floor->selectedFaces.empty() && floor->pickedFace >= 1)
        excluded.insert(floor->pickedFace);

    classify();
    HeightMapServices::get().ensureCurrentStepFaceSignatures(floor);
    // emplace keeps the first record when a face index occurs twice.
    for (const StepFaceRecord& r : floor->stepFaceCache->stepFaceWorldRecords)
        records.emplace(r.faceIndex, &r);

    // One ring of neighbours of the classified up faces.
    int supplemented = 0;
    upSet.insert(up.begin(), up.end());
    const std::vector<std::vector<int32_t>>& neighbours = floor->stepFaceCache->stepFaceNeighbours;
    // The count is fixed before the loop so that added faces do not spread further. If 3 is
    // classified, 5 adjoins 3 and 8 adjoins only 5, then 5 joins and 8 does not. Indexing is
    // needed because addUp may reallocate `up`.
    const std::size_t classified = up.size();
    for (std::size_t k = 0; k < classified; ++k) {
        const int32_t f = up[k];
        if (f < 1 || std::size_t(f) > neighbours.size())
            continue;
        for (int32_t n : neighbours[std::size_t(f - 1)]) {
            if (n < 1 || excluded.count(n) != 0 || upSet.count(n) != 0 || !canJoinUp(n))
                continue;
            addUp(n);
            ++supplemented;
        }
    }
    std::vector<int32_t> kept;
    for (int32_t f : out) {
        if (upSet.count(f) != 0)
            continue;
        // A border face that passes the up tests changes sides, and its area is then projected
        // instead of outlined. Its own neighbours are not searched.
        if (canJoinUp(f)) {
            addUp(f);
            ++supplemented;
        } else {
            kept.push_back(f);
        }
    }
    std::cout << "[UP FACE] supplemented_horizontal=" << supplemented << '\n';

    const std::unordered_set<int32_t> outSet(kept.begin(), kept.end());
    const UpFaceAreas outAreas = measureUpFaces(floor, toFrame, outSet);
    out.clear();
    std::unordered_set<int32_t> seen;
    // Near-vertical faces are dropped here because they have almost no area from above to outline.
    for (int32_t f : kept)
        if (seen.insert(f).second && upSet.count(f) == 0 && !outAreas.steepOrEmpty(f))
            out.push_back(f);

    std::vector<glm::polygon> result;
    std::cout << "up_face_ids.size = " << up.size() << '\n'
              << "up_out_face_ids.size = " << out.size() << '\n';
    if (out.empty()) {
        outlines.clear();
    } else {
        PocketFrame::selectFaces(floor, out);
        glm::AABB box;
        outlines = gen.getSelectedMeshesPolygonOutline({floor}, box);
    }

    if (!up.empty()) {
        const UpFaceAreas upAreas = measureUpFaces(floor, toFrame, upSet);
        std::vector<int32_t> projected;
        for (int32_t f : up) {
            const glm::AABB* b = boxOf(f);
            // A flat box is accepted without the steepness test, which covers level faces whose
            // triangles could not be measured.
            if (b != nullptr && (LevelBox::flat(*b) || !upAreas.steepOrEmpty(f)))
                projected.push_back(f);
        }
        // Only steep faces stand up: nothing to project, and the other
        // meshes are not examined.
        if (projected.empty())
            return result;
        std::cout << "[UP FACE] project_face_ids.size=" << projected.size()
                  << " (horiz_only=" << (projected.size() != up.size() ? 1 : 0) << ")" << '\n';
        PocketFrame::selectFaces(floor, projected);
        glm::AABB box;
        result = gen.getSelectedMeshesPolygon({floor}, box, keepSelectedFaces, false);
    }

    std::vector<Mesh*> inner;
    std::vector<Mesh*> boundary;
    for (Mesh* m : meshes) {
        if (m == floor || m == nullptr)
            continue;
        const glm::AABB b = gen.getMeshWorldBoundBox(m, true);
        if (!LevelBox::valid(b))
            continue;
        // Meshes of kind Model get a second chance: overlapping the level's height range within
        // the tolerance is enough, even if they do not rise above the floor.
        const bool kept =
            LevelBox::risesAboveFloor(b, L) ||
            (m->kind == MeshType::Model && b.max.z >= L.min.z - LevelBox::kTolerance &&
             b.min.z <= L.max.z + LevelBox::kTolerance);
        if (!kept || LevelBox::sameFootprint(b, L) || LevelBox::nearFootprint(b, L) ||
            (LevelBox::flat(b) && LevelBox::atLevelTop(b, L)))
            continue;
        if (LevelBox::strictlyInside(b, L)) {
            inner.push_back(m);
            continue;
        }
        if (!LevelBox::touchesWidened(b, L))
            continue;
        // A Model mesh that only touches the border is still projected with the inner ones. The
        // other kinds must pass the two tests below and are outlined.
        if (m->kind == MeshType::Model) {
            inner.push_back(m);
            continue;
        }
        if (!gen.isMeshRelativeConcaveOrConvex(m, L.min.z) || perpendicularToFloor(floor, m))
            continue;
        boundary.push_back(m);
    }
    if (!boundary.empty()) {
        glm::AABB box;
        const std::vector<glm::polygon> more = gen.getSelectedMeshesPolygonOutline(boundary, box);
        // Appended, so the outlines of the floor's own faces stay first in the list.
        outlines.insert(outlines.end(), more.begin(), more.end());
    }
    if (!inner.empty()) {
        glm::AABB box;
        const std::vector<glm::polygon> more =
            gen.getSelectedMeshesPolygon(inner, box, keepSelectedFaces, false);
        result.insert(result.end(), more.begin(), more.end());
    }
    return result;
}

} // namespace

// Chooses between two ways of working: a STEP floor with geometry is searched face by face, and
// any other floor, or none, has the meshes sorted whole by their boxes. Either way `outlines` is
// overwritten, and the returned polygons are the projections of what stands inside.
std::vector<glm::polygon>
Pocket3DGenerator::getSelectedMeshesUptoPolygon(std::vector<Mesh*> meshes, Mesh* floorMesh,
                                                std::vector<glm::polygon>& outlines,
                                                glm::AABB level, bool keepSelectedFaces)
{
    if (floorMesh != nullptr && floorMesh->kind == MeshType::StepModel &&
        floorMesh->geometry != nullptr) {
        const glm::mat4 toFrame = PocketFrame::worldToFrame(scene) * floorMesh->worldMatrix;
        FaceLevelSearch search(*this, floorMesh, level, toFrame);
        return search.run(meshes, outlines, keepSelectedFaces);
    }
    std::vector<Mesh*> inner;
    std::vector<Mesh*> boundary;
    for (Mesh* m : meshes) {
        if (m == nullptr)
            continue;
        const glm::AABB b = getMeshWorldBoundBox(m, true);
        if (!LevelBox::risesAboveFloor(b, level))
            continue;
        // Tested before the footprint checks, so a mesh strictly inside the level is always kept
        // for projection.
        if (LevelBox::strictlyInside(b, level)) {
            inner.push_back(m);
            continue;
        }
        // Skips meshes that share the level's footprint, and those lying flat at exactly the
        // level's top height.
        if (LevelBox::sameFootprint(b, level) || LevelBox::nearFootprint(b, level) ||
            (b.min.z == b.max.z && b.min.z == level.max.z))
            continue;
        if (!isMeshRelativeConcaveOrConvex(m, level.min.z) || perpendicularToFloor(floorMesh, m))
            continue;
        boundary.push_back(m);
    }
    glm::AABB outlineBox;
    // With no boundary meshes this assigns an empty list, so outlines from an earlier call do not
    // linger.
    outlines = getSelectedMeshesPolygonOutline(boundary, outlineBox);
    glm::AABB innerBox;
    return getSelectedMeshesPolygon(inner, innerBox, false, false);
}
