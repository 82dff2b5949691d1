// The control panel's construction and wiring, its machine link, the
// camera view and the G-code file.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "machine/control/MachineController.h"
#include "machine/control/MotionController.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlPanelForm.h"
#include "ui/device/ControlPanelVideo.h"
#include "ui/device/PanelAssistSwitches.h"
#include "ui/device/PanelDirectRunSummary.h"
#include "ui/device/PanelGCodeFile.h"
#include "ui/device/PanelJobProgress.h"
#include "ui/device/PanelJogControls.h"
#include "ui/device/PanelMachineControls.h"
#include "ui/device/PanelPreviewPlayer.h"
#include "ui/device/PanelProbeResolution.h"
#include "ui/device/PanelProbing.h"
#include "ui/device/PanelTaskFlowHost.h"
#include "ui/device/PanelValuePopups.h"
#include "ui/device/PanelVisionCalibration.h"
#include "ui/device/connection/WirelessPairingDialog.h"
#include "ui/device/storage/ThumbnailBlockProcessor.h"
#include "ui/gcodepreview/DisplayGCodeMDIWdg.h"
#include "ui/gcodepreview/GCodeGLWidget.h"
#include "ui/jobsetup/JobWizardNavigator.h"
#include "ui/jobsetup/MachineDiagramWidget.h"
#include "ui/jobsetup/OperationDetailsCfgWorkOriginDlg.h"
#include "ui/jobsetup/OperationDetailsDlg.h"
#include "widgets/ModalSeam.h"

#include <QCheckBox>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>

#include <utility>

namespace {

// Each collaborator carries a name, so that the Device page's tools and the
// tests reach it as the panel's child without a member of the panel.
void nameParts(const ControlPanelParts& parts)
{
    // Storing the parts as QObject* works only where their full classes are known, so each part's
    // header has to be included here. The table holds the thirteen parts the constructor creates;
    // readOuts and controller are left out. A new part needs its own row, or a lookup by name will
    // not find it.
    const std::pair<QObject*, const char*> names[] = {
        {parts.video, "panelVideo"},
        {parts.file, "panelGCodeFile"},
        {parts.player, "panelPreviewPlayer"},
        {parts.progress, "panelJobProgress"},
        {parts.controls, "panelMachineControls"},
        {parts.jog, "panelJogControls"},
        {parts.popups, "panelValuePopups"},
        {parts.assist, "panelAssistSwitches"},
        {parts.taskFlow, "panelTaskFlowHost"},
        {parts.summary, "panelDirectRunSummary"},
        {parts.probing, "panelProbing"},
        {parts.resolution, "panelProbeResolution"},
        {parts.vision, "panelVisionCalibration"},
    };
    // Each pointer is dereferenced without a check, so nameParts may run only after every part in
    // the table has been created.
    for (const auto& [part, name] : names)
        part->setObjectName(QLatin1String(name));
}

} // namespace

