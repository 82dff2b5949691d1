// Guided schemes on the page: choosing a scheme for a new project, the walk
// through the scheme pages, Back, the custom-mode Next, the return from the
// operation list, model preselection and which scheme pages let the object
// list pick.
#include "ui/design/CutterPathDesignArea.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectDefaultConfigManager.h"
#include "project/ProjectManager.h"
#include "scene/Mesh.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/MenuListWidget.h"
#include "ui/design/SchemePageRules.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/SchemeStrategy.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "workspace/Interaction.h"

#include <QAction>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

namespace {

constexpr int kSchemeView = 0;
constexpr int kCustomProjectPage = 1;

} // namespace

void CutterPathDesignArea::sltSelectScheme(const SchemeType& type, QList<QString> files)
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    m_pPCBWorkflowController->updateMenuState(m_pMenuListWidget, ui->actionMove, -1);
    projects.setIsNewProject(true);
    sltEnableMenuList(true);
    ui->widgetRight->show();
    ui->stackedWidget->show();

    project.nGraphihcessMaxNum = 0;
    project.emCurMachiningAngle = 0;
    project.emSchemeType = type;
    StockInfo& stock = project.stStockInfo;
    if (type == SchemeType::Relief4D || type == SchemeType::Custom4D) {
        project.b4DType = true;
        stock.length = 100.0;
        stock.width = 35.0;
        stock.height = 35.0;
        stock.diameter = 35.0;
    } else {
        project.b4DType = false;
        stock.length = 100.0;
        stock.width = 100.0;
        stock.height = 20.0;
    }
    stock.StockShape = Square;
    ProjectDefaultConfigManager::getInstance()->loadToProjectInfo(project);

    const bool custom = type == SchemeType::Custom3D || type == SchemeType::Custom4D;
    if (!custom)
        ui->stackedWidget->setCurrentIndex(kSchemeView);

    const std::unique_ptr<SchemeStrategy> strategy(SchemeStrategyFactory::createStrategy(type));
    strategy->onSelectScheme(this, files);

    if (custom) {
        ui->stackedWidget->setCurrentIndex(kCustomProjectPage);
        ui->wgtCusProjectInfo->updateUIInfo();
        ui->wgtCusProjectInfo->setEmbeddedMode(false);
        ui->wgtCusProjectInfo->expandWidget(true);
        on_stackedWidgetScheme_currentChanged(1);
        return;
    }
    if (ProjectBasicInfoLabelsWgt* labels = ui->PathListWidget->getProjectBasicInfoLabelsWgt())
        labels->hide();
    ui->stackedWidget->setCurrentIndex(kSchemeView);
    ui->pageStockWgt->updateUIInfo();
    ui->pageStockWgt->setEmbeddedMode(false);
    ui->stackedWidgetScheme->setCurrentIndex(0);
    on_stackedWidgetScheme_currentChanged(0);
    ui->pageStockWgt->expandWidget(true);
}

void CutterPathDesignArea::sltModeSelectorType(const ModeSelectorType& mode)
{
    ui->pageStockWgt->setFilter(SchemePageRules::dropFilterFor(mode));
}

void CutterPathDesignArea::on_stackedWidgetScheme_currentChanged(int index)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    QStackedWidget* pages = ui->stackedWidgetScheme;
    QWidget* page = pages->widget(index); // null out of range
    if (m_pInteraction)
        __clearSchemePreviewState();
    m_pPCBWorkflowController->clearMappingSelectionUnless(page);
    ui->btnBcak->setVisible(index != 0);

    const bool pcb = project.emSchemeType == SchemeType::PCB;
    if (pcb) {
        const bool align = m_pPCBWorkflowController->isAlignmentPage(page);
        m_pPCBWorkflowController->handleAlignmentPageChanged(index);
        m_pPCBWorkflowController->updateMenuState(
            m_pMenuListWidget, ui->actionMove,
            ui->stackedWidget->currentIndex() != kSchemeView ? -1 : index);
        if (index == 0) {
            sltEnableMenuList(true);
        } else {
            sltEnableMenuList(false);
            if (align) {
                m_pMenuListWidget->setEnabled(true);
                ui->actionUndo->setEnabled(true);
                ui->actionRedo->setEnabled(true);
            }
        }
        if (!align) {
            m_pMoveDlg->hide();
            m_pTransforms->modes().moveMode = false;
        }
        ui->btnTxtMainNext->setText(
            m_pPCBWorkflowController->isTerminalPage(index) ? tr("Generate Path") : tr("Next"));
    } else {
        m_pPCBWorkflowController->updateMenuState(m_pMenuListWidget, ui->actionMove, -1);
        if (index == 0)
            sltEnableMenuList(true);
        const bool last = index > 0 && index == pages->count() - 1;
        ui->btnTxtMainNext->setText(last ? tr("Generate Path") : tr("Next"));
    }
    ui->btnTxtMainNext->setEnabled(!pcb || m_pPCBWorkflowController->canAdvance(index));

    project.nSchemePageIndex = index;
    if (pcb) {
        project.strCNC3DSchemePageId.clear();
        project.SchemeInfoPCB.setCurrentWizardPageId(m_pPCBWorkflowController->pageId(index));
    } else if (project.emSchemeType == SchemeType::CNC3D) {
        if (index == 0)
            project.strCNC3DSchemePageId = SchemePageRules::setupPageId();
        else if (page)
            project.strCNC3DSchemePageId = SchemePageRules::cnc3DPageId(page);
        else
            project.strCNC3DSchemePageId.clear();
    } else {
        project.strCNC3DSchemePageId.clear();
    }

    if (auto* step = qobject_cast<SchemeStepWidget*>(page))
        step->playImagePulse();
    __applySchemePageObjectListPolicy();
}

