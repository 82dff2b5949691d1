#pragma once
// The guarded move of the probe above a recognised point: wait until the
// probe is ready in the spindle, move X and Y there at rapid, then Z to
// its clearance above the surface, each confirmed by the machine's own
// status. The waits are steps on the panel's clock (a poll every 50 ms, a
// limit of 120 s each) rather than nested event loops, and each step first
// asks whether it may go on: the controller it began with must still be
// the panel's and connected, the wizard must still exist in the same
// session, and the machine must not have been interrupted. Nothing is
// touched once it is gone and nothing throws out of a step.

#include "base/TimerClock.h"
#include "machine/protocol/CNCStatus.h"

#include <QObject>
#include <QPointer>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

class MachineController;
class MachineWaitDialog;
class ProbeWizardPort;
class QWidget;

// Machine coordinates in the work coordinates of the offset: machine -
// offset, per axis.
AxisPosition machineToWorkCoordinates(const AxisPosition& machine, const AxisPosition& offset);

// Where the probe goes, in machine coordinates, or why there is no place.
struct RecognitionMoveTarget
{
    double x = 0;
    double y = 0;
    double z = 0;
    QString failure;
};

class RecognitionPointMove : public QObject
{
    Q_OBJECT

public:
    static constexpr int kPollMs = 50;
    static constexpr int kDefaultLimitMs = 120000;
    // Within this of the target an axis has arrived.
    static constexpr double kArrivalMm = 0.01;

    struct Links
    {
        // The dialog's and the boxes' parent; the move ends with it.
        QWidget* panel = nullptr;
        MachineController* controller = nullptr;
        std::shared_ptr<ProbeWizardPort> wizard;
        std::shared_ptr<TimerClock> clock;
        // The panel's controller now; a move begun with another one stops.
        std::function<MachineController*()> currentController;
        // The latest machine status.
        std::function<CNCStatus()> status;
    };

    explicit RecognitionPointMove(Links links, QObject* parent = nullptr);
    ~RecognitionPointMove() override;

    // Each wait gives up after this long; a test shortens it.
    void setLimitMs(int milliseconds) { m_limitMs = milliseconds; }
    int limitMs() const { return m_limitMs; }

    void start(const RecognitionMoveTarget& target, int probeTool);
    bool running() const { return m_step != Step::Idle; }
    QString failure() const { return m_failure; }
    MachineWaitDialog* dialog() const { return m_dialog; }

signals:
    void finished(bool reached, QString failure);

private:
    enum class Step { Idle, ProbeReady, ArriveXY, ArriveZ };

    // The continue check; false ends the sequence.
    bool mayContinue();
    void beginWait(Step step);
    void poll();
    bool arrived(const CNCStatus& status) const;
    void sendXY();
    void sendZ();
    // The work coordinates of the target; false with the failure set when
    // the offset is no number.
    bool workTarget(double& x, double& y, double& z);
    void moveTo(double x, double y, double z);
    void end(bool reached);
    void failBeforeMotion();

    Links m_links;
    QPointer<QWidget> m_panel;
    QPointer<MachineController> m_controller;
    std::unique_ptr<TimerClock::Timer> m_timer;
    QPointer<MachineWaitDialog> m_dialog;
    QList<QMetaObject::Connection> m_listeners;
    Step m_step = Step::Idle;
    RecognitionMoveTarget m_target;
    int m_probeTool = 0;
    int m_counter = -1;
    QString m_failure;
    std::int64_t m_waitStartMs = 0;
    std::int64_t m_notedStamp = 0;
    int m_limitMs = kDefaultLimitMs;
};
