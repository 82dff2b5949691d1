// Applying an operation: the checks (OperationApplyChecks), the progress
// dialog around the computation (OperationCalculation), the operation's
// state and card, and the kind's saved defaults after a success.
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/ModelStockFit.h"

#include "model/Chamfer3DPath.h"
#include "model/Coordinates.h"
#include "model/Depth.h"
#include "model/Paths.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "project/ScopedAutoSavePause.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/ModelStockFit.h"
#include "ui/design/OperationApplyChecks.h"
#include "ui/design/OperationObjects.h"
#include "ui/design/OperationObjectsLine.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "workspace/Interaction.h"

#include <QCoreApplication>
#include <QJsonObject>
#include <QJsonValue>
#include <QProgressDialog>

#include <array>

namespace {

// What the work system's operations work on: the job an operation's
// objects belong to.
std::vector<std::string> jobOf(const Coordinates* system)
{
    return system ? ModelStockFit::jobModels(system->getPath()) : std::vector<std::string>{};
}

// The depths a 3D chamfer measured from its faces belong to those faces:
// kept as the kind's defaults, the next chamfer card opened at the height
// of the last part's chamfer. The kind's defaults keep their own start
// (always measured) and, where the faces set it too, their own end; an
// end typed for a chamfer along chosen contours is a setting and stays.
void keepKindDepths(Paths& path, QJsonObject& defaults)
{
    const auto* chamfer = dynamic_cast<const Chamfer3DPath*>(&path);
    if (!chamfer)
        return;
    // Read through a probe: reading marks where an operation's values came
    // from, and this one's are its own.
    Chamfer3DPath probe;
    probe.setType(path.getType());
    const QJsonObject before = probe.open_file(QString());
    const QJsonObject kindDepth = before.value(QStringLiteral("depth")).toObject();
    const Depth fallback;
    QJsonObject depth = defaults.value(QStringLiteral("depth")).toObject();
    const auto keep = [&](const QString& key, double value) {
        depth.insert(key, kindDepth.contains(key) ? kindDepth.value(key) : QJsonValue(value));
    };
    keep(QStringLiteral("startDepth"), fallback.getStartDepth());
    if (chamfer->alreadyChamfer)
        keep(QStringLiteral("endDepth"), fallback.getEndDepth());
    defaults.insert(QStringLiteral("depth"), depth);
}

} // namespace

int CutterPathDesignArea::sltApplyPath(Paths* path)
{
    auto* dialog = qobject_cast<BasePathWgt*>(sender());
    m_bSchemeGenerationRunning = false;
    if (!path)
        return -1;
    // Calculate in an operation's panel works on what the panel says: a
    // selection picked with it open, else its own objects, else the view's
    // selection; a selection it works on becomes its own.
    if (dialog && m_pInteraction) {
        const OperationObjects objects = objectsToWorkOn(
            *path, *m_pInteraction, ui->lblOperationObjects->selectionWhenOpened(*path));
        if (objects.fromSelection && !objects.ids.empty()) {
            int count = 0;
            m_pInteraction->getMapSelectedMeshes(count);
            path->setSelectedMeshesUuid(objects.ids);
            path->setSelectObjCount(count);
            // Now its own: a pick counts as a new choice from here on.
            ui->lblOperationObjects->showFor(path);
        }
    }
    const std::vector<std::string> ids = path->getSelectedMeshesUuid();
    if (path->getType() == PathType::RotationRelief && m_pInteraction)
        m_pInteraction->selectedMeshes(ids);
    if (m_pInteraction)
        m_pInteraction->clearPreviewArea();
    // Before any toolpath: models outside their stock are the user's call.
    const bool passed =
        OperationApplyChecks(this, m_pInteraction, ui->stackedWidgetScheme)
            .passes(path, ids, dialog) &&
        (!m_pInteraction ||
         ModelStockFit::confirmFits(
             this, *m_pInteraction, ids,
             [this](const StockProposal::Stock& stock) { applyStockSize(stock); },
             jobOf(ProjectManager::getInstance().getCurCoordinates()), m_stockFitAccepted));
    ui->PathListWidget->setNeedPreview(true);
    if (!passed) {
        path->setPathState(PathState::Failed);
        return -1;
    }

    m_pProgressDialog->setValue(0);
    m_pProgressDialog->setLabelText(tr("Calculation Processing..."));
    m_pProgressDialog->show();
    QCoreApplication::processEvents();

    // A thread the user took from a refusal changes the operation's
    // cutter: the panel then shows what is computed.
    const auto threadOf = [path] {
        const Tool* tool = path->getTools().isEmpty() ? nullptr : path->getTools().first();
        return tool ? std::array<double, 3>{tool->getThreadSpecification(), tool->getPitch(),
                                            tool->getDrillDiameter()}
                    : std::array<double, 3>{};
    };
    const std::array<double, 3> threadBefore = threadOf();
    int result = -1;
    {
        // Events run inside the calculation: no auto-save of a half-applied
        // operation.
        ScopedAutoSavePause pause;
        if (m_pInteraction && !path->getMapGcodeMeshesUuid().empty()) {
            m_pInteraction->deleteToolPathes(path);
            path->setMapGcodeMeshesUuid({});
        }
        result = __calculateApplyPath(path);
    }
    if (dialog && threadOf() != threadBefore)
        dialog->setPathInfo(path);

    ProjectManager& projects = ProjectManager::getInstance();
    // Marked before the auto-save, so that it saves this result and nothing
    // is left pending for a change it already holds.
    projects.setIsProjectChanged(true);
    if (result != 0) {
        path->setPathState(PathState::Failed);
    } else {
        path->setPathState(PathState::Success);
        projects.sltAutoSaveProject();
        // The kind's defaults take the settings, not what the check found.
        QJsonObject defaults = path->toJson();
        defaults.remove(QStringLiteral("partCollision"));
        keepKindDepths(*path, defaults);
        path->save_file(defaults, QString());
    }
    ui->PathListWidget->updatePathState(path->getId(), path->getPathState());
    // The job was judged again with this operation: its other cards' verdicts
    // changed too (one made while the others were stale was judged alone).
    ui->PathListWidget->showJobVerdicts();
    ui->lblOperationObjects->refresh();
    m_pProgressDialog->close();
    return result;
}

void CutterPathDesignArea::sltRecalculatePaths(QList<Paths*> paths)
{
    m_bSchemeGenerationRunning = false;
    for (Paths* path : paths)
        sltApplyPath(path);
}

bool CutterPathDesignArea::__checkCutterInvalid()
{
    return OperationApplyChecks(this, m_pInteraction, ui->stackedWidgetScheme).schemePageReady();
}
