/*
 * Decides once per session whether to remind the user of maintenance, and records the answer.
 * beginSession listens for status and information reports; the first status word must be Idle, and
 * a successful initial sequence must arm the check. Each of these events calls check(), which
 * waits until serial and running seconds are both there, then closes the session's decision by
 * setting m_state to 2. finish() writes the running seconds to the settings file, and endSession
 * makes answers and queued calls of the old session stale by raising the session number.
 */
#include "machine/control/MaintenanceReminder.h"

#include "machine/control/MachineController.h"
#include "machine/control/MaintenanceReport.h"
#include "machine/protocol/StateMachineManager.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>
#include <QTimer>
#include <QVariant>

#include <memory>

namespace {

// The settings file, or nothing when its folder is unknown or unusable.
std::unique_ptr<QSettings> openMaintenanceSettings()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    if (folder.isEmpty())
        return nullptr;
    const QString path = folder + QLatin1Char('/') + QLatin1String(maintenance::kFileName);
    if (!QDir().mkpath(QFileInfo(path).absolutePath()))
        return nullptr;
    auto settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
    // Reads the file now, so that status() reports an unreadable or malformed one before anything
    // relies on it.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        return nullptr;
    return settings;
}

} // namespace

void MaintenanceReminder::beginSession()
{
    m_state = 0;
    StateMachineManager* parser = m_controller.stateMachineManager();
    if (!parser)
        return;
    // The lambdas keep the number of this session. A queued delivery can still arrive after its
    // connection is cut, and the comparison then drops it.
    const qulonglong session = m_sessionId;
    m_statusConnection = QObject::connect(
        parser, &StateMachineManager::statusPacketReceived, &m_controller,
        [this, session](const QByteArray& payload) {
            if (session == m_sessionId)
                onStatusPacket(payload);
        },
        Qt::QueuedConnection);
    m_infoConnection = QObject::connect(
        parser, &StateMachineManager::normalInfoReceived, &m_controller,
        [this, session](const QByteArray& payload) {
            if (session == m_sessionId)
                onNormalInfo(payload);
        },
        Qt::QueuedConnection);
}

void MaintenanceReminder::endSession()
{
    // Raised at the end rather than at the start, so calls still queued from this session no
    // longer match, even before another begins.
    ++m_sessionId;
    QObject::disconnect(m_statusConnection);
    QObject::disconnect(m_infoConnection);
    // Remembered because the flag is cleared before the signal goes out: a slot that calls
    // finish() in answer finds nothing to record.
    const bool reminderShowing = m_reminderShown;
    m_state = 2;
    m_modelSupported = false;
    m_armed = false;
    m_reminderShown = false;
    m_serial.clear();
    m_runningSeconds = -1;
    if (reminderShowing)
        emit m_controller.sigMaintenanceReminderCancelled();
}

void MaintenanceReminder::onInitSequenceFinished(bool success)
{
    if (m_state == 2)
        return;
    m_armed = false;
    if (!success)
        return;
    const qulonglong session = m_sessionId;
    // Runs from the event loop after the present call has returned. The session may end in
    // between, hence the second look at its number.
    QTimer::singleShot(0, &m_controller, [this, session] {
        if (session != m_sessionId)
            return;
        m_armed = true;
        check();
    });
}

void MaintenanceReminder::onStatusPacket(const QByteArray& payload)
{
    if (m_state != 0 || !m_controller.isConnected())
        return;
    const QString word = maintenance::statusWord(payload);
    if (word.isEmpty())
        return;
    // The first readable state word settles the matter, so later status reports are not needed.
    QObject::disconnect(m_statusConnection);
    if (word == QLatin1String("Idle")) {
        m_state = 1;
        check();
    } else {
        // A busy machine at the start: no reminder in this session.
        m_state = 2;
        QObject::disconnect(m_infoConnection);
    }
}

void MaintenanceReminder::onNormalInfo(const QByteArray& payload)
{
    // Reports are also kept in state 0, since the serial may arrive before the first status;
    // check() then returns until the machine is found idle.
    if (m_state == 2 || !m_controller.isConnected())
        return;
    if (payload.contains("sn = ")) {
        const QString serial = maintenance::serialNumber(payload);
        if (!serial.isEmpty())
            m_serial = serial;
        check();
    } else if (payload.contains("sys-time-data = ")) {
        if (const auto seconds = maintenance::runningSeconds(payload)) {
            m_runningSeconds = *seconds;
            check();
        }
    }
}

void MaintenanceReminder::check()
{
    if (m_state != 1 || !m_armed || !m_controller.isConnected())
        return;
    // Looked at once the check is armed, so setModelSupported must have been called by then;
    // otherwise the session ends without a reminder.
    if (!m_modelSupported) {
        m_state = 2;
        QObject::disconnect(m_infoConnection);
        return;
    }
    if (m_serial.isEmpty() || m_runningSeconds < 0)
        return; // waits for the missing report
    // Set before the file is opened, so a failure there is reported once and not again with the
    // next report.
    m_state = 2;
    QObject::disconnect(m_infoConnection);

    const QString failure =
        MachineController::tr("Could not read or initialize the maintenance settings file.");
    std::unique_ptr<QSettings> settings = openMaintenanceSettings();
    if (!settings) {
        emit m_controller.sigAppendMdiLog(failure, MdiError);
        return;
    }
    // A write that fails here shows up in the status test below, before a reminder could be raised
    // that can't be recorded.
    if (!settings->contains(QLatin1String(maintenance::kSchemaKey))) {
        settings->setValue(QLatin1String(maintenance::kSchemaKey), 1);
        settings->sync();
    }
    bool readable = true;
    qint64 recorded = 0;
    const QVariant value = settings->value(maintenance::runningSecondsKey(m_serial));
    // A serial without an entry keeps 0, so a machine that has run 200000 seconds is due at its
    // first check.
    if (value.isValid())
        recorded = value.toLongLong(&readable);
    if (settings->status() != QSettings::NoError || !readable || recorded < 0) {
        emit m_controller.sigAppendMdiLog(failure, MdiError);
        return;
    }
    if (maintenance::reminderDue(m_runningSeconds, recorded)) {
        m_reminderShown = true;
        emit m_controller.sigMaintenanceReminder(m_sessionId);
    }
}

bool MaintenanceReminder::finish(qulonglong sessionId, bool completed)
{
    // An answer from an old session, or a second answer to the same reminder, counts as handled
    // and writes nothing.
    if (sessionId != m_sessionId || !m_reminderShown)
        return true;
    m_reminderShown = false;
    if (!completed || !m_controller.isConnected())
        return true;
    std::unique_ptr<QSettings> settings = openMaintenanceSettings();
    if (!settings)
        return false;
    // Serial and running seconds haven't changed since the reminder was raised, because
    // onNormalInfo ignores reports in state 2. The recorded value is thus the one the decision
    // rested on.
    const QString key = maintenance::runningSecondsKey(m_serial);
    const QVariant previous = settings->value(key);
    settings->setValue(key, m_runningSeconds);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    // Puts the old entry back in memory too; otherwise the unsaved value could still reach the
    // file when the settings object is destroyed.
    if (previous.isValid())
        settings->setValue(key, previous);
    else
        settings->remove(key);
    settings->sync();
    return false;
}
