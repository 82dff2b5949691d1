// The filtered projections: facing boundary loops of whole meshes or of
// chosen STEP faces united into outline meshes, and the through holes of a
// visible model.

#include "toolpath/engine/PathGenerator.h"

#include "toolpath/engine/ContourMeshes.h"
#include "toolpath/engine/ContourSources.h"
#include "toolpath/engine/FacingRings.h"

#include "scene/Mesh.h"
#include "scene/Scene.h"

#include "render/core/Geometry.h"
#include "render/core/MeshBasicMaterial.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

using MeshContours::Ring2;

// Facing loops of every mesh (up, else down) and the z range of the facing
// triangles that gave them.
struct FacingOutlines
{
    // Loops of all meshes in one list, not yet united; they may overlap until uniteOutlines has
    // run.
    std::vector<Ring2> loops;
    // Starts inverted, so the first non-empty box sets both limits.
    double lo = std::numeric_limits<double>::infinity();
    double hi = -std::numeric_limits<double>::infinity();
};

FacingOutlines facingOutlines(PathGenerator& generator, const std::vector<Mesh*>& meshes)
{
    FacingOutlines result;
    for (Mesh* mesh : meshes) {
        // A new box for every mesh keeps the emptiness test below about this mesh alone.
        glm::AABB box;
        MeshContours::appendUpOrDownFacingRings(generator, mesh, box, result.loops);
        if (!box.isEmpty()) {
            result.lo = std::min(result.lo, static_cast<double>(box.min.z));
            result.hi = std::max(result.hi, static_cast<double>(box.max.z));
        }
    }
    return result;
}

// Must run after the union: on raw loops, the largest ring could be that of a single mesh. Any
// filter but the two named passes the rings through.
std::vector<Ring2> filtered(const std::vector<Ring2>& rings,
                            PathGenerator::ProjectContourFilter filter)
{
    switch (filter) {
    case PathGenerator::LargestOnly:
        return MeshContours::largestRingOnly(rings);
    case PathGenerator::HolesOnly:
        return MeshContours::wideHolesOnly(rings);
    default:
        return rings;
    }
}

// Sets a STEP model mesh's face selection for one projection and puts the
// old one back however the projection ends.
class FaceSelectionScope
{
public:
    // The initialisers copy the old selection before the body overwrites it. faceIds must not be
    // empty, because back() is read; projectsFaces checks this before a scope is made.
    FaceSelectionScope(Mesh& mesh, const std::vector<int>& faceIds)
        : target(mesh), savedFace(mesh.pickedFace), savedFaces(mesh.selectedFaces)
    {
        mesh.pickedFace = faceIds.back();
        mesh.selectedFaces.assign(faceIds.begin(), faceIds.end());
    }
    // Also runs while an exception unwinds. The mesh is held by reference and must outlive the
    // scope.
    ~FaceSelectionScope()
    {
        target.pickedFace = savedFace;
        target.selectedFaces = savedFaces;
    }
    // A copy would restore the selection a second time, possibly over a newer one.
    FaceSelectionScope(const FaceSelectionScope&) = delete;
    FaceSelectionScope& operator=(const FaceSelectionScope&) = delete;

private:
    Mesh& target;
    int32_t savedFace;
    std::vector<int32_t> savedFaces;
};

// Guards both face projections. The order matters: each pointer is tested before it is followed.
bool projectsFaces(const Mesh* mesh, const std::vector<int>& faceIds)
{
    return mesh && mesh->kind == MeshType::StepModel && mesh->geometry &&
           !mesh->geometry->face_id.data.empty() && !faceIds.empty();
}

} // namespace

std::vector<Mesh*>
PathGenerator::generateContour2DByProjectMesh_DozIr(const std::vector<Mesh*>& meshes,
                                                    const glm::vec3& colour, bool top,
                                                    ProjectContourFilter filter)
{
    if (!scene || !MeshContours::activeCoordinateInverse(scene))
        return {};
    const FacingOutlines outlines = facingOutlines(*this, meshes);
    // Unites the loops of all meshes before filtering, so facing areas that overlap between meshes
    // yield a common outline.
    const std::vector<Ring2> rings = filtered(MeshContours::uniteOutlines(outlines.loops), filter);
    // One height for all rings. It is infinite when no mesh had facing triangles.
    const float z = static_cast<float>(top ? outlines.hi : outlines.lo);
    std::vector<Mesh*> created;
    for (const Ring2& ring : rings) {
        Mesh* mesh = MeshContours::makeLineMesh(
            ring, z, colour, new MeshBasicMaterial(colorHexToVec3("#FF00D9"), std::string()),
            "project_contour" + std::to_string(created.size()));
        created.push_back(mesh);
        scene->addToCoordinate(mesh);
    }
    return created;
}

