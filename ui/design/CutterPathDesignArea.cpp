// The page's construction, teardown, resizing and showing, and the members
// the main window drives.
#include "ui/design/CutterPathDesignArea.h"
#include "workspace/WorkspaceView.h"

#include "pcb/workflow/PCBWorkflowController.h"
#include "project/ProjectManager.h"
#include "ui/design/ActivationHighlighter.h"
#include "ui/design/ChooseMenuPolicy.h"
#include "ui/design/ChooseSession.h"
#include "ui/design/CutterPathDesignAreaForm.h"
#include "ui/design/DesignEventFilter.h"
#include "ui/design/DesignPreviewPlayer.h"
#include "ui/design/DesignTransforms.h"
#include "ui/design/FaceContours.h"
#include "ui/design/HubEventRouter.h"
#include "ui/design/JobExport.h"
#include "ui/design/MenuListWidget.h"
#include "ui/design/ObjectListRequests.h"
#include "ui/design/OperationListBinding.h"
#include "ui/design/PcbWorkflowHost.h"
#include "ui/design/PreviewFacade.h"
#include "ui/design/ProjectBinding.h"
#include "ui/design/SchemeGenerationRun.h"
#include "ui/design/SchemeModelRequests.h"
#include "ui/design/SchemePageHost.h"
#include "ui/design/StaleCardWatch.h"
#include "ui/design/StockFitting.h"
#include "ui/design/ViewContextMenu.h"
#include "ui/design/WorkCoordinates.h"
#include "ui/objects/ChooseObjStepFaceSelectionSession.h"
#include "ui/objects/ObjectDialogs.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/operations/AddKnifeTypeDlg.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/PreviewWidget.h"
#include "ui/operations/export/ExportPathsWidget.h"
#include "ui/view3d/MainWidget.h"
#include "workspace/Application.h"
#include "workspace/ChamferDownLines.h"
#include "workspace/Interaction.h"
#include "workspace/devpanel/SelectedOperations.h"
#include "workspace/view/RenderRatePolicy.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QProgressDialog>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

