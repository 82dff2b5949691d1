#include "cad/step/selection/StepFaceSignatures.h"

#include "cad/step/StepFaceSelection.h"
#include "scene/Mesh.h"

namespace StepFaceSelection {

std::vector<StepFaceSignature> collectStepFaceSignatures(Mesh* mesh)
{
    std::vector<StepFaceSignature> signatures;
    if (mesh == nullptr || !mesh->stepFaceCache->stepFaceWorldRecordsValid)
        return signatures;
    const std::vector<StepFaceRecord>& records = mesh->stepFaceCache->stepFaceWorldRecords;
    signatures.reserve(records.size());
    for (const StepFaceRecord& record : records) {
        StepFaceSignature s;
        s.faceId = record.faceIndex;
        s.surfaceKind = record.surfaceKind < 0 ? 4 : record.surfaceKind;
        s.normal = record.axis;
        s.centroid = record.centroid;
        s.zMin = record.zMin;
        s.zMax = record.zMax;
        s.computed = true;
        // A rounded edge: its blend role, and the rolling radius of the
        // carrier group it was validated in (the current frame's measure,
        // so a scaled part reads its scaled radius).
        s.filletKind = record.blendRole;
        s.filletValid = record.carrierKind == CarrierKind::Fillet && record.carrierMeasured;
        s.filletRadius = s.filletValid ? record.carrierWidth : 0.0;
        s.filletGroupId = record.carrierGroupId;
        signatures.push_back(s);
    }
    return signatures;
}

} // namespace StepFaceSelection
