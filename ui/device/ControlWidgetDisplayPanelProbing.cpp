// The control panel's side of 3D probing: the probing page, the camera's
// probe resolution before it opens, the wizard's requests checked and sent
// as probing cycles, the ends of a probing task, and the guarded move above
// a recognised point. Recognition itself is not in this build.
#include "ui/device/ControlWidgetDisplayPanel.h"

#include "machine/control/AdvancedProcessingManager.h"
#include "machine/control/MachineController.h"
#include "machine/control/ProbeSafety.h"
#include "machine/control/SafetyManager.h"
#include "machine/protocol/CNCStateManager.h"
#include "ui/device/MachineVideoResolutionExchange.h"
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

constexpr int kProbeResolutionCode = 15;
const char kProbeResolutionLabel[] = "1600x1200";
// The wizard's page of the probing sequence, shown again after a failure.
constexpr int kProbingSequencePage = 4;

bool hasProbeResolution(int modelIndex)
{
    return modelIndex == 5 || modelIndex == 6;
}

} // namespace

void ControlWidgetDisplayPanel::buildProbePage(QStackedWidget* pages)
{
    auto* page = new QWidget(pages);
    page->setObjectName(QStringLiteral("page_3DProbe"));
    auto* column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    auto* frame = new QWidget(page);
    frame->setObjectName(QStringLiteral("frame_3DProbe"));
    auto* frameLayout = new QVBoxLayout(frame);
    frameLayout->setContentsMargins(0, 0, 0, 0);
    buildProbeWizard(frame);
    column->addWidget(frame, 1);
    auto* row = new QHBoxLayout;
    row->addStretch();
    auto* cancel = new QPushButton(tr("Cancel"), page);
    cancel->setObjectName(QStringLiteral("btnTxt_3DProbeCancel"));
    row->addWidget(cancel);
    column->addLayout(row);
    pages->addWidget(page);
}

void ControlWidgetDisplayPanel::buildProbeWizard(QWidget* frame)
{
    using Panel = ControlWidgetDisplayPanel;
    using Wizard = Probe3DTaskManager;
    m_probeTaskManager = new Probe3DTaskManager(frame);
    m_probeTaskManager->setObjectName(QStringLiteral("widget_3DProbeTaskManager"));
    frame->layout()->addWidget(m_probeTaskManager);
    m_probeWizard = std::make_shared<Probe3DWizardPort>(m_probeTaskManager);
    connect(m_probeTaskManager, &Wizard::sigSetDatas, this, &Panel::slt3DProbeRequested);
    connect(m_probeTaskManager, &Wizard::sigXYZProbe, this, &Panel::slt3DProbeXYZRequested);
    connect(m_probeTaskManager, &Wizard::sigSetTL0, this, &Panel::sltGetControlSetTLO);
    connect(m_probeTaskManager, &Wizard::sigSetchangeTLO, this, &Panel::sltGetControlChangeTLO);
    connect(m_probeTaskManager, &Wizard::sigPrepareMachineRecognition, this,
            &Panel::prepareMachineRecognition);
    connect(m_probeTaskManager, &Wizard::sigRequestMachineRecognition, this,
            &Panel::sltMachineRecognitionRequested);
    connect(m_probeTaskManager, &Wizard::sigMoveToMachineRecognitionPoint, this,
            &Panel::moveToMachineRecognitionPoint);
    connect(this, &Panel::sig3DProbeProgress, this, &Panel::slt3DProbeProgress);
}

QWidget* ControlWidgetDisplayPanel::probeWizardFrame() const
{
    return part<QWidget>("frame_3DProbe");
}

void ControlWidgetDisplayPanel::setProbeWizard(std::shared_ptr<ProbeWizardPort> wizard)
{
    m_probeWizard = std::move(wizard);
}

void ControlWidgetDisplayPanel::showControlPage(const char* name)
{
    auto* control = part<QStackedWidget>("stackedWidget_control");
    if (auto* page = control ? control->findChild<QWidget*>(QLatin1String(name)) : nullptr)
        control->setCurrentWidget(page);
    updateUiState();
}

void ControlWidgetDisplayPanel::showMonitorAndConsole()
{
    m_mainPages->setCurrentIndex(0);
    showControlPage("page_MDI");
}

void ControlWidgetDisplayPanel::on_btnTxt_3DProbe_clicked()
{
    sltBtn3DProbeClicked();
}

void ControlWidgetDisplayPanel::sltBtn3DProbeClicked()
{
    setMachineVideoResolutionForProbe();
}

void ControlWidgetDisplayPanel::openProbePage()
{
    showControlPage("page_3DProbe");
    if (m_probeWizard && m_probeWizard->exists())
        m_probeWizard->showPage(0);
}

