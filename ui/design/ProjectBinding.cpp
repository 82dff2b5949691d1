/*
 * Carries a project between its record in ProjectManager and the page's widgets, menu and 3D scene
 * when it is opened, saved or closed. The record's bCurSchemeWidget flag decides which side is in
 * use: the guided scheme pages or the operation list. Opening sets the stock shape, coordinate
 * systems and grid first, then fills the pages in use, and hides the operations' helper geometry
 * near the end. Closing goes the other way: choosing ends and the hosted dialog drops its
 * operation before the scene and the pages are cleared.
 */
#include "ui/design/ProjectBinding.h"

#include "model/Chamfer3DPath.h"
#include "model/Contour2DPath.h"
#include "model/Contour3DPath.h"
#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "project/ProjectRecord.h"
#include "schemes/core/SchemeStrategy.h"
#include "ui/design/ChoosingState.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignPageTexts.h"
#include "ui/design/MenuListWidget.h"
#include "ui/design/SchemePageRules.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/operations/BasePathWgt.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/SchemeStrategyFactory.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Interaction.h"

#include <QAction>
#include <QDebug>
#include <QPushButton>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QStackedWidget>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Right-panel pages.
constexpr int kProjectSchemePages = 0;
constexpr int kProjectOperationList = 2;

// The side of the square inscribed in a round bar of this diameter.
double inscribedSquareSide(double diameter)
{
    // The divisor is the square root of 2: a bar of diameter 100 gives a side of about 70.71.
    return diameter / 1.4142135623730951;
}

// The page to reopen of a CNC 3D project saved on `savedId`: -1 when the
// id is empty or no page carries it.
int cnc3DPageIndex(const QStackedWidget* pages, const QString& savedId)
{
    if (!pages || savedId.isEmpty())
        return -1;
    // The setup page is known by its position, not by asking the widget, so its id maps to 0 as
    // soon as there is a page. The search below therefore starts at 1.
    if (savedId == SchemePageRules::setupPageId())
        return pages->count() > 0 ? 0 : -1;
    for (int i = 1; i < pages->count(); ++i)
        if (SchemePageRules::cnc3DPageId(pages->widget(i)) == savedId)
            return i;
    return -1;
}

// Hides what the operations of every coordinate system keep in the scene
// besides their toolpaths: tabs, projected contours, chosen contours, and
// the rapid moves of their toolpaths.
void hideOperationGeometry(Interaction* facade, const ProjectInfo& project)
{
    // Systems and paths may be null entries and are skipped. The casts are checked as well, so a
    // path whose class does not fit its type is passed over in the switch.
    for (Coordinates* system : project.lstCoordinate) {
        if (!system)
            continue;
        for (Paths* path : system->getPath()) {
            if (!path)
                continue;
            std::vector<std::string> hidden;
            switch (path->getType()) {
            case PathType::Contour2D:
                if (auto* contour = dynamic_cast<Contour2DPath*>(path))
                    facade->showOrhideSupportMeshes(contour->getSupportList(), false);
                break;
            case PathType::Contour3D:
                if (auto* contour = dynamic_cast<Contour3DPath*>(path)) {
                    facade->showOrtransparentModel(path, true);
                    // Projected contours and chosen ones are joined in one list, since both are
                    // hidden by the same call, id by id.
                    hidden = contour->getContourMeshList();
                    const std::vector<std::string> chosen = path->getSelectedMeshesUuid();
                    hidden.insert(hidden.end(), chosen.begin(), chosen.end());
                    for (const std::string& id : hidden)
                        facade->showOrhideToolPath(id, false, 0);
                    facade->showOrhideSupportMeshes(contour->getSupportList(), false);
                }
                break;
            // Treated like the 3D contour, but without a list of supports to hide.
            case PathType::Chamfer3D:
                if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(path)) {
                    facade->showOrtransparentModel(path, true);
                    hidden = chamfer->getContourMeshList();
                    const std::vector<std::string> chosen = path->getSelectedMeshesUuid();
                    hidden.insert(hidden.end(), chosen.begin(), chosen.end());
                    for (const std::string& id : hidden)
                        facade->showOrhideToolPath(id, false, 0);
                }
                break;
            default:
                break;
            }
            // Runs for every path, also for kinds the switch does nothing for. Only the rapid
            // moves are hidden here; the cutting moves keep their state.
            for (const auto& entry : path->getMapGcodeMeshesUuid())
                for (const std::string& id : entry.second)
                    facade->showOrhideToolPathFastMove(id, false);
        }
    }
}

} // namespace

