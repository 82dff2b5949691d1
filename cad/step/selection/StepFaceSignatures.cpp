#include "cad/step/selection/StepFaceSignatures.h"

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
        signatures.push_back(s);
    }
    return signatures;
}

} // namespace StepFaceSelection
