// Projected contours: the union of the meshes' triangles seen along the
// active coordinate system's z axis, each ring shown as a line mesh.

#include "toolpath/engine/PathGenerator.h"

#include "toolpath/engine/ContourMeshes.h"
#include "toolpath/engine/ContourSources.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/MeshBasicMaterial.h"
#include "render/core/MeshInstanceLineMaterial.h"

#include <algorithm>
#include <limits>

namespace {

using MeshContours::Ring2;

// Selects the steps that differ between the entry points: the box refresh, the second union and
// the material.
enum class Variant { Developer, Coordinate, Dozir };

struct Projection
{
    // United rings of all meshes together, so overlapping meshes share one outline.
    std::vector<Ring2> rings;
    // The z range of the meshes that gave triangles.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
};

// Steps 1 to 5: every triangle counter-clockwise, united; the later two
// variants clean the union once more.
Projection project(PathGenerator& generator, const std::vector<Mesh*>& meshes, Variant variant)
{
    Projection result;
    std::vector<glm::dvec2> corners;
    for (Mesh* mesh : meshes) {
        glm::AABB box;
        std::vector<glm::dvec2> triangles = generator.getTrianglesClipperPositive(mesh, box, true);
        // The refresh comes after the triangles are fetched and is left out for Dozir, which takes
        // its heights from the boxes filled by the fetch.
        if (variant != Variant::Dozir && mesh)
            mesh->updateBoundingBox();
        corners.insert(corners.end(), triangles.begin(), triangles.end());
        // A mesh without triangles has an empty box, which says nothing
        // about where the others lie.
        if (!box.isEmpty()) {
            result.lo = std::min(result.lo, static_cast<double>(box.min.z));
            result.hi = std::max(result.hi, static_cast<double>(box.max.z));
        }
    }
    Utility::RingList rings;
    // Three corners in a row make one triangle. Testing k + 2 drops an incomplete rest: 7 corners
    // give two triangles.
    for (std::size_t k = 0; k + 2 < corners.size(); k += 3)
        rings.push_back({corners[k], corners[k + 1], corners[k + 2]});
    // Without triangles no union is run, and the result has no rings.
    if (rings.empty())
        return result;
    Utility::RingList united =
        generator.clipperHelper->unionMeshes(rings, static_cast<int>(rings.size()));
    // The second union takes the output of the first, not the triangles, so it must come after it.
    if (variant != Variant::Developer)
        united = generator.clipperHelper->unionMeshes2(united, static_cast<int>(united.size()));
    result.rings.assign(united.begin(), united.end());
    return result;
}

// Works on the united rings, so the largest ring is the largest of all meshes together and not one
// per mesh. Any filter but the two named returns the rings unchanged.
std::vector<Ring2> applyFilter(const std::vector<Ring2>& rings,
                               PathGenerator::ProjectContourFilter filter)
{
    switch (filter) {
    case PathGenerator::LargestContour:
        return MeshContours::largestRingOnly(rings);
    case PathGenerator::InnerContours:
        return MeshContours::wideHolesOnly(rings);
    default:
        return rings;
    }
}

// Allocates a new material on each call, and addContourMeshes calls it once per mesh, so no two
// contours share one. The material colour is fixed by the variant; the caller's colour goes to
// makeLineMesh separately.
Material* contourMaterial(Variant variant)
{
    switch (variant) {
    case Variant::Coordinate:
        return new MeshInstanceLineMaterial(glm::vec3(1.0f), std::string());
    case Variant::Dozir:
        return new MeshBasicMaterial(PathGenerator::colorHexToVec3("#FF00D9"), std::string());
    // Leaves the switch for the return below it, which also gives the function a result for a
    // value outside the enum.
    case Variant::Developer:
        break;
    }
    return new MeshBasicMaterial(glm::vec3(1.0f), std::string());
}

std::vector<Mesh*> addContourMeshes(Scene& scene, const std::vector<Ring2>& rings, double z,
                                    const glm::vec3& colour, Variant variant)
{
    std::vector<Mesh*> created;
    for (const Ring2& ring : rings) {
        // Names count the meshes made, not the rings: if the second of three rings is empty, the
        // others become project_contour0 and project_contour1.
        if (ring.empty())
            continue;
        Mesh* mesh = MeshContours::makeLineMesh(ring, static_cast<float>(z), colour,
                                                contourMaterial(variant),
                                                "project_contour" + std::to_string(created.size()));
        created.push_back(mesh);
        // The scene and the returned list refer to the same mesh, so a caller that adds the result
        // again would add it twice.
        scene.addToCoordinate(mesh);
    }
    return created;
}

// Shared path of the two variants drawn at floor grid height. Scene, coordinate system and grid
// range are checked before any triangle is fetched, so a missing one gives an empty list and
// leaves the scene as it was.
std::vector<Mesh*> projectOnFloorGrid(PathGenerator& generator, const std::vector<Mesh*>& meshes,
                                      const glm::vec3& colour, bool top, Variant variant)
{
    if (!generator.scene)
        return {};
    Scene& scene = *generator.scene;
    const std::optional<glm::mat4> toCoordinate = MeshContours::activeCoordinateInverse(&scene);
    if (!toCoordinate)
        return {};
    const auto range = MeshContours::floorGridRange(scene, *toCoordinate);
    if (!range)
        return {};
    // Only the rings are used here; the z range of the projection plays no part, since the height
    // comes from the grid.
    const Projection projection = project(generator, meshes, variant);
    return addContourMeshes(scene, projection.rings,
                            MeshContours::floorGridHeight(scene, *range, top), colour, variant);
}

} // namespace

std::vector<Mesh*> PathGenerator::generateContour2DByProjectMesh(const std::vector<Mesh*>& meshes,
                                                                 const glm::vec3& colour)
{
    // Takes no side from the caller: the contours go to the top of the grid range.
    return projectOnFloorGrid(*this, meshes, colour, true, Variant::Developer);
}

std::vector<Mesh*>
PathGenerator::generateContour2DByProjectMeshYK_Coordinate(const std::vector<Mesh*>& meshes,
                                                           const glm::vec3& colour, bool top)
{
    return projectOnFloorGrid(*this, meshes, colour, top, Variant::Coordinate);
}

std::vector<Mesh*>
PathGenerator::generateContour2DByProjectMeshYK_DozIr(const std::vector<Mesh*>& meshes,
                                                      const glm::vec3& colour, bool top,
                                                      ProjectContourFilter filter)
{
    if (!scene)
        return {};
    // Only the presence of an active coordinate system matters here. The matrix is dropped,
    // because the height comes from the meshes and not from the floor grid.
    if (!MeshContours::activeCoordinateInverse(scene))
        return {};
    const Projection projection = project(*this, meshes, Variant::Dozir);
    // All rings get one height, the highest or lowest z over all meshes. If no mesh gave
    // triangles, lo and hi are still infinite, but there are no rings either, so no mesh is built
    // at that height.
    return addContourMeshes(*scene, applyFilter(projection.rings, filter),
                            top ? projection.hi : projection.lo, colour, Variant::Dozir);
}
