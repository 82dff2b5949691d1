/*
 * Runs a worker that reads the machine link into the receive parser and, by elapsed time, queues
 * the status and diagnose polls. Received bytes go from link to parser inside pass(), while a poll
 * goes from pass() through post() to a controller slot and on to the dispatcher. Stopping is
 * cooperative: m_stopRequested asks and m_finished answers. What pass() tests before queueing a
 * poll is tested again by pollAllowed() before sending, since the link, a transfer or a command
 * may have changed in between.
 */
#include "machine/control/ControllerIoThread.h"

#include "machine/control/CommandDispatcher.h"
#include "machine/control/MachineConnection.h"
#include "machine/control/MachineController.h"
#include "machine/protocol/StateMachineManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"

#include <QCoreApplication>
#include <QEvent>
#include <QEventLoop>
#include <QMetaObject>

#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace {

using SteadyClock = std::chrono::steady_clock;

constexpr double kLoopPeriodMs = 10.0;
constexpr double kStatusPollSeconds = 0.5;
constexpr double kDiagnosePollSeconds = 0.7;
constexpr auto kStopWait = std::chrono::seconds(5);

// One pair of last-poll times for the whole program, set at the first pass
// of the first worker.
struct PollTimes
{
    std::mutex mutex;
    SteadyClock::time_point lastStatus = SteadyClock::now();
    SteadyClock::time_point lastDiagnose = lastStatus;
};

// The local static is initialised once even when threads race for it. A restarted worker finds the
// old times, so a poll can fall due on its first pass.
PollTimes& pollTimes()
{
    static PollTimes times;
    return times;
}

