/*
 * Moves the machine to a recognised point in steps: wait for the probe tool, move X and Y, then
 * move Z. Each send method issues its move and calls beginWait, which restarts the time limit and
 * polls the status until arrived lets the next step begin. Failures are gathered as text in
 * m_failure, which mayContinue reads before each step goes on. Runs that got past the first checks
 * finish in end, which releases the listeners and the dialog and then reports.
 */
#include "ui/device/RecognitionPointMove.h"

#include "machine/control/MachineController.h"
#include "machine/control/MdiLogType.h"
#include "machine/control/MotionController.h"
#include "ui/device/MachineWaitDialog.h"
#include "ui/device/ProbeWizardPort.h"
#include "widgets/MyMessageBox.h"

#include <QDebug>
#include <QWidget>

#include <cmath>
#include <exception>
#include <limits>

namespace {

// Stands for an axis the move leaves alone: sendXY passes it for Z, sendZ for X and Y.
constexpr double kKeepAxis = std::numeric_limits<double>::quiet_NaN();

QString moveText(const char* source)
{
    return QObject::tr(source);
}

bool interrupted(const CNCStatus& status)
{
    switch (status.state) {
    case CNCState::Unknown:
    case CNCState::Sleep:
    case CNCState::Pause:
    case CNCState::Alarm:
    case CNCState::Hold:
    case CNCState::Disable:
        return true;
    default:
        // In the remaining states, Idle included, diagI1 alone decides.
        return status.diagI1;
    }
}

// With a tolerance of 0.1, 1.1 minus 1.0 comes out slightly above 0.1 in doubles and still counts.
// A NaN position never counts as arrived.
bool near(double value, double target)
{
    // The tolerance's own decimal form must count as arrived.
    return std::fabs(value - target) <= RecognitionPointMove::kArrivalMm + 1e-9;
}

} // namespace

// Work position is machine position less offset: machine x -100 with offset -150 is work x 50.
AxisPosition machineToWorkCoordinates(const AxisPosition& machine, const AxisPosition& offset)
{
    return {machine.x - offset.x, machine.y - offset.y, machine.z - offset.z, machine.a - offset.a};
}

RecognitionPointMove::RecognitionPointMove(Links links, QObject* parent)
    : QObject(parent), m_links(std::move(links)), m_panel(m_links.panel),
      m_controller(m_links.controller)
{
    m_timer = m_links.clock->repeatingTimer(this, [this] { poll(); });
    m_timer->setInterval(kPollMs);
}

RecognitionPointMove::~RecognitionPointMove()
{
    // The dialog's parent is the panel, so it would outlive this object unless deleted here. No
    // result is reported on this path.
    for (const QMetaObject::Connection& c : m_listeners)
        disconnect(c);
    if (m_dialog)
        delete m_dialog.data();
}

void RecognitionPointMove::start(const RecognitionMoveTarget& target, int probeTool)
{
    if (running())
        return;
    m_target = target;
    m_probeTool = probeTool;
    m_failure = target.failure;
    // Remembers the wizard's session; mayContinue ends the run once the counter differs. Without a
    // wizard the run is cancelled at its first check.
    m_counter = m_links.wizard && m_links.wizard->exists() ? m_links.wizard->requestCounter() : -1;
    if (m_failure.isEmpty()) {
        if (!m_controller || !m_controller->isConnected())
            m_failure = moveText("The machine is not connected.");
        else if (!m_controller->motionController())
            m_failure = moveText("Machine motion control is unavailable.");
    }
    if (!m_failure.isEmpty()) {
        failBeforeMotion();
        return;
    }

    m_dialog = new MachineWaitDialog(moveText("Machine Recognition"),
                                     moveText("Waiting for the 3D probe to be ready..."), m_panel);
    m_dialog->show();
    // The listeners only record the error; the next mayContinue ends the run. An MdiError line
    // counts whatever command caused it.
    m_listeners << connect(m_controller->motionController(), &MotionController::moveFailed, this,
                           [this](const QString&, const QString& error) { m_failure = error; });
    m_listeners << connect(m_controller, &MachineController::sigAppendMdiLog, this,
                           [this](const QString& line, MdiLogType type) {
                               if (type == MdiError)
                                   m_failure = line;
                           });
    beginWait(Step::ProbeReady);
}

// No step has begun here, and end returns at once in Step::Idle, so this path reports by itself.
void RecognitionPointMove::failBeforeMotion()
{
    if (m_links.wizard && m_links.wizard->exists())
        m_links.wizard->finishRecognitionMove(false);
    // Copied because a slot of finished may call start, which overwrites m_failure.
    const QString failure = m_failure;
    emit finished(false, failure);
    if (m_panel)
        MyMessageBox::warning(m_panel, moveText("Machine Recognition"), failure);
}

// The first recorded failure is kept, since it is tested before the checks that write their own
// text.
bool RecognitionPointMove::mayContinue()
{
    if (!m_failure.isEmpty())
        return false;
    MachineController* current = m_links.currentController ? m_links.currentController() : nullptr;
    if (!m_controller || m_controller != current || !m_controller->isConnected()) {
        m_failure = moveText("The machine is not connected.");
        return false;
    }
    if (!m_links.wizard || !m_links.wizard->exists() ||
        m_links.wizard->requestCounter() != m_counter) {
        m_failure = moveText("The recognition positioning operation was cancelled.");
        return false;
    }
    if (interrupted(m_links.status())) {
        m_failure = moveText("Machine positioning was interrupted.");
        return false;
    }
    return true;
}

