// The maintenance reminder: once per run of the input/output thread, on the
// models that take part, compare the machine's running seconds with those
// recorded at its last maintenance and ask the Device page to remind the user.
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
    // Makes the file be read now, so that an access or format error shows in the status before any
    // value is used.
    settings->sync();
    if (settings->status() != QSettings::NoError)
        return nullptr;
    return settings;
}

} // namespace

// State 0 waits for the first status word, 1 means the machine was idle and the reports are
// awaited, and 2 means this session is decided. Without a parser the state stays at 0 and no
// reminder comes.
void MachineController::beginMaintenanceSession()
{
    m_maintenanceState = 0;
    StateMachineManager* parser = m_stateMachineManager.get();
    if (!parser)
        return;
    // Captured by both connections: a packet queued before the session ended still arrives
    // afterwards, and the comparison drops it.
    const qulonglong session = m_maintenanceSessionId;
    m_maintenanceStatusConnection = connect(
        parser, &StateMachineManager::statusPacketReceived, this,
        [this, session](const QByteArray& payload) {
            if (session == m_maintenanceSessionId)
                onMaintenanceStatusPacket(payload);
        },
        Qt::QueuedConnection);
    m_maintenanceInfoConnection = connect(
        parser, &StateMachineManager::normalInfoReceived, this,
        [this, session](const QByteArray& payload) {
            if (session == m_maintenanceSessionId)
                onMaintenanceNormalInfo(payload);
        },
        Qt::QueuedConnection);
}

void MachineController::endMaintenanceSession()
{
    // Raised first, which makes queued packets, a pending arming timer and a late answer from the
    // user all out of date.
    ++m_maintenanceSessionId;
    disconnect(m_maintenanceStatusConnection);
    disconnect(m_maintenanceInfoConnection);
    const bool reminderShowing = m_maintenanceReminderShown;
    m_maintenanceState = 2;
    m_maintenanceModelSupported = false;
    m_maintenanceArmed = false;
    m_maintenanceReminderShown = false;
    m_machineSerial.clear();
    // Minus one means no report yet; 0 is a valid reading.
    m_runningSeconds = -1;
    if (reminderShowing)
        emit sigMaintenanceReminderCancelled();
}

void MachineController::onInitSequenceFinishedForMaintenance(bool success)
{
    if (m_maintenanceState == 2)
        return;
    m_maintenanceArmed = false;
    if (!success)
        return;
    const qulonglong session = m_maintenanceSessionId;
    // Arming waits for a later turn of the event loop, after the caller has returned, and is
    // dropped if the session has changed by then.
    QTimer::singleShot(0, this, [this, session] {
        if (session != m_maintenanceSessionId)
            return;
        m_maintenanceArmed = true;
        checkMaintenanceReminder();
    });
}

void MachineController::onMaintenanceStatusPacket(QByteArray payload)
{
    if (m_maintenanceState != 0 || !isConnected())
        return;
    const QString word = maintenance::statusWord(payload);
    // A packet without a readable word leaves the connection in place, so the next one can decide.
    if (word.isEmpty())
        return;
    disconnect(m_maintenanceStatusConnection);
    if (word == QLatin1String("Idle")) {
        m_maintenanceState = 1;
        checkMaintenanceReminder();
    } else {
        // A busy machine at the start: no reminder in this session.
        m_maintenanceState = 2;
        disconnect(m_maintenanceInfoConnection);
    }
}

void MachineController::onMaintenanceNormalInfo(QByteArray payload)
{
    if (m_maintenanceState == 2 || !isConnected())
        return;
    if (payload.contains("sn = ")) {
        const QString serial = maintenance::serialNumber(payload);
        // An unreadable serial number does not overwrite one already received.
        if (!serial.isEmpty())
            m_machineSerial = serial;
        checkMaintenanceReminder();
    } else if (payload.contains("sys-time-data = ")) {
        if (const auto seconds = maintenance::runningSeconds(payload)) {
            m_runningSeconds = *seconds;
            checkMaintenanceReminder();
        }
    }
}

// Called whenever one of the conditions is met: idle status, arming, serial number or running
// seconds. They may come in any order, and the call that finds the last one met goes on.
void MachineController::checkMaintenanceReminder()
{
    if (m_maintenanceState != 1 || !m_maintenanceArmed || !isConnected())
        return;
    if (!m_maintenanceModelSupported) {
        m_maintenanceState = 2;
        disconnect(m_maintenanceInfoConnection);
        return;
    }
    if (m_machineSerial.isEmpty() || m_runningSeconds < 0)
        return; // waits for the missing report
    // Set before the file is opened, so a failure there is reported once and not tried again in
    // this session.
    m_maintenanceState = 2;
    disconnect(m_maintenanceInfoConnection);

    const QString failure = tr("Could not read or initialize the maintenance settings file.");
    std::unique_ptr<QSettings> settings = openMaintenanceSettings();
    if (!settings) {
        appendConsoleError(failure);
        return;
    }
    if (!settings->contains(QLatin1String(maintenance::kSchemaKey))) {
        settings->setValue(QLatin1String(maintenance::kSchemaKey), 1);
        settings->sync();
    }
    bool readable = true;
    // A machine without a record is compared with 0: a reading of 7200 goes to reminderDue as 7200
    // against 0. A stored value that is not a number clears readable instead.
    qint64 recorded = 0;
    const QVariant value = settings->value(maintenance::runningSecondsKey(m_machineSerial));
    if (value.isValid())
        recorded = value.toLongLong(&readable);
    if (settings->status() != QSettings::NoError || !readable || recorded < 0) {
        appendConsoleError(failure);
        return;
    }
    if (maintenance::reminderDue(m_runningSeconds, recorded)) {
        // Set before the signal, so a receiver that answers directly from its slot is accepted.
        m_maintenanceReminderShown = true;
        emit sigMaintenanceReminder(m_maintenanceSessionId);
    }
}

// False means only that a completed maintenance could not be saved. An outdated answer, a
// dismissal or a lost connection returns true and records nothing.
bool MachineController::finishMaintenanceReminder(qulonglong sessionId, bool completed)
{
    if (sessionId != m_maintenanceSessionId || !m_maintenanceReminderShown)
        return true;
    m_maintenanceReminderShown = false;
    if (!completed || !isConnected())
        return true;
    std::unique_ptr<QSettings> settings = openMaintenanceSettings();
    if (!settings)
        return false;
    const QString key = maintenance::runningSecondsKey(m_machineSerial);
    const QVariant previous = settings->value(key);
    // Records the reading this session received, the same one the reminder was based on.
    settings->setValue(key, m_runningSeconds);
    settings->sync();
    if (settings->status() == QSettings::NoError)
        return true;
    // Puts the old value back so that the settings object does not try to write the new one again
    // when it is destroyed. A key that did not exist is removed, which keeps it absent rather than
    // blank.
    if (previous.isValid())
        settings->setValue(key, previous);
    else
        settings->remove(key);
    settings->sync();
    return false;
}