// The form, the menu and the PCB controller must exist. The object dialog and the view may be null
// and are tested where they are used.
void ProjectBinding::open()
{
    ProjectManager& projects = ProjectManager::getInstance();
    ProjectInfo& project = projects.getProjectInfo();

    if (m_in.form->widgetRight->isHidden())
        m_in.form->widgetRight->show();
    m_in.menu->setEnabled(true);
    m_in.pcb->updateMenuState(m_in.menu, m_in.form->actionMove, -1);
    // Recovering old sources alters the record, so the project is marked as changed and the result
    // counts as unsaved.
    if (m_in.pcb->recoverLegacySources())
        projects.setIsProjectChanged(true);

    // These are copies on purpose: `project` refers to the live record, and building the pages
    // below can overwrite both fields before they are used.
    const QString savedPageId = project.strCNC3DSchemePageId;
    const QString savedWizardPage = project.SchemeInfoPCB.strCurrentWizardPageId;

    // A project saved on its operation list machines square stock unless it
    // is four-axis; set before the grid so that grid and record agree.
    if (!project.bCurSchemeWidget && !project.b4DType)
        project.stStockInfo.StockShape = Square;

    // The keys of the coordinate systems stand for sides: 0 top, 1 bottom, 2 front, 3 back. A
    // project holding keys 0 and 2 shows top and front.
    const bool showTop = project.lstCoordinate.contains(0);
    const bool showBottom = project.lstCoordinate.contains(1);
    const bool showFront = project.lstCoordinate.contains(2);
    const bool showBack = project.lstCoordinate.contains(3);
    m_in.page.sltEditCoordinate(showTop, showBottom, showFront, showBack,
                                OriginPoint(project.emOriginPoint), project.b4DType);

    updateStockDisplay();
    m_in.facade->syncStockBoundaryModels();

    const SchemeType scheme = project.emSchemeType;
    const bool pcb = scheme == SchemeType::PCB;
    if (project.bCurSchemeWidget) {
        m_in.form->stackedWidget->setCurrentIndex(kProjectSchemePages);
        // The strategy lives only until the end of this branch; it is needed to build the scheme
        // pages, which must exist before anything below counts or fills them.
        std::unique_ptr<SchemeStrategy> strategy(
            SchemeStrategyFactory::createStrategy(scheme, openProjectRecord(projects)));
        strategy->initSchemeUI(&m_in.page);
        QStackedWidget* pages = m_in.form->stackedWidgetScheme;

        if (pcb)
            m_in.pcb->restoreProjectPage(savedWizardPage);
        if (scheme == SchemeType::CNC3D) {
            // The saved id outranks the saved index. Found at 3, the index becomes 3 and the id is
            // read from that page; not found (-1), the index becomes 0 and the id that of the
            // setup page. Without pages the id is cleared.
            const int found = cnc3DPageIndex(pages, savedPageId);
            project.nSchemePageIndex = std::max(found, 0);
            if (pages && pages->count() > project.nSchemePageIndex)
                project.strCNC3DSchemePageId =
                    found < 1 ? SchemePageRules::setupPageId()
                              : SchemePageRules::cnc3DPageId(pages->widget(found));
            else
                project.strCNC3DSchemePageId.clear();
        }

        const int count = pages->count();
        int index = project.nSchemePageIndex;
        // A saved index may no longer fit the pages built: 7 with 4 pages becomes 3. The test for
        // pages is needed because std::clamp requires its upper bound not to lie below its lower
        // one.
        if (count > 0) {
            index = std::clamp(index, 0, count - 1);
            project.nSchemePageIndex = index;
        }
        // Past the first page the menu is switched off. PCB pages are exempt, as the controller's
        // updateMenuState governs the menu there.
        if (index > 0 && !pcb)
            m_in.page.sltEnableMenuList(false);
        m_in.form->btnBcak->setVisible(index > 0);
        // The PCB controller says which of its pages ends the wizard. For other schemes it is the
        // last widget: with 4 pages, index 3 reads "Generate Path" and index 2 "Next".
        const bool last = pcb ? m_in.pcb->isTerminalPage(index) : index == count - 1;
        m_in.form->btnTxtMainNext->setText(last ? CutterPathDesignArea::tr("Generate Path")
                                                : CutterPathDesignArea::tr("Next"));
        PCBWorkflowController::applyMainButtonState(*m_in.form->btnTxtMainNext,
                                                    pcb ? m_in.pcb : nullptr, index);
        // Page 0 is no scheme step, so filling starts at 1, just as save writes back from 1 and
        // close removes from 1.
        for (int i = 1; i < count; ++i) {
            QWidget* page = pages->widget(i);
            if (auto* relief = qobject_cast<Relief4DSchemeWgt*>(page))
                relief->updateSchemeWidget(true);
            else if (auto* step = qobject_cast<SchemeStepWidget*>(page))
                step->updateUIFromPrj();
        }
        // Shown only once the pages are filled, so handlers of the page change do not meet steps
        // still without the project's values.
        pages->setCurrentIndex(index);
        m_in.facade->sanitizeSchemeOrphanToolpathMeshes();
    } else {
        m_in.form->stackedWidget->setCurrentIndex(kProjectOperationList);
        m_in.form->PathListWidget->openProject();
        // Judged by the type the project was saved with. One that was custom already loses the
        // back button; one coming from a guided scheme does not lose it here, though its type
        // becomes custom just below.
        if (scheme == SchemeType::Custom3D || scheme == SchemeType::Custom4D)
            m_in.form->PathListWidget->setBackBtnVisible(false);
        // A guided project that reached its operation list is a custom one.
        project.emSchemeType = SchemePageRules::customModeFor(scheme);
    }

    // Must follow the change of scheme type above, because the texts are chosen by emSchemeType.
    updateProjectInfo();
    m_in.form->pageStockWgt->updateUIInfo();
    m_in.form->pageStockWgt->setEmbeddedMode(false);
    m_in.form->pageStockWgt->expandWidget(true);
    if (m_in.objectDlg)
        m_in.objectDlg->updateAllItemFromPrj();

    // The show states go first and the hiding second; the other way round, applying them could
    // bring tabs and contours back into view.
    m_in.applyShowStates();
    hideOperationGeometry(m_in.facade, project);
    if (m_in.view)
        m_in.view->requestImGuiDiagnosticSnapshot();
}

