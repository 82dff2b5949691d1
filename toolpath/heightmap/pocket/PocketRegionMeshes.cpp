// The regions of one pocket level as "tempmesh" line meshes that the
// caller owns (never in the scene): the floor outline, the islands standing
// inside it, and the outline list of what bounds the level.
#include "toolpath/heightmap/pocket/Pocket3DGenerator.h"

#include "toolpath/heightmap/pocket/PocketFrame.h"
#include "toolpath/heightmap/pocket/PocketOpenSides.h"

#include "geometry/ClipperHelper.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/AxisGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"

#include <glm/geometric.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace {

const glm::vec3 kRegionRed(1.0f, 0.0f, 0.0f);
const glm::vec3 kRegionGreen(0.0f, 1.0f, 0.0f);
const glm::vec3 kRegionCyan(0.0f, 1.0f, 1.0f);
const glm::vec3 kRegionWhite(1.0f, 1.0f, 1.0f);

// A region line mesh at height z, placed so that its frame points land in
// place in the world.
Mesh* pocketRegionMesh(Scene* scene, const glm::polygon& polygon, float z,
                       const glm::vec3& vertexColour, const glm::vec3& materialColour)
{
    auto* geometry = new AxisGeometry(PocketFrame::liftedSegments(polygon.points, z), vertexColour);
    auto* mesh = new Mesh(geometry, new MeshBasicMaterial(materialColour, ""), MeshType::Vector2D);
    mesh->name = "tempmesh";
    mesh->kind = MeshType::Vector2D;
    mesh->setTransform(PocketFrame::frameToWorld(scene) * mesh->worldMatrix, true);
    mesh->updateBoundingBox();
    return mesh;
}

int regionRelation(const glm::polygon& floor, const glm::polygon& other)
{
    return Utility::ClipperHelper().getCLinesPositionalRelationship(floor.points, other.points);
}

// Code 2 against every floor polygon in turn.
bool insideEveryFloorPolygon(const std::vector<glm::polygon>& floors, const glm::polygon& polygon)
{
    for (const glm::polygon& floor : floors)
        if (regionRelation(floor, polygon) != 2)
            return false;
    return true;
}

// Every triangle of the meshes' subtrees in the active frame, whatever
// faces are selected: the whole part, as the open sides are judged by.
std::vector<glm::vec3> partTrianglesInFrame(Scene* scene, const std::vector<Mesh*>& meshes)
{
    std::vector<glm::vec3> out;
    const glm::mat4 inverse = PocketFrame::worldToFrame(scene);
    for (Mesh* root : meshes)
        if (root != nullptr)
            root->traverse([&](Mesh* m) {
                if (!PocketFrame::carriesTriangles(m))
                    return;
                const glm::mat4 toFrame = inverse * m->worldMatrix;
                for (const glm::vec3& p : m->geometry->getTriangleList())
                    out.emplace_back(toFrame * glm::vec4(p, 1.0f));
            });
    return out;
}

// The height range of the floor mesh's faces that face up or down (the
// faces a pocket floor is made of; walls standing on it carry none), its
// face selection respected, and whether any of them faces down (a whole
// solid's bottom); false when it has none.
bool levelFacesRange(Scene* scene, Mesh* floorMesh, double& low, double& high, bool& facingDown)
{
    low = std::numeric_limits<double>::infinity();
    high = -low;
    facingDown = false;
    if (floorMesh == nullptr)
        return false;
    const glm::mat4 inverse = PocketFrame::worldToFrame(scene);
    floorMesh->traverse([&](Mesh* m) {
        if (!PocketFrame::carriesTriangles(m))
            return;
        const glm::mat4 toFrame = inverse * m->worldMatrix;
        const std::vector<glm::vec3>& positions = m->geometry->position.data;
        const std::vector<uint32_t>& idx = m->geometry->indices.data;
        const PocketFrame::TriangleFilter filter(m);
        for (std::size_t k = 0; k + 2 < idx.size(); k += 3) {
            const uint32_t a = idx[k], b = idx[k + 1], c = idx[k + 2];
            if (a >= positions.size() || b >= positions.size() || c >= positions.size() ||
                !filter.keeps(a, b, c))
                continue;
            const glm::dvec3 p(toFrame * glm::vec4(positions[a], 1.0f));
            const glm::dvec3 q(toFrame * glm::vec4(positions[b], 1.0f));
            const glm::dvec3 r(toFrame * glm::vec4(positions[c], 1.0f));
            const glm::dvec3 n = glm::cross(q - p, r - p);
            const double area = glm::length(n);
            // Steeper than 60 degrees: a wall, not a floor.
            if (area < 1e-12 || std::abs(n.z) < 0.5 * area)
                continue;
            facingDown = facingDown || n.z < 0.0;
            for (const glm::dvec3& v : {p, q, r}) {
                low = std::min(low, v.z);
                high = std::max(high, v.z);
            }
        }
    });
    return low <= high;
}

