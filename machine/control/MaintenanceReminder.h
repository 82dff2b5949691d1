#pragma once
// The maintenance reminder: once per maintenance session (a run of the
// input/output thread), on the models that take part, it compares the
// machine's running seconds with those recorded at its last maintenance and
// asks the Device page to remind the user; the user's answer records the
// maintenance. Owned by the MachineController, whose maintenance members
// forward here; it lives on the controller's thread and reports through the
// controller's signals.

#include <QByteArray>
#include <QMetaObject>
#include <QString>

class MachineController;

class MaintenanceReminder
{
public:
    explicit MaintenanceReminder(MachineController& controller) : m_controller(controller) {}
    MaintenanceReminder(const MaintenanceReminder&) = delete;
    MaintenanceReminder& operator=(const MaintenanceReminder&) = delete;

    // Starts listening to the receive parser for the session's reports.
    void beginSession();
    // Ends the session, withdrawing a reminder on screen.
    void endSession();
    // Whether the machine's model takes part, as the initial sequence found.
    void setModelSupported(bool supported) { m_modelSupported = supported; }
    // Arms the check after a successful initial sequence.
    void onInitSequenceFinished(bool success);
    void onStatusPacket(const QByteArray& payload);
    void onNormalInfo(const QByteArray& payload);
    void check();
    // False only when recording a completed maintenance failed.
    bool finish(qulonglong sessionId, bool completed);

    qulonglong sessionId() const { return m_sessionId; }
    // 0 waiting for the first status report, 1 machine idle, 2 finished.
    int state() const { return m_state; }
    QString machineSerial() const { return m_serial; }
    qint64 runningSeconds() const { return m_runningSeconds; }

private:
    MachineController& m_controller;
    int m_state = 2;
    bool m_modelSupported = false;
    bool m_armed = false;
    bool m_reminderShown = false;
    QString m_serial;
    qint64 m_runningSeconds = -1;
    qulonglong m_sessionId = 0;
    QMetaObject::Connection m_statusConnection;
    QMetaObject::Connection m_infoConnection;
};
