// The page as the scheme strategies see it: the ISchemeContext operations.
#include "ui/design/CutterPathDesignArea.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "scene/MeshType.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeContourPreviewScene.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "workspace/Interaction.h"

#include <QStackedWidget>

#include <algorithm>

namespace {

constexpr int kContextOperationList = 2;
constexpr int kThreeAxisOriginPoint = 0;
constexpr int kRotaryOriginPoint = 11;

void beginSchemePageFaceSession(std::vector<std::string>, QWidget* button, int chooseType)
{
    ChooseObjStepFaceSelectionSession::beginStepFaceSimilarityChooseSession(
        button, chooseType, ChooseObjStepFaceSelectionSession::SchemePage);
}

void endFaceSession()
{
    ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession();
}

} // namespace

void CutterPathDesignArea::editCoordinate(bool showTop, bool fourAxis, OriginPoint origin)
{
    sltEditCoordinate(showTop, false, false, false, origin, fourAxis);
}

void CutterPathDesignArea::importModelFiles(const QList<QString>& files)
{
    ProjectManager& projects = ProjectManager::getInstance();
    if (projects.getProjectInfo().emSchemeType == SchemeType::PCB) {
        if (m_pPCBWorkflowController->importFiles(files))
            projects.setIsProjectChanged(true);
        return;
    }
    // A file that fails leaves its error with the facade; the others still
    // come in.
    for (const QString& file : files)
        m_pInteraction->importModelFile(file);
}

void CutterPathDesignArea::autoSelectModels(std::vector<std::string>& ids, int& count)
{
    for (Graphics* layer : ProjectManager::getInstance().getProjectInfo().lst3DModels)
        m_pInteraction->selectMeshes(layer);
    const std::vector<Mesh*> selected = m_pInteraction->getSelectedMeshes();
    for (const Mesh* mesh : selected) {
        if (!mesh || mesh->kind == MeshType::StepEdges)
            continue;
        // A model may be reached through several of its layers: once only.
        if (mesh->kind == MeshType::Model &&
            std::find(ids.begin(), ids.end(), mesh->uuid) != ids.end())
            continue;
        ids.push_back(mesh->uuid);
    }
    m_pInteraction->getMapSelectedMeshes(count);
    __setObjectList(ids, count, true);
}

SchemeStepWidget* CutterPathDesignArea::addSchemePage(const SchemeStepConfig& config)
{
    auto* page = new SchemeStepWidget(config, ui->stackedWidgetScheme);
    __connectSchemeStepPage(page, true);
    ui->stackedWidgetScheme->addWidget(page);
    return page;
}

void CutterPathDesignArea::addSchemeWidget(QWidget* page, bool connectPage)
{
    if (!page)
        return;
    ui->stackedWidgetScheme->addWidget(page);
    m_pPCBWorkflowController->bindPage(page);
    if (!connectPage)
        return;
    if (auto* relief = qobject_cast<Relief4DSchemeWgt*>(page)) {
        connect(relief, &Relief4DSchemeWgt::sigStartChooseObj, this,
                &CutterPathDesignArea::sltStartChooseObj);
        connect(relief, &Relief4DSchemeWgt::sigEndChooseObj, this,
                &CutterPathDesignArea::sltEndChooseObj);
        connect(relief, &Relief4DSchemeWgt::sigUpdateSupport, this,
                &CutterPathDesignArea::sltUpdate4DSupport);
    } else if (auto* step = qobject_cast<SchemeStepWidget*>(page)) {
        __connectSchemeStepPage(step, false);
    }
}

void CutterPathDesignArea::__connectSchemeStepPage(SchemeStepWidget* page, bool fullWiring)
{
    // Where a signal has two receivers the face session goes first.
    connect(page, &SchemeStepWidget::sigStartChooseObj, this, &beginSchemePageFaceSession);
    connect(page, &SchemeStepWidget::sigStartChooseObj, this,
            &CutterPathDesignArea::sltStartChooseObj);
    connect(page, &SchemeStepWidget::sigEndChooseObj, this, &endFaceSession);
    connect(page, &SchemeStepWidget::sigEndChooseObj, this, &CutterPathDesignArea::sltEndChooseObj);
    if (fullWiring) {
        connect(page, &SchemeStepWidget::sigClearChooseObj, this, &endFaceSession);
        connect(page, &SchemeStepWidget::sigClearChooseObj, this,
                &CutterPathDesignArea::sltClearChooseObj);
    }
    connect(page, &SchemeStepWidget::sigGenerateContour, this,
            &CutterPathDesignArea::sltGenerateContour);
    connect(page, &SchemeStepWidget::sigClearContour, this, &CutterPathDesignArea::sltClearContour);
    if (!fullWiring)
        connect(page, &SchemeStepWidget::sigHideSchemePreviewContours, this,
                &CutterPathDesignArea::__clearSchemePreviewState);
    connect(page, &SchemeStepWidget::sigCloseChooseDlg, this, &endFaceSession);
    connect(page, &SchemeStepWidget::sigCloseChooseDlg, this,
            &CutterPathDesignArea::sltCloseChooseDlg);
    if (fullWiring) {
        connect(page, &SchemeStepWidget::sigEnableMenuList, this,
                &CutterPathDesignArea::sltEnableMenuList);
        connect(page, &SchemeStepWidget::sigHideSchemePreviewContours, this,
                &CutterPathDesignArea::__clearSchemePreviewState);
    }
}

void CutterPathDesignArea::__clearSchemePreviewState()
{
    SchemeContourPreviewScene::clearSchemePagePreviewState(
        ui->stackedWidgetScheme, m_pInteraction, m_choosing.sameGroupSelection, m_choosing.choosing,
        m_choosing.selectingStart);
}

void CutterPathDesignArea::initCustomMode(bool fourAxis)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    ui->PathListWidget->setBackBtnVisible(false);
    project.b4DType = fourAxis;
    project.bCurSchemeWidget = false;
    sltEditCoordinate(true, false, false, false,
                      OriginPoint(fourAxis ? kRotaryOriginPoint : kThreeAxisOriginPoint), fourAxis);
    sltChangeCoordinate(MachiningAngle(project.emCurMachiningAngle));
    ui->stackedWidget->setCurrentIndex(kContextOperationList);
}

void CutterPathDesignArea::getAllImageModelMeshes(std::vector<std::string>& ids, int& count)
{
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    ids.clear();
    for (Graphics* layer : system->getGraphics())
        if (layer && layer->getType() == 0)
            m_pInteraction->selectMeshes(layer);
    for (const Mesh* mesh : m_pInteraction->getSelectedMeshes())
        if (mesh)
            ids.push_back(mesh->uuid);
    m_pInteraction->getMapSelectedMeshes(count);
}

void CutterPathDesignArea::prepareSchemeExecutionViewForToolpathGeneration()
{
    m_pPCBWorkflowController->prepareForToolpathGeneration();
}

void CutterPathDesignArea::restoreSchemeExecutionViewAfterToolpathGenerationFailure()
{
    m_pPCBWorkflowController->restoreCurrentPageView();
}
