// The operation list on the page: its wiring, the kind chooser, the one
// operation dialog at a time, deleting operations with their scene meshes,
// and the depths of a four-axis project after its stock changed.
#include "ui/design/CutterPathDesignArea.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour3DPath.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/objects/ChooseObjBtnWgt.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/PathPanels.h"
#include "widgets/MyMessageBox.h"
#include "workspace/Interaction.h"

#include <QHash>
#include <QMetaObject>
#include <QScrollArea>
#include <QStackedWidget>

#include <cmath>
#include <functional>

namespace {

constexpr int kListCustomProjectPage = 1;
constexpr int kListOperationList = 2;
constexpr int kListDialogHost = 3;
constexpr int kDialogWidth = 356;

struct DialogKind
{
    QString title;
    std::function<BasePathWgt*()> make;
};

template <typename Dialog> DialogKind dialogKind(const char* title)
{
    return DialogKind{QString::fromLatin1(title), [] { return new Dialog(nullptr); }};
}

// Built once, kept for the life of the program.
const QHash<int, DialogKind>& dialogKinds()
{
    static const QHash<int, DialogKind> kinds = {
        {0, dialogKind<Pocket2DPathWgt>("2D Pocket")},
        {1, dialogKind<Contour2DPathWgt>("2D Contour")},
        {2, dialogKind<Drill2DPathWgt>("2D Drilling")},
        {3, dialogKind<LaserImagePathWgt>("Laser Image")},
        {4, dialogKind<LaserVectorPathWgt>("Laser Vector")},
        {5, dialogKind<VCarvePathWgt>("VCarve")},
        {6, dialogKind<ReliefPathWgt>("3D Relief")},
        {7, dialogKind<Pocket3DPathWgt>("3D Pocket")},
        {8, dialogKind<Contour3DPathWgt>("3D Contour")},
        {9, dialogKind<Thread2DPathWgt>("2D Thread")},
        {10, dialogKind<Drill3DPathWgt>("3D Drilling")},
        {11, dialogKind<RotationReliefPathWgt>("Rotary Carving")},
        {12, dialogKind<Thread3DPathWgt>("3D Thread")},
        {13, dialogKind<Chamfer2DPathWgt>("2D Chamfer")},
        {14, dialogKind<Chamfer3DPathWgt>("3D Chamfer")},
        {15, dialogKind<Relief4AxisPathWgt>("4Axis")},
        {16, dialogKind<VToolPathWgt>("VTool")},
        {17, dialogKind<TangentialCutPathWgt>("Tangential Cut")},
    };
    return kinds;
}

void endListFaceSession()
{
    ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession();
}

// Depths are compared to this much when deciding whether a stock change
// touched an operation.
constexpr double kDepthChangeTolerance = 1e-9;

} // namespace

BasePathWgt* CutterPathDesignArea::createPathWgt(PathType type)
{
    const auto found = dialogKinds().constFind(static_cast<int>(type));
    return found == dialogKinds().constEnd() ? nullptr : found->make();
}

QString CutterPathDesignArea::getPathWgtTitle(PathType type)
{
    const auto found = dialogKinds().constFind(static_cast<int>(type));
    return found == dialogKinds().constEnd() ? QString() : found->title;
}

