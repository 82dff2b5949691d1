/*
 * Builds the probing page and carries requests from its wizard to the machine. A cycle request
 * passes processingOrTell, then refusalNow, and only then goes out; started() sets the wizard's
 * probing flag and emits the signal that leads to the progress dialog. That flag is the state the
 * rest depends on: endFailed and endSucceeded do nothing unless it is set. Recognition runs beside
 * this, with detection on a worker thread and its result handed back to the wizard if it is still
 * the current request.
 */
#include "ui/device/PanelProbing.h"

#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/MachineController.h"
#include "machine/control/ProbeSafety.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/ControlPanelParts.h"
#include "ui/device/ControlWidgetDisplayPanel.h"
#include "ui/device/MachineWaitDialog.h"
#include "ui/device/Probe3DWizardPort.h"
#include "ui/device/ProbeWizardPort.h"
#include "ui/device/RecognitionPointMove.h"
#include "ui/jobsetup/MachineRecognitionApproach.h"
#include "ui/jobsetup/MachineRecognitionResult.h"
#include "ui/jobsetup/MachineWorkpieceDetection.h"
#include "ui/jobsetup/Probe3DProgressDlg.h"
#include "ui/jobsetup/Probe3DTaskManager.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QFutureWatcher>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>
#include <QtConcurrent>

namespace {

// The wizard's page of the probing sequence, shown again after a failure.
constexpr int kProbingSequencePage = 4;

// Looks texts up in the panel's translation context; this class's own tr() would search under a
// different class name.
QString probingText(const char* source)
{
    return ControlWidgetDisplayPanel::tr(source);
}

} // namespace

