// The page as the scheme strategies see it: the ISchemeContext operations,
// the model requests among them done by the page's SchemeModelRequests.
#include "ui/design/CutterPathDesignArea.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/SchemeModelRequests.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"
#include "ui/schemes/Relief4DSchemeWgt.h"
#include "ui/schemes/SchemeStepWidget.h"
#include "ui/schemes/base/SchemeContourPreviewScene.h"
#include "workspace/Interaction.h"
#include "workspace/WorkspaceScenePort.h"

#include <QStackedWidget>

namespace {

// Puts scheme pages on the stack, connects their signals to the page's choosing and contour slots,
// and forwards model and view requests to helper objects. A page comes in through addSchemePage(),
// which creates it, or addSchemeWidget(), which takes a finished one; both use
// __connectSchemeStepPage() for step pages. Face sessions begun here are marked FromSchemePage,
// unlike those of the operation list. The choosing state in m_choosing is shared with the page's
// selection handling.
void beginSchemePageFaceSession(std::vector<std::string>, QWidget* button, int chooseType)
{
    ChooseObjStepFaceSelectionSession::beginStepFaceSimilarityChooseSession(
        button, chooseType, ChooseObjStepFaceSelectionSession::FromSchemePage);
}

void endFaceSession()
{
    ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession();
}

} // namespace

void CutterPathDesignArea::editCoordinate(bool showTop, bool fourAxis, OriginPoint origin)
{
    // A scheme can ask for the top only: bottom, front and back are sent as false. The origin and
    // the four-axis flag change places, since sltEditCoordinate() takes fourAxis last.
    sltEditCoordinate(showTop, false, false, false, origin, fourAxis);
}

SchemeStepWidget* CutterPathDesignArea::addSchemePage(const SchemeStepConfig& config)
{
    // The stack is the parent, so Qt deletes the page with it; the returned pointer is not the
    // caller's to delete.
    auto* page = new SchemeStepWidget(config, m_pInteraction, ui->stackedWidgetScheme);
    __connectSchemeStepPage(page, true);
    ui->stackedWidgetScheme->addWidget(page);
    return page;
}

void CutterPathDesignArea::addSchemeWidget(QWidget* page, bool connectPage)
{
    if (!page)
        return;
    ui->stackedWidgetScheme->addWidget(page);
    // Runs even with connectPage false: that flag governs only the signal connections below.
    m_pPCBWorkflowController->bindPage(page);
    if (!connectPage)
        return;
    // The page's real type picks the wiring. A page of neither type stays on the stack and bound,
    // with no connection made here.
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

// fullWiring adds the clear and menu signals, as for pages made by addSchemePage().
// sigHideSchemePreviewContours is connected once either way; only its place among the connections
// differs.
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
    // Hands over the choosing session's fields too, the same ones that
    // __process2DCNCSelectEndMeshes() reads when it widens a selection.
    SchemeContourPreviewScene::clearSchemePagePreviewState(
        ui->stackedWidgetScheme, m_pInteraction, m_choosing.sameGroupSelection, m_choosing.choosing,
        m_choosing.selectingStart);
}

void CutterPathDesignArea::importModelFiles(const QList<QString>& files)
{
    m_pSchemeModels->importModelFiles(files);
}

void CutterPathDesignArea::autoSelectModels(std::vector<std::string>& ids, int& count)
{
    // The method returns nothing; ids and count are the caller's own variables, passed by
    // reference for the answer.
    m_pSchemeModels->autoSelectModels(ids, count);
}

void CutterPathDesignArea::initCustomMode(bool fourAxis)
{
    m_pSchemeModels->initCustomMode(fourAxis);
}

void CutterPathDesignArea::getAllImageModelMeshes(std::vector<std::string>& ids, int& count)
{
    m_pSchemeModels->getAllImageModelMeshes(ids, count);
}

void CutterPathDesignArea::prepareSchemeExecutionViewForToolpathGeneration()
{
    m_pPCBWorkflowController->prepareForToolpathGeneration();
}

void CutterPathDesignArea::restoreSchemeExecutionViewAfterToolpathGenerationFailure()
{
    m_pPCBWorkflowController->restoreCurrentPageView();
}

std::shared_ptr<SchemeScenePort> CutterPathDesignArea::pageScene()
{
    if (!m_pInteraction)
        return nullptr;
    // The first call makes the port and later calls share it, bound to the m_pInteraction of that
    // first call.
    if (!m_pPageScene)
        m_pPageScene = std::make_shared<WorkspaceScenePort>(m_pInteraction);
    return m_pPageScene;
}
