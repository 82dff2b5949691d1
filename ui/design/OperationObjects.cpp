/*
 * Works out which meshes an operation acts on and words the result for its panel. objectsToWorkOn
 * has idsToWorkOn choose between the view's selection and the operation's stored ids, then counts
 * whole objects among them; operationObjectsText reads only that count and the fromSelection flag.
 * Nothing is kept between calls, so each answer reflects the scene and selection at that moment.
 */
#include "ui/design/OperationObjects.h"

#include "model/Paths.h"
#include "scene/Mesh.h"
#include "scene/Scene.h"
#include "ui/design/CutterPathDesignArea.h"
#include "workspace/Interaction.h"

#include <algorithm>
#include <set>
#include <utility>

// A kind missing from this list falls to false and then works only on the ids stored in the
// operation, whatever is picked in the view.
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

// The object a mesh belongs to: a STEP part for its face and edge meshes,
// else the mesh itself.
const Mesh* objectOfMesh(const Mesh* mesh)
{
    // Climbs one level only: a StepModel mesh without a StepModel parent counts as the part
    // itself.
    const bool stepPiece = mesh->kind == MeshType::StepModel || mesh->kind == MeshType::StepEdges;
    if (stepPiece && mesh->parent && mesh->parent->kind == MeshType::StepModel)
        return mesh->parent;
    return mesh;
}

int objectsIn(Scene& scene, const std::vector<std::string>& ids)
{
    // The set merges pieces of one part: two faces and an edge mesh with the same parent give 1.
    // Ids no longer in the scene add nothing.
    std::set<const Mesh*> objects;
    for (const std::string& id : ids)
        if (const Mesh* mesh = scene.getMeshById(id))
            objects.insert(objectOfMesh(mesh));
    return static_cast<int>(objects.size());
}

// Takes copies so that sorting leaves the callers' lists alone. Order is ignored but duplicates
// count: {b, a} equals {a, b}, while {a, a} differs from {a}.
bool sameObjectIds(std::vector<std::string> a, std::vector<std::string> b)
{
    std::sort(a.begin(), a.end());
    std::sort(b.begin(), b.end());
    return a == b;
}

OperationObjects idsToWorkOn(const Paths& operation, Interaction& facade,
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
        // An emptied selection, or one equal to the opening one, is no new pick, so the stored ids
        // get their turn below.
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
    // Only view kinds with no stored mesh left get here; the selection may be empty too, which the
    // text reports by its zero count.
    objects.ids = viewSelection(facade);
    objects.fromSelection = true;
    return objects;
}

} // namespace

OperationObjects objectsToWorkOn(const Paths& operation, Interaction& facade,
                                 const std::vector<std::string>& openedWith)
{
    OperationObjects objects = idsToWorkOn(operation, facade, openedWith);
    if (Scene* scene = facade.getScene())
        objects.objectCount = objectsIn(*scene, objects.ids);
    return objects;
}

QString operationObjectsText(const OperationObjects& objects)
{
    const int count = objects.objectCount;
    if (count == 0)
        return CutterPathDesignArea::tr("Select the objects to work on in the view.");
    if (objects.fromSelection)
        return count == 1
                   ? CutterPathDesignArea::tr("Works on the selected object.")
                   : CutterPathDesignArea::tr("Works on the %1 selected objects.").arg(count);
    return count == 1 ? CutterPathDesignArea::tr("Works on its 1 chosen object.")
                      : CutterPathDesignArea::tr("Works on its %1 chosen objects.").arg(count);
}
