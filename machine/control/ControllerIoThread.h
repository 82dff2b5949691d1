#pragma once
// The MachineController's input/output thread: a 10 ms loop that reads the
// connection into the receive parser and decides when the status and
// diagnose polls fall due. The worker only queues a call of the controller's
// poll slots, never a second one while the first has not run; the polls
// themselves are sent on the controller's thread (sendStatusPoll,
// sendDiagnosePoll). Reading and polling pause while a block transfer runs,
// while a synchronous command waits and while a listing is parsed.
//
// Owned by the controller, whose thread members forward here. The flags the
// worker and the controller's thread share are atomics; everything else is
// the controller's thread's. The worker uses the controller's managers, so
// it is always joined, never detached.

#include <atomic>
#include <thread>

class MachineController;

class ControllerIoThread
{
public:
    explicit ControllerIoThread(MachineController& controller) : m_controller(controller) {}
    ~ControllerIoThread();
    ControllerIoThread(const ControllerIoThread&) = delete;
    ControllerIoThread& operator=(const ControllerIoThread&) = delete;

    // Stops a running worker first, then starts one with a new maintenance
    // session.
    void start();
    // Ends the maintenance session and the worker; safe without one.
    void stop();
    // Asks the worker to end without waiting for it.
    void requestStop() { m_stopRequested = true; }
    bool running() const { return !m_finished; }

    // The worker's body and one pass of it.
    void run();
    void pass();
    // Sets `pending`; when it was not set, queues a call of the controller's
    // slot `slotName` on the controller's thread.
    void post(std::atomic<bool>& pending, const char* slotName);
    // No stop requested, an open connection, a dispatcher with no
    // synchronous command in flight, no block transfer, no listing parsed.
    bool pollAllowed() const;
    // The queued poll calls, on the controller's thread.
    void sendStatusPoll();
    void sendDiagnosePoll();

    void setDiagnoseMode(bool on) { m_diagnoseMode = on; }
    bool diagnoseMode() const { return m_diagnoseMode; }

private:
    MachineController& m_controller;
    std::thread m_thread;
    std::atomic<bool> m_stopRequested{false};
    std::atomic<bool> m_finished{true};
    std::atomic<bool> m_statusPollPending{false};
    std::atomic<bool> m_diagnosePollPending{false};
    std::atomic<bool> m_diagnoseMode{false};
};
