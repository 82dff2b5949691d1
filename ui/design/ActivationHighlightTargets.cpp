#include "ui/design/ActivationHighlightTargets.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"

namespace ActivationHighlight {

ActivationHighlightTargets targetsFor(const Paths* path)
{
    ActivationHighlightTargets targets;
    if (!path)
        return targets;
    switch (path->getType()) {
    case PathType::Pocket3D:
    case PathType::Drill3D:
    case PathType::RotationRelief:
    case PathType::Thread3D:
        targets.meshIds = path->getSelectedMeshesUuid();
        targets.faceSelection = path->getStepMeshFaceSelectionMap();
        break;
    case PathType::Contour3D:
        // Another class under this kind contributes nothing.
        if (const auto* contour = dynamic_cast<const Contour3DPath*>(path)) {
            targets.meshIds = contour->getModelMeshList();
            targets.faceSelection = path->getStepMeshFaceSelectionMap();
        }
        break;
    case PathType::Chamfer3D:
        if (const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(path)) {
            targets.meshIds = chamfer->getModelMeshList();
            targets.faceSelection = path->getStepMeshFaceSelectionMap();
        }
        break;
    default:
        targets.meshIds = path->getSelectedMeshesUuid();
        break;
    }
    if (targets.meshIds.empty())
        for (const auto& entry : targets.faceSelection)
            targets.meshIds.push_back(entry.first);
    return targets;
}

bool selectsWholeModels(const Paths* path, const ActivationHighlightTargets& targets)
{
    if (!path)
        return true;
    if (!targets.faceSelection.empty())
        return false;
    const int kind = static_cast<int>(path->getType());
    if (kind > static_cast<int>(PathType::Chamfer3D))
        return true;
    switch (path->getType()) {
    case PathType::Pocket3D:
    case PathType::Drill3D:
    case PathType::Thread3D:
    case PathType::Chamfer3D:
        return false;
    case PathType::Contour3D: {
        const auto* contour = dynamic_cast<const Contour3DPath*>(path);
        return !(contour && contour->getChooseType() == 1);
    }
    default:
        return true;
    }
}

} // namespace ActivationHighlight
