#include "ui/design/OperationObjects.h"

#include "model/Paths.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignArea.h"
#include "workspace/Interaction.h"

#include <algorithm>
#include <utility>

bool takesViewSelection(PathType type)
{
    switch (type) {
    case PathType::Pocket2D:
    case PathType::Contour2D:
    case PathType::Drill2D:
    case PathType::LaserImage:
    case PathType::LaserVector:
    case PathType::VCarve:
    case PathType::Relief3D:
    case PathType::RotationRelief:
    case PathType::Thread2D:
    case PathType::Chamfer2D:
    case PathType::VTool:
    case PathType::TangentialCut:
        return true;
    default:
        return false;
    }
}

std::vector<std::string> viewSelection(Interaction& facade)
{
    std::vector<std::string> ids;
    for (const Mesh* mesh : facade.getSelectedMeshes())
        if (mesh)
            ids.push_back(mesh->uuid);
    return ids;
}

namespace {

bool sameObjectIds(std::vector<std::string> a, std::vector<std::string> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

} // namespace

OperationObjects objectsToWorkOn(const Paths& operation, Interaction& facade,
                                 const std::vector<std::string>& openedWith)
{
    OperationObjects objects;
    Scene* scene = facade.getScene();
    if (!scene)
        return objects;
    const bool viewKind = takesViewSelection(operation.getType());
    // Picking in the view with the panel open is choosing what it works on,
    // whatever it was opened with.
    if (viewKind) {
        std::vector<std::string> picked = viewSelection(facade);
        if (!picked.empty() && !sameObjectIds(picked, openedWith)) {
            objects.ids = std::move(picked);
            objects.fromSelection = true;
            return objects;
        }
    }
    for (const std::string& id : operation.getSelectedMeshesUuid())
        if (scene->getMeshById(id))
            objects.ids.push_back(id);
    if (!objects.ids.empty() || !viewKind)
        return objects;
    objects.ids = viewSelection(facade);
    objects.fromSelection = true;
    return objects;
}

QString operationObjectsText(const OperationObjects& objects)
{
    const int count = static_cast<int>(objects.ids.size());
    if (count == 0)
        return CutterPathDesignArea::tr("Select the objects to work on in the view.");
    if (objects.fromSelection)
        return count == 1
                   ? CutterPathDesignArea::tr("Works on the selected object.")
                   : CutterPathDesignArea::tr("Works on the %1 selected objects.").arg(count);
    return count == 1 ? CutterPathDesignArea::tr("Works on its 1 chosen object.")
                      : CutterPathDesignArea::tr("Works on its %1 chosen objects.").arg(count);
}