void CutterPathDesignArea::__initKnifePathControl()
{
    KnifePathControl* list = ui->PathListWidget;
    connect(list, &KnifePathControl::sigShowPathInfoWgt, this,
            &CutterPathDesignArea::sltShowPathInfoWgt);
    connect(list, &KnifePathControl::sigIsShowCutterPath, this,
            &CutterPathDesignArea::sltShowOrHideToolPath);
    if (ProjectBasicInfoLabelsWgt* labels = list->getProjectBasicInfoLabelsWgt())
        connect(labels, &ProjectBasicInfoLabelsWgt::sigProjectBasicInfoLabelsWgtBack, this,
                [this] { ui->stackedWidget->setCurrentIndex(kListCustomProjectPage); });
    connect(list, &KnifePathControl::sigBackSchemeWgt, this,
            &CutterPathDesignArea::sltBackToSchemeWgt);
    connect(list, &KnifePathControl::sigPreviewPath, this, &CutterPathDesignArea::sltPreviewPath);
    connect(list, &KnifePathControl::sigExportToolPaths, this,
            &CutterPathDesignArea::sltExportToolPaths);
    connect(list, &KnifePathControl::sigSendToMachine, this,
            &CutterPathDesignArea::sltSendToMachine);
    // The face session begins and ends before the page's own handling.
    connect(list, &KnifePathControl::sigStartChooseObj, this,
            [](std::vector<std::string>, QWidget* button, int chooseType) {
                ChooseObjStepFaceSelectionSession::beginStepFaceSimilarityChooseSession(
                    button, chooseType, ChooseObjStepFaceSelectionSession::OperationList);
            });
    connect(list, &KnifePathControl::sigStartChooseObj, this,
            &CutterPathDesignArea::sltStartChooseObj);
    connect(list, &KnifePathControl::sigEndChooseObj, this, &endListFaceSession);
    connect(list, &KnifePathControl::sigEndChooseObj, this, &CutterPathDesignArea::sltEndChooseObj);
    connect(list, &KnifePathControl::sigClearChooseObj, this, &endListFaceSession);
    connect(list, &KnifePathControl::sigClearChooseObj, this,
            &CutterPathDesignArea::sltClearChooseObj);
    connect(list, &KnifePathControl::sigActivePathChanged, this,
            &CutterPathDesignArea::sltActivePathMeshHighlight);
    connect(list, &KnifePathControl::sigEnableMenuList, this,
            &CutterPathDesignArea::sltEnableMenuList);
    connect(list, &KnifePathControl::sigGenerateContour, this,
            &CutterPathDesignArea::sltGenerateContour);
    connect(list, &KnifePathControl::sigClearContour, this, &CutterPathDesignArea::sltClearContour);
    connect(list, &KnifePathControl::sigCloseChooseDlg, this, &endListFaceSession);
    connect(list, &KnifePathControl::sigCloseChooseDlg, this,
            &CutterPathDesignArea::sltCloseChooseDlg);
    connect(list, &KnifePathControl::sigApplyPath, this, &CutterPathDesignArea::sltApplyPath);
    connect(list, &KnifePathControl::sigRecalculatePaths, this,
            &CutterPathDesignArea::sltRecalculatePaths);
    connect(
        list, &KnifePathControl::sigEditCoordinate, this,
        [this](bool top, bool bottom, bool front, bool back, OriginPoint origin, bool fourAxis) {
            sltEditCoordinate(top, bottom, front, back, origin, fourAxis);
        });
    connect(this, &CutterPathDesignArea::sigEditCoordinateFinshed, list,
            &KnifePathControl::sltEditCoordinateFinshed);
    connect(list, &KnifePathControl::sigCurMachiningAngleChanged, this,
            &CutterPathDesignArea::sltChangeCoordinate);
    connect(list, &KnifePathControl::sigOpenKnifeTypeDlg, this,
            &CutterPathDesignArea::sltOpenKnifeTypeDlg);
    connect(list, &KnifePathControl::sigDeletePathMesh, this,
            [this](std::string id) { sltDeletePathMash(id); });
    connect(list, &KnifePathControl::sigDeletePath, this,
            [this](std::string id) { sltDeleteToolPath(id); });
}

void CutterPathDesignArea::__initAddKnifeTypeDlg()
{
    m_pAddKnifeTypeDlg = new AddKnifeTypeDlg(this);
    m_pAddKnifeTypeDlg->hide();
    connect(m_pAddKnifeTypeDlg, &AddKnifeTypeDlg::sigAddCutterPath, ui->PathListWidget,
            &KnifePathControl::sltAddCutterPath);
}

void CutterPathDesignArea::sltOpenKnifeTypeDlg()
{
    if (!m_pAddKnifeTypeDlg)
        return;
    QWidget* view = ui->widgetOpenGL;
    const QPoint global = view->mapToGlobal(QPoint(0, 0)) +
                          QPoint((view->width() - m_pAddKnifeTypeDlg->width()) / 2,
                                 (view->height() - m_pAddKnifeTypeDlg->height()) / 2);
    QWidget* parent = m_pAddKnifeTypeDlg->parentWidget();
    m_pAddKnifeTypeDlg->move(
        m_pAddKnifeTypeDlg->isWindow() || !parent ? global : parent->mapFromGlobal(global));
    std::vector<std::string> selected;
    for (const Mesh* mesh : m_pInteraction->getSelectedMeshes())
        if (mesh)
            selected.push_back(mesh->uuid);
    m_pAddKnifeTypeDlg->setCurSelectMeshes(selected);
    m_pAddKnifeTypeDlg->show();
}