// The order matters: the form comes first because the parts take their widgets from it, then the
// parts, then the wizard and slot connections that need both. The controls' state is worked out
// last. No controller exists yet, so the panel starts out as not connected.
ControlWidgetDisplayPanel::ControlWidgetDisplayPanel(QWidget* parent)
    : QWidget(parent), m_form(std::make_unique<ControlPanelForm>())
{
    setObjectName(QStringLiteral("wgtControlPanel"));
    registerOperationRunConfig();
    m_form->setupUi(this, m_statusReadOuts);
    ControlPanelForm& form = *m_form;
    m_parts.readOuts = &m_statusReadOuts;
    // The controller is looked up at each call, because m_parts.controller is set only later by
    // setMachineController. Without a connected controller that has a motion controller the answer
    // is false and the range is left as the caller passed it.
    m_statusReadOuts.setTravelRange([this](char axis, AxisLimits& range) {
        MachineController* controller = m_parts.controller;
        if (!controller || !controller->isConnected() || !controller->motionController())
            return false;
        range = controller->motionController()->travelRange(axis);
        return true;
    });
    // Needs the form's view area, preview and camera toggle, so it cannot move above setupUi.
    initVideoSystem();
    // m_parts is filled one pointer at a time. When PanelGCodeFile is constructed, only the
    // read-outs and the video part have been assigned here, so a part's constructor must not count
    // on parts created further down.
    m_parts.file = new PanelGCodeFile(this, form, m_parts);
    m_parts.player = new PanelPreviewPlayer(this, form);
    m_parts.progress = new PanelJobProgress(this, form, m_parts);
    m_parts.controls = new PanelMachineControls(this, form, m_parts);
    m_parts.jog = new PanelJogControls(this, form, m_parts);
    m_parts.taskFlow = new PanelTaskFlowHost(this, form, m_parts);
    // The control pages after the console, in their order: the task page,
    // 3D probing, vision calibration.
    auto showPage = [this](const char* name) {
        // The page is switched before the controls are refreshed, so updateUiState runs with the
        // new page current. Probing and vision calibration receive this function and can change
        // pages without knowing the panel.
        m_form->showControlPage(name);
        updateUiState();
    };
    m_parts.summary = new PanelDirectRunSummary(this, form, m_parts, form.controlPages);
    // The last argument is probing's way back: it hands a resume mode to __exit3DProbeTaskFlow, so
    // the panel and not the probing part ends the flow.
    m_parts.probing = new PanelProbing(
        this, m_parts, form.controlPages, showPage,
        [this](MachiningTaskManager::ResumeMode mode) { __exit3DProbeTaskFlow(mode); });
    m_parts.vision = new PanelVisionCalibration(this, form.controlPages, showPage);
    // The callback reads m_parts.probing when it is called, not now. It opens the probing page
    // once the resolution part decides to go on.
    m_parts.resolution =
        new PanelProbeResolution(this, m_parts, [this] { m_parts.probing->openPage(); });
    // Summary, probing and vision calibration were all given this stack, so the start page is set
    // after them; whatever they left current, the panel opens on the first page.
    form.controlPages->setCurrentIndex(0);
    m_parts.popups = new PanelValuePopups(this);
    m_parts.popups->setFields(m_statusReadOuts.tiles());
    m_parts.assist = new PanelAssistSwitches(this);
    // One signal is connected straight to another: a command from the assist switches leaves as
    // the panel's own sigExecCommand, the same exit the wizard and the dialogs use.
    connect(m_parts.assist, &PanelAssistSwitches::sigExecCommand, this,
            &ControlWidgetDisplayPanel::sigExecCommand);
    // Runs after the last part is assigned, since nameParts accepts no null pointer.
    nameParts(m_parts);

    // The older operation-details dialog and a second work-origin dialog,
    // built hidden and wired like the panel's own controls; the page never
    // shows them.
    m_operationDetailsDlg = new OperationDetailsDlg(this);
    m_operationDetailsDlg->hide();
    connect(m_operationDetailsDlg, &OperationDetailsDlg::sigRunAllConfig, this,
            &ControlWidgetDisplayPanel::sigRunConfig);
    connect(m_operationDetailsDlg, &OperationDetailsDlg::sigWorkOriginConfigured, this,
            &ControlWidgetDisplayPanel::onSetWorkOrigin);
    connect(m_operationDetailsDlg, &OperationDetailsDlg::sigExecCommand, this,
            &ControlWidgetDisplayPanel::sigExecCommand);
    // Without a parent it is a window of its own; the panel deletes it.
    m_workOriginCfgDlg = new OperationDetailsCfgWorkOriginDlg(nullptr);
    connect(this, &QObject::destroyed, m_workOriginCfgDlg, &QObject::deleteLater);
    connect(m_workOriginCfgDlg, &OperationDetailsCfgWorkOriginDlg::sigAnchorConfigured, this,
            &ControlWidgetDisplayPanel::onSetWorkOrigin);
    connect(m_workOriginCfgDlg, &OperationDetailsCfgWorkOriginDlg::sigXYZProbe, this,
            &ControlWidgetDisplayPanel::sigExecCommand);

    // The job wizard's requests reach the panel's task-flow slots.
    using Wizard = MachiningTaskManager;
    using Panel = ControlWidgetDisplayPanel;
    Wizard* wizard = form.taskManager;
    connect(wizard, &Wizard::sigWorkOriginConfigured, this, &Panel::onSetWorkOrigin);
    connect(wizard, &Wizard::sigScanMarginRequested, this, &Panel::__onTaskScanMarginRequested);
    connect(wizard, &Wizard::sigAutoLevelingRunRequested, this,
            &Panel::__onTaskAutoLevelingRunRequested);
    connect(wizard, &Wizard::sigZProbeRunRequested, this, &Panel::__onTaskZProbeRunRequested);
    connect(wizard, &Wizard::sigTaskRunRequested, this, &Panel::__onTaskRunRequested);
    connect(wizard, &Wizard::sigTaskCancelled, this, &Panel::__exitMachiningTaskFlow);
    connect(wizard, &Wizard::sigShortcutActionFinished, this,
            &Panel::__onTaskShortcutActionFinished);
    connect(wizard, &Wizard::sigWizardDirectRunAllowed, this, &Panel::__onWizardDirectRunAllowed);
    connect(wizard, &Wizard::sig3DProbeRequested, this, &Panel::__onTask3DProbeRequested);
    connect(wizard, &Wizard::sigConfirmedBackToSummary, this,
            &Panel::__onTaskConfirmedBackToSummary);
    connect(wizard, &Wizard::sigExecCommand, this, &Panel::sigExecCommand);
    connect(wizard, &Wizard::sigStopProcess, this, &Panel::sigStopProcess);

    // Connects slots named on_<object>_<signal> to descendants with that object name, for example
    // btnOpenGCode's clicked() to on_btnOpenGCode_clicked. It sees only widgets that exist and are
    // named at this moment, so one created later must be connected by hand. Renaming a widget or
    // its slot breaks the link without a build error.
    QMetaObject::connectSlotsByName(this);
    // The slots of these two buttons do not follow the on_<object>_<signal> pattern, so they are
    // connected explicitly.
    connect(form.toolPathButton, &QPushButton::clicked, this, &Panel::sltBtnToolPathSettingClicked);
    connect(form.probeButton, &QPushButton::clicked, this, &Panel::sltBtn3DProbeClicked);
    // The storage gauge and the assist switches follow every record,
    // whoever else reads it.
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigStatusUpdated, this,
            [this](const CNCStatus& status) {
                m_statusReadOuts.showStorage(status);
                m_parts.assist->followStatus(status);
            });
    // The state manager is a shared instance that does not belong to the panel. With the panel as
    // receiver, Qt drops this connection and the status one above when the panel is destroyed.
    connect(&CNCStateManager::getInstance(), &CNCStateManager::sigVisionCalibrationFinished, this,
            &Panel::onVisionCalibrationFinished);
    updateUiState();
}

