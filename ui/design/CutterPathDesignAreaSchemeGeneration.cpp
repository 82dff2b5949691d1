// The scheme pages' Next button: the setup step, the page steps and, on the
// last page, Generate Path, which turns the whole scheme into operations,
// completes and generates them under one transaction and either commits
// all of them or rolls all of them back. The coordinate system's former
// operations stay until the commit, so a failed run loses nothing.
#include "CutterPathDesignArea.h"

#include "Contour3DPath.h"
#include "CutterPathDesignAreaForm.h"
#include "DrillMillingContours.h"
#include "Graphics.h"
#include "Interaction.h"
#include "KnifePathControl.h"
#include "Mesh.h"
#include "MyMessageBox.h"
#include "PCBWorkflowController.h"
#include "PathGenerator.h"
#include "ProjectDefaultConfigManager.h"
#include "ProjectManager.h"
#include "Relief3DPath.h"
#include "Relief4DSchemeWgt.h"
#include "RotationReliefPath.h"
#include "Scene.h"
#include "SchemeContourPreviewScene.h"
#include "SchemeGenerationPasses.h"
#include "SchemePageRules.h"
#include "SchemeStepWidget.h"
#include "SchemeStrategy.h"
#include "SchemeStrategyFactory.h"
#include "SchemeToolpathTexts.h"
#include "ScopedAutoSavePause.h"
#include "ToolRecommendationSession.h"
#include "ToolpathGenerationTransaction.h"
#include "WorkspaceServices.h"

#include <QApplication>
#include <QDebug>
#include <QProgressDialog>
#include <QStackedWidget>

#include <algorithm>
#include <memory>

namespace {

constexpr int kSchemeDoneListPage = 2;
constexpr double kSchemeNoDepth = -99999.0;
constexpr double kSchemeDepthsDiffer = 123456789.0;
// The generators' answer when nothing was chosen to work on.
constexpr int kSchemeNothingChosen = -6;

bool listedIn(const std::vector<std::string>& ids, const std::string& id)
{
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// Next moves to the following page; the board wizard names its own next
// page and stays where it names none.
void advanceSchemePage(QStackedWidget* pages, const PCBWorkflowController& wizard, bool pcb)
{
    const int index = pages->currentIndex();
    if (!pcb) {
        pages->setCurrentIndex(index + 1);
        return;
    }
    const int next = wizard.nextPageIndex(index);
    if (next >= 0)
        pages->setCurrentIndex(next);
}

} // namespace

void CutterPathDesignArea::on_btnTxtMainNext_clicked()
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    QStackedWidget* pages = ui->stackedWidgetScheme;
    const int index = pages->currentIndex();
    const bool pcb = project.emSchemeType == SchemeType::PCB;
    if (pcb && (!m_pPCBWorkflowController->canAdvance(index) ||
                !m_pPCBWorkflowController->prepareToAdvance(index)))
        return;
    m_bSchemeGenerationRunning = true;

    const bool last =
        pcb ? m_pPCBWorkflowController->isTerminalPage(index) : index == pages->count() - 1;
    if (index == 0) {
        if (__schemeSetupStep())
            projects.setIsProjectChanged(true);
    } else if (last) {
        if (__generateSchemeToolpaths())
            projects.setIsProjectChanged(true);
    } else {
        if (!__checkCutterInvalid())
            return;
        if (auto* step = qobject_cast<SchemeStepWidget*>(pages->currentWidget())) {
            if (!step->validateSchemeItems(this))
                return;
            if (project.emSchemeType == SchemeType::CNC3D)
                step->saveSchemeToPrj();
        }
        advanceSchemePage(pages, *m_pPCBWorkflowController, pcb);
        projects.setIsProjectChanged(true);
    }
}