void CutterPathDesignArea::sltShowPathInfoWgt(Paths* path)
{
    if (!path)
        return;
    const PathType type = path->getType();
    auto* dialog = qobject_cast<BasePathWgt*>(ui->scrollArea_3->widget());
    if (!dialog || dialog->getPathType() != type) {
        BasePathWgt* made = createPathWgt(type);
        if (!made)
            return;
        if (QWidget* old = ui->scrollArea_3->takeWidget())
            old->deleteLater();
        dialog = made;
        connect(dialog, &BasePathWgt::sigBackToPathList, this,
                &CutterPathDesignArea::sltBackToPathList);
        connect(dialog, &BasePathWgt::sigApplyPath, this, &CutterPathDesignArea::sltApplyPath);
        connect(dialog, &BasePathWgt::sigChangePathName, ui->PathListWidget,
                &KnifePathControl::sltChangePathName);
        if (auto* tool = dialog->findChild<PathToolWidget*>())
            connect(tool, &PathToolWidget::sigToolNumberChanged, ui->PathListWidget,
                    &KnifePathControl::sltUpdatePathListName);
    }
    dialog->setWindowTitle(getPathWgtTitle(type));
    dialog->setPathInfo(path);
    if (ui->scrollArea_3->widget() != dialog)
        ui->scrollArea_3->setWidget(dialog);
    dialog->setFixedWidth(kDialogWidth);
    dialog->show();
    ui->stackedWidget->setCurrentIndex(kListDialogHost);

    const std::string id = path->getId();
    if (id.empty())
        return;
    const QString pathId = QString::fromStdString(id);
    for (QWidget* panel : dialog->findChildren<QWidget*>())
        if (panel->metaObject()->indexOfMethod("bindFoldPath(QString)") >= 0)
            QMetaObject::invokeMethod(panel, "bindFoldPath", Qt::DirectConnection,
                                      Q_ARG(QString, pathId));
}

void CutterPathDesignArea::sltBackToPathList(Paths* path)
{
    if (!path) {
        ui->stackedWidget->setCurrentIndex(kListOperationList);
        return;
    }
    ProjectManager& projects = ProjectManager::getInstance();
    path->setShowState(true);
    projects.setIsProjectChanged(true);
    ui->PathListWidget->sltUpdatePathInfo(path->getId());
    projects.sltAutoSaveProject();
}

void CutterPathDesignArea::sltDeletePathMash(const std::string& id)
{
    Paths* path = ProjectManager::getInstance().getPathFromID(id);
    if (!path)
        return;
    std::vector<std::string> meshes;
    for (const auto& entry : path->getMapGcodeMeshesUuid())
        meshes.insert(meshes.end(), entry.second.begin(), entry.second.end());
    if (path->getType() == PathType::Contour2D || path->getType() == PathType::Contour3D)
        m_pInteraction->clearSupportFromMeshes(path);
    m_pInteraction->deleteToolPathMeshes(meshes);
}

void CutterPathDesignArea::sltDeleteToolPath(const std::string& id)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (Paths* path = ProjectManager::getInstance().getPathFromID(id)) {
        std::vector<std::string> contours;
        if (auto* contour = dynamic_cast<Contour3DPath*>(path))
            contours = contour->getContourMeshList();
        else if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path))
            contours = chamfer->getContourMeshList();
        if (!contours.empty())
            m_pInteraction->deleteToolPathMeshes(contours);
    }
    sltDeletePathMash(id);

    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        const QList<Paths*> paths = system->getPath();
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
            __forgetDeletedPath(path);
            system->setPath(kept);
            delete path;
            return;
        }
    }
}

void CutterPathDesignArea::__forgetDeletedPath(Paths* path)
{
    if (!path)
        return;
    ProjectManager& projects = ProjectManager::getInstance();
    if (projects.getCurPath() == path)
        projects.setCurPath(nullptr);
    if (auto* dialog = qobject_cast<BasePathWgt*>(ui->scrollArea_3->widget())) {
        if (dialog->pathInfo() == path) {
            dialog->setPathInfo(nullptr);
            if (ui->stackedWidget->currentIndex() == kListDialogHost)
                ui->stackedWidget->setCurrentIndex(kListOperationList);
        }
    }
    // A choosing session for the operation ends without committing into it.
    if (m_choosing.button && m_choosing.button->getPathInfo() == path) {
        m_choosing.button->setPathInfo(nullptr);
        m_choosing.button = nullptr;
        m_choosing.choosing = false;
        m_pInteraction->setKeyShiftSimulation(false);
        __leaveChooseObjMenuPolicy(true);
    }
}

void CutterPathDesignArea::sltUpdatePathInfoList()
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const StockInfo& stock = project.stStockInfo;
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
            Depth depth = *path->getDepth();
            SafePosition safe = path->getSafePosition();
            const Depth before = depth;
            const SafePosition safeBefore = safe;
            depth.setStartDepth(-radius);
            const bool chamfer =
                path->getType() == PathType::Chamfer2D || path->getType() == PathType::Chamfer3D;
            if (!chamfer) {
                if (depth.getEndDepth() > 0.0)
                    depth.setEndDepth(depth.getEndDepth() - radius);
                else if (depth.getEndDepth() <= depth.getStartDepth())
                    depth.setEndDepth(3.0 - radius);
            }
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
            path->setPathState(PathState::None);
            ui->PathListWidget->sltUpdatePathInfo(path->getId());
            changed = true;
        }
    }
    if (!changed)
        return;
    ui->PathListWidget->setNeedPreview(true);
    MyMessageBox::information(this, tr("Toolpath Parameters Updated"),
                              tr("Changing the stock size has updated the affected toolpath "
                                 "parameters. Recalculate these toolpaths before previewing or "
                                 "exporting."));
}