// The floor's ring from its segment-pair form.
std::vector<glm::dvec2> ringOf(const glm::polygon& polygon)
{
    std::vector<glm::dvec2> ring;
    for (std::size_t i = 0; i < polygon.points.size(); i += 2)
        ring.push_back(polygon.points[i]);
    return ring;
}

} // namespace

std::vector<glm::polygon> Pocket3DGenerator::unionPolygonClipper(std::vector<glm::polygon> polygons)
{
    Utility::RingList rings;
    rings.reserve(polygons.size());
    for (const glm::polygon& p : polygons)
        rings.push_back(p.points);
    std::vector<glm::polygon> out;
    if (rings.empty())
        return out;
    for (const Utility::Ring& ring :
         Utility::ClipperHelper().unionMeshes(rings, static_cast<int>(rings.size())))
        if (!ring.empty())
            out.push_back(PocketFrame::segmentPairPolygon(ring));
    return out;
}

std::vector<Mesh*> Pocket3DGenerator::getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                               std::vector<glm::polygon>& outlines,
                                                               Mesh* floorMesh, bool)
{
    std::vector<Mesh*> result;
    glm::AABB box;
    const std::vector<glm::polygon> floors =
        getSelectedMeshesPolygon({floorMesh}, box, true, false);
    floorMinZ = box.min.z;
    floorMaxZ = box.max.z;
    floorIsFlat = std::abs(double(floorMaxZ - floorMinZ)) < 0.01;
    if (floors.empty())
        return result;
    // A floor open to the part's outside is roughed out to the stock's
    // edge there, round what stands above its top. A sloped or curved one
    // facing up too (a chamfer or a fillet on the part's outer edge): kept
    // to its own outline it is a strip narrower than most cutters, which
    // gives no pass, while the stock beyond it stands over open ground. A
    // whole solid (faces up and down) keeps its outline.
    PocketOpenSides::Region open;
    double levelLow = 0.0, levelHigh = 0.0;
    bool facingDown = false;
    if (!stockBox.isEmpty() && levelFacesRange(scene, floorMesh, levelLow, levelHigh, facingDown) &&
        (levelHigh - levelLow < 0.01 || !facingDown)) {
        const double room = openSideRoom;
        if (!openSidePart)
            openSidePart =
                std::make_shared<PocketOpenSides::Part>(partTrianglesInFrame(scene, meshes));
        open = PocketOpenSides::carriedOut(ringOf(floors.front()), *openSidePart, levelHigh,
                                           {stockBox.min.x - room, stockBox.min.y - room},
                                           {stockBox.max.x + room, stockBox.max.y + room});
    }
    result.push_back(pocketRegionMesh(
        scene, open.carried ? PocketFrame::segmentPairPolygon(open.outline) : floors.front(),
        floorMinZ, kRegionRed, kRegionGreen));
    const std::vector<glm::polygon> standing =
        getSelectedMeshesUptoPolygon(meshes, floorMesh, outlines, box, true);
    for (const glm::polygon& united : unionPolygonClipper(standing)) {
        if (!open.carried && regionRelation(floors.front(), united) == 2)
            result.push_back(pocketRegionMesh(scene, united, floorMinZ, kRegionCyan, kRegionRed));
        else
            outlines.push_back(united);
    }
    for (const std::vector<glm::dvec2>& island : open.islands)
        result.push_back(pocketRegionMesh(scene, PocketFrame::segmentPairPolygon(island), floorMinZ,
                                          kRegionCyan, kRegionRed));
    return result;
}

std::vector<Mesh*> Pocket3DGenerator::getMeshesFromPolygonListFinshed(
    const std::vector<Mesh*>& meshes, std::vector<glm::polygon>& outlines, Mesh* floorMesh, bool)
{
    std::vector<Mesh*> result;
    glm::AABB box;
    const std::vector<glm::polygon> floors =
        getSelectedMeshesPolygon({floorMesh}, box, true, false);
    floorMinZ = box.min.z;
    floorMaxZ = box.max.z;
    floorIsFlat = std::abs(double(floorMaxZ - floorMinZ)) < 0.01;
    if (floors.empty())
        return result;
    for (const glm::polygon& floor : floors)
        result.push_back(pocketRegionMesh(scene, floor, floorMinZ, kRegionRed, kRegionWhite));
    const std::vector<glm::polygon> standing =
        getSelectedMeshesUptoPolygon(meshes, floorMesh, outlines, box, true);
    std::vector<glm::polygon> islands;
    for (const glm::polygon& united : unionPolygonClipper(standing)) {
        if (regionRelation(floors.front(), united) == 2)
            islands.push_back(united);
        else
            outlines.push_back(united);
    }
    outlines.insert(outlines.end(), islands.begin(), islands.end());
    return result;
}

