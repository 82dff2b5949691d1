/*
 * Takes the user through the pages of a machining scheme and keeps the menu, the buttons and the
 * project record in step with the page shown. Two stacks matter: `stackedWidget` picks the view,
 * and `stackedWidgetScheme` holds the scheme's pages inside view 0. selectScheme resets the
 * record, lets the scheme's strategy set itself up and then runs the page-change slot by hand.
 * Page entries and board edits meet in followPage, which ends in applyObjectListPolicy. The
 * branches read `emSchemeType` from the shared ProjectInfo, so it has to be set before pages are
 * shown.
 */
#include "ui/design/SchemePageHost.h"

#include "model/Graphics.h"
#include "model/RotarySupportLayer.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectDefaultConfigManager.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "scene/Mesh.h"
#include "schemes/core/SchemeStrategy.h"
#include "ui/design/AcceptedStockFit.h"
#include "ui/design/ChoosingState.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/MenuListWidget.h"
#include "ui/design/ModelStockFit.h"
#include "ui/design/NewProjectStock.h"
#include "ui/design/SchemePageRules.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "workspace/Interaction.h"

#include <QAction>
#include <QPushButton>
#include <QStackedWidget>

#include <memory>

namespace {

// Indexes into `stackedWidget`, not into the scheme's own pages.
constexpr int kSchemeView = 0;
constexpr int kCustomProjectPage = 1;

} // namespace

// Order matters here: the record gets its type and fresh stock first, remembered settings go over
// them, the strategy then works from that record, and the widgets are refreshed from it last.
void SchemePageHost::selectScheme(SchemeType type, const QList<QString>& files)
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    m_in.pcb->updateMenuState(m_in.menu, m_in.form->actionMove, -1);
    projects.setIsNewProject(true);
    m_in.page.sltEnableMenuList(true);
    m_in.form->widgetRight->show();
    m_in.form->stackedWidget->show();

    project.nGraphihcessMaxNum = 0;
    project.emCurMachiningAngle = 0;
    project.emSchemeType = type;
    project.b4DType = type == SchemeType::Relief4D || type == SchemeType::Custom4D;
    // `b4DType` must already be set, since it decides which fresh stock is returned.
    const StockProposal::Stock fresh = NewProjectStock::freshStock(project.b4DType);
    StockInfo& stock = project.stStockInfo;
    stock.length = fresh.length;
    stock.width = fresh.width;
    stock.height = fresh.height;
    // A three-axis scheme leaves the diameter as it was; the fresh one is taken for the two 4D
    // schemes.
    stock.diameter = project.b4DType ? fresh.diameter : stock.diameter;
    stock.StockShape = Square;
    // Loading comes after the fresh values so that a remembered set-up overrides them.
    // `stockStarted` still gets `fresh`, not the loaded size, and is skipped when nothing was
    // loaded.
    if (ProjectDefaultConfigManager::getInstance()->loadToProjectInfo(project) && m_in.stockStarted)
        m_in.stockStarted(fresh);

    // Guided schemes switch to the scheme view before the strategy runs, because followPage and
    // applyObjectListPolicy treat a page change differently while another view is current.
    const bool custom = type == SchemeType::Custom3D || type == SchemeType::Custom4D;
    if (!custom)
        m_in.form->stackedWidget->setCurrentIndex(kSchemeView);

    // The strategy lives until this method returns, so nothing may keep a pointer to it from
    // onSelectScheme.
    const std::unique_ptr<SchemeStrategy> strategy(
        SchemeStrategyFactory::createStrategy(type, openProjectRecord(projects)));
    strategy->onSelectScheme(&m_in.page, files);

    if (custom) {
        // Set after the strategy has run: initCustomMode ends by showing index 2 of the same
        // stack, which would otherwise cover the project page.
        m_in.form->stackedWidget->setCurrentIndex(kCustomProjectPage);
        m_in.form->wgtCusProjectInfo->updateUIInfo();
        m_in.form->wgtCusProjectInfo->setEmbeddedMode(false);
        m_in.form->wgtCusProjectInfo->expandWidget(true);
        m_in.page.on_stackedWidgetScheme_currentChanged(1);
        return;
    }
    if (ProjectBasicInfoLabelsWgt* labels =
            m_in.form->PathListWidget->getProjectBasicInfoLabelsWgt())
        labels->hide();
    m_in.form->stackedWidget->setCurrentIndex(kSchemeView);
    m_in.form->pageStockWgt->updateUIInfo();
    m_in.form->pageStockWgt->setEmbeddedMode(false);
    m_in.form->stackedWidgetScheme->setCurrentIndex(0);
    // QStackedWidget emits no change signal when page 0 is already current, so the slot is called
    // directly to refresh the buttons and the menu in that case too.
    m_in.page.on_stackedWidgetScheme_currentChanged(0);
    m_in.form->pageStockWgt->expandWidget(true);
}

