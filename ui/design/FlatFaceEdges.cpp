#include "ui/design/FlatFaceEdges.h"

#include "cad/step/StepFaceCache.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "geometry/MathConstants.h"
#include "model/Chamfer3DPath.h"
#include "render/core/MeshBasicMaterial.h"
#include "scene/Line3DGeometry.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "toolpath/engine/ActiveCoordinate.h"
#include "toolpath/engine/PreviewPolyline.h"
#include "workspace/Interaction.h"
#include "workspace/StepFaceLoan.h"

#include <glm/gtc/matrix_inverse.hpp>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

namespace {

// The choose type of an operation working on contours.
constexpr int kContoursChosen = 2;

// Below this a face box has no height: the STEP faces are triangulated in
// single precision.
constexpr float kFlat = 1e-3f;

// A bore's wall opens in the face when its top lies this close to it.
constexpr double kAtTheFace = 0.02;

} // namespace

namespace FlatFaceEdges {

std::vector<Mesh*> boreRims(Interaction& facade, Mesh* mesh)
{
    std::vector<Mesh*> rims;
    Scene* scene = facade.getScene();
    if (!scene || !mesh || !StepFaceSelection::ensureCurrentStepFaceSignatures(mesh))
        return rims;
    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    std::vector<double> faceHeights;
    for (const StepFaceRecord& r : records)
        if (r.worldBoxValid &&
            std::find(mesh->selectedFaces.begin(), mesh->selectedFaces.end(), r.faceIndex) !=
                mesh->selectedFaces.end() &&
            std::abs(r.worldBoxMax[2] - r.worldBoxMin[2]) < kFlat)
            faceHeights.push_back(r.worldBoxMax[2]);
    if (faceHeights.empty())
        return rims;
    // The records lie in the frame the cache was made in.
    const glm::mat4 toFrame = glm::inverse(OffsetEngine::activeCoordinateMatrix(*scene)) *
                              mesh->worldMatrix *
                              glm::inverse(mesh->stepFaceCache->stepFaceWorldMatrix);
    std::vector<std::pair<glm::dvec2, double>> made;
    for (const StepFaceRecord& r : records) {
        if (r.surfaceKind != 1 || !r.inClosedHole || !r.worldBoxValid || !(r.radius > 0.0) ||
            std::abs(double(r.axis.z)) < 0.999)
            continue;
        const double top = r.worldBoxMax[2];
        if (std::none_of(faceHeights.begin(), faceHeights.end(),
                         [&](double h) { return std::abs(h - top) < kAtTheFace; }))
            continue;
        // On the axis: the wall may be cut in halves, each its own face.
        const glm::dvec2 centre(r.origin.x, r.origin.y);
        if (std::any_of(made.begin(), made.end(), [&](const auto& m) {
                return glm::length(m.first - centre) < 0.05 && std::abs(m.second - r.radius) < 0.05;
            }))
            continue;
        made.emplace_back(centre, r.radius);
        std::vector<glm::vec3> segments;
        const int sides = std::max(48, static_cast<int>(std::ceil(8.0 * r.radius)));
        for (int k = 0; k < sides; ++k)
            for (const int at : {k, (k + 1) % sides}) {
                const double a = 2.0 * Math::kPi * at / sides;
                const glm::vec4 world(float(centre.x + r.radius * std::cos(a)),
                                      float(centre.y + r.radius * std::sin(a)), float(top), 1.0f);
                segments.push_back(glm::vec3(toFrame * world));
            }
        auto* line = new Mesh(new Line3DGeometry(segments),
                              new MeshBasicMaterial(OffsetEngine::colorHexToVec3("#FF00D9"), ""),
                              MeshType::Vector2D);
        line->kind = MeshType::Vector2D;
        line->name = "tempMeshFaceContour_" + line->uuid;
        OffsetEngine::addToActiveCoordinate(*scene, line);
        rims.push_back(line);
    }
    return rims;
}

bool allFlat(const std::vector<glm::AABB>& faces)
{
    return !faces.empty() && std::all_of(faces.begin(), faces.end(), [](const glm::AABB& box) {
        return !box.isEmpty() && box.max.z - box.min.z < kFlat;
    });
}

bool takeOutlines(Interaction& facade, Chamfer3DPath& chamfer)
{
    std::vector<std::string> models = chamfer.getModelMeshList();
    if (models.empty())
        models = chamfer.getSelectedMeshesUuid();
    std::vector<std::string> contours;
    // The meshes hold the operation's own faces while they are projected.
    const StepFaceSelectionLoan loan(&chamfer);
    for (Mesh* mesh : facade.getMeshesByIds(models)) {
        if (!mesh || mesh->kind != MeshType::StepModel)
            continue;
        for (Mesh* contour : facade.Get3DModel2DProj_SelectFace_Chamfer3D(mesh)) {
            if (!contour)
                continue;
            // Only the face's own outlines are placed in the scene; what
            // stands on a face is handed over alone and is no edge of it.
            if (facade.getMeshesByIds({contour->uuid}).empty()) {
                delete contour;
                continue;
            }
            contours.push_back(contour->uuid);
        }
        for (Mesh* rim : boreRims(facade, mesh))
            contours.push_back(rim->uuid);
    }
    if (contours.empty())
        return false;
    chamfer.setModelMeshList(models);
    chamfer.setContourMeshList(contours);
    chamfer.setSelectedMeshesUuid(contours);
    chamfer.setSelectObjCount(static_cast<int>(contours.size()));
    chamfer.alreadyChamfer = false;
    chamfer.selectModel = false;
    chamfer.setChooseType(kContoursChosen);
    return true;
}

} // namespace FlatFaceEdges