std::vector<Mesh*> Pocket3DGenerator::getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                               std::vector<glm::polygon>& outlines,
                                                               Mesh* floorMesh)
{
    std::vector<Mesh*> result;
    glm::AABB box;
    const std::vector<glm::polygon> floors =
        getSelectedMeshesPolygon({floorMesh}, box, false, false);
    floorMinZ = box.min.z;
    floorIsFlat = std::abs(double(box.max.z - box.min.z)) < 0.01;
    if (floors.empty())
        return result;
    result.push_back(pocketRegionMesh(scene, floors.front(), floorMinZ, kRegionRed, kRegionWhite));
    for (const glm::polygon& p :
         getSelectedMeshesUptoPolygon(meshes, floorMesh, outlines, box, false))
        result.push_back(pocketRegionMesh(scene, p, floorMinZ, kRegionCyan, kRegionWhite));
    return result;
}

namespace {

// The two list forms share all but the search for what stands up.
template <typename Search>
std::vector<Mesh*> regionsOverFloorMeshes(Pocket3DGenerator& gen, Scene* scene,
                                          const std::vector<Mesh*>& floorMeshes,
                                          std::vector<glm::polygon>& outlines, Search search)
{
    std::vector<Mesh*> result;
    glm::AABB box;
    const std::vector<glm::polygon> floors =
        gen.getSelectedMeshesPolygon(floorMeshes, box, false, false);
    gen.floorMinZ = box.min.z;
    gen.floorMaxZ = box.max.z;
    gen.floorIsFlat = std::abs(double(gen.floorMaxZ - gen.floorMinZ)) < 0.01;
    if (floors.empty())
        return result;
    for (const glm::polygon& floor : floors)
        result.push_back(pocketRegionMesh(scene, floor, gen.floorMinZ, kRegionRed, kRegionWhite));
    for (const glm::polygon& united : gen.unionPolygonClipper(search(box))) {
        if (insideEveryFloorPolygon(floors, united))
            result.push_back(
                pocketRegionMesh(scene, united, gen.floorMinZ, kRegionCyan, kRegionWhite));
        else
            outlines.push_back(united);
    }
    return result;
}

} // namespace

std::vector<Mesh*>
Pocket3DGenerator::getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                            std::vector<glm::polygon>& outlines,
                                            const std::vector<Mesh*>& floorMeshes, bool)
{
    Mesh* first = floorMeshes.empty() ? nullptr : floorMeshes.front();
    return regionsOverFloorMeshes(*this, scene, floorMeshes, outlines, [&](const glm::AABB& box) {
        return getSelectedMeshesUptoPolygon(meshes, first, outlines, box, false);
    });
}

std::vector<Mesh*>
Pocket3DGenerator::getMeshesFromPolygonListNew(const std::vector<Mesh*>& meshes,
                                               std::vector<glm::polygon>& outlines,
                                               const std::vector<Mesh*>& floorMeshes, bool)
{
    return regionsOverFloorMeshes(*this, scene, floorMeshes, outlines, [&](const glm::AABB& box) {
        return getSelectedMeshesUptoPolygonNew(meshes, floorMeshes, outlines, box);
    });
}

std::vector<Mesh*> Pocket3DGenerator::getMeshesFromPolygonList(const std::vector<Mesh*>& meshes,
                                                               Mesh* floorMesh)
{
    std::vector<Mesh*> result;
    glm::AABB box;
    const std::vector<glm::polygon> floors =
        getSelectedMeshesPolygon({floorMesh}, box, false, false);
    floorMinZ = box.min.z;
    if (floors.empty())
        return result;
    result.push_back(pocketRegionMesh(scene, floors.front(), floorMinZ, kRegionRed, kRegionWhite));
    for (const glm::polygon& p : getSelectedMeshesUptoPolygon(meshes, box))
        result.push_back(pocketRegionMesh(scene, p, floorMinZ, kRegionCyan, kRegionWhite));
    return result;
}