void SchemePageHost::setModeSelector(ModeSelectorType mode)
{
    m_in.form->pageStockWgt->setFilter(SchemePageRules::dropFilterFor(mode));
}

void SchemePageHost::pageChanged(int index)
{
    followPage(index, true);
}

// For edits that leave the page where it is: the same refresh as a page change, but without the
// resets that belong to entering a page.
void SchemePageHost::boardDataChanged(int index)
{
    followPage(index, false);
}

// Brings the buttons, menu, project record and object list in line with page `index`. With
// `entered` false it can run repeatedly on the same page without dropping previews, the selection
// or an open move.
void SchemePageHost::followPage(int index, bool entered)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    QStackedWidget* pages = m_in.form->stackedWidgetScheme;
    QWidget* page = pages->widget(index); // null out of range
    // Entering a page starts it afresh: previews, the canvas selection and
    // the board page's own view. An edit on the page shown keeps them, or
    // every change of a card would drop what the user had selected.
    if (entered) {
        if (m_in.facade)
            m_in.clearSchemePreviewState();
        m_in.pcb->clearMappingSelectionUnless(page);
    }
    m_in.form->btnBcak->setVisible(index != 0);

    const bool pcb = project.emSchemeType == SchemeType::PCB;
    if (pcb) {
        const bool align = m_in.pcb->isAlignmentPage(page);
        if (entered)
            m_in.pcb->handleAlignmentPageChanged(index);
        // -1 stands for no board page, as in the calls for other schemes; it is passed while the
        // scheme view is not the one shown.
        m_in.pcb->updateMenuState(m_in.menu, m_in.form->actionMove,
                                  m_in.form->stackedWidget->currentIndex() != kSchemeView ? -1
                                                                                          : index);
        if (index == 0) {
            m_in.page.sltEnableMenuList(true);
        } else {
            m_in.page.sltEnableMenuList(false);
            // An alignment page needs the menu and undo/redo even though it is not page 0, so they
            // are switched back on after the slot has disabled the menu list.
            if (align) {
                m_in.menu->setEnabled(true);
                m_in.form->actionUndo->setEnabled(true);
                m_in.form->actionRedo->setEnabled(true);
            }
        }
        // Entering a page other than alignment ends a move in progress. Both the dialog and the
        // mode flag have to go, or the canvas would stay in move mode with no dialog shown.
        if (!align && entered) {
            m_in.moveDlg->hide();
            m_in.transforms.modes().moveMode = false;
        }
        m_in.form->btnTxtMainNext->setText(m_in.pcb->isTerminalPage(index)
                                               ? CutterPathDesignArea::tr("Generate Path")
                                               : CutterPathDesignArea::tr("Next"));
    } else {
        m_in.pcb->updateMenuState(m_in.menu, m_in.form->actionMove, -1);
        if (index == 0)
            m_in.page.sltEnableMenuList(true);
        // Page 0 is excluded so that a stack holding just the set-up page still says Next. With
        // four pages, index 3 says Generate Path, while 0, 1 and 2 say Next.
        const bool last = index > 0 && index == pages->count() - 1;
        m_in.form->btnTxtMainNext->setText(last ? CutterPathDesignArea::tr("Generate Path")
                                                : CutterPathDesignArea::tr("Next"));
    }
    PCBWorkflowController::applyMainButtonState(*m_in.form->btnTxtMainNext,
                                                pcb ? m_in.pcb : nullptr, index);

    // The page is recorded by index and, for PCB and CNC3D, by an id as well.
    // `strCNC3DSchemePageId` is emptied for other schemes and for an index with no page, so no
    // stale id stays in the record.
    project.nSchemePageIndex = index;
    if (pcb) {
        project.strCNC3DSchemePageId.clear();
        project.SchemeInfoPCB.strCurrentWizardPageId = m_in.pcb->pageId(index);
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

    if (auto* step = entered ? qobject_cast<SchemeStepWidget*>(page) : nullptr)
        step->playImagePulse();
    // Runs last because it settles the menu's state for the non-board pages, overriding what was
    // set above. It reads the current page from the stacks, not from `index`.
    applyObjectListPolicy();
}