// Builds the page in a fixed order: the form, the collaborators that work through references and
// callbacks, the view and its facade, the dialogs, the scheme run, the board wizard and finally
// the signal bindings. The first group is made while the view, the facade and the dialogs are
// still null pointers, so those constructors must not use them yet.
CutterPathDesignArea::CutterPathDesignArea(float devicePixelRatio, QWidget* parent)
    : QWidget(parent), pixelRatio(devicePixelRatio), ui(new CutterPathDesignAreaForm)
{
    ui->setupUi(this);
    setAttribute(Qt::WA_StyledBackground);
    // The developer panel's final-stock rebuild takes the operations checked
    // in the export dialog, resolved afresh at every call.
    setSelectedOperationsProvider([] { return ExportPathsWidget::getPathsListSelected_copy(); });
    // The dialogs are made below; the collaborators read the pointers then.
    const ObjectDialogRefs dialogs{m_pCreateDlg, m_pMoveDlg,   m_pRotateDlg, m_pSacleDlg,
                                   m_pArrayDlg,  m_pMirrorDlg, m_pTraceDlg,  m_pObjectDlg};
    // The callbacks capture the page and look up its members when called. That is why this one can
    // name m_pEventFilter, which is made a few statements further down; calling it before then
    // would go through a null pointer.
    m_pTransforms = std::make_unique<DesignTransforms>(DesignTransforms::Inputs{
        this, m_pInteraction, m_pMainWidget, m_pMenuListWidget, ui, m_pPCBWorkflowController,
        m_choosing, m_selectionPosition, m_selectionSize, dialogs,
        [this](bool keepObjectDlg) { m_pEventFilter->hideAllWidgets(keepObjectDlg); },
        [this] { return __currentSchemePageAllowsObjectList(); },
        [this](Paths* path) { __syncObjectDlgTabForChoose(path); },
        [this] { sltOpen3DModel(-1); }});
    m_pStaleCards = std::make_unique<StaleCardWatch>(m_pInteraction, [this](Paths* path) {
        ui->PathListWidget->updatePathState(path->getId(), path->getPathState());
    });
    // The scheme-generation flag handed over here is raised by the start callback given to
    // m_pSchemeRun below.
    m_pHubEvents = std::make_unique<HubEventRouter>(HubEventRouter::Inputs{
        this, ui, m_pInteraction, m_pMainWidget, m_pProgressDialog, m_pPCBWorkflowController,
        dialogs, *m_pTransforms, m_bSchemeGenerationRunning, m_selectionPosition, m_selectionSize,
        [this](int mode) { emit sigUpdateMoveDlgInfo(mode); },
        [this](const std::vector<Mesh*>& meshes) { __onChooseSelectionChanged(meshes); }});
    m_pEventFilter = std::make_unique<DesignEventFilter>(DesignEventFilter::Inputs{
        ui, m_pMainWidget, m_pMenuListWidget, m_pPCBWorkflowController, dialogs, m_choosing,
        *m_pTransforms, [this] { return __currentSchemePageAllowsObjectList(); },
        [this] { m_pMenuPolicy->forceFinishSession(); }});
    m_pWorkCoordinates = std::make_unique<WorkCoordinates>(WorkCoordinates::Inputs{
        m_pInteraction, m_pMainWidget, m_pObjectDlg, m_pPCBWorkflowController, *m_pTransforms,
        [this](bool keepObjectDlg) { __closeAllSubDialogs(keepObjectDlg); },
        [this](Coordinates* system) { return __newActiveLayer(system); },
        [this](Paths* path) { __forgetDeletedPath(path); },
        [this](bool top, bool bottom, bool front, bool back) {
            // The check comes before the signal, so that whoever receives the signal finds the
            // operation cards already checked against the edited coordinates.
            m_pStaleCards->check();
            emit sigEditCoordinateFinshed(top, bottom, front, back);
        }});
    m_pOperationList = std::make_unique<OperationListBinding>(OperationListBinding::Inputs{
        *this, ui, m_pInteraction, m_pAddKnifeTypeDlg, m_choosing,
        [this](bool closeObjectPanel) { __leaveChooseObjMenuPolicy(closeObjectPanel); }});
    m_pObjectList = std::make_unique<ObjectListRequests>(ObjectListRequests::Inputs{
        *this, m_pInteraction, m_pObjectDlg, [this](std::vector<std::string>& ids, int& count) {
            __autoSelectOpenedFileModels(ids, count);
        }});
    // m_pPreview does not exist yet at this point; the callback asks for it only when the project
    // binding wants to know whether the preview is active.
    m_pProject = std::make_unique<ProjectBinding>(ProjectBinding::Inputs{
        *this, ui, m_pInteraction, m_pMainWidget, m_pMenuListWidget, m_pPCBWorkflowController,
        m_pObjectDlg, m_choosing, [this] { return m_pPreview->isActive(); },
        [this] {
            __applyAll2DGraphicsShowState();
            __applyAllToolPathShowState();
        },
        [this] { __clearActivationMeshHighlight(); }});
    // The last callback reaches m_pSchemeModels, which is made after this object, so no stock may
    // be started from within the SchemePageHost constructor.
    m_pSchemePages = std::make_unique<SchemePageHost>(SchemePageHost::Inputs{
        *this, ui, m_pInteraction, m_pMenuListWidget, m_pPCBWorkflowController, m_pObjectDlg,
        m_pMoveDlg, *m_pTransforms, m_choosing, m_stockFitAccepted,
        [this] { __clearSchemePreviewState(); }, [this] { __updateUIProjectInfo(); },
        [this](Paths* path) { __forgetDeletedPath(path); },
        [this](const std::vector<std::string>& ids, int count, bool end) {
            __setObjectList(ids, count, end);
        },
        [this](bool enabled) { m_pMenuPolicy->setEditActionsEnabled(enabled); },
        [this](const StockProposal::Stock& fresh) { m_pSchemeModels->stockStarted(fresh); }});
    m_pContours = std::make_unique<FaceContours>(this, m_pInteraction);
    m_pContextMenu = std::make_unique<ViewContextMenu>(
        ViewContextMenu::Inputs{this, ui, m_pMainWidget, m_pInteraction,
                                [this](Graphics* layer) { __moveSelectedMeshesToLayer(layer); }});
    m_pMenuPolicy = std::make_unique<ChooseMenuPolicy>(
        ChooseMenuPolicy::Inputs{ui, m_pInteraction, m_pMenuListWidget, m_pObjectDlg, m_choosing,
                                 [this] { return __currentSchemePageAllowsObjectList(); },
                                 [this] { __applySchemePageObjectListPolicy(); },
                                 [this](Paths* path) { __syncObjectDlgTabForChoose(path); }});
    m_pPcbHost = std::make_unique<PcbWorkflowHost>(
        PcbWorkflowHost::Inputs{this, ui, m_pMainWidget, m_pMenuListWidget,
                                m_pPCBWorkflowController, m_pObjectDlg, m_pMoveDlg, *m_pTransforms,
                                [this](int index) { m_pSchemePages->boardDataChanged(index); }});
    m_pSchemeModels = std::make_unique<SchemeModelRequests>(
        SchemeModelRequests::Inputs{*this, ui, m_pInteraction, m_pPCBWorkflowController,
                                    [this](const std::vector<std::string>& ids, int count,
                                           bool end) { __setObjectList(ids, count, end); }});
    __showUnselectedObjectHint();

    m_pMainWidget = new MainWidget(this, devicePixelRatio);
    m_pMainWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    // Starts at the size of the form's placeholder; resizeEvent() keeps the two equal afterwards.
    m_pMainWidget->resize(ui->widgetOpenGL->size());
    ui->verticalLayout_5->addWidget(m_pMainWidget);
    connect(m_pMainWidget, &QWidget::customContextMenuRequested, this,
            &CutterPathDesignArea::sltGLWidgetCustomContextMenuRequested);

    // From here on m_pInteraction is set, so the objects made below can be given the facade
    // itself. The dialogs need it too, which is why __initUiDlg() cannot run earlier.
    m_pInteraction = Interaction::getInstance(m_pMainWidget);
    // The 3D chamfer generator reads the lower edge lines off the scene:
    // every workspace the facade is handed gets them, so a scheme run that
    // never opens the chamfer dialog has them too.
    m_workspaceViewListener = m_pInteraction->addViewListener(installChamferDownLines);
    // The listener serves the views handed over later; the one the facade already has is set up by
    // this direct call. The listener's id is kept because the destructor needs it to unregister.
    installChamferDownLines(m_pInteraction->view());
    // The view makes its workspace when it first draws: the facade works
    // with that workspace's view from then on.
    connect(m_pMainWidget, &MainWidget::workspaceMade, this, [this] {
        if (Application* made = m_pMainWidget->application())
            m_pInteraction->takeView(made->workspaceView.get());
    });
    // This and the next three collaborators are made only after the facade, unlike the group
    // above.
    m_pHighlighter = std::make_unique<ActivationHighlighter>(m_pInteraction);
    m_pStockFitting = std::make_unique<StockFitting>(m_pInteraction, m_selectionPosition,
                                                     [this] { sltUpdatePathInfoList(); });
    m_pChooseSession = std::make_unique<ChooseSession>(ChooseSession::Inputs{
        m_choosing, m_pInteraction, m_pObjectDlg, ui->stackedWidget, ui->stackedWidgetScheme,
        [this](const std::vector<std::string>& ids, int count, bool end) {
            __setObjectList(ids, count, end);
        },
        [this](Paths* path) { __enterChooseObjMenuPolicy(path); },
        [this](bool closeObjectPanel) { __leaveChooseObjMenuPolicy(closeObjectPanel); },
        [this](Paths* path) { sltActivePathMeshHighlight(path); },
        [this](const std::vector<Mesh*>& meshes) { return __process2DCNCSelectEndMeshes(meshes); },
        [this] { return __currentSchemePageAllowsObjectList(); }});
    m_pJobExport = std::make_unique<JobExport>(
        this, m_pInteraction, [this](const QString& path) { emit sigSendToMachine(path); });
    // Has to come before m_pSchemeRun, which is given the progress dialog made in there, and
    // before the menu list is disabled below.
    __initUiDlg();
    m_pSchemeRun = std::make_unique<SchemeGenerationRun>(
        *this, SchemeGenerationRun::Inputs{
                   m_pInteraction, ui->stackedWidgetScheme, ui->stackedWidget, ui->PathListWidget,
                   m_pProgressDialog, [this] { m_bSchemeGenerationRunning = true; },
                   [this] { return __checkCutterInvalid(); }, [this] { return __hasModel(); },
                   [this] { __autoSelectSchemeModels(); }, [this] { __generateSupport(); },
                   [this](Paths* path, QStringList* refusals) {
                       return __calculateApplyPath(path, refusals);
                   },
                   [this] { __updateUIProjectInfo(); },
                   [this] {
                       // Leaves nothing of an earlier choice behind: the similar-face session
                       // ends, the preview state and highlight go, and the button is forgotten, so
                       // that a later choosing result is not handed to it.
                       ChooseObjStepFaceSelectionSession::endStepFaceSimilarityChooseSession();
                       __clearSchemePreviewState();
                       __clearActivationMeshHighlight();
                       m_choosing.button = nullptr;
                   }});
    __initPCBWorkflow();
    // Comes last among the set-up calls, when the view, the dialogs, the collaborators and the
    // wizard made in this constructor exist to be connected.
    __initBindSigsSignals();

    m_pMenuListWidget->setEnabled(false);
    // Puts the view at the bottom of its siblings' stacking order, so that a widget overlapping it
    // stays visible.
    m_pMainWidget->lower();
    ui->progressBar->hide();
    ui->widgetRight->hide();

    // A shortcut of an action works only once the action belongs to a widget, so the edit and
    // left-button actions are attached to the page itself.
    addActions({ui->actionDelete, ui->actionCopy, ui->actionPaste, ui->actionCut, ui->actionUndo,
                ui->actionRedo, ui->actionMove, ui->actionZoom, ui->actionTurn, ui->actionSelect,
                ui->actionCancelLeftMode});
}