bool CutterPathDesignArea::__schemeSetupStep()
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const SchemeType scheme = project.emSchemeType;
    if (scheme != SchemeType::Custom3D && scheme != SchemeType::Custom4D && !__hasModel()) {
        MyMessageBox::warning(this, tr("Tip"),
                              tr("The workspace is empty. Please load a model before proceeding."));
        return false;
    }
    std::vector<std::string> modelMeshes;
    for (Graphics* model : project.lst3DModels) {
        if (!model)
            continue;
        m_pInteraction->selectMeshes(model);
        const std::vector<std::string> ids = model->getMeshesUuidList();
        modelMeshes.insert(modelMeshes.end(), ids.begin(), ids.end());
    }
    project.stModelInfo.modelLength = m_selectionSize.x;
    project.stModelInfo.modelWidth = m_selectionSize.y;
    project.stModelInfo.modelHeight = m_selectionSize.z;
    project.stModelInfo.requiredCutDepth =
        static_cast<float>(m_pInteraction->getRequiredCutDepth(modelMeshes));
    if (ProjectDefaultConfigManager* defaults = ProjectDefaultConfigManager::getInstance())
        defaults->saveFromProjectInfo(project);

    sltEnableMenuList(false);
    __autoSelectSchemeModels();
    if (scheme == SchemeType::Relief4D) {
        __generateSupport();
    } else {
        // One session for every page, so that their cards' failures are
        // explained together in one warning.
        ToolRecommendationSession session;
        QStackedWidget* pages = ui->stackedWidgetScheme;
        for (int i = 1; i < pages->count(); ++i)
            if (auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i)))
                step->updateRecommendedTools(&session);
        session.flush(this, true);
    }
    advanceSchemePage(ui->stackedWidgetScheme, *m_pPCBWorkflowController,
                      scheme == SchemeType::PCB);
    return true;
}

void CutterPathDesignArea::__showSchemeFailedItem(const SchemeStrategy& strategy, const Paths* path)
{
    SchemePathOrigin origin;
    if (!path || !strategy.findSchemePathOrigin(path, origin))
        return;
    QStackedWidget* pages = ui->stackedWidgetScheme;
    for (int i = 1; i < pages->count(); ++i) {
        auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i));
        if (!step || !step->matchesSchemePage(origin.pageType, origin.secondStage))
            continue;
        pages->setCurrentIndex(i);
        step->activateSchemeItem(origin.itemIndex);
        return;
    }
}

