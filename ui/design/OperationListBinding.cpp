/*
 * Connects the Design page's operation list with the panels that edit an operation and with the
 * project that holds the operations. A static table keyed by kind number supplies each panel's
 * title and factory; the panel goes into one shared scroll area, and its signals lead back to the
 * page and the list. Deletion removes scene meshes first, then clears pointers held elsewhere,
 * then frees the operation, because the earlier steps still read it. A stock change rewrites
 * depths and safe heights and marks the operations it moved for recalculation.
 */
#include "ui/design/OperationListBinding.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "model/Paths.h"
#include "model/WorkBasis.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "ui/design/ChoosingState.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/OperationObjectsLine.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/PathPanels.h"
#include "ui/operations/dialogs/Chamfer2DPathWgt.h"
#include "ui/operations/dialogs/Chamfer3DPathWgt.h"
#include "ui/operations/dialogs/Contour2DPathWgt.h"
#include "ui/operations/dialogs/Contour3DPathWgt.h"
#include "ui/operations/dialogs/Drill2DPathWgt.h"
#include "ui/operations/dialogs/Drill3DPathWgt.h"
#include "ui/operations/dialogs/LaserImagePathWgt.h"
#include "ui/operations/dialogs/LaserVectorPathWgt.h"
#include "ui/operations/dialogs/Pocket2DPathWgt.h"
#include "ui/operations/dialogs/Pocket3DPathWgt.h"
#include "ui/operations/dialogs/Relief4AxisPathWgt.h"
#include "ui/operations/dialogs/ReliefPathWgt.h"
#include "ui/operations/dialogs/RotationReliefPathWgt.h"
#include "ui/operations/dialogs/TangentialCutPathWgt.h"
#include "ui/operations/dialogs/Thread2DPathWgt.h"
#include "ui/operations/dialogs/Thread3DPathWgt.h"
#include "ui/operations/dialogs/VCarvePathWgt.h"
#include "ui/operations/dialogs/VToolPathWgt.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QHash>
#include <QMetaObject>
#include <QScreen>
#include <QScrollArea>
#include <QStackedWidget>

#include <cmath>
#include <functional>

namespace {

// Page indexes in the form's stackedWidget; they have to follow the order of its pages. The second
// one also serves as the test for whether an operation's panel is in front.
constexpr int kListOperationList = 2;
constexpr int kListDialogHost = 3;
constexpr int kDialogWidth = 356;

struct DialogKind
{
    QString title;
    // Takes the facade even for dialogs that ignore it, so that one table can hold both sorts. The
    // dialog is made without a parent, so whoever calls this owns it until it is put into a scroll
    // area.
    std::function<BasePathWgt*(Interaction&)> make;
};

template <typename Dialog> DialogKind dialogKind(const char* title)
{
    return DialogKind{QString::fromLatin1(title), [](Interaction&) { return new Dialog(nullptr); }};
}

// A dialog that works on the scene while it is open: handed the page's
// facade.
template <typename Dialog> DialogKind sceneDialogKind(const char* title)
{
    return DialogKind{QString::fromLatin1(title),
                      [](Interaction& facade) { return new Dialog(facade, nullptr); }};
}

// Built once, kept for the life of the program.
const QHash<int, DialogKind>& dialogKinds()
{
    // The keys are the numeric values of PathType, so renumbering that enum without this table
    // would open the wrong panel. A kind with no entry gets no dialog and an empty title.
    static const QHash<int, DialogKind> kinds = {
        {0, dialogKind<Pocket2DPathWgt>("2D Pocket")},
        {1, sceneDialogKind<Contour2DPathWgt>("2D Contour")},
        {2, dialogKind<Drill2DPathWgt>("2D Drilling")},
        {3, sceneDialogKind<LaserImagePathWgt>("Laser Image")},
        {4, dialogKind<LaserVectorPathWgt>("Laser Vector")},
        {5, dialogKind<VCarvePathWgt>("VCarve")},
        {6, dialogKind<ReliefPathWgt>("3D Relief")},
        {7, dialogKind<Pocket3DPathWgt>("3D Pocket")},
        {8, sceneDialogKind<Contour3DPathWgt>("3D Contour")},
        {9, dialogKind<Thread2DPathWgt>("2D Thread")},
        {10, sceneDialogKind<Drill3DPathWgt>("3D Drilling")},
        {11, dialogKind<RotationReliefPathWgt>("Rotary Carving")},
        {12, sceneDialogKind<Thread3DPathWgt>("3D Thread")},
        {13, dialogKind<Chamfer2DPathWgt>("2D Chamfer")},
        {14, sceneDialogKind<Chamfer3DPathWgt>("3D Chamfer")},
        {15, dialogKind<Relief4AxisPathWgt>("4Axis")},
        {16, dialogKind<VToolPathWgt>("VTool")},
        {17, sceneDialogKind<TangentialCutPathWgt>("Tangential Cut")},
    };
    return kinds;
}

// Depths are compared to this much when deciding whether a stock change
// touched an operation.
constexpr double kDepthChangeTolerance = 1e-9;

} // namespace

