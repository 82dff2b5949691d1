#pragma once
// The initial sequence after each opening of the connection: the first
// status report (awaited for a limited time), the controller configuration
// file downloaded and parsed, then timed steps that set the machine's clock
// and ask for model, version, serial number, system time and file type; on
// camera models the vision-calibration download ends it. A generation
// counter retires the timed steps of a sequence that has ended.
//
// Owned by the MachineController, whose sequence members and slots forward
// here; it lives on the controller's thread and reports through the
// controller's signals. Its running flag is shared with the calibration
// download, which ends a sequence it belongs to.

#include "machine/transport/TransState.h"

#include <QString>

#include <cstdint>

class MachineController;
class QTimer;

class InitialSequence
{
public:
    explicit InitialSequence(MachineController& controller);
    InitialSequence(const InitialSequence&) = delete;
    InitialSequence& operator=(const InitialSequence&) = delete;

    // Asks for the first status; nothing while a sequence or a calibration
    // download is under way.
    void start();
    void retry();
    // True when a status of this time and model code is the awaited first
    // report, which ends the wait.
    bool takeFirstStatus(int64_t timestampNs, int modelCode);
    void onStatusTimeout();
    // Downloads the configuration file.
    void startDownload();
    // The configuration download's result.
    void onConfigDownloaded(TransState transState, const QString& msg);
    void updateDeviceInfo();
    // Ends the sequence without a result (close, clean-up).
    void stop();
    // The same as the connection dropped; true when it was under way.
    bool abandon();

    bool running() const { return m_running; }
    bool& runningFlag() { return m_running; }
    bool awaitingStatus() const { return m_awaitingStatus; }
    void setStatusTimeoutMs(int milliseconds) { m_statusTimeoutMs = milliseconds; }

private:
    void runStep(uint64_t generation, const char* command, const QString& progress, int value);
    void runLastStep(uint64_t generation);

    MachineController& m_controller;
    QTimer* m_statusTimer;
    bool m_running = false;
    bool m_awaitingStatus = false;
    int64_t m_statusRequestTime = 0;
    uint64_t m_generation = 0;
    int m_statusTimeoutMs = 5000;
};
