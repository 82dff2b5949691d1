// The input/output thread: a 10 ms loop that reads the connection into the
// receive parser and schedules the status and diagnose polls, which the
// user-interface thread sends.
#include "machine/control/MachineController.h"

#include "machine/control/CommandDispatcher.h"
#include "machine/control/MachineConnection.h"
#include "machine/protocol/StateMachineManager.h"
#include "machine/transfer/FileSystemNetworkManager.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QMetaObject>

#include <chrono>
#include <exception>
#include <mutex>
#include <thread>

namespace {

using Clock = std::chrono::steady_clock;

constexpr double kLoopPeriodMs = 10.0;
constexpr double kStatusPollSeconds = 0.5;
constexpr double kDiagnosePollSeconds = 0.7;
// Not a limit on the wait: after this time stopIOThread logs one error and goes on waiting.
constexpr auto kStopWait = std::chrono::seconds(5);

// One pair of last-poll times for the whole program, set at the first pass
// of the first worker.
struct PollTimes
{
    std::mutex mutex;
    Clock::time_point lastStatus = Clock::now();
    // Copies the member above, so the declaration order must stay: members are initialized in the
    // order they are declared.
    Clock::time_point lastDiagnose = lastStatus;
};

PollTimes& pollTimes()
{
    // Created on the first call and shared from then on, so restarting the worker does not reset
    // the poll times.
    static PollTimes times;
    return times;
}

double secondsBetween(Clock::time_point from, Clock::time_point to)
{
    return std::chrono::duration<double>(to - from).count();
}

} // namespace

void MachineController::startIOThread()
{
    // A worker still running must be joined first, since assigning to a joinable std::thread
    // terminates the program. The stop also closes the previous maintenance session before the
    // next begins.
    stopIOThread();
    beginMaintenanceSession();
    m_stopRequested = false;
    // Cleared before the thread exists, so a stop that comes before the worker's first line still
    // finds it unfinished and waits.
    m_ioThreadFinished = false;
    m_ioThread = std::thread([this] { ioThreadFunction(); });
    logInfo("I/O thread started");
}