void ControlWidgetDisplayPanel::setMachineVideoResolutionForProbe()
{
    if (m_resolutionExchange && m_resolutionExchange->running())
        return;
    const int model = CNCStateManager::getInstance().getCurrentStatus().info.modelCode;
    if (!hasProbeResolution(model)) {
        openProbePage();
        return;
    }
    delete m_resolutionExchange;
    m_resolutionExchange = new MachineVideoResolutionExchange(m_machineController, m_clock, this);
    m_resolutionExchange->setLimitMs(m_resolutionLimitMs);
    if (!m_resolutionDialog)
        m_resolutionDialog =
            new MachineWaitDialog(tr("Setting machine video resolution"),
                                  tr("Changing machine video resolution..."), this);
    // The exchange runs on timers: the notice draws itself meanwhile, and no
    // event comes in before the exchange is wired and started.
    m_resolutionDialog->show();
    connect(m_resolutionExchange, &MachineVideoResolutionExchange::finished, this,
            [this](bool confirmed, const QString& error) {
                if (m_resolutionDialog)
                    m_resolutionDialog->done(confirmed ? QDialog::Accepted : QDialog::Rejected);
                if (confirmed) {
                    openProbePage();
                    return;
                }
                MyMessageBox::warning(this, tr("Setting machine video resolution"), error);
            });
    m_resolutionExchange->start(kProbeResolutionCode, QLatin1String(kProbeResolutionLabel));
}

QString ControlWidgetDisplayPanel::probeCycleRefusalNow(double offsetX, double offsetY,
                                                        double depth, double diameter) const
{
    SafetyManager* safety = m_machineController->safetyManager();
    if (!safety)
        return tr("The machine's safety limits are unavailable. The probing cycle was not "
                  "started.");
    return probeCycleRefusal(*safety, CNCStateManager::getInstance().getCurrentStatus(),
                             ProbeCycleReach{offsetX, offsetY, depth, diameter});
}

void ControlWidgetDisplayPanel::refuseProbeCycle(const QString& refusal)
{
    qWarning() << "[3D Probe] refused:" << refusal;
    if (m_probeWizard && m_probeWizard->exists())
        m_probeWizard->setProbing(false);
    MyMessageBox::warning(this, tr("3D Probe"), refusal);
}

void ControlWidgetDisplayPanel::slt3DProbeRequested(int tabIndex, int modeId, double x, double y,
                                                    double z, double d)
{
    AdvancedProcessingManager* processing =
        m_machineController ? m_machineController->advancedProcessingManager() : nullptr;
    if (!processing) {
        MyMessageBox::information(this, tr("Tips"),
                                  tr("3D Probe Detection Task Execution Failed!"));
        return;
    }
    const QString refusal = probeCycleRefusalNow(x, y, z, d);
    if (!refusal.isEmpty()) {
        refuseProbeCycle(refusal);
        return;
    }
    processing->execute3DProbe(tabIndex, modeId, x, y, z, d);
    if (m_probeWizard && m_probeWizard->exists()) {
        m_probeWizard->setProbing(true);
        m_probeWizard->recordStartingOffset(isFourAxisProgram());
    }
    emit sig3DProbeProgress();
}

void ControlWidgetDisplayPanel::slt3DProbeXYZRequested(double height, double diameter, bool buffer)
{
    AdvancedProcessingManager* processing =
        m_machineController ? m_machineController->advancedProcessingManager() : nullptr;
    if (!processing) {
        MyMessageBox::information(this, tr("Tips"),
                                  tr("3D Probe Detection Task Execution Failed!"));
        return;
    }
    // The tool setting goes down by its height where the machine stands.
    const QString refusal = probeCycleRefusalNow(0, 0, height, diameter);
    if (!refusal.isEmpty()) {
        refuseProbeCycle(refusal);
        return;
    }
    processing->xyzProbe(height, diameter, buffer);
    if (m_probeWizard && m_probeWizard->exists()) {
        m_probeWizard->setProbing(true);
        m_probeWizard->recordStartingOffset(isFourAxisProgram());
    }
    emit sig3DProbeProgress();
}

void ControlWidgetDisplayPanel::slt3DProbeProgress()
{
    if (!isConnected()) {
        MyMessageBox::information(this, tr("Tips"), tr("Machine not connected!"));
        if (m_probeWizard && m_probeWizard->exists())
            m_probeWizard->setProbing(false);
        return;
    }
    if (!m_probeProgressDlg) {
        m_probeProgressDlg = new Probe3DProgressDlg(this, QString(), QString());
        m_probeProgressDlg->setObjectName(QStringLiteral("probe3DProgressDlg"));
        m_probeProgressDlg->setWindowModality(Qt::WindowModal);
        connect(m_probeProgressDlg, &Probe3DProgressDlg::sigConfirmClicked, this, [this] {
            m_probeProgressDlg->close();
            if (m_probeWizard && m_probeWizard->exists())
                m_probeWizard->setProbing(false);
        });
        connect(m_probeProgressDlg, &Probe3DProgressDlg::sigStopClicked, this,
                &ControlWidgetDisplayPanel::sigStopProcess);
    }
    m_probeProgressDlg->setProgress();
    m_probeProgressDlg->show();
}