// The grid takes a box, so a round bar is given as its length and the inscribed square: length 200
// and diameter 100 become about 200 x 70.71 x 70.71. Stock of another shape passes its own width
// and height.
void ProjectBinding::updateStockDisplay()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    const StockInfo& stock = project.stStockInfo;
    const bool block = stock.StockShape != RoundBar;
    const double second = block ? stock.width : inscribedSquareSide(stock.diameter);
    const double third = block ? stock.height : inscribedSquareSide(stock.diameter);
    m_in.facade->changeGrid(static_cast<float>(stock.length), static_cast<float>(second),
                            static_cast<float>(third), block, !project.b4DType);
    m_in.facade->updateStockBoundaryRendering();
}

void ProjectBinding::save()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    // On the operation list there is nothing to collect, so the guided steps are written back only
    // while they are in use.
    if (!project.bCurSchemeWidget)
        return;
    for (int i = 1; i < m_in.form->stackedWidgetScheme->count(); ++i)
        if (auto* step = qobject_cast<SchemeStepWidget*>(m_in.form->stackedWidgetScheme->widget(i)))
            step->saveSchemeToPrj();
}

void ProjectBinding::refreshMaterialWidgets()
{
    m_in.form->pageStockWgt->refreshMaterialComboBoxes(true);
}