// Creates the floating widgets first and wires them afterwards. The connections at the end use the
// menu list and the dialogs as sender or receiver, so moving them above the creation would connect
// null pointers.
void CutterPathDesignArea::__initUiDlg()
{
    connect(ui->widgetPreview, &PreviewWidget::sigExitPreview, this,
            &CutterPathDesignArea::sltExitPreview);

    // Created without a parent, then owned by the view: it goes with it.
    m_pProgressDialog = new QProgressDialog();
    // The Qt::Window flag keeps the dialog a window of its own; a parent without that flag would
    // embed it in the view as an ordinary child.
    m_pProgressDialog->setParent(m_pMainWidget, Qt::Window);
    m_pProgressDialog->setModal(true);
    // Without a cancel button the user has nothing to press that would suggest the calculation can
    // be interrupted.
    m_pProgressDialog->setCancelButton(nullptr);
    m_pProgressDialog->setCancelButtonText(QString());
    m_pProgressDialog->setWindowTitle(tr("Calculating..."));
    m_pProgressDialog->setMinimumWidth(420);
    // Reaching the maximum does not hide the dialog, so the code that shows it also has to close
    // it.
    m_pProgressDialog->setAutoClose(false);
    // A new QProgressDialog appears by itself once its minimum duration has passed; closing it
    // here cancels that pending appearance.
    m_pProgressDialog->close();

    // A child of the page and not of a layout, so it floats at a fixed 12 pixel offset from the
    // top left corner. resizeEvent() counts on that offset when it works out the height left for
    // the menu.
    m_pMenuListWidget = new MenuListWidget(this);
    m_pMenuListWidget->raise();
    m_pMenuListWidget->move(12, 12);
    m_pMenuListWidget->show();

    connect(m_pMenuListWidget, &MenuListWidget::sigMenubuttonClickedById, this,
            &CutterPathDesignArea::sltMenubuttonClickedById);

    __initCreateDlg();
    __initMoveDlg();
    __initRotateDlg();
    __initScaleDlg();
    m_pArrayDlg = new ArrayDlg(m_pInteraction, this);
    m_pArrayDlg->hide();
    m_pMirrorDlg = new MirrorDlg(m_pInteraction, this);
    m_pMirrorDlg->hide();
    m_pTraceDlg = new TraceDlg(m_pInteraction, this);
    m_pTraceDlg->hide();
    __intiObjectDlg();

    __initKnifePathControl();
    __initAddKnifeTypeDlg();
    __initPreviewControl();

    connect(ui->pageStockWgt, &ProjectBasicInfoWidget::sigcloseBtnCheckable, m_pMenuListWidget,
            &MenuListWidget::sltCloseMenuCheckable);
    // Either panel can change the stock size or take files, so both lead to the same slots. Anchor
    // mode, relief alignment and autoscale are connected below for pageStockWgt alone.
    for (ProjectBasicInfoWidget* panel : {ui->pageStockWgt, ui->wgtCusProjectInfo}) {
        connect(panel, &ProjectBasicInfoWidget::sigStockSizeChanged, this,
                &CutterPathDesignArea::sltStockSizeChanged);
        connect(panel, &ProjectBasicInfoWidget::sigFilterStrings, this,
                &CutterPathDesignArea::sltFilterStrings);
    }
    connect(ui->pageStockWgt, &ProjectBasicInfoWidget::sigSetAnchorMode, this,
            &CutterPathDesignArea::sltSelectAndSetAnchorMode);
    connect(ui->pageStockWgt, &ProjectBasicInfoWidget::sig3DReliefSchemeAlign, this,
            &CutterPathDesignArea::slt3DReliefSchemeAlign);
    connect(ui->pageStockWgt, &ProjectBasicInfoWidget::sigAutoscale, this,
            &CutterPathDesignArea::sltAutoscaleModelsToStock);
    // The four pointers have different types, so the list names their common base; a plain braced
    // list would give the loop no single type to deduce.
    for (FloatingObjectDialog* dialog : std::initializer_list<FloatingObjectDialog*>{
             m_pArrayDlg, m_pMirrorDlg, m_pTraceDlg, m_pObjectDlg})
        connect(dialog, &FloatingObjectDialog::sigcloseBtnCheckable, m_pMenuListWidget,
                &MenuListWidget::sltCloseMenuCheckable);
}