bool CutterPathDesignArea::__generateSchemeToolpaths()
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    if (!__checkCutterInvalid())
        return false;
    QStackedWidget* pages = ui->stackedWidgetScheme;
    for (int i = 1; i < pages->count(); ++i)
        if (auto* step = qobject_cast<SchemeStepWidget*>(pages->widget(i)))
            if (!step->validateSchemeItems(this))
                return false;
    saveProject();

    const std::unique_ptr<SchemeStrategy> strategy(
        SchemeStrategyFactory::createStrategy(project.emSchemeType));
    if (!strategy) {
        MyMessageBox::warning(this, tr("Warning"), tr("Generate Toolpath Failed!"));
        return false;
    }
    // The board strategy's run starts without the marks of a failed one.
    if (strategy->schemeType() == SchemeType::PCB)
        m_pPCBWorkflowController->clearGenerationErrors();
    if (!strategy->prepareToolpathGeneration(this, m_pInteraction)) {
        MyMessageBox::warning(this, tr("Warning"), tr("Generate Toolpath Failed!"));
        return false;
    }
    Coordinates* system = projects.getCurCoordinates();
    if (!system) {
        qDebug() << "pCoordinates is nullptr";
        strategy->restoreToolpathGenerationContext(this, m_pInteraction);
        return false;
    }

    const ScopedAutoSavePause pause;
    const bool managed = strategy->managesCoordinatePathStorage();
    m_pInteraction->sanitizeSchemeOrphanToolpathMeshes();
    const bool cnc3D = project.emSchemeType == SchemeType::CNC3D;
    if (cnc3D) {
        m_pProgressDialog->setLabelText(tr("Calculation Processing..."));
        m_pProgressDialog->setRange(0, 100);
        m_pProgressDialog->setValue(30);
        m_pProgressDialog->show();
        QApplication::processEvents();
    }

    QList<Paths*> paths = strategy->convertSchemeToPaths(this);
    if (paths.isEmpty()) {
        strategy->restoreToolpathGenerationContext(this, m_pInteraction);
        if (cnc3D)
            m_pProgressDialog->close();
        qDebug() << "pPathInfo->getSelectedMeshesUuid().empty()";
        MyMessageBox::warning(this, tr("Warning"), tr("Generate Toolpath Failed!"),
                              QMessageBox::Yes);
        return false;
    }

    ToolpathGenerationTransaction transaction(paths, m_pInteraction, [&] {
        m_pProgressDialog->close();
        strategy->restoreToolpathGenerationContext(this, m_pInteraction);
        update();
    });
    const auto failWith = [&](const QString& message, bool showItem) {
        MyMessageBox::warning(this, tr("Warning"), message);
        const int failed = transaction.lastFailedIndex();
        if (showItem && failed >= 0 && failed < paths.size())
            __showSchemeFailedItem(*strategy, paths.at(failed));
        return false;
    };
    const auto failItem = [&](int i) {
        transaction.setLastFailedIndex(i, schemePathTypeDisplayName(paths.at(i)->getType()));
        return failWith(schemeToolpathFailureMessage(i, paths.size(), transaction.lastFailedText()),
                        true);
    };

    SchemePassFailure passFailure;
    if (!runSchemeGenerationPasses(*strategy, paths, m_pInteraction, passFailure)) {
        transaction.setLastFailedIndex(passFailure.index, passFailure.itemText);
        return failWith(passFailure.message, true);
    }
    if (strategy->schemeType() == SchemeType::CNC3D)
        SchemeStrategy::renumberPathToolsGlobally(paths);

    for (int i = 0; i < paths.size(); ++i) {
        Paths* path = paths.at(i);
        if (!strategy->activateToolpathGenerationContext(path, m_pInteraction))
            return failItem(i);
        if (path->getSelectObjCount() < 1) {
            qDebug() << "pPathInfo->getSelectedMeshesUuid().empty()";
            return failItem(i);
        }
        const std::vector<std::string> initialModels = path->getSelectedMeshesUuid();
        m_pInteraction->unSelectedMeshes();
        m_pInteraction->selectedMeshes(path->getSelectedMeshesUuid());
        int result = 0;
        switch (path->getType()) {
        case PathType::Relief3D:
            result = m_pInteraction->generate3DReliefPath(static_cast<Relief3DPath*>(path));
            break;
        case PathType::Contour3D:
            result = __generateSchemeContour3D(static_cast<Contour3DPath*>(path), initialModels,
                                               strategy.get());
            break;
        case PathType::RotationRelief:
            result =
                m_pInteraction->generateRotationReliefPath(static_cast<RotationReliefPath*>(path));
            break;
        default:
            result = __calculateApplyPath(path);
            break;
        }
        if (result != 0)
            return failItem(i);
    }

    for (Paths* path : paths)
        path->setPathState(PathState(1));
    ui->PathListWidget->setNeedPreview(true);
    sltEnableMenuList(true);
    if (managed) {
        if (!strategy->commitToolpathGeneration(paths, m_pInteraction))
            return failWith(tr("Generate Toolpath Failed!"), false);
    } else {
        // The former operations go only now, with their toolpath, contour
        // and tab meshes.
        while (!system->getPath().isEmpty()) {
            Paths* old = system->getPath().first();
            const int before = system->getPath().size();
            sltDeleteToolPath(old->getId());
            if (system->getPath().size() == before) {
                QList<Paths*> rest = system->getPath();
                rest.removeOne(old);
                system->setPath(rest);
                delete old;
            }
        }
        system->setPath(paths);
    }
    transaction.commit();

    if (cnc3D)
        m_pInteraction->SetSelectIgnore(0);
    project.bCurSchemeWidget = false;
    ui->stackedWidget->setCurrentIndex(kSchemeDoneListPage);
    ui->PathListWidget->openProject();
    m_pProgressDialog->close();
    project.emSchemeType = SchemePageRules::customModeFor(project.emSchemeType);
    __updateUIProjectInfo();
    return true;
}