BasePathWgt* OperationListBinding::createDialog(PathType type) const
{
    // Makes a new dialog on every call and gives null for a kind outside the table, which
    // showDialog checks before it touches the panel already open.
    const auto found = dialogKinds().constFind(static_cast<int>(type));
    return found == dialogKinds().constEnd() ? nullptr : found->make(*m_in.facade);
}

QString OperationListBinding::dialogTitle(PathType type)
{
    const auto found = dialogKinds().constFind(static_cast<int>(type));
    return found == dialogKinds().constEnd() ? QString() : found->title;
}

void OperationListBinding::openKindChooser()
{
    if (!m_in.addKindDialog)
        return;
    QWidget* view = m_in.form->widgetOpenGL;
    // The offset turns negative when the chooser is larger than the view: a view 400 wide and a
    // chooser 600 wide give -100, which is why the clamp below is needed.
    QPoint global = view->mapToGlobal(QPoint(0, 0)) +
                    QPoint((view->width() - m_in.addKindDialog->width()) / 2,
                           (view->height() - m_in.addKindDialog->height()) / 2);
    // Centred over the view, but never partly off the screen: the chooser
    // is wider than a narrow view.
    if (const QScreen* screen = view->screen()) {
        const QRect area = screen->availableGeometry();
        const QSize size = m_in.addKindDialog->size();
        // QRect::right() is left + width - 1, hence the + 1: on a screen spanning 0 to 1919 a
        // chooser 600 wide may start at 1320 at most and then ends exactly at 1919. The qMax keeps
        // the upper bound from falling below the lower one when the chooser is wider than the
        // screen, which then pins it to the left edge. The vertical bound works the same way.
        global.setX(
            qBound(area.left(), global.x(), qMax(area.left(), area.right() - size.width() + 1)));
        global.setY(
            qBound(area.top(), global.y(), qMax(area.top(), area.bottom() - size.height() + 1)));
    }
    QWidget* parent = m_in.addKindDialog->parentWidget();
    // move() expects screen coordinates for a window but the parent's coordinates for a child
    // widget, so the global point is converted only in the second case.
    m_in.addKindDialog->move(
        m_in.addKindDialog->isWindow() || !parent ? global : parent->mapFromGlobal(global));
    std::vector<std::string> selected;
    for (const Mesh* mesh : m_in.facade->getSelectedMeshes())
        if (mesh)
            selected.push_back(mesh->uuid);
    // Handed over on every opening, even when empty, so a selection from an earlier opening does
    // not linger.
    m_in.addKindDialog->setCurSelectMeshes(selected);
    m_in.addKindDialog->show();
}

// Reuses the panel in the scroll area when it is of the same kind and otherwise replaces it. For a
// null operation or a kind without a panel it returns with the page unchanged.
void OperationListBinding::showDialog(Paths* path)
{
    if (!path)
        return;
    const PathType type = path->getType();
    auto* dialog = qobject_cast<BasePathWgt*>(m_in.form->scrollArea_3->widget());
    if (!dialog || dialog->getPathType() != type) {
        BasePathWgt* made = createDialog(type);
        if (!made)
            return;
        // takeWidget hands the old panel back, whereas setWidget would delete it at once.
        // Deferring the deletion to the event loop keeps it alive if this call came from one of
        // its own signals.
        if (QWidget* old = m_in.form->scrollArea_3->takeWidget())
            old->deleteLater();
        dialog = made;
        // Connected only when a panel is made. Doing it on reuse as well would add a second
        // connection, and each signal would then be handled twice.
        QObject::connect(dialog, &BasePathWgt::sigBackToPathList, &m_in.page,
                         &CutterPathDesignArea::sltBackToPathList);
        QObject::connect(dialog, &BasePathWgt::sigApplyPath, &m_in.page,
                         &CutterPathDesignArea::sltApplyPath);
        QObject::connect(dialog, &BasePathWgt::sigChangePathName, m_in.form->PathListWidget,
                         &KnifePathControl::sltChangePathName);
        if (auto* tool = dialog->findChild<PathToolWidget*>())
            QObject::connect(tool, &PathToolWidget::sigToolNumberChanged, m_in.form->PathListWidget,
                             &KnifePathControl::sltUpdatePathListName);
    }
    dialog->setWindowTitle(dialogTitle(type));
    // Runs for a reused panel too, since it may still show another operation of the same kind.
    dialog->setPathInfo(path);
    if (m_in.form->scrollArea_3->widget() != dialog)
        m_in.form->scrollArea_3->setWidget(dialog);
    dialog->setFixedWidth(kDialogWidth);
    dialog->show();
    m_in.form->lblOperationObjects->showFor(path);
    m_in.form->stackedWidget->setCurrentIndex(kListDialogHost);

    const std::string id = path->getId();
    if (id.empty())
        return;
    const QString pathId = QString::fromStdString(id);
    // Finds the panels by method name through the meta-object, so no panel type has to be known
    // here. The signature must match exactly and the method must be a slot or Q_INVOKABLE; widgets
    // without it are passed over.
    for (QWidget* panel : dialog->findChildren<QWidget*>())
        if (panel->metaObject()->indexOfMethod("bindFoldPath(QString)") >= 0)
            QMetaObject::invokeMethod(panel, "bindFoldPath", Qt::DirectConnection,
                                      Q_ARG(QString, pathId));
}

