// The panel's changes to the operation list: new operations, copies, the
// order after a drop, and the operations handed on for export.
#include "ui/operations/KnifePathControl.h"

#include "library/ui/CutterLibWgt.h"
#include "model/Contour3DPath.h"
#include "model/NewUuid.h"
#include "model/Paths.h"
#include "model/ToolNumberService.h"
#include "project/ProjectManager.h"
#include "recommend/strategies/SchemeCommFunc.h"
#include "ui/operations/list/KnifePathDragWdg.h"
#include "ui/operations/list/NewOperation.h"
#include "ui/operations/list/OperationCopy.h"
#include "ui/operations/list/OperationOrder.h"
#include "widgets/BaseDragDropListWidget.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QDebug>

#include <memory>

namespace {

ProjectInfo& editedProjectInfo()
{
    return ProjectManager::getInstance().getProjectInfo();
}

// Tools of shipped defaults take the library's current data of the same
// cutter, cut for the project's material; unknown cutters stay as loaded.
void refreshToolsFromLibrary(Paths& path)
{
    // Operations that did not come from the default configuration keep the tool data they already
    // carry.
    if (!path.IsFromDefaultConfig())
        return;
    CutterLibWgt* library = CutterLibWgt::getInstance();
    if (!library)
        return;
    // Each tool object is overwritten in place, so the pointers in the operation's tool list do
    // not change.
    for (Tool* tool : path.getTools()) {
        Tool found;
        if (!tool || !library->getCutterFromSql(tool->getId(), found))
            continue;
        // The material is applied to the local copy first, so the operation's tool takes the
        // library data and the cutting values in one assignment.
        SchemeCommFunc::setToolPropFromMaterial(found);
        *tool = found;
    }
}

} // namespace

// Hands out the coordinate system of the current face. On false the pointer is null and the user
// has already been told, so a caller just returns. Adding and copying both ask here before they
// touch the project or the scene.
bool KnifePathControl::currentSystemOrRefuse(Coordinates*& system)
{
    system = ProjectManager::getInstance().getCurCoordinates();
    if (system)
        return true;
    // An operation outside every coordinate system would be owned by
    // nobody, never saved and never exported.
    MyMessageBox::warning(this, tr("Warning"),
                          tr("This machining face has no work coordinate system. Set the origin "
                             "and machining faces first."));
    return false;
}

// Builds the operation completely while a unique_ptr holds it, then appends it to the current
// system and opens its card and dialog. Every early return comes before the release, so a refused
// operation is freed and leaves the project as it was.
void KnifePathControl::sltAddCutterPath(PathType type, std::vector<std::string> vecCurSelectMeshes)
{
    qDebug() << "sltAddCutterPath"
             << "type:" << static_cast<int>(type);
    std::unique_ptr<Paths> path = createOperationOfKind(static_cast<int>(type));
    if (!path) {
        qDebug() << "sltAddCutterPath"
                 << "new PathInfo failed";
        return;
    }
    Coordinates* system = nullptr;
    if (!currentSystemOrRefuse(system))
        return;
    int objects = 0;
    if (Interaction* facade = Interaction::getInstance()) {
        facade->selectedMeshes(vecCurSelectMeshes);
        facade->getMapSelectedMeshes(objects);
    }
    // The id, mesh links and state are set afresh here, so nothing the new operation was created
    // with survives in these fields.
    path->setId(newBracedUuid());
    path->setMapGcodeMeshesUuid({});
    path->setSelectedMeshesUuid(vecCurSelectMeshes);
    path->setSelectObjCount(objects);
    path->clearStepMeshFaceSelectionMap();
    path->setPathState(PathState::None);
    refreshToolsFromLibrary(*path);
    ToolNumberService::applyProjectNumbers(path.get());
    const ProjectInfo& info = editedProjectInfo();
    if (info.b4DType)
        placeAroundRotaryAxis(*path, rotaryStockRadius(info.stStockInfo));

    // From here the coordinate system's list holds the raw pointer and the unique_ptr no longer
    // frees it. No return may be added between this line and setPath, or the operation would leak.
    Paths* added = path.release();
    // The list is a local copy: the append reaches the project only through setPath.
    QList<Paths*> paths = system->getPath();
    paths.append(added);
    system->setPath(paths);
    __setActivePathWidget(__createPathDragWgt(added));
    ProjectManager::getInstance().setIsProjectChanged(true);
    // A new operation opens in its dialog, to be set up there.
    emit sigShowPathInfoWgt(added);
}