void CutterPathDesignArea::on_btnBcak_clicked()
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    QStackedWidget* pages = ui->stackedWidgetScheme;
    const int current = pages->currentIndex();
    if (project.emSchemeType == SchemeType::PCB) {
        const int previous = m_pPCBWorkflowController->previousPageIndex(current);
        if (previous >= 0)
            pages->setCurrentIndex(previous);
        return;
    }
    if (project.emSchemeType == SchemeType::Relief4D) {
        // The rotary supports are sized on the page being left.
        project.SchemeInfo4DRelief.dDiameter1 = 0.0;
        project.SchemeInfo4DRelief.dDiameter2 = 0.0;
        project.SchemeInfo4DRelief.dLength = 0.0;
    }
    pages->setCurrentIndex(current - 1);
}

void CutterPathDesignArea::on_btnMainCusNext_clicked()
{
    ProjectDefaultConfigManager::getInstance()->saveFromProjectInfo(
        ProjectManager::getInstance().getProjectInfo());
    __updateUIProjectInfo();
}

void CutterPathDesignArea::sltBackToSchemeWgt()
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    projects.setIsProjectChanged(true);
    for (auto it = project.lstCoordinate.begin(); it != project.lstCoordinate.end(); ++it) {
        Coordinates* system = it.value();
        if (!system)
            continue;
        while (!system->getPath().isEmpty()) {
            Paths* first = system->getPath().first();
            if (first)
                sltDeleteToolPath(first->getId());
            // A null entry, or an operation its id did not find (another
            // system holds one of the same id first), is dropped here, so
            // the walk always ends.
            QList<Paths*> left = system->getPath();
            if (!left.isEmpty() && left.first() == first) {
                left.removeFirst();
                system->setPath(left);
                __forgetDeletedPath(first);
                delete first;
            }
        }
        delete system;
        it.value() = nullptr;
    }
    project.lstCoordinate.clear();
    project.emCurMachiningAngle = 0;
    sltChangeCoordinate(MachiningAngle(project.emCurMachiningAngle));
    projects.setIsProjectChanged(true);
    ui->stackedWidget->setCurrentIndex(kSchemeView);
    project.bCurSchemeWidget = true;
}

void CutterPathDesignArea::__autoSelectSchemeModels()
{
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    if (scheme != SchemeType::Relief3D && scheme != SchemeType::Relief4D)
        return;
    m_pInteraction->unSelectedMeshes();
    std::vector<std::string> ids;
    int count = 0;
    autoSelectModels(ids, count);
    if (scheme != SchemeType::Relief3D)
        return;
    for (int i = 1; i < ui->stackedWidgetScheme->count(); ++i)
        if (auto* step = qobject_cast<SchemeStepWidget*>(ui->stackedWidgetScheme->widget(i)))
            step->setInitialSelectedMeshes(ids, count);
}

void CutterPathDesignArea::__autoSelectOpenedFileModels(std::vector<std::string>& ids, int& count)
{
    const QList<Graphics*>& models = ProjectManager::getInstance().getProjectInfo().lst3DModels;
    if (!models.isEmpty())
        m_pInteraction->selectMeshes(models.last());
    for (const Mesh* mesh : m_pInteraction->getSelectedMeshes())
        if (mesh)
            ids.push_back(mesh->uuid);
    m_pInteraction->getMapSelectedMeshes(count);
    __setObjectList(ids, count, true);
}

bool CutterPathDesignArea::__currentSchemePageAllowsObjectList() const
{
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    if (ui->stackedWidget->currentIndex() != kSchemeView ||
        ui->stackedWidgetScheme->currentIndex() <= 0 || scheme == SchemeType::CNC3D)
        return false;
    QWidget* page = ui->stackedWidgetScheme->currentWidget();
    if (qobject_cast<Relief4DSchemeWgt*>(page))
        return true;
    if (auto* step = qobject_cast<SchemeStepWidget*>(page))
        return SchemePageRules::pageTypeAllowsObjectList(step->pagePathType(), scheme);
    return false;
}

void CutterPathDesignArea::__applySchemePageObjectListPolicy()
{
    if (ui->stackedWidget->currentIndex() != kSchemeView)
        return;
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    if (scheme == SchemeType::PCB || ui->stackedWidgetScheme->currentIndex() == 0) {
        if (m_pObjectDlg)
            m_pObjectDlg->setPickMode(false);
        return;
    }
    const bool allow = __currentSchemePageAllowsObjectList();
    if (m_pObjectDlg) {
        m_pObjectDlg->setPickMode(allow);
        if (!allow && m_pObjectDlg->isVisible())
            m_pObjectDlg->sltCloseWindow();
    }
    if (m_choosing.menuPolicyActive)
        return;
    if (m_pMenuListWidget) {
        if (allow) {
            m_pMenuListWidget->setEnabled(true);
            m_pMenuListWidget->setAllBtnsEnabled(false);
            m_pMenuListWidget->setBtnEnable(MenuBtnType::Object, true);
        } else {
            m_pMenuListWidget->setEnabled(false);
        }
    }
    __setEditActionsEnabled(false);
}