void CutterPathDesignArea::__initPCBWorkflow()
{
    // The page holds the workspace: the wizard's pin handle drives its
    // gizmo.
    PCBPinGizmo gizmo;
    // Asks the facade for its view at each call. A view reference kept from now would go stale as
    // soon as takeView() hands the facade the workspace the view makes when it first draws.
    gizmo.bind = [this](const std::vector<Mesh*>& meshes) {
        m_pInteraction->view().bindGizmo(meshes);
    };
    gizmo.dragging = [this] { return m_pInteraction->view().gizmoDragging(); };
    m_pPCBWorkflowController = new PCBWorkflowController(m_pInteraction, std::move(gizmo),
                                                         ui->stackedWidgetScheme, this, this);
    // Only possible now: the host was made in the constructor before there was a controller, and
    // it connects the one just stored in m_pPCBWorkflowController.
    m_pPcbHost->connectController();
}

// Deletes at once and not through deleteLater(), because the view's GL context has to be current
// while the controller's destructor runs. The pointer is cleared afterwards, so a second call does
// nothing.
void CutterPathDesignArea::__destroyPCBWorkflow()
{
    if (!m_pPCBWorkflowController)
        return;
    // The controller's scene meshes carry GPU objects of the view's context.
    if (m_pMainWidget)
        m_pMainWidget->makeCurrent();
    delete m_pPCBWorkflowController;
    m_pPCBWorkflowController = nullptr;
    if (m_pMainWidget)
        m_pMainWidget->doneCurrent();
}

