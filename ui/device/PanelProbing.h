#pragma once
// The control panel's side of 3D probing: the probing page with its wizard,
// the wizard's requests checked against the machine's limits and sent as
// probing cycles, the progress dialog of a running cycle, the ends of a
// probing task, and the wizard's workpiece-recognition entries (the
// preparation, the recognition run in the background, the guarded move
// above a recognised point). Recognition itself is not in this build. The
// panel owns one; the panel's probing slots forward here.

#include "base/TimerClock.h"
#include "ui/jobsetup/MachineRecognitionRequest.h"
#include "ui/jobsetup/MachiningTaskManager.h"

#include <QImage>
#include <QObject>
#include <QString>

#include <functional>
#include <memory>
#include <utility>

class AdvancedProcessingManager;
class ControlWidgetDisplayPanel;
struct ControlPanelParts;
class Probe3DProgressDlg;
class Probe3DTaskManager;
class ProbeWizardPort;
class QStackedWidget;
class RecognitionPointMove;
struct RecognitionMoveTarget;
struct MachineRecognitionPoint;

class PanelProbing : public QObject
{
    Q_OBJECT

public:
    // Leaves the probing page: back into a suspended job wizard in the
    // given mode, else to the monitor and the console.
    using LeaveProbing = std::function<void(MachiningTaskManager::ResumeMode)>;
    using ShowPage = std::function<void(const char* name)>;

    // Builds the probing page as the next page of `controlPages`.
    PanelProbing(ControlWidgetDisplayPanel* panel, const ControlPanelParts& parts,
                 QStackedWidget* controlPages, ShowPage showPage, LeaveProbing leave);

    void openPage();
    void requestCycle(int tabIndex, int modeId, double x, double y, double z, double d);
    void requestXyzProbe(double height, double diameter, bool buffer);
    void showProgress();
    void endFailed();
    void endSucceeded();
    void prepareRecognition(int probeType);
    void moveToRecognitionPoint(const MachineRecognitionPoint& point, int probeTool);
    // A move already under way is left to finish.
    void moveAboveTarget(const RecognitionMoveTarget& target, int probeTool);

    void setWizard(std::shared_ptr<ProbeWizardPort> wizard) { m_wizard = std::move(wizard); }
    Probe3DTaskManager* taskManager() const { return m_taskManager; }
    Probe3DProgressDlg* progressDialog() const { return m_progress; }
    RecognitionPointMove* recognitionMove() const { return m_move; }

    // The clock of the moves above recognised points; the steady system
    // clock unless a test puts in its own.
    void setClock(std::shared_ptr<TimerClock> clock) { m_clock = std::move(clock); }

signals:
    // How a probing task the panel started ended.
    void sig3DProbeEnded(bool succeeded);

private:
    // The machine's probing module; null, the user told, without one.
    AdvancedProcessingManager* processingOrTell() const;
    void recognise(int probeType, const QImage& firstFrame, const QImage& secondFrame);
    // Why a probing cycle may not start, or empty.
    QString refusalNow(double offsetX, double offsetY, double depth, double diameter) const;
    // A refusal is told and the wizard's probing flag cleared; false for
    // an empty one.
    bool refused(const QString& refusal);
    // The cycle went out: the wizard marks itself and the dialog follows.
    void started();
    bool wizardExists() const;

    ControlWidgetDisplayPanel* m_panel;
    const ControlPanelParts& m_parts;
    ShowPage m_showPage;
    LeaveProbing m_leave;
    std::shared_ptr<ProbeWizardPort> m_wizard;
    Probe3DTaskManager* m_taskManager = nullptr;
    Probe3DProgressDlg* m_progress = nullptr;
    MachineRecognitionRequest m_recognitionRequest;
    RecognitionPointMove* m_move = nullptr;
    std::shared_ptr<TimerClock> m_clock = TimerClock::system();
};