int CutterPathDesignArea::__generateSchemeContour3D(Contour3DPath* path,
                                                    const std::vector<std::string>& initialModels,
                                                    const SchemeStrategy* strategy)
{
    std::vector<std::string> selected = path->getSelectedMeshesUuid();
    std::vector<std::string> contours = path->getContourMeshList();

    if (DrillMillingContours::wanted(*path)) {
        // The holes chosen by their faces are milled along their bottoms.
        Scene* scene = m_pInteraction->getScene();
        const std::vector<std::vector<glm::vec3>> outlines =
            SchemeGenerationServices::get().collectHoleBottoms(path->getStepMeshFaceSelectionMap());
        if (!scene || outlines.empty() ||
            path->getSelectObjCount() != static_cast<int32_t>(outlines.size()))
            return kSchemeNothingChosen;
        contours.clear();
        for (const Mesh* mesh : DrillMillingContours::addToScene(*scene, outlines))
            contours.push_back(mesh->uuid);
        if (contours.empty())
            return kSchemeNothingChosen;
        selected = contours;
        path->setContourMeshList(contours);
        path->setSelectedMeshesUuid(contours);
        path->setSelectObjCount(static_cast<int32_t>(contours.size()));
    }
    bool projected = contours.empty() || selected.empty();
    for (const std::string& id : selected)
        projected = projected || !listedIn(contours, id);

    if (projected) {
        const std::vector<std::string> models =
            path->getModelMeshList().empty() ? selected : path->getModelMeshList();
        const std::vector<Mesh*> meshes = SchemeContourPreviewScene::getSceneMeshesByUUID(models);
        contours.clear();
        PathGenerator* generator = WorkspaceServices::get().pathGenerator();
        if (generator && !meshes.empty()) {
            const auto filter =
                path->outerContourOnly ? PathGenerator::LargestContour : PathGenerator::AllContours;
            for (Mesh* mesh : generator->generateContour2DByProjectMesh_DozIr(
                     meshes, glm::vec3(1.0f, 0.0f, 0.0f), false, filter))
                if (mesh)
                    contours.push_back(mesh->uuid);
        }
        m_pInteraction->unSelectedMeshes();
        m_pInteraction->selectedMeshes(contours);
        update();
        path->setSelectedMeshesUuid(contours);
    } else {
        for (const std::string& id : selected)
            m_pInteraction->showOrhideToolPath(id, true, 0);
        m_pInteraction->selectedMeshes(selected);
        update();
    }

    double deepest = kSchemeNoDepth;
    for (const std::string& id : contours) {
        const double depth = Interaction::calcDepthFromMeshBounds({id});
        if (depth != kSchemeNoDepth && depth != kSchemeDepthsDiffer)
            deepest = std::max(deepest, depth);
    }
    if (deepest != kSchemeNoDepth) {
        Depth depth = *path->getDepth();
        depth.setEndDepth(deepest);
        path->setDepth(depth);
    }

    if (isTopClearanceContourPocket(*path, strategy)) {
        path->setSupportMeshesuuid({});
        path->setSupportList({});
    } else {
        const Tab tab = path->getTab();
        QList<support> supports;
        m_pInteraction->addSupportToMeshesAuto(
            1, m_pInteraction->getContour3DPathAddSupportMeshes(contours, true),
            static_cast<int>(tab.getTabsShape()), static_cast<int>(tab.getTabsLayout()),
            static_cast<float>(tab.getTabsDistance()), static_cast<float>(tab.tabsAutoNums),
            static_cast<float>(tab.getTabsWidth()), static_cast<float>(tab.getTabsHeight()),
            supports);
        path->setSupportList(supports);
    }

    const int result = m_pInteraction->generate3DContourPath(path, false);
    if (projected) {
        path->setContourMeshList(contours);
        path->setSelectedMeshesUuid(contours);
        path->setModelObjCount(static_cast<int32_t>(initialModels.size()));
        path->setSelectObjCount(static_cast<int32_t>(contours.size()));
        path->setModelMeshList(initialModels);
    } else {
        path->setSelectedMeshesUuid(selected);
        path->setSelectObjCount(static_cast<int32_t>(selected.size()));
    }
    path->setChooseType(2);
    // An operation applied from its dialog keeps its contours in sight.
    if (result != kSchemeNothingChosen && !path->isReturnedToList)
        for (const std::string& id : contours)
            m_pInteraction->showOrhideToolPath(id, false, 0);
    return result;
}