// Defined here and not in the header, because deleting the unique_ptr's ControlPanelForm needs the
// full type, which the header only forward-declares.
ControlWidgetDisplayPanel::~ControlWidgetDisplayPanel() = default;

void ControlWidgetDisplayPanel::initVideoSystem()
{
    m_parts.video =
        new ControlPanelVideo(m_form->viewArea, m_form->preview, m_form->cameraToggle, this);
}

// May be called with null, and again with the same controller. The pointer is kept twice:
// m_machineController answers the panel's own isConnected, m_parts.controller serves the parts and
// the travel-range callback. Both must change together.
void ControlWidgetDisplayPanel::setMachineController(MachineController* controller)
{
    m_machineController = controller;
    m_parts.controller = controller;
    // The diagram draws the table the safety limits check moves against.
    m_form->machineDiagram->setMachineTravelSource(
        [controller = QPointer<MachineController>(controller)]() -> MachineTravel {
            // The QPointer becomes null when the controller is destroyed, so a diagram that asks
            // later gets a default MachineTravel and not a dangling pointer. The limits are read
            // at each request, so a change in them needs no new call here.
            SafetyManager* limits = controller ? controller->safetyManager() : nullptr;
            return limits ? limits->machineTravel() : MachineTravel();
        });
    m_form->gcodeText->setMachineController(controller);
    m_parts.video->setMachineController(controller);
    // A null controller creates no dialog, and the pairing button then does nothing.
    if (controller && !m_wirelessPairingDlg)
        m_wirelessPairingDlg = new WirelessPairingDialog(controller, this);
    // updateUiState takes no arguments, so whatever these signals carry is dropped and the state
    // is worked out afresh each time. Qt::UniqueConnection keeps a second call with the same
    // controller from doubling every refresh; Qt supports it for member functions but not for
    // lambdas, so the slot has to stay a named member.
    if (controller) {
        using Controller = MachineController;
        using Panel = ControlWidgetDisplayPanel;
        // The start-up and the transfers hold the link while no status
        // record comes: their steps refresh the controls themselves.
        connect(controller, &Controller::connected, this, &Panel::updateUiState,
                Qt::UniqueConnection);
        connect(controller, &Controller::disconnected, this, &Panel::updateUiState,
                Qt::UniqueConnection);
        connect(controller, &Controller::initSequenceProgress, this, &Panel::updateUiState,
                Qt::UniqueConnection);
        connect(controller, &Controller::initSequenceFinished, this, &Panel::updateUiState,
                Qt::UniqueConnection);
        connect(controller, &Controller::sigUploadChecksumStarting, this, &Panel::updateUiState,
                Qt::UniqueConnection);
        connect(controller, &Controller::sigTransferProgress, this, &Panel::updateUiState,
                Qt::UniqueConnection);
        connect(controller, &Controller::sigTransferFinished, this, &Panel::updateUiState,
                Qt::UniqueConnection);
    }
    updateUiState();
}