// Board schemes ask the controller for the previous page, and a negative answer means staying put.
// Other schemes step back by one; followPage hides the Back button on page 0, where there is
// nothing before.
void SchemePageHost::back()
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    QStackedWidget* pages = m_in.form->stackedWidgetScheme;
    const int current = pages->currentIndex();
    if (project.emSchemeType == SchemeType::PCB) {
        const int previous = m_in.pcb->previousPageIndex(current);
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

void SchemePageHost::customNext()
{
    // The guided roads' fit question, asked before any operation: a part
    // the stock does not hold is the user's call, with the stock that
    // holds it one Apply away.
    if (m_in.facade) {
        // The rotary supports are left out: they are the road's own helpers, and their reach must
        // not count as a part outside the stock.
        std::vector<std::string> ids;
        for (const Graphics* model : ProjectManager::getInstance().getProjectInfo().lst3DModels)
            if (model && model->getType() != kRotarySupportLayer)
                for (const std::string& id : model->getMeshesUuidList())
                    ids.push_back(id);
        const QString outside = ModelStockFit::outsideProjectStock(*m_in.facade, ids);
        if (!outside.isEmpty() && !m_in.stockFitAccepted.covers(outside, ids)) {
            // Declining ends the step here, before the set-up is saved or the project info
            // updated.
            if (!ModelStockFit::askGoOn(
                    &m_in.page, outside, ModelStockFit::NextStep::Operations,
                    ModelStockFit::proposalFor(*m_in.facade, ids,
                                               [this](const StockProposal::Stock& stock) {
                                                   m_in.page.applyStockSize(stock);
                                               }),
                    ModelStockFit::inputOf(*m_in.facade, ids)))
                return;
            // Measured again because the question may have applied a new stock size. What is
            // remembered is the misfit that remains, so the next press does not ask about it
            // again; if the parts now fit, nothing is stored.
            const QString still = ModelStockFit::outsideProjectStock(*m_in.facade, ids);
            if (!still.isEmpty())
                m_in.stockFitAccepted.accept(still, ids);
        }
    }
    // Saved after the fit question so that a stock applied there is included. This is the set-up
    // selectScheme loads for a later project.
    ProjectDefaultConfigManager::getInstance()->saveFromProjectInfo(
        ProjectManager::getInstance().getProjectInfo());
    m_in.updateProjectInfo();
}

// Drops the coordinate systems with their operations and returns to the scheme view. Operations go
// first, while their system still exists, then the scene node, then the record.
void SchemePageHost::backToSchemes()
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();
    projects.setIsProjectChanged(true);
    for (auto it = project.lstCoordinate.begin(); it != project.lstCoordinate.end(); ++it) {
        Coordinates* system = it.value();
        if (!system)
            continue;
        // The path list is fetched afresh in each round because deleting an operation changes it.
        // For a list of A, null, B: the slot deletes A, the null is taken off below without the
        // slot, and B then comes to the front.
        while (!system->getPath().isEmpty()) {
            Paths* first = system->getPath().first();
            if (first)
                m_in.page.sltDeleteToolPath(first->getId());
            // A null entry, or an operation its id did not find (another
            // system holds one of the same id first), is dropped here, so
            // the walk always ends.
            QList<Paths*> left = system->getPath();
            if (!left.isEmpty() && left.first() == first) {
                left.removeFirst();
                system->setPath(left);
                // Told before the delete, while the pointer is still valid. It is null for a null
                // entry, so the callback has to accept null.
                m_in.forgetDeletedPath(first);
                delete first;
            }
        }
        // The system's node goes with its record, or the scene would keep a
        // node no project system names.
        if (m_in.facade)
            m_in.facade->deleteCoordinateSystemMesh(system->getUuid());
        delete system;
        // The key stays in the map until the clear below, so the entry is nulled at once: deleting
        // a later system's operations may walk the map, and must not meet a freed system.
        it.value() = nullptr;
    }
    project.lstCoordinate.clear();
    project.emCurMachiningAngle = 0;
    m_in.page.sltChangeCoordinate(MachiningAngle(project.emCurMachiningAngle));
    projects.setIsProjectChanged(true);
    m_in.form->stackedWidget->setCurrentIndex(kSchemeView);
    // The counterpart of initCustomMode, which sets this to false.
    project.bCurSchemeWidget = true;
}