void ProjectBinding::updateProjectInfo()
{
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    ProjectBasicInfoLabelsWgt* labels = m_in.form->PathListWidget->getProjectBasicInfoLabelsWgt();
    if (labels)
        labels->show();
    m_in.form->wgtCusProjectInfo->updateUIInfo();
    m_in.form->wgtCusProjectInfo->setEmbeddedMode(false);
    m_in.form->wgtCusProjectInfo->expandWidget(true);
    // Refreshing the texts therefore also brings the operation list to the front when the project
    // is not guided.
    if (!project.bCurSchemeWidget)
        m_in.form->stackedWidget->setCurrentIndex(kProjectOperationList);

    const StockInfo& stock = project.stStockInfo;
    // Taken from the scheme type, not from b4DType; it selects the wording of the stock texts as
    // well as the layout of the labels.
    const bool fourAxis = isFourAxisScheme(project.emSchemeType);
    const DesignPageTexts::StockTexts stockTexts = DesignPageTexts::stockTexts(stock, fourAxis);
    if (labels)
        labels->setProjectInfo(DesignPageTexts::machineName(project.emMachineType),
                               DesignPageTexts::clampText(project.lstClamDiameter),
                               stock.material.name, stock.materialobj.materialSubcategoryName,
                               stock.materialspec.materialName, stockTexts.sizes, fourAxis,
                               stockTexts.shape);
}

// With `keepScene` the 3D scene is left as it stands; the panels, the choosing state and the
// scheme pages are reset all the same.
void ProjectBinding::close(bool keepScene)
{
    qDebug() << "closeProject";
    m_in.menu->setEnabled(false);
    m_in.pcb->resetAlignment();

    // A running choosing session ends without telling anyone.
    m_in.choosing.choosing = false;
    // The button belongs to the session just ended, so the pointer is dropped together with the
    // flag. The calls that follow reset the scene's selection state, as the session does not
    // finish in its own way.
    m_in.choosing.button = nullptr;
    m_in.facade->setKeyShiftSimulation(false);
    m_in.facade->setStepSelectModeToAll(true, false);
    m_in.facade->SetSelectIgnore(0);
    m_in.clearActivationHighlight();

    // The hosted dialog lets go of its operation before the project frees
    // it: a dialog shown again with the page must not reach a freed one.
    if (auto* dialog = qobject_cast<BasePathWgt*>(m_in.form->scrollArea_3->widget()))
        dialog->setPathInfo(nullptr);

    if (!keepScene)
        m_in.facade->clearProjectScene();
    m_in.page.update();
    m_in.form->PathListWidget->clearProject();
    m_in.form->widgetRight->hide();
    m_in.form->stackedWidget->setCurrentIndex(-1);
    if (m_in.objectDlg)
        m_in.objectDlg->clearAllModel();

    // The scheme pages go; no page change is handled meanwhile, so the
    // closed project's rules never re-enable the menu.
    {
        QStackedWidget* pages = m_in.form->stackedWidgetScheme;
        const QSignalBlocker blocker(pages);
        // Removal shifts the later pages down, so index 1 is taken each time: 4 pages need three
        // rounds and page 0 stays. removeWidget does not delete the page, and deleteLater puts
        // that off to the event loop, so a page whose handler led here is not destroyed under it.
        while (pages->count() > 1) {
            QWidget* page = pages->widget(1);
            pages->removeWidget(page);
            page->deleteLater();
        }
        pages->setCurrentIndex(-1);
    }
    // Page changes were blocked above, so no handler has brought the menu up to date; it is done
    // here by hand, with -1 for no scheme page.
    m_in.pcb->updateMenuState(m_in.menu, m_in.form->actionMove, -1);
    m_in.form->PathListWidget->setBackBtnVisible(false);
    if (m_in.previewActive())
        m_in.page.sltExitPreview();
}