// A null operation means the panel was left without a result to apply, and only the page is
// switched. Otherwise the operation is made visible, its card refreshed and the project saved; the
// changed flag is set before the autosave is asked for.
void OperationListBinding::backToList(Paths* path)
{
    if (!path) {
        // A refused Calculate may have stored some of the panel's values:
        // the card shows what the operation now holds, not what it held
        // when the panel opened.
        if (auto* dialog = qobject_cast<BasePathWgt*>(m_in.form->scrollArea_3->widget()))
            if (Paths* shown = dialog->getPathInfo();
                shown && ProjectManager::getInstance().getPathFromID(shown->getId()) == shown)
                m_in.form->PathListWidget->sltUpdatePathInfo(shown->getId());
        m_in.form->stackedWidget->setCurrentIndex(kListOperationList);
        return;
    }
    ProjectManager& projects = ProjectManager::getInstance();
    path->setShowState(true);
    projects.setIsProjectChanged(true);
    m_in.form->PathListWidget->sltUpdatePathInfo(path->getId());
    projects.sltAutoSaveProject();
}

// Removes what the operation shows in the scene but keeps the operation itself. An unknown id does
// nothing.
void OperationListBinding::deleteOperationMeshes(const std::string& id)
{
    Paths* path = ProjectManager::getInstance().getPathFromID(id);
    if (!path)
        return;
    std::vector<std::string> meshes;
    // Each map entry holds a list of mesh ids; they are joined so that the facade gets a single
    // delete call.
    for (const auto& entry : path->getMapGcodeMeshesUuid())
        meshes.insert(meshes.end(), entry.second.begin(), entry.second.end());
    if (path->getType() == PathType::Contour2D || path->getType() == PathType::Contour3D)
        m_in.facade->clearSupportFromMeshes(path);
    m_in.facade->deleteToolPathMeshes(meshes);
}

void OperationListBinding::deleteOperation(const std::string& id)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (Paths* path = ProjectManager::getInstance().getPathFromID(id)) {
        // These two kinds keep contour meshes in a list of their own, which deleteOperationMeshes
        // does not read, so they are removed separately while the operation still exists.
        std::vector<std::string> contours;
        if (auto* contour = dynamic_cast<Contour3DPath*>(path))
            contours = contour->getContourMeshList();
        else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
            contours = chamfer->getContourMeshList();
        if (!contours.empty())
            m_in.facade->deleteToolPathMeshes(contours);
    }
    deleteOperationMeshes(id);

    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        const QList<Paths*> paths = system->getPath();
        // Collects the entries before the match. With A, null, B, C and B deleted, it holds A,
        // then gains C from mid(), and the null is gone. If this system does not hold the id, the
        // collected list is discarded and the system stays as it was.
        QList<Paths*> kept;
        for (int i = 0; i < paths.size(); ++i) {
            Paths* path = paths[i];
            if (!path)
                continue; // dropped on the way
            if (path->getId() != id) {
                kept.append(path);
                continue;
            }
            kept.append(paths.mid(i + 1));
            // Pointers elsewhere are cleared and the system's list is replaced before the delete,
            // so none of them refers to freed memory. The return directly after it matters as
            // well: the loop variables are not used again.
            forgetDeletedPath(path);
            system->setPath(kept);
            delete path;
            return;
        }
    }
}