void SchemePageHost::autoSelectSchemeModels()
{
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    if (scheme != SchemeType::Relief3D && scheme != SchemeType::Relief4D)
        return;
    // Clears the selection first, since autoSelectModels collects whatever is selected, including
    // meshes the user had picked before.
    m_in.facade->unSelectedMeshes();
    std::vector<std::string> ids;
    int count = 0;
    m_in.page.autoSelectModels(ids, count);
    if (scheme != SchemeType::Relief3D)
        return;
    // Starts at 1 because page 0 is the set-up page. The four-axis relief has returned by now,
    // with its selection already handed on by autoSelectModels.
    for (int i = 1; i < m_in.form->stackedWidgetScheme->count(); ++i)
        if (auto* step = qobject_cast<SchemeStepWidget*>(m_in.form->stackedWidgetScheme->widget(i)))
            step->setInitialSelectedMeshes(ids, count);
}

// Selects just the last model layer but reports the whole current selection, and appends to `ids`
// without emptying it. A caller wanting the new model alone has to clear both beforehand.
void SchemePageHost::autoSelectOpenedFileModels(std::vector<std::string>& ids, int& count)
{
    const QList<Graphics*>& models = ProjectManager::getInstance().getProjectInfo().lst3DModels;
    if (!models.isEmpty())
        m_in.facade->selectMeshes(models.last());
    for (const Mesh* mesh : m_in.facade->getSelectedMeshes())
        if (mesh)
            ids.push_back(mesh->uuid);
    m_in.facade->getMapSelectedMeshes(count);
    m_in.handOver(ids, count, true);
}

bool SchemePageHost::pageAllowsObjectList() const
{
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    if (m_in.form->stackedWidget->currentIndex() != kSchemeView ||
        m_in.form->stackedWidgetScheme->currentIndex() <= 0 || scheme == SchemeType::CNC3D)
        return false;
    QWidget* page = m_in.form->stackedWidgetScheme->currentWidget();
    if (qobject_cast<Relief4DSchemeWgt*>(page))
        return true;
    if (auto* step = qobject_cast<SchemeStepWidget*>(page))
        return SchemePageRules::pageTypeAllowsObjectList(step->pagePathType(), scheme);
    return false;
}

// Decides whether objects may be picked from the list on the current page. Board schemes and the
// set-up page only lose pick mode; their menu and edit actions are left as followPage set them.
void SchemePageHost::applyObjectListPolicy()
{
    if (m_in.form->stackedWidget->currentIndex() != kSchemeView)
        return;
    const SchemeType scheme = ProjectManager::getInstance().getProjectInfo().emSchemeType;
    if (scheme == SchemeType::PCB || m_in.form->stackedWidgetScheme->currentIndex() == 0) {
        if (m_in.objectDlg)
            m_in.objectDlg->setPickMode(false);
        return;
    }
    const bool allow = pageAllowsObjectList();
    if (m_in.objectDlg) {
        m_in.objectDlg->setPickMode(allow);
        if (!allow && m_in.objectDlg->isVisible())
            m_in.objectDlg->sltCloseWindow();
    }
    // While a choosing step governs the menu, its buttons and the edit actions are left alone; the
    // object list has already been updated above.
    if (m_in.choosing.menuPolicyActive)
        return;
    if (m_in.menu) {
        if (allow) {
            m_in.menu->setEnabled(true);
            // Everything goes off first and Object comes back on after; the other way round the
            // Object button would be disabled too.
            m_in.menu->setAllBtnsEnabled(false);
            m_in.menu->setBtnEnable(MenuBtnType::Object, true);
        } else {
            m_in.menu->setEnabled(false);
        }
    }
    m_in.setEditActionsEnabled(false);
}