void MachineController::stopIOThread()
{
    endMaintenanceSession();
    m_stopRequested = true;
    // No thread is left to wait for, yet the session has been ended and the stop requested all the
    // same.
    if (!m_ioThread.joinable() && m_ioThreadFinished) {
        logInfo("I/O thread stopped");
        return;
    }
    const auto deadline = Clock::now() + kStopWait;
    bool reported = false;
    // Every pass is bounded and no read blocks, so the worker always ends;
    // it is never detached, since it uses the controller and its managers.
    while (!m_ioThreadFinished) {
        if (!reported && Clock::now() >= deadline) {
            logError("I/O thread did not exit in time, still waiting for it");
            reported = true;
        }
        // Keeps queued calls and timers served during the wait. User input is held back, so a
        // click cannot start another action from inside this loop.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (m_ioThread.joinable())
        m_ioThread.join();
    logInfo("I/O thread joined successfully");
    logInfo("I/O thread stopped");
}

void MachineController::ioThreadFunction()
{
    m_ioThreadFinished = false;
    while (!m_stopRequested) {
        const auto start = Clock::now();
        processIOOperations();
        if (m_stopRequested)
            break;
        const double tookMs =
            std::chrono::duration<double, std::milli>(Clock::now() - start).count();
        if (tookMs >= kLoopPeriodMs)
            continue;
        // Sleeps in slices of at most 1 ms so that a stop is noticed quickly. A pass of 3.4 ms
        // leaves 6.6: six sleeps of 1 ms, then 0.6, which is cut to 0 and ends the loop. A pass of
        // 10 ms or more gets no rest at all.
        double rest = kLoopPeriodMs - tookMs;
        while (rest > 0 && !m_stopRequested) {
            const double step = rest < 1.0 ? rest : 1.0;
            std::this_thread::sleep_for(std::chrono::milliseconds(int(step)));
            rest -= step;
        }
    }
    m_ioThreadFinished = true;
}

// Reads first, then schedules polls. An exception is logged and ends this pass only; the loop goes
// on with the next.
void MachineController::processIOOperations()
{
    if (m_stopRequested)
        return;
    MachineConnection* link = m_connection.get();
    CommandDispatcher* dispatcher = m_commandDispatcher.get();
    if (!link || link->isXmodemActive())
        return; // a block transfer reads the link itself
    if (!link->isConnected() || m_stopRequested)
        return;

    // While a synchronous command waits, reading goes on: its reply reaches
    // the dispatcher through the parser's information and load frames.
    try {
        if (link->waitingForReceive() && dispatcher) {
            const MachineConnection::Bytes bytes = link->receive();
            if (!bytes.empty() && m_stateMachineManager)
                m_stateMachineManager->processData(bytes);
        }
    } catch (const std::exception& e) {
        logError(std::string("Exception in processIOOperations: ") + e.what());
        return;
    }
    if (m_stopRequested)
        return;

    try {
        PollTimes& times = pollTimes();
        std::lock_guard lock(times.mutex);
        const auto now = Clock::now();
        const bool syncInFlight = dispatcher && dispatcher->IsSendSyncCmd();
        if ((m_fileSystemManager && m_fileSystemManager->isParsing()) || syncInFlight) {
            // Moves both times forward, so after a synchronous command or a file listing the next
            // status poll waits a further half second instead of firing at once.
            times.lastStatus = times.lastDiagnose = now;
            link->updateHeartbeatTime();
            return;
        }
        if (secondsBetween(times.lastStatus, now) > kStatusPollSeconds && dispatcher) {
            if (m_stopRequested)
                return;
            link->updateHeartbeatTime();
            postPoll(m_statusPollPending, "onStatusPollDue");
            times.lastStatus = now;
        }
        if (m_diagnoseMode && secondsBetween(times.lastDiagnose, now) > kDiagnosePollSeconds &&
            dispatcher && !m_stopRequested) {
            link->updateHeartbeatTime();
            postPoll(m_diagnosePollPending, "onDiagnosePollDue");
            times.lastDiagnose = now;
        }
    } catch (const std::exception& e) {
        logError(std::string("Exception in processIOOperations: ") + e.what());
    }
}

void MachineController::postPoll(std::atomic<bool>& pending, const char* slotName)
{
    // A flag that was already set means the earlier poll has not run yet. Skipping this one keeps
    // a busy user-interface thread from collecting a backlog of polls.
    if (pending.exchange(true))
        return;
    // The slot is found by its name at run time, so renaming it without changing the string
    // compiles but stops the poll.
    QMetaObject::invokeMethod(this, slotName, Qt::QueuedConnection);
}

// Asked again when a queued poll is delivered, since a stop, a disconnect or a transfer may have
// come after it was posted. Pointers are tested before use; without a file system manager nothing
// counts as being parsed.
bool MachineController::pollConditionsHold() const
{
    if (m_stopRequested || !m_connection || !m_connection->isConnected())
        return false;
    if (!m_commandDispatcher || m_commandDispatcher->IsSendSyncCmd())
        return false;
    if (m_connection->isXmodemActive())
        return false;
    return !m_fileSystemManager || !m_fileSystemManager->isParsing();
}

bool MachineController::pollAllowed() const
{
    return pollConditionsHold();
}

void MachineController::onStatusPollDue()
{
    // Cleared before the test, so a refused poll does not block the ones after it.
    m_statusPollPending = false;
    if (!pollConditionsHold())
        return;
    m_commandDispatcher->executeSingleCharCommand('?', true);
}

void MachineController::onDiagnosePollDue()
{
    m_diagnosePollPending = false;
    if (!pollConditionsHold() || !m_diagnoseMode)
        return;
    static const char kDiagnose[] = "diagnose\n";
    // The size of the array includes the closing null, so one is taken off: 10 bytes stored, 9
    // sent, ending with the newline.
    m_commandDispatcher->executeMultiCharCommand(
        CommandDispatcher::Bytes(kDiagnose, kDiagnose + sizeof kDiagnose - 1), true);
}