std::vector<Mesh*> PathGenerator::generateContour2DByProjectMeshFaces_DozIr(
    Mesh* mesh, const std::vector<int>& faceIds, const glm::vec3& colour, bool top,
    ProjectContourFilter filter)
{
    if (!projectsFaces(mesh, faceIds))
        return {};
    // Has to be a named local: it then lives until the call below has returned, whereas a
    // temporary would put the old selection back before the projection reads it.
    FaceSelectionScope selection(*mesh, faceIds);
    return generateContour2DByProjectMesh_DozIr({mesh}, colour, top, filter);
}

std::vector<Mesh*> PathGenerator::generateContour2DByProjectMeshFacesYK_DozIr(
    Mesh* mesh, const std::vector<int>& faceIds, const glm::vec3& colour, bool top,
    ProjectContourFilter filter)
{
    if (!projectsFaces(mesh, faceIds))
        return {};
    FaceSelectionScope selection(*mesh, faceIds);
    // The return value is complete before selection is destroyed, so the meshes are built with the
    // chosen faces and the old selection is back when the caller gets them.
    return generateContour2DByProjectMeshYK_DozIr({mesh}, colour, top, filter);
}

// Projects one mesh, keeps the hole rings of the union and passes each through the caller's
// callbacks in a fixed order: holeZ, acceptHole, then onHole. Each callback may be left unset.
std::vector<Mesh*> PathGenerator::generateThroughHoleContoursByProjectVisibleModel(
    Mesh* mesh, const VisibleModelContourOptions& options)
{
    if (!mesh || !MeshContours::activeCoordinateInverse(scene))
        return {};
    glm::AABB box;
    const std::vector<glm::dvec2> corners = getTrianglesClipperPositiveVisibleModel(mesh, box);
    if (corners.size() < 3)
        return {};
    Utility::RingList triangles;
    for (std::size_t k = 0; k + 2 < corners.size(); k += 3)
        triangles.push_back({corners[k], corners[k + 1], corners[k + 2]});
    Utility::RingList united =
        clipperHelper->unionMeshes(triangles, static_cast<int>(triangles.size()));
    united = clipperHelper->unionMeshes2(united, static_cast<int>(united.size()));
    const std::vector<Ring2> rings(united.begin(), united.end());
    // Flags are taken after the second union and share its indices, so rings must not be reordered
    // or filtered before the loop below.
    const std::vector<bool> holeFlags = MeshContours::holeFlags(rings);

    std::vector<Ring2> holes;
    // The callbacks get the index among holes, not among rings: flags false, true, true give holes
    // 0 and 1.
    for (std::size_t r = 0; r < rings.size(); ++r)
        if (holeFlags[r])
            holes.push_back(rings[r]);

    std::vector<Mesh*> created;
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const int index = static_cast<int>(i);
        const Ring2& hole = holes[i];
        double z = box.min.z;
        // The callback starts from the lowest z of the box and may change it. If it returns false
        // or leaves an infinite or NaN value, the box height stays.
        if (options.holeZ) {
            double proposed = z;
            if (options.holeZ(index, hole, proposed) && std::isfinite(proposed))
                z = proposed;
        }
        // A given acceptHole replaces the built-in test entirely, including the check for at least
        // three points.
        const bool accepted = options.acceptHole
                                  ? options.acceptHole(index, hole)
                                  : hole.size() >= 3 && MeshContours::wideEnoughHole(hole);
        // Stays null for a rejected hole and when createMeshes is off, so onHole must read
        // accepted to tell the two apart.
        Mesh* made = nullptr;
        if (accepted && options.createMeshes) {
            made =
                MeshContours::makeLineMesh(hole, static_cast<float>(z), glm::vec3(1.0f, 0.0f, 0.0f),
                                           new MeshBasicMaterial(glm::vec3(1.0f), std::string()),
                                           "project_contour" + std::to_string(created.size()));
            // Mesh names count the meshes made: if holes 0 and 2 are accepted, they are named
            // project_contour0 and project_contour1, while onHole still gets 0 and 2.
            created.push_back(made);
            scene->addToCoordinate(made);
        }
        // Called for rejected holes too, and for an accepted one only after its mesh is in the
        // scene.
        if (options.onHole)
            options.onHole(index, hole, made, accepted);
    }
    return created;
}