void ControlWidgetDisplayPanel::stopProcess3DProbeState()
{
    if (!m_probeWizard || !m_probeWizard->exists() || !m_probeWizard->probing())
        return;
    if (m_probeProgressDlg)
        m_probeProgressDlg->setFailed();
    emit sig3DProbeEnded(false);
    m_probeWizard->setProbing(false);
    m_probeWizard->showPage(kProbingSequencePage);
}

void ControlWidgetDisplayPanel::finished3DProbe()
{
    if (!m_probeWizard || !m_probeWizard->exists() || !m_probeWizard->probing())
        return;
    if (m_probeProgressDlg)
        m_probeProgressDlg->setSuccess();
    emit sig3DProbeEnded(true);
    if (m_taskManager && m_taskManager->hasSuspendedSession())
        __resumeMachiningTaskFlow(MachiningTaskManager::ResumeMode::FollowMachineOrigin);
    else
        showMonitorAndConsole();
    // The ends above may have torn the wizard down.
    if (m_probeWizard && m_probeWizard->exists())
        m_probeWizard->setProbing(false);
}

void ControlWidgetDisplayPanel::on_btnTxt_3DProbeCancel_clicked()
{
    __exit3DProbeTaskFlow(MachiningTaskManager::ResumeMode::RestoreCaptured);
}

void ControlWidgetDisplayPanel::__exit3DProbeTaskFlow(MachiningTaskManager::ResumeMode mode)
{
    if (m_taskManager && m_taskManager->hasSuspendedSession())
        __resumeMachiningTaskFlow(mode);
    else
        showMonitorAndConsole();
}

void ControlWidgetDisplayPanel::__resumeMachiningTaskFlow(MachiningTaskManager::ResumeMode mode)
{
    if (!m_taskManager)
        return;
    m_inMachiningTaskFlow = true;
    m_mainPages->setCurrentIndex(1);
    showControlPage("page_MDI");
    m_taskManager->setMachineDiagram(m_machineDiagram);
    m_taskManager->restoreSuspendedSession(mode);
    updateUiState();
}

void ControlWidgetDisplayPanel::__onTask3DProbeRequested()
{
    __exitMachiningTaskFlow();
    sltBtn3DProbeClicked();
}

void ControlWidgetDisplayPanel::prepareMachineRecognition(int probeType)
{
    qInfo() << "[Recognition] prepareMachineRecognition start, probeType =" << probeType;
    m_recognitionRequest = MachineRecognitionRequest();
    if (isConnected()) {
        MyMessageBox::warning(this, tr("Machine recognition preparation"),
                              tr("Workpiece recognition is unavailable in this build."));
        return;
    }
    qInfo() << "[Recognition] prepareMachineRecognition FAIL: machine not connected";
    MyMessageBox::warning(this, tr("Machine recognition preparation"),
                          tr("The machine is not connected."));
}

void ControlWidgetDisplayPanel::moveToMachineRecognitionPoint(const MachineRecognitionPoint& point,
                                                              int probeTool)
{
    RecognitionMoveTarget target;
    QPointF machineXY;
    double machineZ = 0;
    QString error;
    if (machineRecognitionApproachPosition(point, &machineXY, &machineZ, &error)) {
        target.x = machineXY.x();
        target.y = machineXY.y();
        target.z = machineZ;
    } else {
        target.failure = error;
    }
    moveProbeAboveRecognitionTarget(target, probeTool);
}

void ControlWidgetDisplayPanel::moveProbeAboveRecognitionTarget(const RecognitionMoveTarget& target,
                                                                int probeTool)
{
    if (m_recognitionMove && m_recognitionMove->running())
        return;
    delete m_recognitionMove;
    RecognitionPointMove::Links links;
    links.panel = this;
    links.controller = m_machineController;
    links.wizard = m_probeWizard;
    links.clock = m_clock;
    links.currentController = [this] { return m_machineController; };
    links.status = [] { return CNCStateManager::getInstance().getCurrentStatus(); };
    m_recognitionMove = new RecognitionPointMove(std::move(links), this);
    m_recognitionMove->setLimitMs(m_recognitionMoveLimitMs);
    m_recognitionMove->start(target, probeTool);
}

void ControlWidgetDisplayPanel::sltMachineRecognitionRequested(int probeType, QImage firstFrame,
                                                               QImage secondFrame)
{
    QPointer<Probe3DTaskManager> wizard = m_probeTaskManager;
    if (!wizard)
        return;
    const int counter = wizard->machineRecognitionRequestCounter();
    MachineRecognitionRequest request = m_recognitionRequest;
    request.probeType = probeType;
    request.firstFrame = firstFrame;
    request.secondFrame = secondFrame;
    request.firstFrameY = wizard->machineRecognitionState().firstY();
    request.secondFrameY = wizard->machineRecognitionState().secondY();
    auto* watcher = new QFutureWatcher<MachineRecognitionResult>(this);
    connect(watcher, &QFutureWatcher<MachineRecognitionResult>::finished, this,
            [watcher, wizard, counter] {
                const MachineRecognitionResult result = watcher->result();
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
    watcher->setFuture(QtConcurrent::run([request] { return detectMachineWorkpiece(request); }));
}
