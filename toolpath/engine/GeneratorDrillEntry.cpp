// The entry of 3D drill operations: the selected STEP models' closed holes
// drilled one processing unit after the other, each model pointed at the
// faces of one hole at a time and given its own face selection back
// afterwards.

#include "cad/step/selection/HoleFeatures.h"
#include "cad/step/selection/StepFaceQueries.h"
#include "toolpath/engine/DrillNoHolePick.h"
#include "toolpath/engine/DrillUnits.h"
#include "toolpath/engine/GenerationFrame.h"
#include "toolpath/engine/PathGenerator.h"

#include "scene/Mesh.h"

#include <algorithm>
#include <map>
#include <utility>

using ClosedHoleProcessingUnit = StepFaceSelection::StepFaceProcessingUnit;

namespace {

constexpr int kDrillContour = 5;

// The face selection of every STEP model as it was on entry.
using SavedFaceSelection = std::vector<std::pair<Mesh*, std::pair<std::vector<int32_t>, int32_t>>>;

void restoreFaceSelections(const SavedFaceSelection& saved)
{
    for (const auto& entry : saved) {
        entry.first->selectedFaces = entry.second.first;
        entry.first->pickedFace = entry.second.second;
    }
}

} // namespace

std::map<int, std::vector<std::string>> PathGenerator::generateToScene3D_Drill(ContourParam& param,
                                                                               int& result, bool)
{
    GenerationFrame::removePreviousPreviews(*this);
    SavedFaceSelection saved;
    auto drill = [&] {
        if (scene == nullptr || param.contourType != kDrillContour)
            return;
        std::vector<Mesh*> models;
        for (Mesh* mesh : selectedMeshes) {
            if (mesh == nullptr || mesh->kind != MeshType::StepModel)
                continue;
            const bool known = std::any_of(saved.begin(), saved.end(),
                                           [&](const auto& entry) { return entry.first == mesh; });
            if (!known)
                saved.push_back({mesh, {mesh->selectedFaces, mesh->pickedFace}});
            // Any face of a hole stands for the hole: its bore is drilled.
            StepFaceSelection::selectHoleBores(mesh);
            models.push_back(mesh);
        }
        const auto units =
            DrillUnits::drillUnits(StepFaceSelection::buildClosedHoleProcessingUnits(models));
        for (const ClosedHoleProcessingUnit& unit : units) {
            // A face of no hole has nothing to drill: drilling it would
            // make a drill symbol over an empty program.
            if (unit.mesh == nullptr || !DrillNoHolePick::holdsAHole(*unit.mesh, unit.faceIds))
                continue;
            if (!unit.faceIds.empty()) {
                unit.mesh->selectedFaces = unit.faceIds;
                unit.mesh->pickedFace = unit.faceIds.back();
            }
            parseDrill3D(unit.mesh, param);
        }
    };
    try {
        drill();
    } catch (...) {
        restoreFaceSelections(saved);
        GenerationFrame::closeGeneration(*this, false);
        throw;
    }
    restoreFaceSelections(saved);
    // Nothing drilled must not read as a computed operation.
    result = gcodeMeshesUuidMap.empty() ? kNoGeometryOfKind : 0;
    GenerationFrame::closeGeneration(*this, false);
    return gcodeMeshesUuidMap;
}