// Takes the page down from the outside in: first whatever could still call into it, then the form,
// then the dialogs, and the board wizard last. The view is still alive throughout, since Qt
// deletes the page's child widgets only after this body, and the wizard's teardown needs its
// context.
CutterPathDesignArea::~CutterPathDesignArea()
{
    // An empty function withdraws the provider set in the constructor.
    setSelectedOperationsProvider({});
    // First: the hub outlives the page, and its subscribers reach the
    // page's widgets.
    m_pHubEvents->unsubscribe();
    // The watch's callback updates the operation list through ui, so it has to be stopped before
    // the form is deleted.
    m_pStaleCards->stop();
    m_pInteraction->removeViewListener(m_workspaceViewListener);
    m_pPreview->shutDown();
    // Qt would drop the filter by itself, but only in the base destructor. The dialogs closed
    // below still send events, and those must not reach eventFilter() when the form is gone.
    // Removing a filter that is not installed does nothing.
    qApp->removeEventFilter(this);
    delete ui;
    // resizeEvent() tests this pointer and returns early once it is null.
    ui = nullptr;
    // Closed now, deleted from the event loop (a dialog may be in one of
    // its own handlers).
    const auto dispose = [](auto*& dialog) {
        if (!dialog)
            return;
        dialog->close();
        dialog->deleteLater();
        dialog = nullptr;
    };
    dispose(m_pMoveDlg);
    dispose(m_pRotateDlg);
    dispose(m_pSacleDlg);
    dispose(m_pArrayDlg);
    dispose(m_pMirrorDlg);
    dispose(m_pCreateDlg);
    dispose(m_pTraceDlg);
    dispose(m_pObjectDlg);
    __destroyPCBWorkflow();
}