void RecognitionPointMove::beginWait(Step step)
{
    // Set before the check below, because end does nothing while the step is Idle.
    m_step = step;
    m_waitStartMs = m_links.clock->now();
    if (!mayContinue()) {
        end(false);
        return;
    }
    m_timer->stop();
    // Polled at once, so a condition that already holds does not wait for a timer interval.
    poll();
}

bool RecognitionPointMove::arrived(const CNCStatus& status) const
{
    const bool ready = status.state == CNCState::Idle && status.tool.toolNumber == m_probeTool;
    switch (m_step) {
    case Step::ProbeReady:
        return ready;
    case Step::ArriveXY:
        // A status no newer than the one noted before the move is not accepted, as it may describe
        // the machine before it started.
        return ready && status.timestamp > m_notedStamp && near(status.machinePos.x, m_target.x) &&
               near(status.machinePos.y, m_target.y);
    case Step::ArriveZ:
        return ready && status.timestamp > m_notedStamp && near(status.machinePos.x, m_target.x) &&
               near(status.machinePos.y, m_target.y) && near(status.machinePos.z, m_target.z);
    case Step::Idle:
        break;
    }
    return false;
}

void RecognitionPointMove::poll()
{
    if (m_step == Step::Idle)
        return;
    if (arrived(m_links.status())) {
        m_timer->stop();
        switch (m_step) {
        case Step::ProbeReady:
            sendXY();
            return;
        case Step::ArriveXY:
            sendZ();
            return;
        case Step::ArriveZ:
            end(true);
            return;
        case Step::Idle:
            return;
        }
    }
    if (!mayContinue()) {
        end(false);
        return;
    }
    // In whole milliseconds this ends the wait on reaching the limit: with a limit of 1000, 999
    // waits on and 1000 fails.
    if (m_links.clock->now() - m_waitStartMs > m_limitMs - 1) {
        m_failure = moveText("The machine did not reach the recognition position in time.");
        end(false);
        return;
    }
    if (!m_timer->isActive())
        m_timer->start();
}

bool RecognitionPointMove::workTarget(double& x, double& y, double& z)
{
    // The offset is read afresh for each move. Only x, y and z are used, so the target's fourth
    // value is a plain 0.
    const AxisPosition work = machineToWorkCoordinates({m_target.x, m_target.y, m_target.z, 0},
                                                       m_links.status().workOffset);
    x = work.x;
    y = work.y;
    z = work.z;
    // A NaN offset must stop here, or its result would look like kKeepAxis to moveTo.
    if (std::isfinite(x) && std::isfinite(y) && std::isfinite(z))
        return true;
    m_failure = moveText("The machine work coordinate offset is invalid.");
    return false;
}

// Does not end the run itself: the callers go on to beginWait, whose check finds the recorded
// failure.
void RecognitionPointMove::moveTo(double x, double y, double z)
{
    // The motion layer refuses a move by throwing; the refusal ends the
    // sequence with its own words.
    try {
        if (MotionController* motion = m_controller->motionController())
            motion->gotoPosition(x, y, z, true);
        else
            m_failure = moveText("Machine motion control is unavailable.");
    } catch (const std::exception& error) {
        m_failure = QString::fromUtf8(error.what());
    } catch (...) {
        m_failure = moveText("Machine positioning was interrupted.");
    }
}

void RecognitionPointMove::sendXY()
{
    if (m_dialog)
        m_dialog->setText(moveText("Moving X/Y to the selected recognition position..."));
    double x = 0, y = 0, z = 0;
    if (!workTarget(x, y, z)) {
        end(false);
        return;
    }
    // Noted before the move is sent, so that arrival needs a later status.
    m_notedStamp = m_links.status().timestamp;
    qInfo() << "[Recognition] selected point XY move, machine target =" << m_target.x << m_target.y
            << m_target.z << "work target =" << x << y;
    // poll comes here on arrival without asking mayContinue, so it is asked before anything moves.
    if (!mayContinue()) {
        end(false);
        return;
    }
    moveTo(x, y, kKeepAxis);
    beginWait(Step::ArriveXY);
}

// Runs only after X and Y have arrived, so the sideways travel happens at the height the machine
// already had.
void RecognitionPointMove::sendZ()
{
    if (m_dialog)
        m_dialog->setText(moveText("Moving Z above the selected recognition surface..."));
    double x = 0, y = 0, z = 0;
    if (!workTarget(x, y, z)) {
        end(false);
        return;
    }
    m_notedStamp = m_links.status().timestamp;
    qInfo() << "[Recognition] selected point XY reached; Z move, machine target =" << m_target.z
            << "work target =" << z;
    if (!mayContinue()) {
        end(false);
        return;
    }
    moveTo(kKeepAxis, kKeepAxis, z);
    beginWait(Step::ArriveZ);
}

void RecognitionPointMove::end(bool reached)
{
    if (m_step == Step::Idle)
        return;
    // Set first, so that a nested call to end or poll returns at once and the result is reported
    // once.
    m_step = Step::Idle;
    m_timer->stop();
    for (const QMetaObject::Connection& c : m_listeners)
        disconnect(c);
    m_listeners.clear();
    if (m_dialog) {
        m_dialog->done(reached ? QDialog::Accepted : QDialog::Rejected);
        m_dialog->deleteLater();
    }
    qInfo() << "[Recognition] selected point positioning finished, reached ="
            << (reached ? "true" : "false") << "failure =" << m_failure;
    // A wizard that has started over since is not told, as the result belongs to its earlier
    // session.
    if (m_links.wizard && m_links.wizard->exists() && m_links.wizard->requestCounter() == m_counter)
        m_links.wizard->finishRecognitionMove(reached);
    const QString failure = m_failure;
    emit finished(reached, failure);
    if (!failure.isEmpty() && m_panel)
        MyMessageBox::warning(m_panel, moveText("Machine Recognition"), failure);
}