// Duplicates an operation into the current system under a new id, without opening a dialog. A null
// source ends in the same exit as a copy that failed.
void KnifePathControl::sltCopyPathInfoWgt(Paths* pPathInfo)
{
    qDebug() << "sltCopyPathInfoWgt"
             << "--> copy path!";
    std::unique_ptr<Paths> copy = pPathInfo ? copyOperation(*pPathInfo) : nullptr;
    if (!copy) {
        qDebug() << "sltCopyPathInfoWgt"
                 << "copy PathInfo failed";
        return;
    }
    Coordinates* system = nullptr;
    if (!currentSystemOrRefuse(system))
        return;
    copy->setId(newBracedUuid());
    // A copy that owns scene meshes gets clones of its own. Otherwise two operations would refer
    // to the same meshes, and a change made through one would show in the other.
    if (ownsSceneMeshes(*copy)) {
        if (Interaction* facade = Interaction::getInstance()) {
            const std::map<std::string, std::string> clones =
                facade->cloneMeshesByUuids(ownedMeshIds(*copy));
            // The source is known to be non-null here, because a copy exists. Kinds other than
            // Contour3DPath have no support group and pass -1.
            const auto* contour = dynamic_cast<const Contour3DPath*>(pPathInfo);
            relinkCopyToClones(*copy, contour ? contour->getSupportGroupId() : -1, clones,
                               [facade](const std::vector<std::string>& members) {
                                   return facade->makeMeshGroup(members);
                               });
        }
    }
    Paths* added = copy.release();
    QList<Paths*> paths = system->getPath();
    paths.append(added);
    system->setPath(paths);
    __setActivePathWidget(__createPathDragWgt(added));
    ProjectManager::getInstance().setIsProjectChanged(true);
}

// The arguments have the shape of Qt's rowsMoved signal, where the destination counts rows as they
// stood before the move. Dragging the first of three rows to the end gives start 0, end 0 and row
// 3.
void KnifePathControl::sltPathListRowMoved(const QModelIndex&, int start, int end,
                                           const QModelIndex&, int row)
{
    qDebug() << "sltPathListRowMoved"
             << "block:" << start << end << "destination:" << row;
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    QList<Paths*> order = system ? system->getPath() : QList<Paths*>();
    if (!system)
        qDebug() << QStringLiteral("当前坐标系不存在");
    // Without a system, movedOrder is not called and the empty list goes to setPathList below.
    // With one, it works on the local list, which it must leave unchanged when it returns false,
    // since that list is then shown as the stored order.
    const bool moved = system && movedOrder(order, start, end, row);
    if (moved) {
        system->setPath(order);
        qDebug() << QStringLiteral("项目数据中的刀路顺序已更新");
        for (int index = 0; index < order.size(); ++index)
            qDebug() << index << (order[index] ? order[index]->getPathName() : QString());
    } else {
        if (system)
            qDebug() << QStringLiteral("无效的索引参数");
        // The rows took a move the stored order did not: they show the
        // stored order again.
        setPathList(order);
    }
    // Rows changed their places in both branches, so the sequence numbers are renewed after
    // either.
    emit sigUpdateCutterPathSeqNum();
    ProjectManager::getInstance().setIsProjectChanged(true);
}

QMap<int, QList<Paths*>> KnifePathControl::__getExportMapPathsList()
{
    return exportMapOf(editedProjectInfo());
}