PanelProbing::PanelProbing(ControlWidgetDisplayPanel* panel, const ControlPanelParts& parts,
                           QStackedWidget* controlPages, ShowPage showPage, LeaveProbing leave)
    : QObject(panel), m_panel(panel), m_parts(parts), m_showPage(std::move(showPage)),
      m_leave(std::move(leave))
{
    auto* page = new QWidget(controlPages);
    page->setObjectName(QStringLiteral("page_3DProbe"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(page);
    frame->setObjectName(QStringLiteral("frame_3DProbe"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    m_taskManager = new Probe3DTaskManager(frame);
    m_taskManager->setObjectName(QStringLiteral("widget_3DProbeTaskManager"));
    frameLayout->addWidget(m_taskManager);
    // The port stands between this class and the wizard widget, and setWizard can replace it. The
    // recognition run below still uses the widget itself.
    m_wizard = std::make_shared<Probe3DWizardPort>(m_taskManager);
    column->addWidget(frame, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(probingText("Cancel"), page);
    cancel->setObjectName(QStringLiteral("btnTxt_3DProbeCancel"));
    row->addWidget(cancel);
    column->addLayout(row);
    controlPages->addWidget(page);

    using Panel = ControlWidgetDisplayPanel;
    using Wizard = Probe3DTaskManager;
    // Most wizard requests go to the panel's slots, while the recognition request comes straight
    // to this object.
    connect(m_taskManager, &Wizard::sigSetDatas, panel, &Panel::slt3DProbeRequested);
    connect(m_taskManager, &Wizard::sigXYZProbe, panel, &Panel::slt3DProbeXYZRequested);
    connect(m_taskManager, &Wizard::sigSetTL0, panel, &Panel::sltGetControlSetTLO);
    connect(m_taskManager, &Wizard::sigSetchangeTLO, panel, &Panel::sltGetControlChangeTLO);
    connect(m_taskManager, &Wizard::sigPrepareMachineRecognition, panel,
            &Panel::prepareMachineRecognition);
    connect(m_taskManager, &Wizard::sigRequestMachineRecognition, this,
            [this](int probeType, QImage first, QImage second) {
                recognise(probeType, first, second);
            });
    connect(m_taskManager, &Wizard::sigMoveToMachineRecognitionPoint, panel,
            &Panel::moveToMachineRecognitionPoint);
    // started() emits this signal on the panel, so the progress display is reached through the
    // panel's slot.
    connect(panel, &Panel::sig3DProbeProgress, panel, &Panel::slt3DProbeProgress);
}

bool PanelProbing::wizardExists() const
{
    // Two separate cases count as no wizard: no port was set, or the port reports that its wizard
    // is gone. Ask again after any call that can close the page.
    return m_wizard && m_wizard->exists();
}

void PanelProbing::openPage()
{
    m_showPage("page_3DProbe");
    if (wizardExists())
        m_wizard->showPage(0);
}

// Needs a controller: both callers run processingOrTell() first, which returns null without one.
// Missing safety limits count as a refusal, so no cycle starts unchecked.
QString PanelProbing::refusalNow(double offsetX, double offsetY, double depth,
                                 double diameter) const
{
    SafetyManager* safety = m_parts.controller->safetyManager();
    if (!safety)
        return probingText("The machine's safety limits are unavailable. The probing cycle was "
                           "not started.");
    // The status is read at each request, so the check uses the latest one held, not one from when
    // the page opened.
    return probeCycleRefusal(*safety, CNCStateManager::getInstance().getCurrentStatus(),
                             ProbeCycleReach{offsetX, offsetY, depth, diameter});
}

// Returns true when the caller must stop. Clearing the flag here lets the wizard leave its probing
// state although no cycle went out.
bool PanelProbing::refused(const QString& refusal)
{
    if (refusal.isEmpty())
        return false;
    qWarning() << "[3D Probe] refused:" << refusal;
    if (wizardExists())
        m_wizard->setProbing(false);
    MyMessageBox::warning(m_panel, probingText("3D Probe"), refusal);
    return true;
}

void PanelProbing::started()
{
    if (wizardExists()) {
        // The flag is set before the signal below, because the slot it reaches may find the
        // machine disconnected and clear it again; the other order would leave it set.
        m_wizard->setProbing(true);
        m_wizard->recordStartingOffset(m_panel->has4Axis());
    }
    emit m_panel->sig3DProbeProgress();
}

AdvancedProcessingManager* PanelProbing::processingOrTell() const
{
    MachineController* controller = m_parts.controller;
    AdvancedProcessingManager* processing =
        controller ? controller->advancedProcessingManager() : nullptr;
    if (!processing)
        MyMessageBox::information(m_panel, probingText("Tips"),
                                  probingText("3D Probe Detection Task Execution Failed!"));
    return processing;
}

void PanelProbing::requestCycle(int tabIndex, int modeId, double x, double y, double z, double d)
{
    AdvancedProcessingManager* processing = processingOrTell();
    // The order matters: without a processing module the right side is not evaluated, so
    // refusalNow never meets a null controller.
    if (!processing || refused(refusalNow(x, y, z, d)))
        return;
    processing->execute3DProbe(tabIndex, modeId, x, y, z, d);
    started();
}

void PanelProbing::requestXyzProbe(double height, double diameter, bool buffer)
{
    AdvancedProcessingManager* processing = processingOrTell();
    // The tool setting goes down by its height where the machine stands.
    if (!processing || refused(refusalNow(0, 0, height, diameter)))
        return;
    processing->xyzProbe(height, diameter, buffer);
    started();
}

void PanelProbing::showProgress()
{
    // The cycle request has already set the probing flag by now, so it is taken back here; a later
    // end report is then ignored.
    if (!m_panel->isConnected()) {
        MyMessageBox::information(m_panel, probingText("Tips"),
                                  probingText("Machine not connected!"));
        if (wizardExists())
            m_wizard->setProbing(false);
        return;
    }
    // The dialog is made once and reused, which also keeps its buttons from being connected twice.
    if (!m_progress) {
        m_progress = new Probe3DProgressDlg(m_panel, QString(), QString());
        m_progress->setObjectName(QStringLiteral("probe3DProgressDlg"));
        m_progress->setWindowModality(Qt::WindowModal);
        connect(m_progress, &Probe3DProgressDlg::sigConfirmClicked, this, [this] {
            m_progress->close();
            if (wizardExists())
                m_wizard->setProbing(false);
        });
        // Stop is only passed on as the panel's signal. The probing flag stays set, so the end
        // that follows is still handled by endFailed or endSucceeded.
        connect(m_progress, &Probe3DProgressDlg::sigStopClicked, m_panel,
                &ControlWidgetDisplayPanel::sigStopProcess);
    }
    m_progress->setProgress();
    m_progress->show();
}

// Ignored unless a task is marked as running, so a second end report neither emits the signal
// again nor changes the page.
void PanelProbing::endFailed()
{
    if (!wizardExists() || !m_wizard->probing())
        return;
    if (m_progress)
        m_progress->setFailed();
    // Emitted while the flag is still set: receivers called directly see the wizard as probing.
    emit sig3DProbeEnded(false);
    m_wizard->setProbing(false);
    m_wizard->showPage(kProbingSequencePage);
}

void PanelProbing::endSucceeded()
{
    if (!wizardExists() || !m_wizard->probing())
        return;
    if (m_progress)
        m_progress->setSuccess();
    emit sig3DProbeEnded(true);
    // Leaving runs before the flag is cleared and may destroy the wizard, hence the new check
    // below instead of relying on the one at the top.
    m_leave(MachiningTaskManager::ResumeMode::FollowMachineOrigin);
    // The ends above may have torn the wizard down.
    if (wizardExists())
        m_wizard->setProbing(false);
}

void PanelProbing::prepareRecognition(int probeType)
{
    qInfo() << "[Recognition] prepareMachineRecognition start, probeType =" << probeType;
    // Any earlier preparation is dropped whatever the outcome, so recognise() starts from a blank
    // request and fills in the probe type and frames itself.
    m_recognitionRequest = MachineRecognitionRequest();
    if (m_panel->isConnected()) {
        MyMessageBox::warning(m_panel, probingText("Machine recognition preparation"),
                              probingText("Workpiece recognition is unavailable in this build."));
        return;
    }
    qInfo() << "[Recognition] prepareMachineRecognition FAIL: machine not connected";
    MyMessageBox::warning(m_panel, probingText("Machine recognition preparation"),
                          probingText("The machine is not connected."));
}

void PanelProbing::moveToRecognitionPoint(const MachineRecognitionPoint& point, int probeTool)
{
    RecognitionMoveTarget target;
    QPointF machineXY;
    double machineZ = 0;
    QString error;
    // A point that cannot be converted is not reported here: the error travels in target.failure,
    // and the move is started with it all the same.
    if (machineRecognitionApproachPosition(point, &machineXY, &machineZ, &error)) {
        target.x = machineXY.x();
        target.y = machineXY.y();
        target.z = machineZ;
    } else {
        target.failure = error;
    }
    moveAboveTarget(target, probeTool);
}

void PanelProbing::moveAboveTarget(const RecognitionMoveTarget& target, int probeTool)
{
    if (m_move && m_move->running())
        return;
    // A finished move is kept until the next one replaces it, so recognitionMove() can still
    // return it in between.
    delete m_move;
    RecognitionPointMove::Links links;
    links.panel = m_panel;
    links.controller = m_parts.controller;
    links.wizard = m_wizard;
    links.clock = m_clock;
    // Reads the panel's parts at the time of the call, whereas links.controller above is fixed at
    // the start; the two differ if the controller is exchanged during the move.
    links.currentController = [parts = &m_parts] { return parts->controller; };
    links.status = [] { return CNCStateManager::getInstance().getCurrentStatus(); };
    m_move = new RecognitionPointMove(std::move(links), this);
    m_move->start(target, probeTool);
}

void PanelProbing::recognise(int probeType, const QImage& firstFrame, const QImage& secondFrame)
{
    // The wizard can be destroyed while detection runs; the QPointer then turns null instead of
    // dangling.
    QPointer<Probe3DTaskManager> wizard = m_taskManager;
    if (!wizard)
        return;
    // Identifies this run. If the counter is 3 now and 4 when the result arrives, the wizard has
    // moved on and the result is dropped.
    const int counter = wizard->machineRecognitionRequestCounter();
    // Works on a copy, so a later prepareRecognition() cannot change the data the worker thread is
    // reading.
    MachineRecognitionRequest request = m_recognitionRequest;
    request.probeType = probeType;
    request.firstFrame = firstFrame;
    request.secondFrame = secondFrame;
    request.firstFrameY = wizard->machineRecognitionState().firstY();
    request.secondFrameY = wizard->machineRecognitionState().secondY();
    auto* watcher = new QFutureWatcher<MachineRecognitionResult>(this);
    // The watcher lives in this object's thread, so the handler runs there and may touch the
    // wizard, which the worker must not do.
    connect(watcher, &QFutureWatcher<MachineRecognitionResult>::finished, this,
            [watcher, wizard, counter] {
                const MachineRecognitionResult result = watcher->result();
                // Deferred because the watcher is still emitting its own signal. It stands before
                // the check below so that a dropped result frees its watcher too.
                watcher->deleteLater();
                // A wizard that is gone or started over asked for nothing.
                if (!wizard || wizard->machineRecognitionRequestCounter() != counter)
                    return;
                if (!result.error.isEmpty())
                    wizard->setMachineRecognitionError(result.error);
                else
                    wizard->setMachineRecognitionData(result.image, result.points, result.message,
                                                      result.outlines);
            });
    // The future is set after the connection, so even a detection that ends at once is noticed.
    // The lambda holds its own request and touches no widget.
    watcher->setFuture(QtConcurrent::run([request] { return detectMachineWorkpiece(request); }));
}