bool ControlWidgetDisplayPanel::isConnected() const
{
    // The null test comes first, so this also answers false before any controller is set.
    return m_machineController && m_machineController->isConnected();
}

void ControlWidgetDisplayPanel::on_btnTxt_WpPairing_clicked()
{
    // The dialog runs modally, so this slot returns only after it is closed.
    if (m_wirelessPairingDlg)
        ModalSeam::execDialog(*m_wirelessPairingDlg);
}

void ControlWidgetDisplayPanel::setOpenGLRenderingPaused(bool paused)
{
    m_form->preview->setOpenGLRenderingPaused(paused);
}

void ControlWidgetDisplayPanel::updateWindowLayout()
{
    m_parts.video->updateWindowLayout();
}

void ControlWidgetDisplayPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The video part is used unchecked. Qt holds back a hidden widget's resize event until it is
    // shown, and by then the constructor has created the part.
    m_parts.video->updateWindowLayout();
}

// The camera and the task flow are ended before the pages go back to their start, index 0 of the
// main stack and the console page. updateUiState comes last so that it judges the final state.
void ControlWidgetDisplayPanel::closeVideo()
{
    m_parts.video->closeVideo();
    m_parts.taskFlow->forgetMachine();
    m_form->mainPages->setCurrentIndex(0);
    m_form->showControlPage("page_MDI");
    updateUiState();
}

void ControlWidgetDisplayPanel::onShowVideo(bool showVideo)
{
    m_parts.video->onShowVideo(showVideo);
}

void ControlWidgetDisplayPanel::setConnectAddress(std::string address)
{
    // fromStdString reads the bytes as UTF-8.
    m_parts.video->setConnectAddress(QString::fromStdString(address));
}

void ControlWidgetDisplayPanel::on_radioButton_StartRecode_toggled(bool checked)
{
    m_form->recordingTime->setVisible(checked);
}

void ControlWidgetDisplayPanel::on_btnOpenGCode_clicked()
{
    m_parts.file->openByDialog();
}

bool ControlWidgetDisplayPanel::loadGCode(const QString& path)
{
    return m_parts.file->load(path);
}

void ControlWidgetDisplayPanel::setSelectLocalFilePath(const QString& path)
{
    m_parts.file->setSelectedPath(path);
}

QString ControlWidgetDisplayPanel::getSelectLocalFilePath() const
{
    return m_parts.file->selectedPath();
}

bool ControlWidgetDisplayPanel::hasFile() const
{
    return m_parts.file->hasFile();
}

bool ControlWidgetDisplayPanel::processThumbnailBlock(const QString& path)
{
    // Works on the file at the given path alone; the panel's loaded or selected file plays no
    // part, so it can be called without a panel.
    return ThumbnailBlockProcessor::ProcessFile(path);
}

bool ControlWidgetDisplayPanel::__isTextFileByContent(const QString& path, bool* opened)
{
    return PanelGCodeFile::isTextFileByContent(path, opened);
}

QMap<int, QString> ControlWidgetDisplayPanel::getToolsName() const
{
    return m_parts.file->toolNames();
}

void ControlWidgetDisplayPanel::jobLinkLost()
{
    // Both the read-outs and the task flow learn of the loss, while jobLinkRestored tells only the
    // read-outs. A returning link therefore does not reopen a task flow from here.
    m_parts.progress->onLinkLost();
    m_parts.taskFlow->linkLost();
}

void ControlWidgetDisplayPanel::jobLinkRestored()
{
    m_parts.progress->onLinkRestored();
}