// Lays out by hand what the layouts do not reach. The null checks matter because a resize can
// arrive while the page is only partly built, or after the destructor has dropped the form.
void CutterPathDesignArea::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    if (!ui)
        return;
    if (m_pMainWidget)
        m_pMainWidget->resize(ui->widgetOpenGL->geometry().size());
    // The menu may use what lies between its top edge and a 20 pixel margin at the bottom: on a
    // page 800 high with the menu at y 12, that is 800 - 12 - 20 = 768.
    if (m_pMenuListWidget)
        m_pMenuListWidget->checkScrollButtonsVisibility(height() - m_pMenuListWidget->y() - 20);
    if (m_pPreview)
        m_pPreview->placeBar();
}

// Asks for a new project each time the page is shown without a scheme, so also when the user comes
// back to it and not just at start-up. During a load the record may still say None, so the caller
// has to set the loading flag before the page is shown.
void CutterPathDesignArea::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    const ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    if (project.emSchemeType == SchemeType::None && !m_bLoadProjecting) {
        ui->widgetRight->hide();
        emit sigNewProject();
    }
}

void CutterPathDesignArea::setOpenGLRenderingPaused(bool paused)
{
    if (m_pMainWidget)
        m_pMainWidget->setOpenGLRenderingPaused(paused);
}

void CutterPathDesignArea::setDevicePixelRatio(const float& ratio)
{
    // Kept even when there is no view, so that devicePixelRatioValue() reports the latest ratio.
    pixelRatio = ratio;
    if (m_pMainWidget)
        m_pMainWidget->setDevicePixelRatioValue(ratio);
}

// Safe to call repeatedly with the same value: a second install is skipped, and a second removal
// finds nothing to remove.
void CutterPathDesignArea::manageEventFilter(bool install)
{
    if (install) {
        // Installing again would make Qt move the filter to the front of the application's
        // filters, so the flag preserves its place among them.
        if (!filterInstalled)
            qApp->installEventFilter(this);
        filterInstalled = true;
        return;
    }
    // Ends the session while the page still sees the application's events. Once the filter is off,
    // a click or shortcut elsewhere could no longer end it, and it would go on running behind
    // another tab.
    m_pMenuPolicy->forceFinishSession();
    qApp->removeEventFilter(this);
    filterInstalled = false;
}

void CutterPathDesignArea::setIsLoadProjecting(const bool& loading)
{
    // Read by showEvent(), which leaves out the new-project request while it is true. Nothing here
    // resets it, so the caller has to pass false when the load ends.
    m_bLoadProjecting = loading;
}

void CutterPathDesignArea::closeCurrentChooseDlg()
{
    // The same forced end that the event filter and manageEventFilter(false) use, so a session
    // closed by the window ends no differently.
    m_pMenuPolicy->forceFinishSession();
}