double secondsBetween(SteadyClock::time_point from, SteadyClock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

// Joins without delivering queued calls or ending the maintenance session, which stop() does.
// Destroying a std::thread that is still joinable would terminate the program.
ControllerIoThread::~ControllerIoThread()
{
    if (!m_thread.joinable())
        return;
    m_stopRequested = true;
    m_thread.join();
}

void ControllerIoThread::start()
{
    stop();
    m_controller.beginMaintenanceSession();
    // Cleared only after stop(), which has set it. m_finished goes false before the thread exists,
    // so running() and an immediate stop() already see a live worker.
    m_stopRequested = false;
    m_finished = false;
    m_thread = std::thread([this] { run(); });
    m_controller.logInfo("I/O thread started");
}

void ControllerIoThread::stop()
{
    m_controller.endMaintenanceSession();
    m_stopRequested = true;
    if (!m_thread.joinable() && m_finished) {
        m_controller.logInfo("I/O thread stopped");
        return;
    }
    const auto deadline = SteadyClock::now() + kStopWait;
    bool reported = false;
    // Every pass is bounded and no read blocks, so the worker always ends;
    // it is never detached, since it uses the controller and its managers.
    while (!m_finished) {
        // The deadline only triggers one log entry; the wait itself has no limit.
        if (!reported && SteadyClock::now() >= deadline) {
            m_controller.logError("I/O thread did not exit in time, still waiting for it");
            reported = true;
        }
        // Only the worker's queued calls are delivered while it ends: a
        // stop during a window's destruction must not run that window's
        // timers on widgets being taken apart.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_thread.joinable())
        m_thread.join();
    m_controller.logInfo("I/O thread joined successfully");
    m_controller.logInfo("I/O thread stopped");
}

void ControllerIoThread::run()
{
    m_finished = false;
    while (!m_stopRequested) {
        const auto start = SteadyClock::now();
        pass();
        if (m_stopRequested)
            break;
        const double tookMs =
            std::chrono::duration<double, std::milli>(SteadyClock::now() - start).count();
        if (tookMs >= kLoopPeriodMs)
            continue;
        // The rest of the period is slept in steps of at most 1 ms, so a stop request is noticed
        // soon. A rest of 7.4 ms gives seven 1 ms sleeps and a last step of 0.4, which int() turns
        // into 0.
        double rest = kLoopPeriodMs - tookMs;
        while (rest > 0 && !m_stopRequested) {
            const double step = rest < 1.0 ? rest : 1.0;
            std::this_thread::sleep_for(std::chrono::milliseconds(int(step)));
            rest -= step;
        }
    }
    m_finished = true;
}

void ControllerIoThread::pass()
{
    if (m_stopRequested)
        return;
    MachineConnection* link = m_controller.connection();
    CommandDispatcher* dispatcher = m_controller.commandDispatcher();
    StateMachineManager* parser = m_controller.stateMachineManager();
    FileSystemNetworkManager* fileSystem = m_controller.fileSystemManager();
    if (!link || link->isXmodemActive())
        return; // a block transfer reads the link itself
    if (!link->isConnected() || m_stopRequested)
        return;

    // While a synchronous command waits, reading goes on: its reply reaches
    // the dispatcher through the parser's information and load frames.
    try {
        if (link->waitingForReceive() && dispatcher) {
            const MachineConnection::Bytes bytes = link->receive();
            if (!bytes.empty() && parser)
                parser->processData(bytes);
        }
    } catch (const std::exception& e) {
        // An exception leaving the thread's function would terminate the program, so it is logged
        // and only this pass is given up.
        m_controller.logError(std::string("Exception in processIOOperations: ") + e.what());
        return;
    }
    if (m_stopRequested)
        return;

    try {
        PollTimes& times = pollTimes();
        std::lock_guard lock(times.mutex);
        const auto now = SteadyClock::now();
        const bool syncInFlight = dispatcher && dispatcher->IsSendSyncCmd();
        if ((fileSystem && fileSystem->isParsing()) || syncInFlight) {
            // Moving both times to now makes a full period pass after the listing or command ends
            // before a poll falls due.
            times.lastStatus = times.lastDiagnose = now;
            link->updateHeartbeatTime();
            return;
        }
        // Strictly greater: a pass at exactly 0.5 s does not poll, the next one about 10 ms later
        // does.
        if (secondsBetween(times.lastStatus, now) > kStatusPollSeconds && dispatcher) {
            if (m_stopRequested)
                return;
            link->updateHeartbeatTime();
            post(m_statusPollPending, "onStatusPollDue");
            times.lastStatus = now;
        }
        if (m_diagnoseMode && secondsBetween(times.lastDiagnose, now) > kDiagnosePollSeconds &&
            dispatcher && !m_stopRequested) {
            link->updateHeartbeatTime();
            post(m_diagnosePollPending, "onDiagnosePollDue");
            times.lastDiagnose = now;
        }
    } catch (const std::exception& e) {
        m_controller.logError(std::string("Exception in processIOOperations: ") + e.what());
    }
}

void ControllerIoThread::post(std::atomic<bool>& pending, const char* slotName)
{
    // exchange() sets the flag and returns its old value in one step, so of two calls before the
    // slot runs only the first queues. The slot is looked up by name at run time, so renaming it
    // in the controller still compiles but no poll arrives.
    if (pending.exchange(true))
        return;
    QMetaObject::invokeMethod(&m_controller, slotName, Qt::QueuedConnection);
}

bool ControllerIoThread::pollAllowed() const
{
    MachineConnection* link = m_controller.connection();
    CommandDispatcher* dispatcher = m_controller.commandDispatcher();
    FileSystemNetworkManager* fileSystem = m_controller.fileSystemManager();
    if (m_stopRequested || !link || !link->isConnected())
        return false;
    if (!dispatcher || dispatcher->IsSendSyncCmd())
        return false;
    if (link->isXmodemActive())
        return false;
    return !fileSystem || !fileSystem->isParsing();
}

void ControllerIoThread::sendStatusPoll()
{
    // Cleared before the check, so that a refused poll does not block all later ones.
    m_statusPollPending = false;
    if (!pollAllowed())
        return;
    m_controller.commandDispatcher()->executeSingleCharCommand('?', true);
}

void ControllerIoThread::sendDiagnosePoll()
{
    m_diagnosePollPending = false;
    if (!pollAllowed() || !m_diagnoseMode)
        return;
    static const char kDiagnose[] = "diagnose\n";
    // sizeof counts the terminating zero: 10 - 1 leaves the 9 bytes of the text and its newline.
    m_controller.commandDispatcher()->executeMultiCharCommand(
        CommandDispatcher::Bytes(kDiagnose, kDiagnose + sizeof kDiagnose - 1), true);
}