// Compares by address, so it must run while the operation is still allocated. It covers the
// project's current operation, the open panel and a running choosing session.
void OperationListBinding::forgetDeletedPath(Paths* path)
{
    if (!path)
        return;
    ProjectManager& projects = ProjectManager::getInstance();
    if (projects.getCurPath() == path)
        projects.setCurPath(nullptr);
    if (auto* dialog = qobject_cast<BasePathWgt*>(m_in.form->scrollArea_3->widget())) {
        if (dialog->pathInfo() == path) {
            // The panel stays in the scroll area, emptied, for reuse by showDialog; the page is
            // switched only if the panel was in front.
            dialog->setPathInfo(nullptr);
            if (m_in.form->stackedWidget->currentIndex() == kListDialogHost)
                m_in.form->stackedWidget->setCurrentIndex(kListOperationList);
        }
    }
    // A choosing session for the operation ends without committing into it.
    if (m_in.choosing.button && m_in.choosing.button->getPathInfo() == path) {
        m_in.choosing.button->setPathInfo(nullptr);
        m_in.choosing.button = nullptr;
        m_in.choosing.choosing = false;
        m_in.facade->setKeyShiftSimulation(false);
        m_in.leaveMenuPolicy(true);
    }
}

void OperationListBinding::updateForStock()
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const StockInfo& stock = project.stStockInfo;
    // Distance from the axis to the farthest point of the stock's cross-section: half the diagonal
    // for a bar that is not round, so 60 by 80 gives 50, and half the diameter for a round one.
    const float radius = stock.StockShape != RoundBar
                             ? static_cast<float>(0.5 * std::sqrt(stock.width * stock.width +
                                                                  stock.height * stock.height))
                             : static_cast<float>(stock.diameter / 2.0);
    bool changed = false;
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Paths* path : system->getPath()) {
            if (!path)
                continue;
            // Works on copies, so an operation the new stock does not affect is never written to
            // and keeps its toolpath.
            Depth depth = *path->getDepth();
            SafePosition safe = path->getSafePosition();
            const Depth before = depth;
            const SafePosition safeBefore = safe;
            depth.setStartDepth(-radius);
            const bool chamfer =
                path->getType() == PathType::Chamfer2D || path->getType() == PathType::Chamfer3D;
            if (!chamfer) {
                // A positive end depth is taken as measured from the surface and shifted to the
                // axis: with radius 20, 5 becomes -15. One at or below the new start, such as -25,
                // is moved to 3 above it, -17. Values between, such as -10, stay, so a repeated
                // run with the same stock leaves -15 alone. Chamfers keep their end depth.
                if (depth.getEndDepth() > 0.0)
                    depth.setEndDepth(depth.getEndDepth() - radius);
                else if (depth.getEndDepth() <= depth.getStartDepth())
                    depth.setEndDepth(3.0 - radius);
            }
            // Both heights lie 3 above the farthest point of the stock: radius 20 gives 23.
            safe.setSafeZ(radius + 3.0);
            safe.setStartZ(radius + 3.0);
            const auto moved = [](double a, double b) {
                return std::fabs(a - b) > kDepthChangeTolerance;
            };
            if (!moved(depth.getStartDepth(), before.getStartDepth()) &&
                !moved(depth.getEndDepth(), before.getEndDepth()) &&
                !moved(safe.getSafeZ(), safeBefore.getSafeZ()) &&
                !moved(safe.getStartZ(), safeBefore.getStartZ()))
                continue;
            path->setDepth(depth);
            path->setSafePosition(safe);
            // A made toolpath no longer holds for the new stock: stale, shown
            // as such and left out of the job until it is made again.
            if (!path->makeStale(WorkBasisChange::text(WorkBasisChange::Stock)) &&
                path->getPathState() != PathState::Stale)
                path->setPathState(PathState::None);
            m_in.form->PathListWidget->sltUpdatePathInfo(path->getId());
            m_in.form->PathListWidget->updatePathState(path->getId(), path->getPathState());
            changed = true;
        }
    }
    // With nothing moved there is no message; otherwise one message covers all the operations
    // changed.
    if (!changed)
        return;
    m_in.form->PathListWidget->setNeedPreview(true);
    MyMessageBox::information(
        &m_in.page, CutterPathDesignArea::tr("Toolpath Parameters Updated"),
        CutterPathDesignArea::tr("Changing the stock size has updated the affected toolpath "
                                 "parameters. Recalculate these toolpaths before previewing or "
                                 "exporting."));
}
